// The Estonian engine through COM: form documents of a noun and a verb, and Analyze words/s
// without a syntax lexicon and with a generated 50,000-lemma one, its file read by pread (the
// server) or by lseek+read (a variant built for this benchmark). The server is a copy of
// libflexana.so beside the stand-in engine and a generated stand-in lexicon, registered in a
// scratch registry.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench/bench_support.h"
#include "common/guids.h"
#include "common/interfaces.h"
#include "platform/com.h"
#include "platform/com_ptr.h"
#include "platform/locale.h"
#include "platform/testing/scratch.h"
#include "tools/synlex-build/synlex_builder.h"

namespace {

using namespace Ondrix;
using namespace Ondrix::Bench;

constexpr LONG kEstonian = 1061;
constexpr size_t kNouns = 2000;
constexpr size_t kSyntaxLemmas = 50'000;

constexpr const char* kCases[] = {"n",  "g",   "p",  "ill", "in", "el", "all",
                                  "ad", "abl", "tr", "ter", "es", "ab", "kom"};
constexpr const char* kVerbCodes[] = {"b",   "d",    "da",   "ge",   "gem",  "gu",   "ks",
                                      "ma",  "maks", "mas",  "mast", "mata", "me",   "n",
                                      "neg", "nud",  "nuks", "o",    "s",    "sid",  "ta",
                                      "tav", "tud",  "v",    "vad",  "vat",  "takse"};

std::string NounLines(const std::string& lemma) {
  std::string text;
  for (const char* number : {"sg", "pl"}) {
    for (const char* kase : kCases) {
      const std::string ending = std::string(number == std::string("sg") ? "" : "de") + kase;
      text += lemma + "\tS\t" + number + " " + kase + "\t" + lemma + "\t" + ending + "\n";
    }
  }
  return text;
}

struct Server {
  bool ok = false;
  std::string error;
  Testing::TempDir dir{"bench-estonian"};
  ScratchRegistry registry{"bench-estonian"};
  SharedLibrary library;
  SharedLibrary seekRead;
  std::filesystem::path libraryPath;
  std::filesystem::path seekReadPath;
  std::vector<std::string> words;
  std::string syntaxImage;

  Server() {
    std::mt19937 random(7);
    std::string lexicon = NounLines("maja");
    for (const char* code : kVerbCodes)
      lexicon += std::string("tege\tV\t") + code + "\ttee\t" + code + "\n";
    std::vector<SynlexBuild::SyntaxLine> syntax;
    for (size_t i = 0; i < kNouns; ++i) {
      std::string lemma;
      for (int k = 0; k < 6; ++k) lemma.push_back(static_cast<char>('a' + random() % 26));
      lexicon += NounLines(lemma);
      words.push_back(lemma);
      words.push_back(lemma + "de" + kCases[i % 14]);
      syntax.push_back({'-', lemma, "ab0cde", 3});
    }
    const auto more = SynlexBuild::GenerateSyntaxLines(kSyntaxLemmas - kNouns, 11);
    syntax.insert(syntax.end(), more.begin(), more.end());
    std::string why;
    if (!SynlexBuild::BuildSyntaxLexicon(syntax, "Thu Jan  1 00:00:00 1970", &syntaxImage, &why)) {
      error = why;
      return;
    }
    std::ofstream(dir.Path() / "fslinget.lex", std::ios::binary) << lexicon;
    CopyBuiltLibrary("libfslinget.so", dir.Path());
    libraryPath = CopyBuiltLibrary("libflexana.so", dir.Path());
    seekReadPath = CopyBuiltLibrary("libflexana_seek_read.so", dir.Path());
    library = RegisterServer(libraryPath);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ok = true;
  }

  // Registers the pread server or the lseek+read variant as the class's server.
  void UseSeekRead(bool use) {
    if (use) {
      seekRead = RegisterServer(seekReadPath);
    } else {
      library = RegisterServer(libraryPath);
    }
  }

  void UseSyntaxLexicon(bool use) const {
    const std::filesystem::path path = dir.Path() / "ee_flexana.lex";
    if (use) {
      std::ofstream(path, std::ios::binary | std::ios::trunc) << syntaxImage;
    } else {
      std::filesystem::remove(path);
    }
  }
};

Server& TheServer() {
  static Server server;
  return server;
}

ComPtr<IMorphology> CreateEstonian(benchmark::State& state, bool syntax, bool seekRead = false) {
  if (!TheServer().ok) {
    state.SkipWithError(TheServer().error.c_str());
    return {};
  }
  TheServer().UseSeekRead(seekRead);
  TheServer().UseSyntaxLexicon(syntax);
  ComPtr<IMorphology> morphology = CreateReadyMorphology(kEstonian);
  if (!morphology) {
    state.SkipWithError("could not create the morphology server");
    return {};
  }
  return morphology;
}

void BM_EstonianAnalyze(benchmark::State& state) {
  const bool syntax = state.range(0) != 0;
  const bool seekRead = state.range(1) != 0;
  ComPtr<IMorphology> morphology = CreateEstonian(state, syntax, seekRead);
  if (!morphology) return;
  AnalyzeEachWord(state, morphology.Get(), TheServer().words);
  state.SetLabel(
      std::string(syntax ? "with a 50,000-lemma syntax lexicon" : "without a syntax lexicon") +
      (seekRead ? ", lseek+read" : ", pread"));
}
BENCHMARK(BM_EstonianAnalyze)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

void BM_EstonianFormsDocument(benchmark::State& state) {
  ComPtr<IMorphology> morphology = CreateEstonian(state, true);
  if (!morphology) return;
  const BStr request(state.range(0) == 0 ? u"maja n" : u"tegema v");
  for (auto _ : state) {
    BStr out;
    morphology->GetAllFormsXML2(request.Get(), out.Put());
    benchmark::DoNotOptimize(out.Get());
  }
  state.SetLabel(state.range(0) == 0 ? "maja n" : "tegema v");
}
BENCHMARK(BM_EstonianFormsDocument)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
