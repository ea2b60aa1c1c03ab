// The embedded browser: the page bridge's cost per call and for large texts each way, timed
// inside the page, and the first load of a default-view page. Runs offscreen on its own.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <cstdlib>

#include "bench/page_bench_main.h"
#include "lexiscope/engine/shell_services.h"
#include "lexiscope/shell/client_page.h"
#include "lexiscope/shell/web_client.h"
#include "lexiscope/shell/web_engine.h"
#include "lexiscope/tests/support/page_test.h"

namespace {

using Lexiscope::NativeResult;
using Lexiscope::ScriptValue;
using Lexiscope::Testing::EvalSync;
using Lexiscope::Testing::PageWindow;

constexpr int kCallsPerRun = 1000;
constexpr int kMegabyte = 1 << 20;

// One window on the welcome page with a dispatcher that answers getTranslationHistory with a
// 5 MB text and everything else with nothing.
struct BridgePage {
  BridgePage() {
    auto dispatcher = std::make_shared<Lexiscope::Testing::RecordingDispatcher>();
    dispatcher->respond = [big = std::u16string(5 * kMegabyte, u'h')](
                              std::string_view name, const std::vector<ScriptValue>&) {
      return name == "getTranslationHistory" ? NativeResult{big} : NativeResult{};
    };
    installed = std::make_unique<Lexiscope::Testing::ScopedDispatcher>(dispatcher);
    window = std::make_unique<PageWindow>(Lexiscope::kDefaultView);
    window->Load(QUrl(QStringLiteral("lexiscope://default/")));
  }
  // Runs the body in the page and returns the milliseconds it measured there.
  double TimeInPage(const QString& body) {
    return EvalSync(window->Page(),
                    QStringLiteral("(function(){var t0=performance.now();%1;"
                                   "return performance.now()-t0;})()")
                        .arg(body),
                    60000)
        .toDouble();
  }
  std::unique_ptr<Lexiscope::Testing::ScopedDispatcher> installed;
  std::unique_ptr<PageWindow> window;
};

BridgePage& Page() {
  static BridgePage page;
  return page;
}

void BM_BridgeNoOpCalls(benchmark::State& state) {
  for (auto _ : state) {
    state.SetIterationTime(
        Page().TimeInPage(QStringLiteral("for(var i=0;i<%1;i++){dict.minimal.pinApplication();}")
                              .arg(kCallsPerRun)) /
        1000.0);
  }
  state.SetItemsProcessed(state.iterations() * kCallsPerRun);
}
BENCHMARK(BM_BridgeNoOpCalls)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BridgeMegabyteArgument(benchmark::State& state) {
  EvalSync(Page().window->Page(),
           QStringLiteral("window.big = 'a'.repeat(%1); true").arg(kMegabyte));
  for (auto _ : state) {
    state.SetIterationTime(
        Page().TimeInPage(QStringLiteral("dict.minimal.getHashValue(window.big)")) / 1000.0);
  }
  state.SetBytesProcessed(state.iterations() * kMegabyte);
}
BENCHMARK(BM_BridgeMegabyteArgument)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BridgeFiveMegabyteResult(benchmark::State& state) {
  for (auto _ : state) {
    state.SetIterationTime(
        Page().TimeInPage(QStringLiteral("if(dict.minimal.getTranslationHistory().length!==%1)"
                                         "throw 0")
                              .arg(5 * kMegabyte)) /
        1000.0);
  }
  state.SetBytesProcessed(state.iterations() * 5 * kMegabyte);
}
BENCHMARK(BM_BridgeFiveMegabyteResult)->UseManualTime()->Unit(benchmark::kMillisecond);

// From load() to the load end, in a new window each time.
void BM_FirstLoadOfDefaultPage(benchmark::State& state) {
  for (auto _ : state) {
    PageWindow window(Lexiscope::kDefaultView);
    QElapsedTimer timer;
    timer.start();
    if (!window.Load(QUrl(QStringLiteral("lexiscope://default/")))) {
      state.SkipWithError("the page did not load");
      break;
    }
    state.SetIterationTime(timer.nsecsElapsed() / 1e9);
  }
}
BENCHMARK(BM_FirstLoadOfDefaultPage)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return Ondrix::Bench::RunPageBenchmarks(argc, argv, [] {
    Page().window.reset();
    Page().installed.reset();
  });
}
