// The morphology as the checker engine sees it: token analysis, word-form generation and
// the ending guesser used by the analysis fix-up.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "grammar/engine/token.h"
#include "grammar/morphology/ending_guesser.h"

namespace Ondrix::Grammar {

constexpr uint32_t kLithuanian = 1063;

class CGenericMorphology {
 public:
  // Fills the guesser's tables for the language.
  CGenericMorphology();
  virtual ~CGenericMorphology() = default;
  CGenericMorphology(const CGenericMorphology&) = delete;
  CGenericMorphology& operator=(const CGenericMorphology&) = delete;

  // Appends readings to the tokens; returns how many tokens were accepted.
  virtual int32_t AnalyseTokens(TokenList& tokens) = 0;
  // The word form of lemma with the positional tag; empty when there is none.
  virtual std::u16string GenerateForm(const std::u16string& lemma, const std::string& tag) = 0;

  uint32_t LanguageId() const { return languageId_; }
  CEndingGuesser& Guesser() { return guesser_; }

 private:
  uint32_t languageId_ = kLithuanian;
  CEndingGuesser guesser_;
};

// The morphology each new engine gets.
std::unique_ptr<CGenericMorphology> MakeEngineMorphology();

}  // namespace Ondrix::Grammar
