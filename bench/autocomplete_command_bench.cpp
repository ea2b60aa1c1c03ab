// The "getautocomplete" command on a running engine thread over one profile of a 250,000-title
// synthetic dictionary: from QueueCommand to the page script being issued (p50/p95/p99/max),
// which adds the queue, the dispatch, the decoding and the script building to the title search.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "common/handshake.h"
#include "common/secrets.h"
#include "lexiscope/engine/command_processor.h"
#include "lexiscope/engine/engine_loop.h"
#include "lexiscope/engine/engine_startup.h"
#include "lexiscope/engine/engine_thread.h"
#include "lexiscope/engine/profile_records.h"
#include "lexiscope/engine/testing/recording_shell.h"
#include "lexiscope/engine/translation_engine.h"
#include "lexiscope/vocabulary/url_segment.h"
#include "platform/locale.h"
#include "platform/sync.h"

namespace {

using namespace Ondrix;
using namespace Ondrix::Bench;
using Clock = std::chrono::steady_clock;

constexpr uint32_t kTitles = 250000;
constexpr size_t kQueries = 2000;
constexpr LCID kLatvian = 1062;
constexpr LCID kEnglish = 1033;
constexpr char16_t kProfile[] = u"1062-1033";

// The engine thread over the profile, its title list loaded, and a shell that signals each
// script.
struct Setup {
  Setup() {
    const std::string folder = registry.Dir().string();
    const std::vector<uint8_t> key = WriteRunTimeKeys();
    RegKey profile =
        CreateDescribedProfile(kProfile, kLatvian, kEnglish, u"Latvian - English", u"LV-EN");
    const auto source = OxdicBuild::MakeSyntheticSource(kTitles, 5, kLatvian, kRealShape);
    WriteDictionarySet(source, key, folder + "/synthetic");
    AddDictionary(profile, u"d", Utf8ToUtf16(folder + "/synthetic"), kMainHandler);
    libraries.push_back(RegisterBuiltServer("libwordhold.so"));
    libraries.push_back(RegisterBuiltServer("libvocatree.so"));

    // Typed starts of titles, two to six letters long.
    std::mt19937 random(11);
    std::uniform_int_distribution<size_t> pick(0, source.forward.size() - 1);
    std::uniform_int_distribution<size_t> length(2, 6);
    for (size_t i = 0; i < kQueries; ++i) {
      const std::u16string& title = source.forward[pick(random)].title;
      queries.push_back(u"oxdic://getautocomplete/" +
                        Lexiscope::PercentEncodeSegment(title.substr(0, length(random))) + u"/");
    }

    shell->SetObserver([this](const std::string& line) {
      if (line.rfind("{\"script\":", 0) == 0) scripted.Set();
    });
    Lexiscope::CommandHandlers handlers;
    Lexiscope::FillEngineSlots(handlers);
    processor.SetHandlers(std::move(handlers));
    thread = std::make_unique<Lexiscope::EngineThread>(Lexiscope::EngineThreadParts{
        &loop, &ready, &processor, std::make_shared<Lexiscope::TranslationEngineFactory>(),
        nullptr});
    thread->Start();
    if (thread->WaitForEngineStart(std::chrono::seconds(60)) != Lexiscope::EngineStart::Ready ||
        thread->EngineInitFailed())
      Fail("the engine did not become ready");
    // The title list is loaded once per profile before the page asks.
    ManualResetEvent loaded;
    bool ok = false;
    loop.Post([&] {
      Lexiscope::CTranslator* current =
          Lexiscope::theTranslationEngine ? Lexiscope::theTranslationEngine->Current() : nullptr;
      ok = current && current->LoadTitleList(true) == Lexiscope::kEngineOk;
      loaded.Set();
    });
    loaded.Wait();
    if (!ok) Fail("the title list did not load");
  }
  ~Setup() {
    thread->Stop();
    Lexiscope::theProfileList.Clear();
  }

  ScratchRegistry registry{"bench-autocomplete-command"};
  Lexiscope::Testing::ScopedRecordingShell shell;
  std::vector<SharedLibrary> libraries;
  std::vector<std::u16string> queries;
  Lexiscope::EngineLoop loop;
  ManualResetEvent ready;
  ManualResetEvent scripted;
  Lexiscope::CCommandProcessor processor{loop};
  std::unique_ptr<Lexiscope::EngineThread> thread;
};

void BM_GetAutocompleteCommand(benchmark::State& state) {
  static Setup setup;
  std::vector<double> micros;
  size_t next = 0;
  for (auto _ : state) {
    const std::u16string& command = setup.queries[next++ % setup.queries.size()];
    setup.scripted.Reset();
    const auto start = Clock::now();
    setup.processor.QueueCommand(command);
    setup.scripted.Wait();
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  setup.shell->ClearLines();
  const CallTimes times = Summarize(std::move(micros));
  state.counters["p50_us"] = times.p50;
  state.counters["p95_us"] = times.p95;
  state.counters["p99_us"] = times.p99;
  state.counters["max_us"] = times.worst;
}
BENCHMARK(BM_GetAutocompleteCommand)->Iterations(4000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
