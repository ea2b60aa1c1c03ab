// The grammar view:
// - CTranslator::Analyze end to end (AnalyzeXML2, GetAllFormsXML2, combining and the grammar
//   page) for the verb of about 200 forms of the generated pseudo-Latvian lexicon, through a
//   copy of the morphology server and the real dictionary manager;
// - the grammar page alone over a 150-form Russian verb document made from the Russian
//   paradigm tables' own tags;
// - compiling the grammar page with its 279 tables, paid on the first "gram" lookup.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/grammar_documents.h"
#include "bench/lexicon_corpus.h"
#include "common/guids.h"
#include "lexiscope/engine/page_stylesheets.h"
#include "lexiscope/engine/testing/recording_profile_manager/recording_profile_manager.h"
#include "lexiscope/engine/testing/recording_shell.h"
#include "lexiscope/engine/translator.h"
#include "platform/com_ptr.h"
#include "platform/locale.h"

namespace {

using namespace Ondrix;
using namespace Ondrix::Bench;
using Clock = std::chrono::steady_clock;

constexpr size_t kRussianForms = 150;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

Lexiscope::Xml::StylesheetPtr LoadGrammarPage() {
  Lexiscope::PageFragments fragments;
  std::u16string fatal;
  if (!Lexiscope::LoadPageFragments(&fragments, &fatal)) return nullptr;
  Lexiscope::Xml::StylesheetError error;
  return Lexiscope::LoadPageStylesheet(Lexiscope::kGrammarPageXsl, fragments, &error);
}

// The generated lexicon's server, the dictionary manager over it and a connected translator.
struct AnalyzeSetup {
  ScratchRegistry registry{"bench-grammar"};
  SharedLibrary flexana;
  SharedLibrary vocatree;
  Lexiscope::Testing::ScopedRecordingShell shell;
  ComPtr<IDictionaryManager2> dictionaries;
  std::unique_ptr<Lexiscope::CTranslator> translator;
  Lexiscope::Xml::StylesheetPtr page = LoadGrammarPage();
  std::string error;

  AnalyzeSetup() {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (!TheCorpus().ok || !page) {
      error = "could not build the lexicon or the page";
      return;
    }
    flexana = RegisterServer(CopyBuiltLibrary("libflexana.so", TheCorpus().dir / "sorted"));
    vocatree = RegisterBuiltServer("libvocatree.so");
    if (FAILED(CoCreateInstance(CLSID_OXDictionaryDicManager, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IDictionaryManager2, dictionaries.PutVoid()))) {
      error = "no dictionary manager";
      return;
    }
    // The translator connects to the recording profile manager; Analyze does not use it.
    if (!RecordingProfileManager::ResetState() || RecordingProfileManager::Register() != S_OK) {
      error = "no recording profile manager";
      return;
    }
    translator = std::make_unique<Lexiscope::CTranslator>(u"1062-1033", u"1062", u"1033", u"T",
                                                          u"T", u"t", u"", nullptr);
    if (translator->Init() != Lexiscope::kEngineOk) error = "the translator did not connect";
  }
};

void BM_AnalyzeLargestVerb(benchmark::State& state) {
  static AnalyzeSetup setup;
  if (!setup.error.empty()) return state.SkipWithError(setup.error.c_str());
  const std::u16string verb = Utf8ToUtf16(TheCorpus().largestVerb);
  std::vector<double> micros;
  size_t bytes = 0;
  for (auto _ : state) {
    std::u16string out;
    const auto start = Clock::now();
    setup.translator->Analyze(&out, setup.page.get(), verb, setup.dictionaries.Get(), verb, u"v");
    micros.push_back(Micros(Clock::now() - start));
    bytes = out.size();
    if (out.empty()) return state.SkipWithError("no page");
  }
  state.counters["forms"] = static_cast<double>(TheCorpus().largestVerbForms);
  state.counters["page_chars"] = static_cast<double>(bytes);
  ReportCallTimes(state, std::move(micros));
}
BENCHMARK(BM_AnalyzeLargestVerb)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_GrammarPageRussianVerb(benchmark::State& state) {
  static const Lexiscope::Xml::StylesheetPtr page = LoadGrammarPage();
  static const std::string document = RussianVerbDocument(kRussianForms);
  if (!page || document.empty()) return state.SkipWithError("no page or document");
  const std::u16string text = Utf8ToUtf16(document);
  std::vector<double> micros;
  for (auto _ : state) {
    std::u16string out;
    std::string error;
    const auto start = Clock::now();
    Lexiscope::Xml::Transform(*page, text, {}, &out, &error);
    micros.push_back(Micros(Clock::now() - start));
    if (out.empty()) return state.SkipWithError(error.c_str());
  }
  ReportCallTimes(state, std::move(micros));
}
BENCHMARK(BM_GrammarPageRussianVerb)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_GrammarPageCompile(benchmark::State& state) {
  std::vector<double> micros;
  for (auto _ : state) {
    const auto start = Clock::now();
    Lexiscope::Xml::StylesheetPtr page = LoadGrammarPage();
    micros.push_back(Micros(Clock::now() - start));
    if (!page) return state.SkipWithError("the page does not compile");
  }
  ReportCallTimes(state, std::move(micros));
}
BENCHMARK(BM_GrammarPageCompile)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
