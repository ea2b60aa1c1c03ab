// The Russian engine through COM: form documents of a participle-rich verb, an adjective and a
// noun with the number of outside calls each makes, and Analyze words/s without a syntax
// lexicon and with one. The server is a copy of libflexana.so beside the stand-in engine and a
// generated stand-in lexicon, registered in a scratch registry.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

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

constexpr LONG kRussian = 1049;
constexpr size_t kNouns = 2000;

const char* const kCaseEndings[] = {"", "а", "у", "", "ом", "е"};

struct Server {
  bool ok = false;
  std::string error;
  Testing::TempDir dir{"bench-russian"};
  ScratchRegistry registry{"bench-russian"};
  SharedLibrary library;
  SharedLibrary standIn;
  const char* (*log)() = nullptr;
  void (*clearLog)() = nullptr;
  std::vector<std::string> words;
  std::string syntaxImage;

  Server() {
    std::string lexicon;
    const auto add = [&](uint32_t id, const std::string& lemma, const std::string& form, int cls,
                         unsigned info, int mark) {
      lexicon += std::to_string(id) + "\t" + lemma + "\t" + form + "\t" + std::to_string(cls) +
                 "\t0\t" + std::to_string(info) + "\t" + std::to_string(mark) + "\n";
    };
    // A verb with finite forms and participles of three kinds in every case.
    const char* const persons[] = {"читаю", "читаешь", "читает"};
    for (unsigned person = 1; person <= 3; ++person) {
      add(1, "читать", persons[person - 1], 1, 4 | person << 3, 0);
      add(1, "читать", std::string(persons[person - 1]) + "м", 1, 4 | person << 3 | 0x800, 0);
    }
    add(1, "читать", "читать", 1, 0, 0);
    for (unsigned kind = 1; kind <= 3; ++kind) {
      for (unsigned kase = 0; kase < 6; ++kase) {
        for (unsigned gender = 1; gender <= 3; ++gender) {
          add(1, "читать",
              "читающ" + std::to_string(kind) + kCaseEndings[kase] + std::to_string(gender), 1,
              4 | kind << 5 | gender << 9 | kase << 12, 0);
        }
      }
    }
    add(2, "новый", "новый", 25, 1 << 9, 0);
    for (unsigned kase = 0; kase < 6; ++kase) {
      for (unsigned gender = 1; gender <= 3; ++gender) {
        add(2, "новый", "нов" + std::to_string(gender) + kCaseEndings[kase], 25,
            gender << 9 | kase << 12, 0);
      }
    }
    std::vector<SynlexBuild::SyntaxLine> syntax;
    std::mt19937 random(3);
    for (size_t i = 0; i < kNouns; ++i) {
      std::string lemma;
      for (int k = 0; k < 6; ++k) lemma += std::string(1, static_cast<char>('a' + random() % 26));
      for (unsigned kase = 0; kase < 6; ++kase) {
        add(static_cast<uint32_t>(10 + i), lemma, lemma + kCaseEndings[kase], 7, kase << 12, 0);
      }
      words.push_back(lemma);
      words.push_back(lemma + "ом");
      std::string bytes;
      ToCodePage(1251, Utf8ToUtf16(lemma), &bytes);
      syntax.push_back({'-', bytes, "ab0cde", 3});
    }
    add(5, "дом", "дом", 7, 0, 0);
    add(5, "дом", "дома", 7, 0x1000, 0);
    add(5, "дом", "дома", 7, 0x0800, 0);
    std::string why;
    if (!SynlexBuild::BuildSyntaxLexicon(syntax, "Thu Jan  1 00:00:00 1970", &syntaxImage, &why)) {
      error = why;
      return;
    }
    std::ofstream(dir.Path() / "morphrus.lex", std::ios::binary) << lexicon;
    const std::filesystem::path copy = CopyBuiltLibrary("libmorphrus.so", dir.Path());
    standIn = SharedLibrary::Load(copy.string(), &why);
    log = reinterpret_cast<const char* (*)()>(standIn.Symbol("StubCallLog", nullptr));
    clearLog = reinterpret_cast<void (*)()>(standIn.Symbol("StubClearLog", nullptr));
    library = RegisterServer(CopyBuiltLibrary("libflexana.so", dir.Path()));
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ok = log && clearLog;
  }

  void UseSyntaxLexicon(bool use) const {
    const std::filesystem::path path = dir.Path() / "ru_flexana.lex";
    if (use) {
      std::ofstream(path, std::ios::binary | std::ios::trunc) << syntaxImage;
    } else {
      std::filesystem::remove(path);
    }
  }

  size_t TakeCalls() const {
    const std::string text = log();
    clearLog();
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
  }
};

Server& TheServer() {
  static Server server;
  return server;
}

ComPtr<IMorphology> CreateRussian(benchmark::State& state, bool syntax) {
  if (!TheServer().ok) {
    state.SkipWithError(TheServer().error.c_str());
    return {};
  }
  TheServer().UseSyntaxLexicon(syntax);
  ComPtr<IMorphology> morphology = CreateReadyMorphology(kRussian);
  if (!morphology) {
    state.SkipWithError("could not create the morphology server");
    return {};
  }
  return morphology;
}

void BM_RussianAnalyze(benchmark::State& state) {
  const bool syntax = state.range(0) != 0;
  ComPtr<IMorphology> morphology = CreateRussian(state, syntax);
  if (!morphology) return;
  AnalyzeEachWord(state, morphology.Get(), TheServer().words);
  state.SetLabel(syntax ? "with ru_flexana.lex" : "without ru_flexana.lex");
}
BENCHMARK(BM_RussianAnalyze)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RussianFormsDocument(benchmark::State& state) {
  static const char16_t* const kRequests[] = {u"читать v", u"читать g", u"новый a", u"дом n"};
  ComPtr<IMorphology> morphology = CreateRussian(state, false);
  if (!morphology) return;
  const BStr request(kRequests[state.range(0)]);
  TheServer().TakeCalls();
  size_t calls = 0;
  for (auto _ : state) {
    BStr out;
    morphology->GetAllFormsXML2(request.Get(), out.Put());
    benchmark::DoNotOptimize(out.Get());
    calls = TheServer().TakeCalls();
  }
  state.counters["outside calls"] = static_cast<double>(calls);
  state.SetLabel(Utf16ToUtf8(kRequests[state.range(0)]));
}
BENCHMARK(BM_RussianFormsDocument)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
