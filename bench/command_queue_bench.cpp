// The command queue on a running engine thread (with a fake engine): the wake-up latency from
// QueueCommand to the start of the handler (p50/p95/p99/max), and a burst of 1,000 identical
// commands queued while a slow handler runs, which collapses into one dispatch.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

#include "lexiscope/engine/command_processor.h"
#include "lexiscope/engine/engine_loop.h"
#include "lexiscope/engine/engine_thread.h"
#include "platform/sync.h"

namespace {

using Clock = std::chrono::steady_clock;
using Lexiscope::CCommandProcessor;
using Lexiscope::Command;
using Lexiscope::CommandArgs;

class IdleFactory : public Lexiscope::EngineFactory {
 public:
  void Create() override {}
  int Init() override { return 0; }
  void PublishProfiles() override {}
  void Destroy() override {}
};

struct Engine {
  Lexiscope::EngineLoop loop;
  Ondrix::ManualResetEvent ready;
  CCommandProcessor processor{loop};
  std::unique_ptr<Lexiscope::EngineThread> thread;

  Engine() {
    thread = std::make_unique<Lexiscope::EngineThread>(Lexiscope::EngineThreadParts{
        &loop, &ready, &processor, std::make_shared<IdleFactory>(), nullptr});
  }
  void Start() {
    thread->Start();
    thread->WaitForEngineStart(std::chrono::seconds(10));
  }
  ~Engine() { thread->Stop(); }
};

double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<size_t>(p * values.size()))];
}

void BM_WakeUpLatency(benchmark::State& state) {
  Engine engine;
  std::atomic<int64_t> startedAt{0};
  Ondrix::ManualResetEvent started;
  engine.processor.Slot(Command::Copy) = [&](CCommandProcessor&, const CommandArgs&) {
    startedAt.store(Clock::now().time_since_epoch().count());
    started.Set();
    return 0;
  };
  engine.Start();
  std::vector<double> micros;
  for (auto _ : state) {
    started.Reset();
    const auto queuedAt = Clock::now();
    engine.processor.QueueCommand(u"oxdic://copy/x");
    started.Wait();
    const double seconds = std::chrono::duration<double>(Clock::duration(startedAt.load()) -
                                                         queuedAt.time_since_epoch())
                               .count();
    state.SetIterationTime(seconds);
    micros.push_back(seconds * 1e6);
  }
  state.counters["p50_us"] = Percentile(micros, 0.50);
  state.counters["p95_us"] = Percentile(micros, 0.95);
  state.counters["p99_us"] = Percentile(micros, 0.99);
  state.counters["max_us"] = *std::max_element(micros.begin(), micros.end());
}
BENCHMARK(BM_WakeUpLatency)->UseManualTime()->Iterations(5000);

void BM_BurstOfIdenticalCommands(benchmark::State& state) {
  constexpr int kBurst = 1000;
  Engine engine;
  Ondrix::ManualResetEvent slowRunning, releaseSlow, burstDone;
  std::atomic<int> dispatches{0};
  engine.processor.Slot(Command::Speech) = [&](CCommandProcessor&, const CommandArgs&) {
    slowRunning.Set();
    releaseSlow.Wait();
    return 0;
  };
  engine.processor.Slot(Command::Copy) = [&](CCommandProcessor&, const CommandArgs&) {
    ++dispatches;
    return 0;
  };
  engine.processor.Slot(Command::EditAcc) = [&](CCommandProcessor&, const CommandArgs&) {
    burstDone.Set();
    return 0;
  };
  engine.Start();
  int rounds = 0;
  for (auto _ : state) {
    slowRunning.Reset();
    releaseSlow.Reset();
    burstDone.Reset();
    engine.processor.QueueCommand(u"oxdic://speech/1062/slow");
    slowRunning.Wait();
    for (int i = 0; i < kBurst; ++i) engine.processor.QueueCommand(u"oxdic://copy/same");
    engine.processor.QueueCommand(u"oxdic://editacc/done");
    releaseSlow.Set();
    burstDone.Wait();
    ++rounds;
  }
  state.counters["dispatches_per_burst"] = static_cast<double>(dispatches.load()) / rounds;
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kBurst);
}
BENCHMARK(BM_BurstOfIdenticalCommands)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
