// The benchmarks' shared setup.
#include "bench/bench_support.h"

#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

#include "common/entry_budget.h"
#include "common/guids.h"
#include "common/secrets.h"
#include "platform/com.h"
#include "platform/locale.h"
#include "platform/paths.h"
#include "tools/oxdic-build/file_set_writer.h"
#include "vocatree/dictionary_registry.h"

namespace Ondrix::Bench {

namespace fs = std::filesystem;

namespace {
constexpr size_t kFileKeyBytes = 16;
}  // namespace

void Fail(const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, what.c_str());
  std::abort();
}

std::vector<uint8_t> RandomFileKey() {
  std::random_device device;
  std::vector<uint8_t> key;
  for (size_t i = 0; i < kFileKeyBytes; ++i) key.push_back(static_cast<uint8_t>(device()));
  return key;
}

std::vector<uint8_t> WriteRandomFileKey(std::initializer_list<SecretText> texts) {
  const std::vector<uint8_t> key = RandomFileKey();
  WriteFileKey(key, texts);
  return key;
}

std::vector<uint8_t> WriteRunTimeKeys() {
  return WriteRandomFileKey({{kHandshakeSuffix, u"8B31E6D0-4F27-4C95-A6D8-1E03C7B5F942"},
                             {kLookupHashPrefix, u"5c0e9a2d"}});
}

CallTimes Summarize(std::vector<double> micros) {
  CallTimes times;
  if (micros.empty()) return times;
  std::sort(micros.begin(), micros.end());
  const auto at = [&](double q) {
    return micros[std::min(micros.size() - 1, static_cast<size_t>(q * micros.size()))];
  };
  times.p50 = at(0.50);
  times.p95 = at(0.95);
  times.p99 = at(0.99);
  times.worst = micros.back();
  for (double m : micros) times.mean += m;
  times.mean /= static_cast<double>(micros.size());
  return times;
}

void ReportCallTimes(benchmark::State& state, std::vector<double> micros) {
  const CallTimes times = Summarize(std::move(micros));
  state.counters["p50_us"] = times.p50;
  state.counters["p95_us"] = times.p95;
  state.counters["mean_us"] = times.mean;
}

void WriteFileKey(const std::vector<uint8_t>& key, std::initializer_list<SecretText> texts) {
  RegKey keys;
  if (RegKey::Create(RegRoot::CurrentUser, kSecretsKey, &keys) != ERROR_SUCCESS ||
      keys.SetValue(kDictionaryFileKey, REG_BINARY, key.data(), key.size()) != ERROR_SUCCESS)
    Fail("cannot write the keys");
  for (const auto& [name, text] : texts) {
    if (keys.SetString(name, text) != ERROR_SUCCESS) Fail("cannot write the keys");
  }
}

std::vector<std::string> PeerPinning() {
  int cpu = -1;
  if (const char* peer = std::getenv("BENCH_PEER_CPU"); peer && *peer) {
    cpu = std::atoi(peer);
  } else if (const char* own = std::getenv("BENCH_CPU"); own && *own) {
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    cpu = static_cast<int>((std::atoi(own) + 1) % (count > 0 ? count : 1));
  }
  if (cpu < 0) return {};
  return {"taskset", "-c", std::to_string(cpu)};
}

