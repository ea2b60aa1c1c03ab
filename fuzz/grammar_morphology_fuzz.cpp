// Fuzzes the grammar morphology over the tests' word list: the input holds a flag byte, a
// 28-byte tag, then UTF-16LE text (unpaired surrogates included) cut into tokens at '|'.
// The tokens go through analysis and both languages' fix-ups; the text through the guesser;
// every reading and the tag through word-form generation.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/lexicon_fuzz_common.h"
#include "grammar/morphology/duzarev_morph.h"
#include "platform/locale.h"
#include "platform/registry.h"

namespace {

using namespace Ondrix;
using namespace Ondrix::Grammar;

constexpr size_t kTagBytes = 28;
constexpr size_t kMaxUnits = 4096;

// The morphology over the word list, built on the first call into a scratch folder that a
// scratch registry names.
CDuzArevMorph& Morphology() {
  static const std::unique_ptr<CDuzArevMorph> morphology = [] {
    const std::filesystem::path dir = FuzzSupport::ScratchDir() / "lexicon";
    std::ifstream in(ONDRIX_GRAMMAR_FIXTURES "/lt-lexicon.tsv", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<LexiconBuild::WordEntry> entries;
    std::string error;
    if (!LexiconBuild::ParseWordList(text.str(), "lt-lexicon.tsv", &entries, &error) ||
        !LexiconBuild::WriteFiles(dir, LexiconBuild::BuildWordListFiles(1063, entries, nullptr, {}),
                                  &error)) {
      std::fprintf(stderr, "fixture lexicon: %s\n", error.c_str());
      std::abort();
    }
    setenv("ONDRIX_REGISTRY_DIR", (FuzzSupport::ScratchDir() / "registry").c_str(), 1);
    RegistryCloseStores();
    RegKey key;
    RegKey::Create(RegRoot::LocalMachine, kLexiconKey, &key);
    key.SetString(kLexiconValue, Utf8ToUtf16((dir / "1063_a.fst").string()));
    auto made = std::make_unique<CDuzArevMorph>();
    if (!made->IsLoaded()) std::abort();
    return made;
  }();
  return *morphology;
}

const CEndingGuesser& LatvianGuesser() {
  static const CEndingGuesser guesser = [] {
    CEndingGuesser g;
    g.FillTables(kLatvian);
    return g;
  }();
  return guesser;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CDuzArevMorph& morphology = Morphology();
  if (size < 1 + kTagBytes) return 0;
  const uint8_t flags = data[0];
  const std::string tag(reinterpret_cast<const char*>(data) + 1, kTagBytes);
  auto text = std::make_shared<std::u16string>();
  for (size_t i = 1 + kTagBytes; i + 1 < size && text->size() < kMaxUnits; i += 2) {
    text->push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  }

  TokenList tokens;
  for (size_t start = 0, i = 0; start <= text->size(); ++i) {
    size_t end = text->find(u'|', start);
    if (end == std::u16string::npos) end = text->size();
    CToken token;
    token.sentence = text;
    token.start = start;
    token.end = end;
    token.type = static_cast<TokenType>((flags + i) % 7);
    tokens.push_back(std::move(token));
    start = end + 1;
  }
  morphology.AnalyseTokens(tokens);
  TokenList latvian = tokens;
  morphology.Guesser().AnalysisFixup(tokens);
  LatvianGuesser().AnalysisFixup(latvian);

  std::vector<CAnalysis> guesses;
  morphology.Guesser().GuessByEnding(*text, guesses);
  LatvianGuesser().GuessByEnding(*text, guesses);
  for (const CToken& token : tokens) {
    for (const CAnalysis& reading : token.readings)
      morphology.GenerateForm(reading.lemma, reading.tag);
  }
  for (const CAnalysis& guess : guesses) morphology.GenerateForm(guess.lemma, tag);
  morphology.GenerateForm(*text, tag);
  morphology.GenerateForm(*text, tag.substr(0, flags % kTagBytes));
  return 0;
}
