// Start to the first proposal on the German profile of the real dictionaries (bench/real/
// prepare.sh writes them; ONDRIX_REAL_DATA names the folder; without it nothing is measured).
//
// Each run is a new process (this program with --start-child), as a user's start is: it loads
// the profile as a translator does (profile manager, LoadProfile), then, timed, asks for the
// title list as the start-up profile switch does (the validity key from the description and
// the files, TitleList::Start) and proposes for its first word. With a valid cache the list is
// the cache file, mapped; without one the export runs on a thread of its own while the proposal
// comes from the profile's title windows. The page cache holds the data and the cache file (a
// user's later start; the first start's cache file does not exist). Three runs per case.
//
// BENCH_BUSY_LOOPS=N runs N busy loops beside the runs, each free to run on any processor.
// BENCH_CALLGRIND=1 runs each child under callgrind and reports the instructions of the timed
// part alone (--toggle-collect), a figure the machine's load does not change; the last run's
// profile is kept where BENCH_CALLGRIND_OUT names.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <linux/perf_event.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "common/guids.h"
#include "common/handshake.h"
#include "common/secrets.h"
#include "lexiscope/engine/title_list.h"
#include "lexiscope/engine/translator.h"
#include "platform/com_ptr.h"
#include "platform/locale.h"

extern char** environ;

