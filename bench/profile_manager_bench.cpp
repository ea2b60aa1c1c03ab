// The profile manager over a profile of three 100k-title synthetic dictionaries and a
// 10k-line user CSV dictionary: the browser's whole title list, a one-letter title list, and a
// three-word search, on a fresh manager (query items not cached yet) and again (cached).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "common/guids.h"
#include "common/handshake.h"
#include "common/secrets.h"
#include "platform/com_ptr.h"
#include "platform/dynlib.h"
#include "platform/locale.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "tools/oxdic-build/dictionary_source.h"
#include "tools/oxdic-build/file_set_writer.h"
#include "vocatree/dictionary_registry.h"
#include "vocatree/managers.h"

namespace {

using namespace Ondrix;

constexpr uint32_t kTitles = 100000;
constexpr uint32_t kSets = 3;
constexpr uint32_t kCsvLines = 10000;
constexpr LCID kLatvian = 1062;
constexpr char16_t kProfile[] = u"1062-1033";
constexpr char16_t kMainHandler[] = u"{C1EB4D4D-70F1-44B6-931B-35B8F6A094FA}";
constexpr char16_t kUserCsvHandler[] = u"{790EC6C4-2820-455A-BA96-E42D0EC90ECE}";
constexpr char16_t kSuffix[] = u"5D2A7C41-0E93-4B68-A1F5-37C8E0B94D26";
// The browser asks for the whole list with this count.
constexpr LONG kWholeList = 250000;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "profile manager bench: %s\n", what);
  std::abort();
}

void AddDictionary(RegKey& profile, const std::u16string& id, const std::u16string& url,
                   const char16_t* handler) {
  RegKey key;
  if (profile.CreateSub(id, &key) != ERROR_SUCCESS || key.SetString(u"URL", url) != ERROR_SUCCESS ||
      key.SetString(u"HandlerGUID", handler) != ERROR_SUCCESS ||
      key.SetDword(u"Enabled", 1) != ERROR_SUCCESS)
    Fail("cannot write a dictionary key");
}

// An isolated registry with the keys, Wordhold registered and the profile recorded. Removed
// at exit.
struct Setup {
  Setup() {
    char folder[] = "/tmp/bench-profile-manager-XXXXXX";
    if (mkdtemp(folder) == nullptr) Fail("no temporary folder");
    this->folder = folder;
    setenv("ONDRIX_REGISTRY_DIR", folder, 1);
    RegistryCloseStores();

    std::random_device device;
    std::vector<uint8_t> key;
    for (int i = 0; i < 16; ++i) key.push_back(static_cast<uint8_t>(device()));
    RegKey keys;
    if (RegKey::Create(RegRoot::CurrentUser, kSecretsKey, &keys) != ERROR_SUCCESS ||
        keys.SetString(kHandshakeSuffix, kSuffix) != ERROR_SUCCESS ||
        keys.SetValue(kDictionaryFileKey, REG_BINARY, key.data(), key.size()) != ERROR_SUCCESS)
      Fail("cannot write the keys");

    RegKey profile;
    if (RegKey::Create(RegRoot::LocalMachine, std::u16string(kDictionariesRoot) + u"\\" + kProfile,
                       &profile) != ERROR_SUCCESS ||
        profile.SetDword(u"FromLanguage", kLatvian) != ERROR_SUCCESS ||
        profile.SetDword(u"ToLanguage", 1033) != ERROR_SUCCESS)
      Fail("cannot write the profile");

    std::vector<std::u16string> words;
    for (uint32_t set = 0; set < kSets; ++set) {
      const auto source = OxdicBuild::MakeSyntheticSource(kTitles, set + 1, kLatvian);
      OxdicBuild::FileSetBytes bytes;
      std::string error;
      const std::string base = this->folder + "/synthetic" + std::to_string(set);
      if (!OxdicBuild::BuildFileSet(source, key, 0, &bytes, &error) ||
          !OxdicBuild::WriteFileSet(bytes, base, &error))
        Fail("cannot build a synthetic set");
      AddDictionary(profile, u"set" + Utf8ToUtf16(std::to_string(set)), Utf8ToUtf16(base),
                    kMainHandler);
      locations.emplace_back(CLSID_OXDictionaryDataHandlerMain, Utf8ToUtf16(base));
      words.push_back(source.forward[kTitles / (set + 2)].title);
    }
    query = words[0] + u" " + words[1] + u" " + words[2];

    const std::string csv = this->folder + "/mine.csv";
    std::ofstream out(csv, std::ios::binary);
    out << "\xEF\xBB\xBFword;translation;comment\r\n";
    for (uint32_t i = 0; i < kCsvLines; ++i) out << "vārds" << i << ";word " << i << ";\r\n";
    std::ofstream(this->folder + "/mine.xml", std::ios::binary)
        << "<resource id=\"mine\" lang_from=\"1062\" lang_to=\"1033\" type=\"user\" "
           "name=\"mine\"><title>mine</title></resource>";
    AddDictionary(profile, u"mine", Utf8ToUtf16(csv), kUserCsvHandler);
    locations.emplace_back(CLSID_OXDictionaryDataHandlerUserCSV, Utf8ToUtf16(csv));

    std::string error;
    library = SharedLibrary::Load((ProgramFolder() / "libwordhold.so").string(), &error);
    auto* registerServer =
        reinterpret_cast<HRESULT (*)()>(library.Symbol("DllRegisterServer", &error));
    if (!registerServer || registerServer() != S_OK) Fail("cannot register libwordhold.so");
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    manager = NewManager();
    for (const auto& [clsid, location] : locations) {
      ComPtr<IDictionaryReader2> reader;
      VARIANT_BOOL bound = VARIANT_FALSE;
      if (CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDictionaryReader2,
                           reader.PutVoid()) != S_OK ||
          !PassHandshake(reader.Get()) || reader->Init(BStr(location).Get(), &bound) != S_OK ||
          bound != VARIANT_TRUE)
        Fail("cannot bind a reader");
      readers.push_back(std::move(reader));
    }
  }
  ~Setup() {
    readers.clear();
    manager.Reset();
    RegistryCloseStores();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  // A profile manager with the profile loaded and the handshake passed.
  static ComPtr<IDictionaryReader2> NewManager() {
    ComPtr<IProfileManager2> profile;
    ComPtr<IDictionaryReader2> reader;
    VARIANT_BOOL loaded = VARIANT_FALSE;
    if (CreateComObject<COXDictionaryProfileManager>(IID_IProfileManager2, profile.PutVoid()) !=
            S_OK ||
        profile->LoadProfile(BStr(kProfile).Get(), &loaded) != S_OK ||
        profile.As(IID_IDictionaryReader2, &reader) != S_OK || !PassHandshake(reader.Get()))
      Fail("cannot load the profile");
    return reader;
  }

  std::string folder;
  std::u16string query;
  std::vector<std::pair<CLSID, std::u16string>> locations;
  SharedLibrary library;
  ComPtr<IDictionaryReader2> manager;
  // The profile's readers on their own, for the share of the merge in the title list.
  std::vector<ComPtr<IDictionaryReader2>> readers;
};

