// Lexicon lookups on a generated pseudo-Latvian list: our transducer lexicon (arc-sorted and
// not, walked and composed), its load time, and the peers on the same words:
// hfst-optimized-lookup on the minimised transducer, and hunspell's analysis over the lv_LV
// headwords for the order of magnitude.
// ONDRIX_BENCH_FORMS sets the size of the list (default 300000).
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>
#include <hunspell.hxx>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/lexicon_corpus.h"
#include "common/fst/fst_lexicon.h"
#include "tools/lexicon-build/lexicon_builder.h"

namespace {

namespace fs = std::filesystem;
using namespace Ondrix;
using namespace Ondrix::Bench;

enum class Method { kWalk, kComposition };

void RunLookups(benchmark::State& state, const char* variant, bool known,
                Method method = Method::kWalk) {
  Corpus& corpus = TheCorpus();
  if (!corpus.ok) return state.SkipWithError("could not build the lexicon");
  CFstLexicon lexicon;
  const fs::path folder = corpus.dir / variant;
  if (!lexicon.Load((folder / "1062.chr").string(), (folder / "1062_a.fst").string())) {
    return state.SkipWithError("could not load the lexicon");
  }
  lexicon.UseCompositionOnly(method == Method::kComposition);
  const auto& words = known ? corpus.known : corpus.unknown;
  size_t found = 0;
  std::string out;
  for (auto _ : state) {
    for (const std::string& w : words) {
      out.clear();
      found += lexicon.Lookup(w, out);
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * words.size()));
  state.counters["found"] = static_cast<double>(found) / state.iterations();
}

void BM_LookupKnown(benchmark::State& s) { RunLookups(s, "sorted", true); }
void BM_LookupKnownNoArcSort(benchmark::State& s) { RunLookups(s, "unsorted", true); }
void BM_LookupUnknown(benchmark::State& s) { RunLookups(s, "sorted", false); }
void BM_LookupUnknownNoArcSort(benchmark::State& s) { RunLookups(s, "unsorted", false); }
void BM_LookupKnownByComposition(benchmark::State& s) {
  RunLookups(s, "sorted", true, Method::kComposition);
}

void BM_LoadAnalysisLexicon(benchmark::State& state) {
  Corpus& corpus = TheCorpus();
  if (!corpus.ok) return state.SkipWithError("could not build the lexicon");
  const fs::path folder = corpus.dir / "sorted";
  for (auto _ : state) {
    CFstLexicon lexicon;
    benchmark::DoNotOptimize(
        lexicon.Load((folder / "1062.chr").string(), (folder / "1062_a.fst").string()));
  }
  state.counters["fst_bytes"] = static_cast<double>(fs::file_size(folder / "1062_a.fst"));
}

void BM_HfstOptimizedLookupKnown(benchmark::State& state) { HfstOptimizedLookupKnown(state); }

// Hunspell's analysis of the lv_LV headwords: another kind of lexicon, for the scale only.
void BM_HunspellAnalyzeHeadwords(benchmark::State& state) {
  const fs::path aff = fs::path(kHunspellFolder) / "lv_LV.aff";
  const fs::path dic = fs::path(kHunspellFolder) / "lv_LV.dic";
  if (!fs::exists(aff) || !fs::exists(dic)) {
    return state.SkipWithError("hunspell-lv is not installed (peer missing)");
  }
  Hunspell speller(aff.c_str(), dic.c_str());
  std::vector<std::string> words;
  std::ifstream list(dic);
  std::string line;
  std::getline(list, line);  // the count
  while (words.size() < kQueryWords && std::getline(list, line)) {
    const size_t end = line.find_first_of("/ \t");
    if (end != 0) words.push_back(line.substr(0, end));
  }
  for (auto _ : state) {
    for (const std::string& w : words) benchmark::DoNotOptimize(speller.analyze(w));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * words.size()));
}

BENCHMARK(BM_LookupKnown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupKnownNoArcSort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupUnknown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupUnknownNoArcSort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupKnownByComposition)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAnalysisLexicon)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HfstOptimizedLookupKnown)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HunspellAnalyzeHeadwords)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
