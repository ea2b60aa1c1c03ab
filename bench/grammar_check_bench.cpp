// Grammar checking with real rules: the full pipeline through the exports over a 500-sentence
// paragraph (generated lexicon of 100k+ forms, generated grammar of 1,000 rules; p50 and p95
// per sentence), the chart alone on ambiguous sentences of 10 to 1,000 tokens (CheckRule calls
// and time: the cell budget bounds the growth), and the share of time spent generating word
// forms for suggestions.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/grammar_lexicon.h"
#include "bench/grammar_walk.h"
#include "grammar/engine/gram_engine.h"
#include "grammar/engine/host_records.h"
#include "grammar/engine/parse_rules.h"
#include "grammar/engine/result_block.h"
#include "grammar/morphology/generic_morphology.h"
#include "tools/grm-build/grm_builder.h"

namespace {

using namespace Ondrix;
using namespace Ondrix::Grammar;

constexpr uint32_t kPipelineRules = 1000;
constexpr uint32_t kChartRules = 1000;
constexpr size_t kParagraphSentences = 500;

// A generated grammar written into the folder as "gramrules.grm".
std::string WriteGrammar(const std::filesystem::path& folder, uint32_t rules, uint32_t seed) {
  std::string bytes, error;
  if (!GrmBuild::BuildGrammarFile(GrmBuild::GenerateRules(rules, seed), &bytes, &error)) {
    Bench::Fail(error);
  }
  const std::string path = (folder / "gramrules.grm").string();
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  return path;
}

struct Setup {
  Bench::GrammarLexicon lexicon;
  std::string grammar = WriteGrammar(lexicon.scratch.Path(), kPipelineRules, 1044);
  std::string paragraph;
  std::string unbroken;  // the same words without sentence ends: one long sentence

  // Sentences of 6 to 12 words that the lexicon knows, so that every sentence is parsed
  // (a sentence with more than three unanalysed tokens skips the grammars).
  Setup() {
    std::mt19937 random(500);
    for (size_t i = 0; i < kParagraphSentences; ++i) {
      std::string sentence;
      const size_t words = 6 + random() % 7;
      for (size_t w = 0; w < words; ++w) {
        if (w) sentence += ' ';
        sentence += lexicon.entries[random() % lexicon.entries.size()].surface;
      }
      // A capital letter after the full stop starts the next sentence.
      std::u16string wide = Utf8ToUtf16(sentence + ".");
      constexpr std::u16string_view kLower = u"aāąbcčdeēęėfgģhiīįyjkķlļmnņoprsštuųūvzž";
      constexpr std::u16string_view kUpper = u"AĀĄBCČDEĒĘĖFGĢHIĪĮYJKĶLĻMNŅOPRSŠTUŲŪVZŽ";
      if (const size_t at = kLower.find(wide[0]); at != std::u16string_view::npos) {
        wide[0] = kUpper[at];
      }
      std::string bytes;
      ToCodePage(1257, wide, &bytes);
      paragraph += bytes + " ";
      std::string plain;
      ToCodePage(1257, Utf8ToUtf16(sentence), &plain);
      unbroken += plain + " ";
    }
    if (paragraph.size() > 0xFFFF) Bench::Fail("the paragraph is longer than a host range");
  }
};

Setup& TheSetup() {
  static Setup setup;
  return setup;
}

// GramCheck over a paragraph, sentence by sentence, with the generated rules open; a new
// engine per walk.
void WalkWithRules(benchmark::State& state, const std::string& paragraph) {
  const std::string& grammar = TheSetup().grammar;
  std::vector<double> micros;
  size_t sentences = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const uint16_t id = Bench::NewEngine();
    uint16_t language = 0;
    if (GramOpenMdt(id, grammar.c_str(), &language) != 0) Bench::Fail("GramOpenMdt");
    state.ResumeTiming();
    sentences += Bench::Walk(id, paragraph, &micros);
    state.PauseTiming();
    GramTerminate(id);
    state.ResumeTiming();
  }
  Bench::ReportWalk(state, micros, sentences);
}

void BM_FullPipeline(benchmark::State& state) { WalkWithRules(state, TheSetup().paragraph); }
BENCHMARK(BM_FullPipeline)->Unit(benchmark::kMillisecond);

// The paragraph's words without a sentence end: one sentence of several thousand tokens,
// whose combination stops at kMaxCheckRuleCallsPerSentence.
void BM_ParagraphWithoutSentenceEnds(benchmark::State& state) {
  WalkWithRules(state, TheSetup().unbroken);
}
BENCHMARK(BM_ParagraphWithoutSentenceEnds)->Unit(benchmark::kMillisecond);

