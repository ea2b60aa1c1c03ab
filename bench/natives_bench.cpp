// The natives' share of a keystroke: getTranslations with the detect direction on a 1 KB
// text and with a fixed direction, through the page bridge (timed in the page, per call) and
// through the dispatcher alone. Runs offscreen on its own; p50/p95/p99 per call in
// microseconds as counters.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "bench/page_bench_main.h"
#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/command_processor.h"
#include "lexiscope/engine/shell_services.h"
#include "lexiscope/shell/client_page.h"
#include "lexiscope/shell/natives/client_app_extension_handler.h"
#include "lexiscope/shell/natives/native_host.h"
#include "lexiscope/shell/web_client.h"
#include "lexiscope/shell/web_engine.h"
#include "lexiscope/tests/support/page_test.h"
#include "lexiscope/vocabulary/url_segment.h"
#include "platform/testing/scratch.h"

namespace {

using Lexiscope::ScriptValue;
using Lexiscope::Testing::EvalSync;

constexpr int kCallsPerRun = 200;
constexpr size_t kTextLength = 1024;

std::u16string EnglishText() {
  const std::u16string sentence =
      u"Good morning, how are you today? I am going to the shop to buy bread. ";
  std::u16string text;
  while (text.size() < kTextLength) text += sentence;
  text.resize(kTextLength);
  return text;
}

// The settings, the real dispatcher and one default-view window on the welcome page.
struct Rig {
  Rig() {
    state = std::make_unique<Lexiscope::CAppState>();
    Lexiscope::SetTheAppState(state.get());
    handler = std::make_shared<Lexiscope::ClientAppExtensionHandler>(
        std::make_shared<Lexiscope::NativeHost>());
    Lexiscope::SetNativeDispatcher(handler);
    window = std::make_unique<Lexiscope::Testing::PageWindow>(Lexiscope::kDefaultView);
    window->Load(QUrl(QStringLiteral("lexiscope://default/")));
    EvalSync(window->Page(), QStringLiteral("window.text1k = encodeURIComponent('%1'); true")
                                 .arg(QString::fromStdU16String(EnglishText())));
  }
  ~Rig() {
    window.reset();
    Lexiscope::SetNativeDispatcher(nullptr);
    Lexiscope::SetTheAppState(nullptr);
  }
  Ondrix::Testing::ScopedRegistry registry{"ondrix-bench"};
  std::unique_ptr<Lexiscope::CAppState> state;
  std::shared_ptr<Lexiscope::ClientAppExtensionHandler> handler;
  std::unique_ptr<Lexiscope::Testing::PageWindow> window;
};

Rig& TheRig() {
  static Rig* rig = new Rig;
  return *rig;
}

void SetPercentiles(benchmark::State& state, std::vector<double> micros) {
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  const auto at = [&](double q) {
    return micros[std::min(micros.size() - 1, static_cast<size_t>(q * micros.size()))];
  };
  state.counters["p50_us"] = at(0.50);
  state.counters["p95_us"] = at(0.95);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = micros.back();
}

// Each call timed in the page; the iteration's time is their sum.
void BridgeCalls(benchmark::State& state, const QString& direction) {
  Rig& rig = TheRig();
  const QString script = QStringLiteral(
                             "(function(){var t=[];for(var i=0;i<%1;i++){var t0=performance.now();"
                             "dict.minimal.getTranslations('%2', window.text1k);"
                             "t.push(performance.now()-t0);}return t;})()")
                             .arg(kCallsPerRun)
                             .arg(direction);
  std::vector<double> all;
  for (auto _ : state) {
    const QVariantList times = EvalSync(rig.window->Page(), script, 60000).toList();
    double total = 0;
    for (const QVariant& t : times) {
      total += t.toDouble();
      all.push_back(t.toDouble() * 1000.0);
    }
    state.SetIterationTime(total / 1000.0);
    Lexiscope::TheCommandProcessor().TakeQueuedCommands();
  }
  state.SetItemsProcessed(state.iterations() * kCallsPerRun);
  SetPercentiles(state, std::move(all));
}

void BM_BridgeGetTranslationsDetect1K(benchmark::State& state) {
  BridgeCalls(state, QStringLiteral("99999-"));
}
BENCHMARK(BM_BridgeGetTranslationsDetect1K)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_BridgeGetTranslationsFixed1K(benchmark::State& state) {
  BridgeCalls(state, QStringLiteral("1062-1033"));
}
BENCHMARK(BM_BridgeGetTranslationsFixed1K)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The dispatcher alone, with the arguments the page would send.
void DirectCalls(benchmark::State& state, std::u16string direction) {
  Rig& rig = TheRig();
  std::vector<ScriptValue> args(2);
  args[0].kind = args[1].kind = ScriptValue::Kind::String;
  args[0].text = std::move(direction);
  args[1].text = Lexiscope::PercentEncodeSegment(EnglishText());
  std::vector<double> all;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    rig.handler->Execute("getTranslations", args);
    all.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count());
    state.PauseTiming();
    Lexiscope::TheCommandProcessor().TakeQueuedCommands();
    state.ResumeTiming();
  }
  SetPercentiles(state, std::move(all));
}

void BM_ExecuteGetTranslationsDetect1K(benchmark::State& state) { DirectCalls(state, u"99999-"); }
BENCHMARK(BM_ExecuteGetTranslationsDetect1K)->Unit(benchmark::kMicrosecond);

void BM_ExecuteGetTranslationsFixed1K(benchmark::State& state) { DirectCalls(state, u"1062-1033"); }
BENCHMARK(BM_ExecuteGetTranslationsFixed1K)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return Ondrix::Bench::RunPageBenchmarks(argc, argv, [] { delete &TheRig(); });
}
