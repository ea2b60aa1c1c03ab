// Fuzzes the lexical rules: the input is the whole "Lexrules.grm"; it is loaded and applied to
// fixed sentences whose tokens carry hand-made readings, with a morphology that echoes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/lexicon_fuzz_common.h"
#include "grammar/engine/lex_rules.h"
#include "grammar/morphology/generic_morphology.h"

namespace {

using namespace Ondrix::Grammar;

class EchoMorphology final : public CGenericMorphology {
 public:
  int32_t AnalyseTokens(TokenList& tokens) override {
    for (CToken& t : tokens) t.readings.push_back({std::u16string(t.Text()), kNoun});
    return static_cast<int32_t>(tokens.size());
  }
  std::u16string GenerateForm(const std::u16string& lemma, const std::string& tag) override {
    return tag.size() > 3 && tag[3] == 'p' ? lemma + u"ai" : lemma;
  }
  static constexpr char kNoun[] = "n0msg00000000000000000000000";
};

TokenList Sentence(const std::u16string& text) {
  auto shared = std::make_shared<const std::u16string>(text);
  TokenList tokens;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find(u' ', start), text.size());
    CToken t;
    t.sentence = shared;
    t.start = start;
    t.end = end;
    t.readings = {{t.sentence->substr(start, end - start), "a0msnp0n00000000000000000000"},
                  {u"namas", "n0mpn00000000000000000000000"},
                  {u"namas", "n0fpv00000000000000000000000"}};
    tokens.push_back(std::move(t));
    start = end + 1;
  }
  return tokens;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static EchoMorphology morphology;
  const std::string path = Ondrix::FuzzSupport::WriteScratch("Lexrules.grm", data, size);
  CLexRules rules(path);
  for (const char16_t* text :
       {u"Jis vistiek atėjo", u"Vis tiek nežiūrint į namo", u"Ten namai gražūs namai"}) {
    TokenList tokens = Sentence(text);
    rules.Apply(tokens, &morphology);
    ErrorList errors;
    rules.CollectErrors(&errors);
    std::vector<SuggestionPair> pairs;
    for (const auto& e : errors) e->GetSuggestions(&pairs);
  }
  return 0;
}
