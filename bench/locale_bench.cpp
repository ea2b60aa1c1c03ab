// Code-page conversion, UTF-8 conversion and collation of short dictionary words: the work
// done on every look-up.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/locale.h"

namespace {

const std::vector<std::u16string>& Words() {
  static const std::vector<std::u16string> words = {
      u"kaķis",    u"māja",  u"ģimene", u"čaula",   u"šaltas", u"žąsis", u"ąžuolas", u"saule",
      u"vārdnīca", u"ūdens", u"ezers",  u"grāmata", u"ąsotis", u"tėvas", u"miestas", u"laiks"};
  return words;
}

void BM_ToCodePage(benchmark::State& state) {
  const auto& words = Words();
  std::string out;
  size_t i = 0;
  for (auto _ : state) {
    Ondrix::ToCodePage(1257, words[i++ % words.size()], &out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_ToCodePage);

void BM_FromCodePage(benchmark::State& state) {
  std::vector<std::string> encoded;
  for (const auto& w : Words()) {
    std::string bytes;
    Ondrix::ToCodePage(1257, w, &bytes);
    encoded.push_back(bytes);
  }
  std::u16string out;
  size_t i = 0;
  for (auto _ : state) {
    Ondrix::FromCodePage(1257, encoded[i++ % encoded.size()], &out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_FromCodePage);

void BM_Utf16ToUtf8(benchmark::State& state) {
  const auto& words = Words();
  size_t i = 0;
  for (auto _ : state) {
    std::string out = Ondrix::Utf16ToUtf8(words[i++ % words.size()]);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_Utf16ToUtf8);

void BM_Utf8ToUtf16(benchmark::State& state) {
  std::vector<std::string> encoded;
  for (const auto& w : Words()) encoded.push_back(Ondrix::Utf16ToUtf8(w));
  size_t i = 0;
  for (auto _ : state) {
    std::u16string out = Ondrix::Utf8ToUtf16(encoded[i++ % encoded.size()]);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_Utf8ToUtf16);

// Argument: the CompareStringLang flags.
void BM_CompareStringLang(benchmark::State& state) {
  const auto& words = Words();
  const DWORD flags = static_cast<DWORD>(state.range(0));
  size_t i = 0;
  for (auto _ : state) {
    const int r = Ondrix::CompareStringLang(1062, flags, words[i % words.size()],
                                            words[(i + 1) % words.size()]);
    ++i;
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_CompareStringLang)
    ->Arg(0)
    ->Arg(Ondrix::NORM_IGNORECASE)
    ->Arg(Ondrix::NORM_IGNORECASE | Ondrix::NORM_IGNORENONSPACE);

}  // namespace

BENCHMARK_MAIN();
