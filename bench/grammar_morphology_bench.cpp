// The grammar morphology over a generated lexicon: tokens per second through analysis and
// fix-up for known lower-case, capitalised and unknown words; word-form generation; and the
// set-up of the morphology (two transducers, the symbol file read twice) with its memory.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/grammar_lexicon.h"
#include "grammar/morphology/duzarev_morph.h"

namespace {

using namespace Ondrix;
using namespace Ondrix::Grammar;

constexpr size_t kWordsPerSentence = 20;
constexpr size_t kSentences = 500;
// Lithuanian endings the generated (Latvian-shaped) list never has: the guesser has work.
const char16_t* const kUnknownEndings[] = {u"uose", u"iui", u"ojo", u"ėjome", u"iniams"};

Bench::GrammarLexicon& Lexicon() {
  static Bench::GrammarLexicon lexicon;
  return lexicon;
}

CDuzArevMorph& Morphology() {
  static CDuzArevMorph& morphology = [&]() -> CDuzArevMorph& {
    Lexicon();
    auto* made = new CDuzArevMorph;
    if (!made->IsLoaded()) Bench::Fail("the generated lexicon did not load");
    return *made;
  }();
  return morphology;
}

enum class Words { kKnown, kCapitalised, kUnknown };

// Sentences of one kind of word, as the tokenizer would hand them over.
std::vector<TokenList> Sentences(Words kind) {
  const auto& entries = Lexicon().entries;
  std::vector<TokenList> sentences;
  size_t next = 0;
  for (size_t s = 0; s < kSentences; ++s) {
    auto text = std::make_shared<std::u16string>();
    std::vector<std::pair<size_t, size_t>> spans;
    for (size_t w = 0; w < kWordsPerSentence; ++w, next += 97) {
      std::u16string word = Utf8ToUtf16(entries[next % entries.size()].surface);
      if (kind == Words::kCapitalised) {
        word = Utf8ToUtf16(Morphology().Transducers().ApplyCase(Utf16ToUtf8(word), 'f'));
      }
      if (kind == Words::kUnknown) {
        word = word.substr(0, word.size() > 3 ? word.size() - 2 : word.size()) +
               kUnknownEndings[w % std::size(kUnknownEndings)];
      }
      if (!text->empty()) *text += u' ';
      spans.emplace_back(text->size(), text->size() + word.size());
      *text += word;
    }
    TokenList tokens;
    for (const auto& [start, end] : spans) {
      CToken token;
      token.sentence = text;
      token.start = start;
      token.end = end;
      tokens.push_back(std::move(token));
    }
    sentences.push_back(std::move(tokens));
  }
  return sentences;
}

void BM_AnalyseAndFix(benchmark::State& state) {
  const auto kind = static_cast<Words>(state.range(0));
  const char* const labels[] = {"known lower-case", "capitalised", "unknown (retry + guesser)"};
  state.SetLabel(labels[state.range(0)]);
  CDuzArevMorph& morphology = Morphology();
  const std::vector<TokenList> sentences = Sentences(kind);
  size_t tokens = 0;
  for (auto _ : state) {
    for (TokenList copy : sentences) {
      morphology.AnalyseTokens(copy);
      morphology.Guesser().AnalysisFixup(copy);
      tokens += copy.size();
      benchmark::DoNotOptimize(copy.data());
    }
  }
  state.counters["tokens/s"] =
      benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AnalyseAndFix)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_GenerateForm(benchmark::State& state) {
  CDuzArevMorph& morphology = Morphology();
  const auto& entries = Lexicon().entries;
  std::vector<std::pair<std::u16string, std::string>> requests;
  for (size_t i = 0; i < 10000; ++i) {
    const auto& e = entries[(i * 131) % entries.size()];
    requests.emplace_back(Utf8ToUtf16(e.lemma), e.tag);
  }
  size_t calls = 0, empty = 0;
  for (auto _ : state) {
    for (const auto& [lemma, tag] : requests) {
      empty += morphology.GenerateForm(lemma, tag).empty();
      ++calls;
    }
  }
  state.counters["calls/s"] =
      benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kIsRate);
  state.counters["no_form"] = static_cast<double>(empty) / static_cast<double>(calls);
}
BENCHMARK(BM_GenerateForm)->Unit(benchmark::kMillisecond);

// Heap bytes in use now, in MiB: what the morphology holds, whatever pages the allocator
// kept from earlier work.
double HeapInUseMiB() { return static_cast<double>(mallinfo2().uordblks) / (1 << 20); }

void BM_SetUp(benchmark::State& state) {
  Lexicon();
  for (auto _ : state) {
    auto morphology = std::make_unique<CDuzArevMorph>();
    benchmark::DoNotOptimize(morphology->IsLoaded());
  }
  const double before = HeapInUseMiB();
  const auto held = std::make_unique<CDuzArevMorph>();
  state.counters["forms"] = static_cast<double>(Lexicon().entries.size());
  state.counters["heap_MiB"] = HeapInUseMiB() - before;
}
BENCHMARK(BM_SetUp)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
