// Grammar rules files: loading a large generated grammar (time and heap), the rule look-up of
// item pairs with and without conditions, and the lexical rules per token.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "grammar/engine/lex_rules.h"
#include "grammar/engine/parse_rules.h"
#include "tools/grm-build/grm_builder.h"

namespace {

using namespace Ondrix;
using namespace Ondrix::Grammar;

constexpr uint32_t kRules = 50000;
constexpr uint32_t kSymbols = 600;
constexpr uint32_t kLexKeys = 10000;

double HeapInUseMiB() { return static_cast<double>(mallinfo2().uordblks) / (1 << 20); }

struct Files {
  Bench::ScratchFolder scratch{"ondrix-rules-bench"};
  std::string grammar = (scratch.Path() / "gramrules.grm").string();
  std::string lexical = (scratch.Path() / "Lexrules.grm").string();

  Files() {
    std::mt19937 random(43);
    GrmBuild::RuleSet g;
    for (uint32_t s = 0; s < kSymbols; ++s)
      g.symbols.push_back({"S" + std::to_string(s), 0, "", -1});
    g.functions = {{1, "1.2 == 2.2\n"},
                   {2, "1.2 != 2.2\n0.2 = 1.2\n"},
                   {3, "0.27 = (1.0 == 'n' || 1.0 == 'a')\n1.4 === 2.4\n"}};
    for (uint32_t r = 1; r <= kRules; ++r) {
      g.rules.push_back({r, "S" + std::to_string(random() % kSymbols),
                         "S" + std::to_string(random() % kSymbols),
                         "S" + std::to_string(random() % kSymbols),
                         static_cast<uint32_t>(random() % 4), "Aprašas", std::nullopt, "MARK:\n"});
    }
    std::string bytes, error;
    if (!GrmBuild::BuildGrammarFile(g, &bytes, &error)) Bench::Fail(error);
    std::ofstream(grammar, std::ios::binary) << bytes;

    GrmBuild::LexicalRules lex;
    lex.message = "Netinkamas žodis";
    for (uint32_t k = 0; k < kLexKeys; ++k) {
      lex.rules.push_back(
          {"žodis" + std::to_string(k), static_cast<uint16_t>(k % 3 ? 2 : 1), "pakaitas"});
    }
    if (!GrmBuild::BuildLexicalRulesFile(lex, &bytes, &error)) Bench::Fail(error);
    std::ofstream(lexical, std::ios::binary) << bytes;
  }
};

Files& TheFiles() {
  static Files files;
  return files;
}

void BM_LoadGrammar(benchmark::State& state) {
  const std::string& path = TheFiles().grammar;
  for (auto _ : state) {
    CParseRules rules(path, kMainGrammarCodeFlag);
    benchmark::DoNotOptimize(rules.FunctionCount());
  }
  const double before = HeapInUseMiB();
  const auto held = std::make_unique<CParseRules>(path, kMainGrammarCodeFlag);
  state.counters["rules"] = kRules;
  state.counters["heap_MiB"] = HeapInUseMiB() - before;
}
BENCHMARK(BM_LoadGrammar)->Unit(benchmark::kMillisecond);

void BM_CheckRule(benchmark::State& state) {
  CParseRules rules(TheFiles().grammar, kMainGrammarCodeFlag);
  std::mt19937 random(7);
  std::vector<std::pair<uint32_t, uint32_t>> pairs;
  for (int i = 0; i < 4096; ++i)
    pairs.emplace_back(1 + random() % kSymbols, 1 + random() % kSymbols);
  const std::string a1 = "a0msnp0n00000000000000000000", a2 = "n0fsn00000000000000000000000";
  std::vector<DiskRecord> results;
  std::vector<std::string> parents;
  size_t calls = 0, known = 0;
  for (auto _ : state) {
    for (const auto& [first, second] : pairs) {
      results.clear();
      parents.clear();
      known += rules.CheckRule(first, a1, second, a2, &results, &parents);
      ++calls;
    }
  }
  state.counters["calls/s"] =
      benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kIsRate);
  state.counters["known_share"] = static_cast<double>(known) / static_cast<double>(calls);
}
BENCHMARK(BM_CheckRule)->Unit(benchmark::kMillisecond);

void BM_LexicalRules(benchmark::State& state) {
  CLexRules rules(TheFiles().lexical);
  auto text = std::make_shared<const std::u16string>(
      u"Mes einame į mokyklą pro seną parką ir matome ten labai daug medžių žodis3");
  TokenList tokens;
  for (size_t start = 0; start < text->size();) {
    const size_t end = std::min(text->find(u' ', start), text->size());
    CToken t;
    t.sentence = text;
    t.start = start;
    t.end = end;
    t.readings = {{text->substr(start, end - start), "n0msn00000000000000000000000"}};
    tokens.push_back(std::move(t));
    start = end + 1;
  }
  size_t applied = 0;
  for (auto _ : state) {
    rules.Apply(tokens, nullptr);
    ErrorList errors;
    rules.CollectErrors(&errors);
    applied += tokens.size();
  }
  state.counters["tokens/s"] =
      benchmark::Counter(static_cast<double>(applied), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LexicalRules);

}  // namespace

BENCHMARK_MAIN();
