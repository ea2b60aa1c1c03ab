// The engine's share of a keystroke: from queueing the command that a typed word sends to the
// page HTML being posted (+7), through the real translation engine, the translation page and
// the profile manager, over a profile "1062-1033" of three 100k-title synthetic dictionaries
// shaped like real ones (a quarter phrases, a third under one letter). For hits and misses,
// each call timed and reported as p50/p95/p99; bench_profile_lookup's LookupEx figures on the
// same shape are the floor. Two commands: "processselectionex/" as the pages send it outside
// the grammar view (the title search of up to 500 results, then the page), and
// "processselection/" in the default view (autocomplete, then the page). Beside them a search
// that fills all 500 results: a fourth, small dictionary of the profile holds 1,000 phrases
// that share one word, as the common words of a real dictionary's phrases do.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "bench/bench_support.h"
#include "common/secrets.h"
#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/command_processor.h"
#include "lexiscope/engine/engine_loop.h"
#include "lexiscope/engine/engine_startup.h"
#include "lexiscope/engine/lookup_state.h"
#include "lexiscope/engine/testing/recording_shell.h"
#include "lexiscope/engine/translation_engine.h"
#include "lexiscope/engine/translation_history.h"
#include "platform/locale.h"
#include "tools/oxdic-build/dictionary_source.h"

namespace {

using namespace Ondrix;
using namespace Ondrix::Bench;
using Clock = std::chrono::steady_clock;

constexpr uint32_t kTitles = 100000;
constexpr uint32_t kSets = 3;
constexpr size_t kWords = 300;
constexpr LCID kLatvian = 1062;
constexpr LCID kEnglish = 1033;
constexpr char16_t kProfile[] = u"1062-1033";
constexpr std::u16string_view kLatvianLetters = u"aābcčdeēfgģhiījkķlļmnņoprsštuūvzž";
constexpr size_t kSharedWordPhrases = 1000;
constexpr char kSharedWord[] = "kopā";

// Notes the time of each page post, without recording the page.
class TimingShell : public Lexiscope::Testing::RecordingShell {
 public:
  void Post(UINT message, std::unique_ptr<Lexiscope::PostedPayload> payload,
            Lexiscope::LPARAM lParam) override {
    if (message == Lexiscope::WM_SHOWRESULTS) {
      pagePostedAt = Clock::now();
      pageUnits = payload && payload->text ? payload->text->size() : 0;
    }
  }
  Clock::time_point pagePostedAt;
  size_t pageUnits = 0;
};

// A pseudo-word that no synthetic dictionary holds as a title.
std::u16string RandomWord(std::mt19937& random, const std::unordered_set<std::u16string>& titles) {
  for (;;) {
    std::u16string word(5 + random() % 6, u'a');
    for (char16_t& c : word) c = kLatvianLetters[random() % kLatvianLetters.size()];
    if (titles.count(word) == 0) return word;
  }
}

struct Setup {
  Setup() {
    const std::string folder = registry.Dir().string();
    setenv("XDG_DOCUMENTS_DIR", folder.c_str(), 1);
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    const std::vector<uint8_t> key = WriteRunTimeKeys();
    RegKey profile =
        CreateDescribedProfile(kProfile, kLatvian, kEnglish, u"Latvian - English", u"LV-EN");
    std::unordered_set<std::u16string> titles;
    std::mt19937 random(7);
    for (uint32_t set = 0; set < kSets; ++set) {
      const auto source = OxdicBuild::MakeSyntheticSource(kTitles, set + 1, kLatvian, kRealShape);
      const std::string base = folder + "/synthetic" + std::to_string(set);
      WriteDictionarySet(source, key, base);
      AddDictionary(profile, u"set" + Utf8ToUtf16(std::to_string(set)), Utf8ToUtf16(base),
                    kMainHandler);
      std::vector<std::u16string> sample;
      for (const auto& record : source.forward) {
        titles.insert(record.title);
        sample.push_back(record.title);
      }
      std::shuffle(sample.begin(), sample.end(), random);
      hits.insert(hits.end(), sample.begin(), sample.begin() + kWords / kSets);
    }
    while (misses.size() < kWords) misses.push_back(RandomWord(random, titles));
    std::string phrases =
        "lcid\t1062\ndescription\t<resource id=\"phrases\" type=\"main\" "
        "order=\"2\">Phrases</resource>\n";
    for (size_t i = 0; i < kSharedWordPhrases; ++i) {
      phrases += "simple\t" + Utf16ToUtf8(RandomWord(random, titles)) + " " + kSharedWord +
                 "\ttogether " + std::to_string(i) + "\n";
    }
    OxdicBuild::DictionarySource phraseSource;
    std::string problem;
    if (!OxdicBuild::ParseDictionarySource(phrases, &phraseSource, &problem))
      Fail("the phrase dictionary: " + problem);
    WriteDictionarySet(phraseSource, key, folder + "/phrases");
    AddDictionary(profile, u"phrases", Utf8ToUtf16(folder + "/phrases"), kMainHandler);
    libraries.push_back(RegisterBuiltServer("libwordhold.so"));
    libraries.push_back(RegisterBuiltServer("libvocatree.so"));
    libraries.push_back(RegisterBuiltServer("libflexana.so"));
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    Lexiscope::SetShellServices(shell);
    appState = std::make_unique<Lexiscope::CAppState>();
    appState->InitFolders();
    Lexiscope::SetTheAppState(appState.get());
    Lexiscope::SetTheTranslationHistory(&history);
    Lexiscope::theTranslationEngine = std::make_unique<Lexiscope::CTranslationEngine>();
    if (Lexiscope::theTranslationEngine->Init() != Lexiscope::kEngineOk ||
        Lexiscope::theTranslationEngine->SetTranslator(kProfile) != Lexiscope::kEngineOk)
      Fail("the engine did not start");
    Lexiscope::CommandHandlers handlers;
    Lexiscope::FillEngineSlots(handlers);
    processor.SetHandlers(std::move(handlers));
    // The title list and the page stylesheets are made once, as at the first keystroke.
    processor.ProcessCommand(u"oxdic://switchprofile/1062-1033/reload/");
    Lexiscope::theLookupState.SetSelection(hits.front());
    processor.ProcessCommand(u"oxdic://processselection/");
    if (shell->pageUnits == 0) Fail("no page was posted");
  }

