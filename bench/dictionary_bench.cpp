// The dictionary file set on a 100k-title synthetic set and one shaped like a real dictionary
// (phrases, one letter holding a third of the titles): the one-letter title search (its walk
// back over the letter's run), a whole-area title list, and one lookup from scratch with
// and without its key schedule.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "tools/oxdic-build/dictionary_source.h"
#include "wordhold/dictionary/dictionary.h"

namespace {

using namespace Ondrix;

constexpr uint32_t kTitles = 100000;
constexpr uint64_t kSeed = 1;
constexpr LCID kLatvian = 1062;

// Built once per run in a temporary folder, removed at exit.
struct SyntheticSet {
  explicit SyntheticSet(const OxdicBuild::SyntheticShape& shape = {}) {
    const auto source = OxdicBuild::MakeSyntheticSource(kTitles, kSeed, kLatvian, shape);
    Bench::WriteDictionarySet(source, key, base);
    hitWord = source.forward[kTitles / 2].title;
  }

  Bench::ScratchFolder folder{"bench-dictionary"};
  std::vector<uint8_t> key = Bench::RandomFileKey();
  std::string base = (folder.Path() / "synthetic").string();
  std::u16string hitWord;
};

const SyntheticSet& Set() {
  static const SyntheticSet set;
  return set;
}

const SyntheticSet& SkewedSet() {
  static const SyntheticSet set(Bench::kRealShape);
  return set;
}

void FindTitles(benchmark::State& state, std::u16string query, uint32_t maxCount,
                const SyntheticSet& set = Set()) {
  Dictionary dictionary(set.key);
  if (!dictionary.Open(set.base)) {
    state.SkipWithError("cannot open the synthetic set");
    return;
  }
  const uint64_t before = dictionary.BytesRequested();
  size_t count = 0;
  for (auto _ : state) {
    std::vector<std::u16string> titles;
    uint32_t position = 0;
    count = dictionary.FindTitles(query, maxCount, 5, &titles, &position);
    benchmark::DoNotOptimize(titles.data());
  }
  state.counters["bytes_read"] = benchmark::Counter(
      static_cast<double>(dictionary.BytesRequested() - before) / state.iterations());
  state.counters["titles"] = static_cast<double>(count);
}

void BM_FindTitlesOneLetter(benchmark::State& state) { FindTitles(state, u"k", 6); }
BENCHMARK(BM_FindTitlesOneLetter)->Unit(benchmark::kMicrosecond);

// The letter that holds a third of the titles: the walk back over a run of about 500 KiB.
void BM_FindTitlesOneLetterSkewed(benchmark::State& state) {
  FindTitles(state, u"k", 6, SkewedSet());
}
BENCHMARK(BM_FindTitlesOneLetterSkewed)->Unit(benchmark::kMicrosecond);

void BM_FindTitlesWholeArea(benchmark::State& state) { FindTitles(state, u"", 250000); }
BENCHMARK(BM_FindTitlesWholeArea)->Unit(benchmark::kMillisecond);

// One lookup from scratch: open, headers, bucket, one entry; the dictionary is made from key,
// which is either the key bytes (a key schedule per lookup) or a cipher keyed once beforehand,
// as the main reader keys it once per Init.
template <typename Key>
void LookupXmlHit(benchmark::State& state, const Key& key) {
  size_t entries = 0;
  for (auto _ : state) {
    Dictionary dictionary(key);
    if (!dictionary.Open(Set().base)) {
      state.SkipWithError("cannot open the synthetic set");
      return;
    }
    entries = dictionary.LookupXml(Set().hitWord).size();
  }
  state.counters["entries"] = static_cast<double>(entries);
}

void BM_LookupXmlHitKeyBytes(benchmark::State& state) { LookupXmlHit(state, Set().key); }
BENCHMARK(BM_LookupXmlHitKeyBytes)->Unit(benchmark::kMicrosecond);

void BM_LookupXmlHitSharedCipher(benchmark::State& state) {
  LookupXmlHit(state, MakeFileCipher(Set().key));
}
BENCHMARK(BM_LookupXmlHitSharedCipher)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
