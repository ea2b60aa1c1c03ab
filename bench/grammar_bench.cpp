// The grammar library through its exports: walking paragraphs sentence by sentence as a
// host does (sentences per second, p95 per sentence), pathological paragraphs (long runs
// without white space) beside ordinary ones of the same length, and engine set-up (which
// loads a generated lexicon that a scratch registry names, or the shipped one); and walks with
// the shipped rule files and lexicon open.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/grammar_lexicon.h"
#include "bench/grammar_walk.h"
#include "grammar/engine/exports.h"
#include "platform/locale.h"
#include "platform/paths.h"
#include "platform/registry.h"

namespace {

using Ondrix::RegKey;
using Ondrix::RegRoot;
using Ondrix::Utf8ToUtf16;
using Ondrix::Bench::NewEngine;
using Ondrix::Bench::Paragraph;
using Ondrix::Bench::ReportWalk;
using Ondrix::Bench::Walk;

// Each walk gets a new engine, as a paragraph checked for the first time: an engine would
// answer a repeated walk's searches from what it found the time before.
void WalkEach(benchmark::State& state, const std::string& paragraph) {
  std::vector<double> micros;
  size_t sentences = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const uint16_t id = NewEngine();
    state.ResumeTiming();
    sentences += Walk(id, paragraph, &micros);
    state.PauseTiming();
    GramTerminate(id);
    state.ResumeTiming();
  }
  ReportWalk(state, micros, sentences);
}

void BM_WalkParagraph(benchmark::State& state) {
  WalkEach(state, Paragraph(static_cast<size_t>(state.range(0))));
}
// 16 KB + 5001 is the length of the paragraph with a long token below.
BENCHMARK(BM_WalkParagraph)
    ->Arg(16 * 1024)
    ->Arg(16 * 1024 + 5001)
    ->Arg(32 * 1024)
    ->Arg(64 * 1024 - 1)
    ->Unit(benchmark::kMillisecond);

// A 5,000-character token (a long address, a base64 text) at the end of 16 KB of prose.
void BM_WalkLongToken(benchmark::State& state) {
  WalkEach(state, Paragraph(16 * 1024) + " " + std::string(5000, 'a'));
}
BENCHMARK(BM_WalkLongToken)->Unit(benchmark::kMillisecond);

// 64 KB of one punctuation character: sentences of six marks each.
void BM_WalkPunctuationRun(benchmark::State& state) {
  const char marks[] = {',', '(', '[', '\x97', '\x84'};  // the last two: em dash, low quote
  const char mark = marks[state.range(0)];
  state.SetLabel(std::string("64 KB of ") + (mark == '\x97'   ? "em dashes"
                                             : mark == '\x84' ? "low quotation marks"
                                                              : std::string(1, mark)));
  WalkEach(state, std::string(64 * 1024 - 1, mark));
}
BENCHMARK(BM_WalkPunctuationRun)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_WalkPathological(benchmark::State& state) {
  std::string paragraph;
  if (state.range(0) == 0) {
    while (paragraph.size() < 65535) paragraph += (paragraph.size() % 7 == 3) ? '.' : ' ';
    state.SetLabel("spaces and periods");
  } else {
    for (size_t i = 0; i < 65535; ++i) paragraph += static_cast<char>('a' + i % 26);
    state.SetLabel("letters without white space");
  }
  WalkEach(state, paragraph);
}
BENCHMARK(BM_WalkPathological)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The rule files and the lexicon that the build ships in bin/grammar, opened as a host opens
// them after set-up. Arg 0: an ordinary 64 KB paragraph; arg 1: the same text with every
// sentence end turned into a comma, one sentence of some 10,000 words.
void BM_WalkWithShippedRules(benchmark::State& state) {
  const std::filesystem::path folder = Ondrix::ProgramFolder() / "grammar";
  RegKey key;
  std::u16string generated;
  if (RegKey::Create(RegRoot::LocalMachine, u"SOFTWARE\\Wow6432Node\\Ondrix\\Morphology\\1063",
                     &key) != ERROR_SUCCESS ||
      key.QueryString(u"LexFile", &generated) != ERROR_SUCCESS ||
      key.SetString(u"LexFile", Utf8ToUtf16((folder / "1063_a.fst").string())) != ERROR_SUCCESS) {
    state.SkipWithError("registry");
    return;
  }
  std::string paragraph = Paragraph(64 * 1024 - 1);
  if (state.range(0) == 1) {
    std::replace_if(
        paragraph.begin(), paragraph.end(), [](char c) { return c == '.' || c == '!' || c == '?'; },
        ',');
  }
  state.SetLabel(state.range(0) == 1 ? "without sentence ends" : "ordinary");
  const std::string rules = (folder / "rules.mdt").string();
  std::vector<double> micros;
  size_t sentences = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const uint16_t id = NewEngine();
    uint16_t language = 0;
    if (GramOpenMdt(id, rules.c_str(), &language) != 0) {
      state.SkipWithError("the shipped rules do not open");
      break;
    }
    state.ResumeTiming();
    sentences += Walk(id, paragraph, &micros);
    state.PauseTiming();
    GramTerminate(id);
    state.ResumeTiming();
  }
  key.SetString(u"LexFile", generated);
  ReportWalk(state, micros, sentences);
}
BENCHMARK(BM_WalkWithShippedRules)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_InitTerminate(benchmark::State& state) {
  state.SetLabel("generated lexicon");
  for (auto _ : state) GramTerminate(NewEngine());
}
BENCHMARK(BM_InitTerminate)->Unit(benchmark::kMicrosecond);

// The same set-up (GramInit, which loads the lexicon, then GramTerminate) with the lexicon
// that the build ships in bin/grammar, as a host has it after set-up.
void BM_InitTerminateWithShippedLexicon(benchmark::State& state) {
  const std::filesystem::path lexicon = Ondrix::ProgramFolder() / "grammar" / "1063_a.fst";
  RegKey key;
  std::u16string generated;
  if (RegKey::Create(RegRoot::LocalMachine, u"SOFTWARE\\Wow6432Node\\Ondrix\\Morphology\\1063",
                     &key) != ERROR_SUCCESS ||
      key.QueryString(u"LexFile", &generated) != ERROR_SUCCESS ||
      key.SetString(u"LexFile", Utf8ToUtf16(lexicon.string())) != ERROR_SUCCESS) {
    state.SkipWithError("registry");
    return;
  }
  std::error_code error;
  state.SetLabel("shipped lexicon, " +
                 std::to_string(std::filesystem::file_size(lexicon, error) >> 10) + " KB");
  for (auto _ : state) GramTerminate(NewEngine());
  key.SetString(u"LexFile", generated);
}
BENCHMARK(BM_InitTerminateWithShippedLexicon)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const Ondrix::Bench::GrammarLexicon lexicon;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
