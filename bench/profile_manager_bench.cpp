// The profile manager over a profile of three 100k-title synthetic dictionaries and a
// 10k-line user CSV dictionary: the browser's whole title list, a one-letter title list, and a
// three-word search, on a fresh manager (query items not cached yet) and again (cached).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_support.h"
#include "common/guids.h"
#include "common/handshake.h"
#include "common/secrets.h"
#include "platform/com_ptr.h"
#include "platform/locale.h"
#include "platform/registry.h"
#include "tools/oxdic-build/dictionary_source.h"
#include "vocatree/managers.h"

namespace {

using namespace Ondrix;

constexpr uint32_t kTitles = 100000;
constexpr uint32_t kSets = 3;
constexpr uint32_t kCsvLines = 10000;
constexpr LCID kLatvian = 1062;
constexpr char16_t kProfile[] = u"1062-1033";
constexpr char16_t kSuffix[] = u"5D2A7C41-0E93-4B68-A1F5-37C8E0B94D26";
// The browser asks for the whole list with this count.
constexpr LONG kWholeList = 250000;

// An isolated registry with the keys, Wordhold registered and the profile recorded. Removed
// at exit.
struct Setup {
  Setup() {
    const std::vector<uint8_t> key = Bench::WriteRandomFileKey({{kHandshakeSuffix, kSuffix}});
    RegKey profile = Bench::CreateProfile(kProfile, kLatvian, 1033);

    std::vector<std::u16string> words;
    for (uint32_t set = 0; set < kSets; ++set) {
      const auto source = OxdicBuild::MakeSyntheticSource(kTitles, set + 1, kLatvian);
      const std::string base = (registry.Dir() / ("synthetic" + std::to_string(set))).string();
      Bench::WriteDictionarySet(source, key, base);
      Bench::AddDictionary(profile, u"set" + Utf8ToUtf16(std::to_string(set)), Utf8ToUtf16(base),
                           Bench::kMainHandler);
      locations.emplace_back(CLSID_OXDictionaryDataHandlerMain, Utf8ToUtf16(base));
      words.push_back(source.forward[kTitles / (set + 2)].title);
    }
    query = words[0] + u" " + words[1] + u" " + words[2];

    const std::string csv = Bench::WriteUserCsv(registry.Dir(), kCsvLines);
    Bench::AddDictionary(profile, u"mine", Utf8ToUtf16(csv), Bench::kUserCsvHandler);
    locations.emplace_back(CLSID_OXDictionaryDataHandlerUserCSV, Utf8ToUtf16(csv));

    library = Bench::RegisterBuiltServer("libwordhold.so");
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    manager = NewManager();
    for (const auto& [clsid, location] : locations) {
      ComPtr<IDictionaryReader2> reader;
      VARIANT_BOOL bound = VARIANT_FALSE;
      if (CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDictionaryReader2,
                           reader.PutVoid()) != S_OK ||
          !PassHandshake(reader.Get()) || reader->Init(BStr(location).Get(), &bound) != S_OK ||
          bound != VARIANT_TRUE)
        Bench::Fail("cannot bind a reader");
      readers.push_back(std::move(reader));
    }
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
      Bench::Fail("cannot load the profile");
    return reader;
  }

  Bench::ScratchRegistry registry{"bench-profile-manager"};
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
