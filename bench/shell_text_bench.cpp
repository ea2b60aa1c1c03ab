// Script-string escaping of result pages and language detection of hot-key and pipe texts:
// the shell's text work on every lookup.
#include <benchmark/benchmark.h>

#include <string>

#include "lexiscope/vocabulary/escape_js.h"
#include "lexiscope/vocabulary/language_detector.h"

namespace {

// Result HTML of about `bytes` UTF-16 units; with `escapes`, every tenth character is a
// quote or a backslash, otherwise only the attribute quotes of the markup.
std::u16string ResultHtml(size_t units, bool escapes) {
  const std::u16string plain =
      u"<div class=entry><span class=title>māja</span> house, home; ģimenes mājoklis</div>\n";
  const std::u16string quoted =
      u"<div class=\"entry\"><a href=\"C:\\dir\\x\">\"māja\"</a> \\house\\, \"home\"</div>\n";
  const std::u16string& piece = escapes ? quoted : plain;
  std::u16string html;
  html.reserve(units + piece.size());
  while (html.size() < units) html += piece;
  return html;
}

void BM_EscapeJsString(benchmark::State& state) {
  const std::u16string html = ResultHtml(static_cast<size_t>(state.range(0)), state.range(1));
  for (auto _ : state) {
    std::u16string escaped = Lexiscope::EscapeJsString(html);
    benchmark::DoNotOptimize(escaped.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(html.size() * 2));
}
BENCHMARK(BM_EscapeJsString)
    ->ArgsProduct({{100 * 1024, 1024 * 1024}, {0, 1}})
    ->ArgNames({"units", "escapes"})
    ->Unit(benchmark::kMicrosecond);

std::u16string Sentences(size_t units) {
  const std::u16string sentence =
      u"Labas rytas, kaip jums sekasi šiandien? Aš einu į parduotuvę nusipirkti duonos. ";
  std::u16string text;
  while (text.size() < units) text += sentence;
  text.resize(units);
  return text;
}

void BM_LanguageDetector(benchmark::State& state) {
  const std::u16string text = Sentences(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    Lexiscope::LanguageDetector detector(text);
    benchmark::DoNotOptimize(detector.name());
  }
}
BENCHMARK(BM_LanguageDetector)->Arg(20)->Arg(1024)->Arg(10 * 1024)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
