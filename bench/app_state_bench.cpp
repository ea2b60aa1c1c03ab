// Saving the settings (about 20 registry writes, each committed on its own), as the shell does
// on the GUI thread after every settings change; compare with bench_registry's figures.
#include <benchmark/benchmark.h>

#include "lexiscope/engine/app_state.h"
#include "platform/testing/scratch.h"

namespace {

void BM_AppStateSave(benchmark::State& state) {
  Ondrix::Testing::ScopedRegistry registry("ondrix-bench");
  Lexiscope::CAppState settings;
  settings.Save();  // the keys exist from here on, as after the first run
  int size = 70;
  for (auto _ : state) {
    settings.SetFontSize(size = size == 70 ? 80 : 70);
    benchmark::DoNotOptimize(settings.Save());
  }
}
BENCHMARK(BM_AppStateSave)->Unit(benchmark::kMicrosecond);

void BM_AppStateLoad(benchmark::State& state) {
  Ondrix::Testing::ScopedRegistry registry("ondrix-bench");
  Lexiscope::CAppState settings;
  settings.Save();
  for (auto _ : state) {
    Lexiscope::CAppState loaded;
    benchmark::DoNotOptimize(loaded.GetFontSize());
  }
}
BENCHMARK(BM_AppStateLoad)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
