// The engine's translator and start-up over the real dictionary servers:
// - CTranslator::Lookup without a page stylesheet (LookupEx, both parses, the description and
//   the serialisation) on a profile of three 100k-title synthetic dictionaries, beside the
//   profile manager's LookupEx alone on the same words, so that the translator's own share
//   shows (p50/p95 per hit), and the same lookup with the translation page;
// - the engine thread from Start to engine-ready with 20 profiles, which the shell waits for
//   before its window is usable.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "common/guids.h"
#include "common/handshake.h"
#include "common/secrets.h"
#include "lexiscope/engine/command_processor.h"
#include "lexiscope/engine/engine_loop.h"
#include "lexiscope/engine/engine_startup.h"
#include "lexiscope/engine/engine_thread.h"
#include "lexiscope/engine/page_stylesheets.h"
#include "lexiscope/engine/profile_records.h"
#include "lexiscope/engine/testing/recording_shell.h"
#include "lexiscope/engine/translator.h"
#include "platform/com_ptr.h"
#include "platform/locale.h"
#include "platform/sync.h"

namespace {

using namespace Ondrix;
using namespace Ondrix::Bench;
using Clock = std::chrono::steady_clock;

constexpr uint32_t kTitles = 100000;
constexpr uint32_t kSets = 3;
constexpr size_t kHitWords = 3000;
constexpr uint32_t kStartProfiles = 20;
constexpr uint32_t kStartTitles = 10000;
constexpr LCID kLatvian = 1062;
constexpr LCID kEnglish = 1033;
constexpr char16_t kProfile[] = u"1062-1033";

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

void Report(benchmark::State& state, std::vector<double> micros) {
  const CallTimes times = Summarize(std::move(micros));
  state.counters["p50_us"] = times.p50;
  state.counters["p95_us"] = times.p95;
  state.counters["mean_us"] = times.mean;
}

void RegisterServers(std::vector<SharedLibrary>* libraries) {
  libraries->push_back(RegisterBuiltServer("libwordhold.so"));
  libraries->push_back(RegisterBuiltServer("libvocatree.so"));
}

// One profile of three synthetic dictionaries, a translator over it and a profile manager made
// as the translator makes its own, in one scratch registry.
struct LookupSetup {
  LookupSetup() {
    const std::string folder = registry.Dir().string();
    const std::vector<uint8_t> key = WriteRunTimeKeys();
    RegKey profile = CreateProfile(kProfile, kLatvian, kEnglish);
    std::mt19937 random(3);
    for (uint32_t set = 0; set < kSets; ++set) {
      const auto source = OxdicBuild::MakeSyntheticSource(kTitles, set + 1, kLatvian, kRealShape);
      const std::string base = folder + "/synthetic" + std::to_string(set);
      WriteDictionarySet(source, key, base);
      AddDictionary(profile, u"set" + Utf8ToUtf16(std::to_string(set)), Utf8ToUtf16(base),
                    kMainHandler);
      std::vector<std::u16string> titles;
      for (const auto& record : source.forward) titles.push_back(record.title);
      std::shuffle(titles.begin(), titles.end(), random);
      hits.insert(hits.end(), titles.begin(), titles.begin() + kHitWords / kSets);
    }
    std::shuffle(hits.begin(), hits.end(), random);
    RegisterServers(&libraries);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (CoCreateInstance(CLSID_OXDictionaryDicManager, nullptr, CLSCTX_INPROC_SERVER,
                         IID_IDictionaryManager2, dictionaries.PutVoid()) != S_OK)
      Fail("cannot create the dictionary manager");
    translator = std::make_unique<Lexiscope::CTranslator>(
        kProfile, u"1062", u"1033", u"Latvian - English", u"LV-EN", u"latvian - english",
        std::u16string(Lexiscope::BuiltInAlphabet(1062)), dictionaries.Get());
    if (translator->Init() != Lexiscope::kEngineOk) Fail("the translator did not connect");
    VARIANT_BOOL loaded = VARIANT_FALSE;
    ComPtr<IDictionaryReader2> reader;
    if (CoCreateInstance(CLSID_OXDictionaryProfileManager, nullptr, CLSCTX_INPROC_SERVER,
                         IID_IProfileManager2, manager.PutVoid()) != S_OK ||
        manager->SetDictionaryManager(dictionaries.Get()) != S_OK ||
        manager->LoadProfile(BStr(kProfile).Get(), &loaded) != S_OK ||
        manager.As(IID_IDictionaryReader2, &reader) != S_OK || !PassHandshake(reader.Get()))
      Fail("cannot load the profile");
    // Once round, so that neither side pays for cold files.
    for (const std::u16string& word : hits) {
      std::u16string out;
      translator->Lookup(&out, u"", word, nullptr, false, 0, Lexiscope::kLookupPlain);
    }
  }

