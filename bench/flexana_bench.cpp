// The morphology server through COM on the generated pseudo-Latvian lexicon: Analyze one word
// per call and a paragraph of 1,000 characters beside hfst-optimized-lookup and hunspell's
// analysis over the same query words, the first call's latency (Init and the analysis
// lexicon's load), and all forms of the lemma with the most forms, as text and as document. The
// server is a copy of libflexana.so placed beside the generated lexicon and registered in a scratch
// registry.
#include <benchmark/benchmark.h>

#include <hunspell.hxx>

#include "bench/bench_support.h"
#include "bench/lexicon_corpus.h"
#include "common/guids.h"
#include "common/interfaces.h"
#include "platform/com.h"
#include "platform/com_ptr.h"
#include "platform/locale.h"

namespace {

using namespace Ondrix;
using namespace Ondrix::Bench;

constexpr LONG kLatvian = 1062;
constexpr unsigned char kNumberedHomonyms = 16;

// The server copy beside the generated lexicon, registered once per run in a scratch registry.
struct Server {
  bool ok = false;
  std::string error;
  ScratchRegistry registry{"bench-flexana"};
  SharedLibrary library;

  Server() {
    Corpus& corpus = TheCorpus();
    if (!corpus.ok) {
      error = "could not build the lexicon";
      return;
    }
    library = RegisterServer(CopyBuiltLibrary("libflexana.so", corpus.dir / "sorted"));
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ok = true;
  }
};

Server& TheServer() {
  static Server server;
  return server;
}

// A new, initialised object created by ProgID; null with the reason on failure.
ComPtr<IMorphology> CreateLatvian(benchmark::State& state) {
  ComPtr<IMorphology> morphology = CreateReadyMorphology(kLatvian);
  if (!morphology) {
    state.SkipWithError("could not create the morphology server");
    return {};
  }
  morphology->put_ReturnFormat(kNumberedHomonyms);
  return morphology;
}

std::vector<BStr> QueryWords() {
  std::vector<BStr> words;
  for (const std::string& w : TheCorpus().known) words.emplace_back(Utf8ToUtf16(w));
  return words;
}

void BM_MorphologyAnalyzeKnown(benchmark::State& state) {
  if (!TheServer().ok) return state.SkipWithError(TheServer().error.c_str());
  ComPtr<IMorphology> morphology = CreateLatvian(state);
  if (!morphology) return;
  const std::vector<BStr> words = QueryWords();
  BStr warm;
  morphology->Analyze(words.front().Get(), warm.Put());
  for (auto _ : state) {
    for (const BStr& word : words) {
      BStr lines;
      morphology->Analyze(word.Get(), lines.Put());
      benchmark::DoNotOptimize(lines.Get());
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * words.size()));
}

// Paragraphs of about 1,000 characters of the query words, one per call; items are words.
void BM_MorphologyAnalyzeParagraph(benchmark::State& state) {
  constexpr size_t kParagraphChars = 1000;
  if (!TheServer().ok) return state.SkipWithError(TheServer().error.c_str());
  ComPtr<IMorphology> morphology = CreateLatvian(state);
  if (!morphology) return;
  std::vector<BStr> paragraphs;
  size_t words = 0, wordsInText = 0;
  std::u16string text;
  for (const std::string& w : TheCorpus().known) {
    const std::u16string word = Utf8ToUtf16(w);
    if (!text.empty() && text.size() + 1 + word.size() > kParagraphChars) {
      paragraphs.emplace_back(text);
      words += wordsInText;
      text.clear();
      wordsInText = 0;
    }
    if (!text.empty()) text += u' ';
    text += word;
    ++wordsInText;
  }
  for (auto _ : state) {
    for (const BStr& paragraph : paragraphs) {
      BStr lines;
      morphology->Analyze(paragraph.Get(), lines.Put());
      benchmark::DoNotOptimize(lines.Get());
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * words));
  state.counters["paragraphs"] = static_cast<double>(paragraphs.size());
}

void BM_HfstOptimizedLookupKnown(benchmark::State& state) { HfstOptimizedLookupKnown(state); }

// Hunspell's analysis with Debian's lv_LV over the same query words.
void BM_HunspellAnalyzeKnown(benchmark::State& state) {
  const fs::path aff = fs::path(kHunspellFolder) / "lv_LV.aff";
  const fs::path dic = fs::path(kHunspellFolder) / "lv_LV.dic";
  if (!fs::exists(aff) || !fs::exists(dic)) {
    return state.SkipWithError("hunspell-lv is not installed (peer missing)");
  }
  Hunspell speller(aff.c_str(), dic.c_str());
  const std::vector<std::string>& words = TheCorpus().known;
  for (auto _ : state) {
    for (const std::string& w : words) benchmark::DoNotOptimize(speller.analyze(w));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * words.size()));
}

// Init and the first Analyze, which loads the analysis lexicon.
void BM_MorphologyFirstCall(benchmark::State& state) {
  if (!TheServer().ok) return state.SkipWithError(TheServer().error.c_str());
  const BStr word(Utf8ToUtf16(TheCorpus().known.front()));
  for (auto _ : state) {
    ComPtr<IMorphology> morphology = CreateLatvian(state);
    if (!morphology) return;
    BStr lines;
    morphology->Analyze(word.Get(), lines.Put());
    benchmark::DoNotOptimize(lines.Get());
  }
  state.counters["fst_bytes"] =
      static_cast<double>(fs::file_size(TheCorpus().dir / "sorted" / "1062_a.fst"));
}

void BM_MorphologyAllFormsText(benchmark::State& state) {
  if (!TheServer().ok) return state.SkipWithError(TheServer().error.c_str());
  ComPtr<IMorphology> morphology = CreateLatvian(state);
  if (!morphology) return;
  const BStr query(Utf8ToUtf16(TheCorpus().largestVerb + " v"));
  for (auto _ : state) {
    BStr lines;
    if (FAILED(morphology->GetAllForms(query.Get(), lines.Put()))) {
      return state.SkipWithError("GetAllForms failed");
    }
    benchmark::DoNotOptimize(lines.Get());
  }
  state.counters["forms"] = static_cast<double>(TheCorpus().largestVerbForms);
}

void BM_MorphologyAllFormsDocument(benchmark::State& state) {
  if (!TheServer().ok) return state.SkipWithError(TheServer().error.c_str());
  ComPtr<IMorphology> morphology = CreateLatvian(state);
  if (!morphology) return;
  const BStr query(Utf8ToUtf16(TheCorpus().largestVerb + " v"));
  size_t bytes = 0;
  for (auto _ : state) {
    BStr document;
    if (FAILED(morphology->GetAllFormsXML2(query.Get(), document.Put()))) {
      return state.SkipWithError("GetAllFormsXML2 failed");
    }
    bytes = document.View().size();
  }
  state.counters["forms"] = static_cast<double>(TheCorpus().largestVerbForms);
  state.counters["document_units"] = static_cast<double>(bytes);
}

BENCHMARK(BM_MorphologyAnalyzeKnown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MorphologyAnalyzeParagraph)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HfstOptimizedLookupKnown)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HunspellAnalyzeKnown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MorphologyFirstCall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MorphologyAllFormsText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MorphologyAllFormsDocument)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