double RunSdcv(const std::string& dataDir, const std::string& home,
               const std::vector<std::u16string>& words) {
  std::vector<std::string> args = PeerPinning();
  for (const char* arg : {"sdcv", "-n", "-e", "-x", "-0", "-1", "--data-dir"}) args.push_back(arg);
  args.push_back(dataDir);
  for (const std::u16string& word : words) args.push_back(Utf16ToUtf8(word));
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::string homeVariable = "HOME=" + home;
  std::string cacheVariable = "XDG_CACHE_HOME=" + home + "/cache";
  std::string language = "LANG=C.UTF-8";
  std::vector<char*> env = {homeVariable.data(), cacheVariable.data(), language.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const auto start = std::chrono::steady_clock::now();
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  const double micros =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  return WIFEXITED(status) ? micros : -1;
}

SharedLibrary RegisterServer(const fs::path& fullPath) {
  std::string error;
  SharedLibrary library = SharedLibrary::Load(fullPath.string(), &error);
  auto* registerServer =
      reinterpret_cast<HRESULT (*)()>(library.Symbol("DllRegisterServer", &error));
  if (!registerServer || registerServer() != S_OK)
    Fail("cannot register " + fullPath.string() + ": " + error);
  return library;
}

SharedLibrary RegisterBuiltServer(std::string_view fileName) {
  return RegisterServer(ProgramFolder() / fileName);
}

fs::path CopyBuiltLibrary(std::string_view fileName, const fs::path& folder) {
  const fs::path copy = folder / fileName;
  std::error_code copied;
  fs::copy_file(ProgramFolder() / fileName, copy, fs::copy_options::overwrite_existing, copied);
  if (copied) Fail(std::string(fileName) + " is not beside the benchmark");
  return copy;
}

void WriteDictionarySet(const OxdicBuild::DictionarySource& source,
                        const std::vector<uint8_t>& fileKey, const std::string& base) {
  OxdicBuild::FileSetBytes bytes;
  std::string error;
  if (!OxdicBuild::BuildFileSet(source, fileKey, 0, &bytes, &error) ||
      !OxdicBuild::WriteFileSet(bytes, base, &error))
    Fail("cannot build the dictionary set " + base + ": " + error);
}

RegKey CreateProfile(std::u16string_view name, LCID from, LCID to) {
  RegKey profile;
  if (RegKey::Create(RegRoot::LocalMachine,
                     std::u16string(kDictionariesRoot) + u"\\" + std::u16string(name),
                     &profile) != ERROR_SUCCESS ||
      profile.SetDword(u"FromLanguage", from) != ERROR_SUCCESS ||
      profile.SetDword(u"ToLanguage", to) != ERROR_SUCCESS)
    Fail("cannot write a profile");
  return profile;
}

RegKey CreateDescribedProfile(std::u16string_view name, LCID from, LCID to,
                              std::u16string_view title, std::u16string_view shortTitle) {
  RegKey profile = CreateProfile(name, from, to);
  const auto number = [](LCID lcid) { return Utf8ToUtf16(std::to_string(lcid)); };
  const std::u16string description =
      u"<profile id=\"" + std::u16string(name) + u"\" from=\"" + number(from) + u"\" to=\"" +
      number(to) + u"\"><title lang=\"1033\" short=\"" + std::u16string(shortTitle) + u"\">" +
      std::u16string(title) + u"</title></profile>";
  if (profile.SetString(u"Description", description) != ERROR_SUCCESS)
    Fail("cannot write a profile description");
  return profile;
}

void AddDictionary(RegKey& profile, const std::u16string& id, const std::u16string& url,
                   const char16_t* handler) {
  RegKey key;
  if (profile.CreateSub(id, &key) != ERROR_SUCCESS || key.SetString(u"URL", url) != ERROR_SUCCESS ||
      key.SetString(u"HandlerGUID", handler) != ERROR_SUCCESS ||
      key.SetDword(u"Enabled", 1) != ERROR_SUCCESS)
    Fail("cannot write a dictionary key");
}

std::string WriteUserCsv(const fs::path& folder, uint32_t lines) {
  const std::string csv = (folder / "mine.csv").string();
  std::ofstream out(csv, std::ios::binary);
  out << "\xEF\xBB\xBFword;translation;comment\r\n";
  for (uint32_t i = 0; i < lines; ++i) out << "vārds" << i << ";word " << i << ";\r\n";
  out.close();
  std::ofstream(folder / "mine.xml", std::ios::binary)
      << "<resource id=\"mine\" lang_from=\"1062\" lang_to=\"1033\" type=\"user\" "
         "name=\"mine\"><title>mine</title></resource>";
  if (!out) Fail("cannot write " + csv);
  return csv;
}

void AnalyzeEachWord(benchmark::State& state, IMorphology* morphology,
                     const std::vector<std::string>& words) {
  std::vector<BStr> wide;
  wide.reserve(words.size());
  for (const std::string& word : words) wide.emplace_back(Utf8ToUtf16(word));
  for (auto _ : state) {
    for (const BStr& word : wide) {
      BStr out;
      morphology->Analyze(word.Get(), out.Put());
      benchmark::DoNotOptimize(out.Get());
    }
  }
  state.counters["words/s"] = benchmark::Counter(
      static_cast<double>(state.iterations() * wide.size()), benchmark::Counter::kIsRate);
}

ComPtr<IMorphology> CreateReadyMorphology(LONG lang) {
  ComPtr<IMorphology> morphology;
  CLSID clsid{};
  VARIANT_BOOL ready = 0;
  if (FAILED(CLSIDFromProgID(u"Flexana.Morphology", &clsid)) ||
      FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IMorphology,
                              morphology.PutVoid())) ||
      FAILED(morphology->Init(lang, &ready)) || ready != 1) {
    return {};
  }
  return morphology;
}