Setup& The() {
  static Setup setup;
  return setup;
}

void RunTitles(benchmark::State& state, const char16_t* startsWith, LONG maxCount) {
  The();  // the setup is not part of the measure
  const BStr query(startsWith);
  size_t length = 0;
  for (auto _ : state) {
    BStr titles;
    LONG position = 0;
    if (The().manager->GetTitles(query.Get(), maxCount, &position, titles.Put()) != S_OK) {
      state.SkipWithError("GetTitles failed");
      return;
    }
    length = titles.Length();
  }
  state.counters["list_units"] = static_cast<double>(length);
}

void BM_ProfileTitlesWholeList(benchmark::State& state) { RunTitles(state, u"", kWholeList); }
BENCHMARK(BM_ProfileTitlesWholeList)->Unit(benchmark::kMillisecond);

// What the readers alone take for the whole list; the rest of the above is the merge.
void BM_ReadersTitlesWholeList(benchmark::State& state) {
  The();
  const BStr query(u"");
  size_t length = 0;
  for (auto _ : state) {
    length = 0;
    for (const auto& reader : The().readers) {
      BStr titles;
      LONG position = 0;
      if (reader->GetTitles(query.Get(), kWholeList, &position, titles.Put()) != S_OK) {
        state.SkipWithError("GetTitles failed");
        return;
      }
      length += titles.Length();
    }
  }
  state.counters["list_units"] = static_cast<double>(length);
}
BENCHMARK(BM_ReadersTitlesWholeList)->Unit(benchmark::kMillisecond);

void BM_ProfileTitlesOneLetter(benchmark::State& state) { RunTitles(state, u"k", 6); }
BENCHMARK(BM_ProfileTitlesOneLetter)->Unit(benchmark::kMicrosecond);

void RunSearch(benchmark::State& state, bool fresh) {
  const BStr query(The().query);
  size_t length = 0;
  ComPtr<IDictionaryReader2> manager = The().manager;
  for (auto _ : state) {
    if (fresh) {
      state.PauseTiming();
      manager = Setup::NewManager();
      state.ResumeTiming();
    }
    BStr results;
    if (manager->Search(query.Get(), 20, results.Put()) != S_OK) {
      state.SkipWithError("Search failed");
      return;
    }
    length = results.Length();
  }
  state.counters["reply_units"] = static_cast<double>(length);
}

void BM_ProfileSearchThreeWordsFirst(benchmark::State& state) { RunSearch(state, true); }
BENCHMARK(BM_ProfileSearchThreeWordsFirst)->Unit(benchmark::kMicrosecond);

void BM_ProfileSearchThreeWordsCached(benchmark::State& state) { RunSearch(state, false); }
BENCHMARK(BM_ProfileSearchThreeWordsCached)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
