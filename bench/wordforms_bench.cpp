// The word-forms engine's own costs, over the engine of its tests (table lookups stand in for
// the lexicons): the analysis pipeline on a Latvian paragraph, and the word-form document of a
// lemma with many forms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "flexana/tests/test_word_forms.h"
#include "platform/locale.h"

namespace {

using namespace Ondrix;

constexpr LCID kLatvian = 1062;
constexpr size_t kParagraphCharacters = 1000;
constexpr size_t kLemmaForms = 200;
constexpr std::string_view kNounTag = "n0msn00000000000000000000000";

constexpr const char* kSentences[] = {
    "Rīgā 2012. gadā (pēc tam kad tika pabeigta jaunā ēka) atvēra bibliotēku, kurā ir 4,5 "
    "miljoni grāmatu. ",
    "Kāja arī sāpēja, tomēr viņš gāja tālāk — līdz pat jūrai. ",
    "Ne tikai vārdi, bet arī darbi: \"labi\" teica skolotājs, un visi smējās. ",
    "Sv. Jānis, de facto, bija svētku vidū; 12abc un ?! ir zīmes. ",
};

std::u16string Paragraph() {
  std::string text;
  for (size_t i = 0; Utf8ToUtf16(text).size() < kParagraphCharacters; ++i) {
    text += kSentences[i % std::size(kSentences)];
  }
  std::u16string wide = Utf8ToUtf16(text);
  wide.resize(kParagraphCharacters);
  return wide;
}

// A Latvian engine that knows most words of the paragraph.
void Teach(Testing::TestWordForms& engine) {
  engine.Init(kLatvian);
  for (const char* word :
       {"Rīgā",  "gadā",     "pēc_tam",    "kad",    "tika",  "pabeigta", "jaunā",
        "ēka",   "atvēra",   "bibliotēku", "kurā",   "ir",    "miljoni",  "grāmatu",
        "Kāja",  "sāpēja",   "tomēr",      "viņš",   "gāja",  "tālāk",    "līdz",
        "pat",   "jūrai",    "Ne",         "tikai",  "vārdi", "bet_arī",  "darbi",
        "labi",  "teica",    "skolotājs",  "un",     "visi",  "smējās",   "Sv.",
        "Jānis", "de_facto", "bija",       "svētku", "vidū",  "zīmes"}) {
    engine.AddReading(word, word, kNounTag);
    engine.AddReading(word, word, "v000000000000000000000000000");
  }
}

void BM_AnalyzeParagraph(benchmark::State& state) {
  Testing::TestWordForms engine;
  Teach(engine);
  const std::u16string paragraph = Paragraph();
  std::u16string out;
  for (auto _ : state) {
    engine.Analyze(paragraph, &out);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * paragraph.size() * 2));
}
BENCHMARK(BM_AnalyzeParagraph);

void BM_AnalyzeXml2Paragraph(benchmark::State& state) {
  Testing::TestWordForms engine;
  Teach(engine);
  const std::u16string paragraph = Paragraph();
  std::u16string out;
  for (auto _ : state) {
    engine.AnalyzeXML2(paragraph, &out);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_AnalyzeXml2Paragraph);

void BM_GetAllFormsXml2(benchmark::State& state) {
  Testing::TestWordForms engine;
  engine.Init(kLatvian);
  // Forms of two parts of speech, so that the word search has more than one element.
  for (size_t i = 0; i < kLemmaForms; ++i) {
    const char pos = i % 2 ? 'n' : 'v';
    std::string tag(kNounTag);
    tag[0] = pos;
    tag[5 + i % 20] = static_cast<char>('a' + i / 20);
    engine.AddForm("darīt", "darīt" + std::to_string(i), tag);
  }
  std::u16string out;
  for (auto _ : state) {
    engine.GetAllFormsXML2(u"darīt n\ndarīt v", &out);
    benchmark::DoNotOptimize(out);
  }
  state.counters["forms"] = kLemmaForms;
}
BENCHMARK(BM_GetAllFormsXml2);

}  // namespace

BENCHMARK_MAIN();