std::vector<BudgetLookup> WorstLookupsOfTheBudgets() {
  const auto open = [](const std::string& word) { return "<entry><title>" + word + "</title>"; };
  const std::string close = "</entry>";
  std::vector<BudgetLookup> lookups;

  lookups.push_back({"small", "mazs", {open("mazs") + "<transl>small</transl>" + close}});

  const auto longest = [&](const std::string& word) {
    std::string entry = open(word) + "<transl>";
    const std::string words = "vārds word term ";
    const size_t end = std::string("</transl>").size() + close.size();
    while (entry.size() + words.size() + end <= kMaxEntryBytes) entry += words;
    return entry + "</transl>" + close;
  };
  lookups.push_back({"bytes", "garums", {longest("garums")}});

  std::string many = open("daudz");
  for (size_t i = 2; i < kMaxEntryElements; ++i)
    many += "<transl>word " + std::to_string(i) + "</transl>";
  lookups.push_back({"elements", "daudz", {many + close}});

  std::string attributed = open("atribūti");
  for (size_t n = 2; n < kMaxEntryElements; ++n) {
    std::string element = "<transl";
    for (size_t a = 0; a < kMaxEntryAttributes; ++a) element += " a" + std::to_string(a) + "=\"v\"";
    element += ">word</transl>";
    if (attributed.size() + element.size() + close.size() > kMaxEntryBytes) break;
    attributed += element;
  }
  lookups.push_back({"attributes", "atribūti", {attributed + close}});

  std::string deep = open("dziļums");
  for (size_t i = 2; i < kMaxEntryDepth; ++i) deep += "<transl>level ";
  for (size_t i = 2; i < kMaxEntryDepth; ++i) deep += "</transl>";
  lookups.push_back({"depth", "dziļums", {deep + close}});

  std::string most = open("visi");
  for (size_t i = 2; i < kMaxEntryElements; ++i)
    most += "<transl>word " + std::to_string(i) + "</transl>";
  lookups.push_back(
      {"lookup elements", "visi",
       std::vector<std::string>(kMaxLookupElements / kMaxEntryElements + 1, most + close)});
  lookups.push_back(
      {"lookup bytes", "gari",
       std::vector<std::string>(kMaxLookupBytes / kMaxEntryBytes + 1, longest("gari"))});

  // Ten elements each: twice what a lookup shows.
  BudgetLookup thousands{"2,000 entries within the budgets", "tūkstoši", {}};
  for (size_t i = 0; i < 2000; ++i) {
    std::string entry = open("tūkstoši");
    for (size_t t = 0; t < 9; ++t) entry += "<transl>word " + std::to_string(i) + "</transl>";
    thousands.entries.push_back(entry + close);
  }
  lookups.push_back(std::move(thousands));
  return lookups;
}

std::string BudgetLookupsSource(const std::vector<BudgetLookup>& lookups) {
  std::string source =
      "lcid\t1062\ndescription\t<resource id=\"budgets\" type=\"main\" order=\"2\">"
      "<title lang=\"1033\">Entries at the budgets</title></resource>\n";
  size_t label = 0;
  for (const BudgetLookup& lookup : lookups) {
    for (const std::string& entry : lookup.entries) {
      const std::string name = "e" + std::to_string(++label);
      source += "entry\t" + name + "\t" + entry + "\nfwd\t" + lookup.word + "\t" + lookup.word +
                "\t" + name + "\t0\t" + std::to_string(label) + "\t" + std::to_string(label) +
                "\t50\t1\n";
    }
  }
  return source;
}

}  // namespace Ondrix::Bench
