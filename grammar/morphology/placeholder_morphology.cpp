// The morphology engines use until the lexicon-backed one is built: it reads no registry
// and no files, accepts every token and gives each the unknown-word reading.
#include <algorithm>

#include "grammar/morphology/ending_guesser.h"
#include "grammar/morphology/generic_morphology.h"

namespace Ondrix::Grammar {

namespace {

constexpr char kUnknownWordTag[] = "-000000000000000000000000000";

class CPlaceholderMorphology final : public CGenericMorphology {
 public:
  int32_t AnalyseTokens(TokenList& tokens) override {
    for (CToken& token : tokens) {
      if (token.IsEmpty() || token.type == TokenType::kBuiltInSpan) continue;
      std::u16string lemma(token.Text());
      if (token.type == TokenType::kMultiWordUnit)
        std::replace(lemma.begin(), lemma.end(), u' ', u'_');
      token.readings.push_back({std::move(lemma), kUnknownWordTag});
    }
    return static_cast<int32_t>(tokens.size());
  }

  std::u16string GenerateForm(const std::u16string& lemma, const std::string&) override {
    return lemma;
  }
};

}  // namespace

void AnalysisFixup(CEndingGuesser&, TokenList&, uint32_t) {}

std::unique_ptr<CGenericMorphology> MakeEngineMorphology() {
  return std::make_unique<CPlaceholderMorphology>();
}

}  // namespace Ondrix::Grammar