  ~Setup() {
    Lexiscope::theTranslationEngine.reset();
    Lexiscope::SetTheTranslationHistory(nullptr);
    Lexiscope::SetTheAppState(nullptr);
    Lexiscope::SetShellServices(nullptr);
  }

  ScratchRegistry registry{"bench-keystroke"};
  std::vector<SharedLibrary> libraries;
  std::shared_ptr<TimingShell> shell = std::make_shared<TimingShell>();
  std::unique_ptr<Lexiscope::CAppState> appState;
  Lexiscope::CTranslationHistory history;
  Lexiscope::EngineLoop loop;
  Lexiscope::CCommandProcessor processor{loop};
  std::vector<std::u16string> hits;
  std::vector<std::u16string> misses;
};

Setup& The() {
  static Setup setup;
  return setup;
}

// Queues command after selecting each word in turn and times it to the page post.
void TimeKeystrokes(benchmark::State& state, const std::vector<std::u16string>& words,
                    std::u16string_view command) {
  Setup& setup = The();
  std::vector<double> micros;
  size_t next = 0;
  for (auto _ : state) {
    SwitchView(u"default", setup.processor);
    Lexiscope::theLookupState.SetSelection(words[next++ % words.size()]);
    setup.shell->pageUnits = 0;
    const auto start = Clock::now();
    setup.processor.QueueCommand(command);
    setup.processor.ProcessNextCommand();
    if (setup.shell->pageUnits == 0) {
      state.SkipWithError("no page was posted");
      return;
    }
    micros.push_back(
        std::chrono::duration<double, std::micro>(setup.shell->pagePostedAt - start).count());
  }
  const CallTimes times = Summarize(micros);
  state.counters["p50_us"] = times.p50;
  state.counters["p95_us"] = times.p95;
  state.counters["p99_us"] = times.p99;
  state.counters["worst_us"] = times.worst;
}

void BM_ProcessSelectionExHit(benchmark::State& state) {
  TimeKeystrokes(state, The().hits, u"oxdic://processselectionex/");
}
void BM_ProcessSelectionExMiss(benchmark::State& state) {
  TimeKeystrokes(state, The().misses, u"oxdic://processselectionex/");
}
void BM_ProcessSelectionHit(benchmark::State& state) {
  TimeKeystrokes(state, The().hits, u"oxdic://processselection/");
}
void BM_ProcessSelectionMiss(benchmark::State& state) {
  TimeKeystrokes(state, The().misses, u"oxdic://processselection/");
}

// The shared word of the phrase dictionary: the search stops at 500 results, then the page.
void BM_Search500(benchmark::State& state) {
  Setup& setup = The();
  const std::u16string word = Utf8ToUtf16(kSharedWord);
  std::vector<double> micros;
  for (auto _ : state) {
    SwitchView(u"default", setup.processor);
    setup.shell->pageUnits = 0;
    const auto start = Clock::now();
    if (setup.processor.SearchText(word) != 0 || setup.shell->pageUnits == 0) {
      state.SkipWithError("the search failed");
      return;
    }
    micros.push_back(
        std::chrono::duration<double, std::micro>(setup.shell->pagePostedAt - start).count());
  }
  const CallTimes times = Summarize(micros);
  state.counters["p50_us"] = times.p50;
  state.counters["p95_us"] = times.p95;
  std::u16string reply;
  Lexiscope::theTranslationEngine->Current()->Search(word, 500, &reply);
  state.counters["results"] =
      reply.empty() ? 0
                    : static_cast<double>(std::count(reply.begin(), reply.end(), u'\t') + 1) / 2;
}

BENCHMARK(BM_ProcessSelectionExHit)->Unit(benchmark::kMillisecond)->Iterations(kWords);
BENCHMARK(BM_ProcessSelectionExMiss)->Unit(benchmark::kMillisecond)->Iterations(kWords);
BENCHMARK(BM_ProcessSelectionHit)->Unit(benchmark::kMillisecond)->Iterations(kWords);
BENCHMARK(BM_ProcessSelectionMiss)->Unit(benchmark::kMillisecond)->Iterations(kWords);
BENCHMARK(BM_Search500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