namespace {

using namespace Ondrix;
using namespace Ondrix::Bench;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr char16_t kProfile[] = u"1031-1033";
constexpr char16_t kOpposite[] = u"1033-1031";
constexpr LCID kGerman = 1031;
constexpr LCID kEnglish = 1033;
constexpr char16_t kSuffix[] = u"3F1C2B7A-95D4-4E0B-8A61-0C2D9E4F7B13";
constexpr char kChildFlag[] = "--start-child";
constexpr char16_t kFirstWord[] = u"Haus";
constexpr int kRuns = 3;
constexpr size_t kHeadwords = 200;

struct Member {
  const char* name;
  bool reverse;
};
constexpr Member kGermanMembers[] = {{"deu-eng", false}, {"de-en", false}, {"eng-deu", true}};
constexpr Member kOppositeMembers[] = {{"eng-deu", false}, {"deu-eng", true}, {"de-en", true}};

std::string DataFolder() {
  const char* folder = std::getenv("ONDRIX_REAL_DATA");
  return folder ? folder : "";
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The instructions this thread runs between Start and Stop (user space), or -1 where the
// processor's counter cannot be read (under valgrind, or not allowed).
class InstructionCounter {
 public:
  InstructionCounter() {
    perf_event_attr attr{};
    attr.type = PERF_TYPE_HARDWARE;
    attr.size = sizeof attr;
    attr.config = PERF_COUNT_HW_INSTRUCTIONS;
    attr.disabled = 1;
    attr.exclude_kernel = 1;
    attr.exclude_hv = 1;
    fd_ = static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
  }
  ~InstructionCounter() {
    if (fd_ >= 0) close(fd_);
  }
  void Start() {
    if (fd_ < 0) return;
    ioctl(fd_, PERF_EVENT_IOC_RESET, 0);
    ioctl(fd_, PERF_EVENT_IOC_ENABLE, 0);
  }
  double Stop() {
    if (fd_ < 0) return -1;
    ioctl(fd_, PERF_EVENT_IOC_DISABLE, 0);
    long long count = 0;
    return read(fd_, &count, sizeof count) == sizeof count ? static_cast<double>(count) : -1;
  }

 private:
  int fd_ = -1;
};

std::vector<fs::path> ProfileFiles(const std::string& folder) {
  std::vector<fs::path> files;
  for (const Member& member : kGermanMembers)
    for (const char* extension : {"", ".oxidx", ".oxrev", ".oxdic"})
      files.emplace_back(folder + "/ours/" + member.name + extension);
  return files;
}

// The profile's windows through the translator's own profile manager.
class ReaderWindows : public Lexiscope::TitleSource {
 public:
  explicit ReaderWindows(IDictionaryReader2* reader) : reader_(reader) {}
  bool GetTitles(std::u16string*) override { return false; }
  bool GetWindow(std::u16string_view start, int32_t count, std::u16string* text) override {
    BStr titles;
    LONG position = 0;
    if (FAILED(reader_->GetTitles(BStr(start).Get(), count, &position, titles.Put())) ||
        !titles.Get())
      return false;
    *text = titles.Str();
    return true;
  }

 private:
  IDictionaryReader2* reader_;
};

bool Proposes(const Lexiscope::TitleList& list, const Lexiscope::TitleListInputs& inputs,
              std::u16string_view word) {
  int32_t index = 0;
  std::u16string result;
  bool found = false;
  list.Autocomplete(inputs, word, static_cast<int32_t>(word.size()), &index, &result, &found);
  return found && ToLowerText(result).starts_with(ToLowerText(word));
}

// The timed part of a start: what the start-up profile switch does for the title list, then
// the first proposal. Kept out of line, so that callgrind can collect it alone.
[[gnu::noinline]] bool MeasuredStart(IDictionaryReader2* reader, Lexiscope::TitleList& list,
                                     Lexiscope::TitleListInputs& inputs) {
  BStr description;
  reader->GetDescription(description.Put());
  inputs.validityKey =
      Lexiscope::TitleListValidityKey(description.View(), ProfileFiles(DataFolder()));
  list.Start(true, inputs);
  return Proposes(list, inputs, kFirstWord);
}

// The child: loads the profile, then one timed start; prints its figures, one per line. Under
// callgrind (no headword file) it ends after the first proposal: an export under valgrind
// would take many minutes.
int StartChild(const std::string& cacheFolder, const std::string& headwordFile) {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const auto loadStart = Clock::now();
  ComPtr<IProfileManager2> manager;
  ComPtr<IDictionaryReader2> reader;
  VARIANT_BOOL loaded = VARIANT_FALSE;
  if (CoCreateInstance(CLSID_OXDictionaryProfileManager, nullptr, CLSCTX_INPROC_SERVER,
                       IID_IProfileManager2, manager.PutVoid()) != S_OK ||
      manager->LoadProfile(BStr(kProfile).Get(), &loaded) != S_OK ||
      manager.As(IID_IDictionaryReader2, &reader) != S_OK || !PassHandshake(reader.Get()))
    return 2;
  const double loadMs = Ms(Clock::now() - loadStart);

  ReaderWindows windows(reader.Get());
  Lexiscope::TitleListInputs inputs;
  inputs.source = &windows;
  inputs.lcid = kGerman;
  inputs.alphabet = std::u16string(Lexiscope::BuiltInAlphabet(kGerman));
  inputs.profileId = kProfile;
  inputs.localDataFolder = cacheFolder;
  inputs.exportSource = [] { return Lexiscope::NewProfileTitleSource(kProfile); };
  Lexiscope::TitleList list;
  InstructionCounter counter;
  counter.Start();
  const auto start = Clock::now();
  const bool proposed = MeasuredStart(reader.Get(), list, inputs);
  const double firstMs = Ms(Clock::now() - start);
  const double instructions = counter.Stop();
  const bool exporting = list.IsExporting();
  if (headwordFile.empty()) {
    std::printf("first_ms %.3f\nproposed %d\n", firstMs, proposed ? 1 : 0);
    std::fflush(stdout);
    std::_Exit(0);
  }

  // The headwords, proposed while the export (if any) goes on.
  std::ifstream in(headwordFile);
  int headwords = 0, headwordsProposed = 0;
  for (std::string line; std::getline(in, line);) {
    ++headwords;
    headwordsProposed += Proposes(list, inputs, Utf8ToUtf16(line));
  }
  list.FinishExport();
  const double exportMs = Ms(Clock::now() - start);
  std::printf(
      "load_ms %.3f\nfirst_ms %.3f\ninstructions %.0f\nproposed %d\nexporting %d\n"
      "headwords %d\nheadwords_proposed %d\nlist_ms %.3f\ntitles %d\n",
      loadMs, firstMs, instructions, proposed ? 1 : 0, exporting ? 1 : 0, headwords,
      headwordsProposed, exportMs, list.Current() ? list.Current()->Count() : -1);
  std::fflush(stdout);
  std::_Exit(0);  // the servers stay loaded; nothing to tidy for a child
}

std::vector<uint8_t> HexBytes(const std::string& hex) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

// The headwords of a StarDict index.
std::vector<std::string> StarDictWords(const fs::path& idx) {
  std::ifstream in(idx, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  std::vector<std::string> words;
  for (size_t at = 0; at < bytes.size();) {
    const size_t end = bytes.find('\0', at);
    if (end == std::string::npos) break;
    words.push_back(bytes.substr(at, end - at));
    at = end + 1 + 8;
  }
  return words;
}

struct Setup {
  Setup() {
    folder = DataFolder();
    if (folder.empty() || !fs::exists(folder + "/key.hex")) return;
    std::ifstream keyFile(folder + "/key.hex");
    std::string hex;
    keyFile >> hex;
    WriteFileKey(HexBytes(hex), {{kHandshakeSuffix, kSuffix}});
    RegKey profile = CreateProfile(kProfile, kGerman, kEnglish);
    RegKey opposite = CreateProfile(kOpposite, kEnglish, kGerman);
    const auto add = [&](RegKey& key, const Member& member) {
      const std::u16string base = Utf8ToUtf16(folder + "/ours/" + member.name);
      AddDictionary(key, Utf8ToUtf16(member.name), member.reverse ? base + u"*Rev" : base,
                    kMainHandler);
    };
    for (const Member& member : kGermanMembers) add(profile, member);
    for (const Member& member : kOppositeMembers) add(opposite, member);
    libraries.push_back(RegisterBuiltServer("libwordhold.so"));
    libraries.push_back(RegisterBuiltServer("libvocatree.so"));

    std::vector<std::string> all;
    for (const auto& file : fs::directory_iterator(folder + "/stardict/de"))
      if (file.path().extension() == ".idx")
        for (std::string& word : StarDictWords(file.path())) all.push_back(std::move(word));
    std::mt19937 random(1031);
    std::shuffle(all.begin(), all.end(), random);
    all.resize(std::min(all.size(), kHeadwords));
    headwordFile = scratch.Path() / "headwords.txt";
    std::ofstream out(headwordFile);
    for (const std::string& word : all) out << word << '\n';
    cacheFolder = scratch.Path() / "cache";
    fs::create_directories(cacheFolder);
    ready = true;
  }

  fs::path CacheFile() const { return Lexiscope::TitleListCachePath(cacheFolder, kProfile); }

  ScratchRegistry registry{"bench-title-start"};
  ScratchFolder scratch{"bench-title-start"};
  std::string folder;
  fs::path headwordFile, cacheFolder;
  std::vector<SharedLibrary> libraries;
  bool ready = false;
};

Setup& The() {
  static Setup setup;
  return setup;
}

// Runs one child; its figures by name. Under BENCH_CALLGRIND, "callgrind_ir" is added.
bool UnderCallgrind() {
  const char* callgrind = std::getenv("BENCH_CALLGRIND");
  return callgrind && *callgrind == '1';
}

std::map<std::string, double> RunChild(bool callgrind) {
  std::vector<std::string> args;
  const fs::path callgrindOut = The().scratch.Path() / "callgrind.out";
  if (callgrind) {
    fs::remove(callgrindOut);
    for (const std::string& arg :
         {std::string("valgrind"), std::string("--tool=callgrind"), std::string("-q"),
          std::string("--toggle-collect=*MeasuredStart*"),
          "--callgrind-out-file=" + callgrindOut.string()})
      args.push_back(arg);
  }
  args.push_back(fs::read_symlink("/proc/self/exe").string());
  args.push_back(kChildFlag);
  args.push_back(The().cacheFolder.string());
  args.push_back(callgrind ? std::string() : The().headwordFile.string());
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) Fail("no pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  pid_t child = 0;
  if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0)
    Fail("cannot start " + args[0]);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char chunk[4096];
  for (ssize_t got; (got = read(out[0], chunk, sizeof chunk)) > 0;) text.append(chunk, got);
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  std::map<std::string, double> figures;
  std::istringstream lines(text);
  std::string name;
  for (double value; lines >> name >> value;) figures[name] = value;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !figures.count("first_ms"))
    Fail("the start child failed");
  if (callgrind) {
    std::ifstream profile(callgrindOut);
    for (std::string line; std::getline(profile, line);)
      if (line.rfind("totals:", 0) == 0 || line.rfind("summary:", 0) == 0)
        figures["callgrind_ir"] = std::stod(line.substr(line.find(':') + 1));
    // Kept where BENCH_CALLGRIND_OUT says, for callgrind_annotate.
    if (const char* keep = std::getenv("BENCH_CALLGRIND_OUT"); keep && *keep)
      fs::copy_file(callgrindOut, keep, fs::copy_options::overwrite_existing);
  }
  return figures;
}

// Busy loops beside the runs, each free to run on any processor, ended with the benchmark.
class BusyLoops {
 public:
  BusyLoops() {
    const char* count = std::getenv("BENCH_BUSY_LOOPS");
    for (int i = 0; count && i < std::atoi(count); ++i) {
      const pid_t pid = fork();
      if (pid == 0) {
        cpu_set_t all;
        CPU_ZERO(&all);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) CPU_SET(cpu, &all);
        sched_setaffinity(0, sizeof all, &all);
        for (volatile uint64_t spin = 0;;) spin = 1 + spin;
      }
      if (pid > 0) pids_.push_back(pid);
    }
  }
  ~BusyLoops() {
    for (pid_t pid : pids_) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  int Count() const { return static_cast<int>(pids_.size()); }

 private:
  std::vector<pid_t> pids_;
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// Arg 0: a valid cache (written by an earlier start, unmeasured); arg 1: no cache file.
void BM_StartToFirstProposal(benchmark::State& state) {
  if (!The().ready) return state.SkipWithError("ONDRIX_REAL_DATA holds no prepared data");
  const bool cached = state.range(0) == 0;
  // Unmeasured starts first: they read the data into the page cache and leave a valid cache,
  // read once since it was written.
  RunChild(false);
  RunChild(false);
  BusyLoops busy;
  std::map<std::string, std::vector<double>> runs;
  for (auto _ : state) {
    if (!cached) fs::remove(The().CacheFile());
    for (const auto& [name, value] : RunChild(UnderCallgrind())) runs[name].push_back(value);
  }
  std::string label;
  for (double ms : runs["first_ms"]) label += (label.empty() ? "" : " ") + std::to_string(ms);
  state.SetLabel("first_ms per run: " + label);
  for (const char* name : {"first_ms", "load_ms", "instructions", "callgrind_ir", "list_ms",
                           "titles", "headwords", "headwords_proposed", "exporting", "proposed"})
    if (runs.count(name)) state.counters[name] = Median(runs[name]);
  state.counters["busy_loops"] = busy.Count();
  if (!UnderCallgrind() && !fs::exists(The().CacheFile()))
    state.SkipWithError("the export wrote no cache");
}
BENCHMARK(BM_StartToFirstProposal)
    ->ArgName("no_cache")
    ->DenseRange(0, 1)
    ->Iterations(kRuns)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string_view(argv[1]) == kChildFlag) return StartChild(argv[2], argv[3]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::printf(
      "Method: each run is a new process on the German profile (1.2 M titles), pinned as this "
      "program is; first_ms is wall time from asking for the title list (validity key, "
      "TitleList::Start) to the first proposal for \"Haus\", after the profile is loaded "
      "(load_ms, not in first_ms). no_cache:0 maps a cache written by an earlier start; "
      "no_cache:1 has none: the export runs on its own thread (list_ms: until it is done and "
      "the cache written) and the proposal comes from the profile's title windows. The page "
      "cache is warm. instructions: this thread's user-space instructions in first_ms "
      "(processor counter); callgrind_ir: the same under callgrind (BENCH_CALLGRIND=1); "
      "headwords_proposed: of %zu StarDict headwords, asked after the first proposal. Medians "
      "of %d runs; BENCH_BUSY_LOOPS loops beside them: %s.\n",
      kHeadwords, kRuns, std::getenv("BENCH_BUSY_LOOPS") ? std::getenv("BENCH_BUSY_LOOPS") : "0");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