  ScratchRegistry registry{"bench-translator"};
  Lexiscope::Testing::ScopedRecordingShell shell;
  std::vector<SharedLibrary> libraries;
  ComPtr<IDictionaryManager2> dictionaries;
  std::unique_ptr<Lexiscope::CTranslator> translator;
  ComPtr<IProfileManager2> manager;
  std::vector<std::u16string> hits;
};

LookupSetup& Lookups() {
  static LookupSetup setup;
  return setup;
}

// Times each call over the hit words, round and round.
template <class Run>
void TimeEachHit(benchmark::State& state, Run run) {
  const std::vector<std::u16string>& words = Lookups().hits;
  std::vector<double> micros;
  size_t next = 0;
  for (auto _ : state) {
    const std::u16string& word = words[next++ % words.size()];
    const auto start = Clock::now();
    if (!run(word)) {
      state.SkipWithError("the lookup found nothing");
      return;
    }
    micros.push_back(Micros(Clock::now() - start));
  }
  Report(state, std::move(micros));
}

void BM_ProfileLookupEx(benchmark::State& state) {
  TimeEachHit(state, [](const std::u16string& word) {
    BStr result;
    return Lookups().manager->LookupEx(BStr(word).Get(), 0, result.Put()) == S_OK &&
           !result.Empty();
  });
}
BENCHMARK(BM_ProfileLookupEx)->Iterations(6000)->Unit(benchmark::kMicrosecond);

void BM_TranslatorLookup(benchmark::State& state) {
  TimeEachHit(state, [](const std::u16string& word) {
    std::u16string out;
    Lookups().translator->Lookup(&out, u"", word, nullptr, false, 0, Lexiscope::kLookupPlain);
    return out.find(u"<entry resource_id=") != std::u16string::npos;
  });
}
BENCHMARK(BM_TranslatorLookup)->Iterations(6000)->Unit(benchmark::kMicrosecond);

// The same with the translation page, compiled once as the engine compiles it: the engine's whole
// share of a lookup, from LookupEx to the page's HTML.
void BM_TranslatorLookupWithPage(benchmark::State& state) {
  static const Lexiscope::Xml::StylesheetPtr page = [] {
    Lexiscope::PageFragments fragments;
    std::u16string fatal;
    Lexiscope::Xml::StylesheetError error;
    Lexiscope::Xml::StylesheetPtr sheet;
    if (Lexiscope::LoadPageFragments(&fragments, &fatal))
      sheet = Lexiscope::LoadPageStylesheet(Lexiscope::kTranslationPageXsl, fragments, &error);
    if (!sheet) Fail("cannot compile the translation page");
    return sheet;
  }();
  TimeEachHit(state, [](const std::u16string& word) {
    std::u16string out;
    Lookups().translator->Lookup(&out, word, word, page.get(), false, 0, Lexiscope::kLookupPlain);
    return out.find(u"dic-entry") != std::u16string::npos;
  });
}
BENCHMARK(BM_TranslatorLookupWithPage)->Iterations(6000)->Unit(benchmark::kMicrosecond);

// The description's share of a lookup: the profile's own, and the translator's with the default
// user dictionary added.
void BM_ProfileDescription(benchmark::State& state) {
  ComPtr<IDictionaryReader2> reader;
  if (Lookups().manager.As(IID_IDictionaryReader2, &reader) != S_OK) Fail("no reader");
  TimeEachHit(state, [&](const std::u16string&) {
    BStr text;
    return reader->GetDescription(text.Put()) == S_OK && !text.Empty();
  });
}
BENCHMARK(BM_ProfileDescription)->Iterations(6000)->Unit(benchmark::kMicrosecond);

void BM_TranslatorDescription(benchmark::State& state) {
  TimeEachHit(state, [](const std::u16string&) {
    std::u16string out;
    Lookups().translator->GetDescription(&out);
    return !out.empty();
  });
}
BENCHMARK(BM_TranslatorDescription)->Iterations(6000)->Unit(benchmark::kMicrosecond);

// Twenty profiles, each over its own copy of a 10k-title dictionary, in one scratch registry.
struct StartSetup {
  StartSetup() {
    const std::string folder = registry.Dir().string();
    const std::vector<uint8_t> key = WriteRunTimeKeys();
    const auto source = OxdicBuild::MakeSyntheticSource(kStartTitles, 9, kLatvian, kRealShape);
    for (uint32_t n = 0; n < kStartProfiles; ++n) {
      const std::u16string target = Utf8ToUtf16(std::to_string(2000 + n));
      const std::u16string id = u"1062-" + target;
      RegKey profile = CreateDescribedProfile(
          id, kLatvian, 2000 + n, u"Latvian - T" + Utf8ToUtf16(std::to_string(n)), u"LV-T");
      const std::string base = folder + "/start" + std::to_string(n);
      WriteDictionarySet(source, key, base);
      AddDictionary(profile, u"d", Utf8ToUtf16(base), kMainHandler);
    }
    RegisterServers(&libraries);
  }

  ScratchRegistry registry{"bench-engine-start"};
  Lexiscope::Testing::ScopedRecordingShell shell;
  std::vector<SharedLibrary> libraries;
};

void BM_EngineStartToReady(benchmark::State& state) {
  static StartSetup setup;
  std::vector<double> micros;
  size_t profiles = 0;
  for (auto _ : state) {
    Lexiscope::theProfileList.Clear();
    Lexiscope::EngineLoop loop;
    ManualResetEvent ready;
    Lexiscope::CCommandProcessor processor(loop);
    Lexiscope::EngineThread thread(Lexiscope::EngineThreadParts{
        &loop, &ready, &processor, std::make_shared<Lexiscope::TranslationEngineFactory>(),
        nullptr});
    const auto start = Clock::now();
    thread.Start();
    if (thread.WaitForEngineStart(std::chrono::seconds(30)) != Lexiscope::EngineStart::Ready ||
        thread.EngineInitFailed()) {
      state.SkipWithError("the engine did not become ready");
      thread.Stop();
      return;
    }
    micros.push_back(Micros(Clock::now() - start));
    profiles = Lexiscope::theProfileList.Size();
    thread.Stop();
  }
  Lexiscope::theProfileList.Clear();
  if (profiles != kStartProfiles) state.SkipWithError("not every profile was listed");
  Report(state, std::move(micros));
  state.counters["profiles"] = static_cast<double>(profiles);
}
BENCHMARK(BM_EngineStartToReady)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