// The engine's morphology with the time spent in GenerateForm added up.
class TimedMorphology final : public CGenericMorphology {
 public:
  explicit TimedMorphology(std::unique_ptr<CGenericMorphology> inner) : inner_(std::move(inner)) {}
  int32_t AnalyseTokens(TokenList& tokens) override { return inner_->AnalyseTokens(tokens); }
  std::u16string GenerateForm(const std::u16string& lemma, const std::string& tag) override {
    const auto before = std::chrono::steady_clock::now();
    std::u16string form = inner_->GenerateForm(lemma, tag);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
    ++calls;
    return form;
  }
  double seconds = 0;
  size_t calls = 0;

 private:
  std::unique_ptr<CGenericMorphology> inner_;
};

// The pipeline inside the library, to see how much of it word-form generation takes.
void BM_SuggestionGeneration(benchmark::State& state) {
  Setup& setup = TheSetup();
  double total = 0, generating = 0;
  size_t calls = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto owned = std::make_unique<TimedMorphology>(MakeEngineMorphology());
    TimedMorphology* morphology = owned.get();
    CGramEngine engine(std::move(owned));
    engine.SetMainGrammar(std::make_unique<CParseRules>(setup.grammar, kMainGrammarCodeFlag));
    state.ResumeTiming();
    const auto before = std::chrono::steady_clock::now();
    const auto end = static_cast<uint16_t>(setup.paragraph.size());
    unsigned char block[Host::kBlockSize] = {};
    CResultBlock result(block);
    for (uint16_t start = 0; start < end;) {
      engine.Check(kModeCheck, {start, end, setup.paragraph.data()}, result);
      const auto length = Host::ReadAt<uint16_t>(block, Host::kBlockLength);
      result.Free();
      if (length == 0) break;
      start = static_cast<uint16_t>(start + length);
    }
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
    generating += morphology->seconds;
    calls += morphology->calls;
  }
  state.counters["generate_share"] = total > 0 ? generating / total : 0;
  state.counters["generate_calls/walk"] =
      static_cast<double>(calls) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SuggestionGeneration)->Unit(benchmark::kMillisecond);

// A sentence of n tokens with 3 to 5 readings each, over the generated grammar's letters.
TokenList AmbiguousSentence(size_t n, uint32_t seed) {
  std::mt19937 random(seed);
  const std::string letters = "anvqcpmdsi";
  const std::string genders = "mfn";
  auto text = std::make_shared<std::u16string>();
  TokenList tokens;
  for (size_t i = 0; i < n; ++i) {
    CToken t;
    t.sentence = text;
    t.gapStart = text->size();
    *text += u" ";
    t.start = text->size();
    *text += u"žodis";
    t.end = text->size();
    const size_t readings = 3 + random() % 3;
    for (size_t r = 0; r < readings; ++r) {
      std::string tag(28, '0');
      tag[0] = letters[random() % letters.size()];
      tag[2] = genders[random() % genders.size()];
      tag[3] = random() % 2 ? 's' : 'p';
      tag[4] = "ngdali"[random() % 6];
      t.readings.push_back({u"žodis", tag});
    }
    tokens.push_back(std::move(t));
  }
  CToken end;
  end.sentence = text;
  end.gapStart = end.start = end.end = text->size();
  end.type = TokenType::kPunctuation;
  tokens.push_back(std::move(end));
  return tokens;
}

struct ChartFiles {
  Bench::ScratchFolder scratch{"ondrix-chart-bench"};
  std::string grammar = WriteGrammar(scratch.Path(), kChartRules, 4044);
};

ChartFiles& TheChartFiles() {
  static ChartFiles files;
  return files;
}

// SeedChart and ParseChart of one sentence; CheckRule calls and items per sentence.
void BM_ChartAlone(benchmark::State& state) {
  CParseRules rules(TheChartFiles().grammar, kMainGrammarCodeFlag);
  size_t calls = 0;
  rules.SetCheckRuleSeam([&](const CChartItem&, const CChartItem*) { ++calls; });
  const TokenList tokens = AmbiguousSentence(static_cast<size_t>(state.range(0)), 40);
  struct Echo final : CGenericMorphology {
    int32_t AnalyseTokens(TokenList&) override { return 0; }
    std::u16string GenerateForm(const std::u16string& lemma, const std::string&) override {
      return lemma;
    }
  } morphology;
  size_t errors = 0;
  for (auto _ : state) {
    CParseChart chart(tokens.size());
    rules.SeedChart(chart, tokens);
    std::vector<CErrorNode> nodes;
    errors += rules.ParseChart(chart, &nodes, morphology, tokens);
  }
  const auto runs = static_cast<double>(state.iterations());
  state.counters["checkrule_calls"] = static_cast<double>(calls) / runs;
  state.counters["errors"] = static_cast<double>(errors) / runs;
}
BENCHMARK(BM_ChartAlone)
    ->Arg(10)
    ->Arg(20)
    ->Arg(40)
    ->Arg(80)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
