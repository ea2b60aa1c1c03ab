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

// Readings beyond the standard ones that the rule files ask for (their switches are named in
// grammar/engine/rule_file.h); all off by default.
struct ReadingSwitches {
  bool foreignOpeningQuote = false;   // "“" or "”" opening a quotation reads as "„"
  bool nameBeforeApostrophe = false;  // "Bush" of "Bush'as" is not looked up
  bool nameWithCapitalLast = false;   // "NeT" takes 'u' at tag position 26
};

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
  const ReadingSwitches& Switches() const { return switches_; }
  void SetSwitches(const ReadingSwitches& switches) { switches_ = switches; }

 private:
  uint32_t languageId_ = kLithuanian;
  ReadingSwitches switches_;
  CEndingGuesser guesser_;
};

// The morphology each new engine gets.
std::unique_ptr<CGenericMorphology> MakeEngineMorphology();

}  // namespace Ondrix::Grammar
