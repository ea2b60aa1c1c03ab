// The dictionary file set on a 100k-title synthetic set: the one-letter title search (its
// walk back over the letter's run), a whole-area title list, and one lookup from scratch.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "tools/oxdic-build/dictionary_source.h"
#include "tools/oxdic-build/file_set_writer.h"
#include "wordhold/dictionary/dictionary.h"

namespace {

using namespace Ondrix;

constexpr uint32_t kTitles = 100000;
constexpr uint64_t kSeed = 1;
constexpr LCID kLatvian = 1062;

// Built once per run in a temporary folder, removed at exit.
struct SyntheticSet {
  SyntheticSet() {
    std::random_device device;
    for (int i = 0; i < 16; ++i) key.push_back(static_cast<uint8_t>(device()));
    char folder[] = "/tmp/bench-dictionary-XXXXXX";
    if (mkdtemp(folder) == nullptr) std::abort();
    this->folder = folder;
    base = this->folder + "/synthetic";
    const auto source = OxdicBuild::MakeSyntheticSource(kTitles, kSeed, kLatvian);
    OxdicBuild::FileSetBytes bytes;
    std::string error;
    if (!OxdicBuild::BuildFileSet(source, key, 0, &bytes, &error) ||
        !OxdicBuild::WriteFileSet(bytes, base, &error))
      std::abort();
    hitWord = source.forward[kTitles / 2].title;
  }
  ~SyntheticSet() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  std::vector<uint8_t> key;
  std::string folder;
  std::string base;
  std::u16string hitWord;
};

const SyntheticSet& Set() {
  static const SyntheticSet set;
  return set;
}

void FindTitles(benchmark::State& state, std::u16string query, uint32_t maxCount) {
  Dictionary dictionary(Set().key);
  if (!dictionary.Open(Set().base)) {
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

void BM_FindTitlesWholeArea(benchmark::State& state) { FindTitles(state, u"", 250000); }
BENCHMARK(BM_FindTitlesWholeArea)->Unit(benchmark::kMillisecond);

// What one Lookup of the main reader costs: open, headers, key schedule, bucket, one entry.
void BM_LookupXmlHit(benchmark::State& state) {
  size_t entries = 0;
  for (auto _ : state) {
    Dictionary dictionary(Set().key);
    if (!dictionary.Open(Set().base)) {
      state.SkipWithError("cannot open the synthetic set");
      return;
    }
    entries = dictionary.LookupXml(Set().hitWord).size();
  }
  state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_LookupXmlHit)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
