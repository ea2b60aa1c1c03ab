// One grammar checker instance: tokenizer, morphology, locators with the typographic rules,
// the rule files once opened, and the rule codes the host chose to ignore.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "grammar/engine/grammar.h"
#include "grammar/engine/host_text.h"
#include "grammar/engine/lex_rules.h"
#include "grammar/engine/locators.h"
#include "grammar/engine/regex.h"
#include "grammar/engine/result_block.h"
#include "grammar/engine/sentence_result.h"
#include "grammar/engine/tokenizer.h"
#include "grammar/engine/typo_rules.h"
#include "grammar/morphology/generic_morphology.h"

namespace Ondrix::Grammar {

// Check modes.
constexpr uint16_t kModeCheck = 1;
constexpr uint16_t kModeRecheck = 2;
constexpr uint16_t kModeTokenizeOnly = 5;

// Results of OpenRules and Check.
constexpr int kResultOk = 0;
constexpr int kResultErrorsFound = 1;
constexpr int kResultFailed = 6;

class CGramEngine {
 public:
  CGramEngine();
  explicit CGramEngine(std::unique_ptr<CGenericMorphology> morphology);
  ~CGramEngine();
  CGramEngine(const CGramEngine&) = delete;
  CGramEngine& operator=(const CGramEngine&) = delete;

  // Opens the rule files in the folder of path (code page 1257): 0 when a main grammar is in
  // place afterwards, 6 when not (the other two files are then not tried).
  int OpenRules(const char* path);

  // Checks the first sentence of the input range into the block; 0, 1 (errors found) or 6.
  int Check(uint16_t mode, const CheckInput& input, CResultBlock& block);

  // Rule sets; each replaces the one before.
  void SetMainGrammar(std::unique_ptr<CGrammar> grammar);
  void SetCapitalGrammar(std::unique_ptr<CGrammar> grammar);
  void SetLexicalRules(std::unique_ptr<CLexRules> rules) { lexRules_ = std::move(rules); }
  bool HasMainGrammar() const { return mainGrammar_ != nullptr; }
  bool HasCapitalGrammar() const { return capGrammar_ != nullptr; }
  bool HasLexicalRules() const { return lexRules_ != nullptr; }

  std::set<uint32_t>& IgnoredCodes() { return ignored_; }
  const CTokenizer& Tokenizer() const { return *tokenizer_; }
  const TypoRuleMap& TypoRules() const { return rules_; }

 private:
  // The morphology's reading switches from the grammars in place.
  void UpdateReadingSwitches();
  void RunCheckSteps(CSentenceResult& result, bool goesOn);
  int Report(const CSentenceResult& result, const CheckInput& input, CResultBlock& block) const;
  // Whether the range is the rest of the last checked one after a sentence that ended at an
  // abbreviation ("ir kt.  tekstas"), and remembering that rest after a check.
  bool GoesOnFromAnAbbreviation(const CheckInput& input) const;
  void RememberWhatGoesOn(const CheckInput& input, const CSentenceResult& result);

  // The paragraph, offset and bytes of that rest; only bytes of the checked range are kept.
  struct GoingOn {
    const char* text = nullptr;
    uint16_t start = 0;
    std::string bytes;
  };
  std::optional<GoingOn> goingOn_;

  // The last range converted, for the next range of the same paragraph.
  CHostTextDecoder decoder_;
  // Declared so that teardown runs: ignored codes, morphology, grammars and lexical rules,
  // tokenizer, locators, then the patterns and rules they refer to.
  TypoRuleMap rules_;
  CPatternCache patterns_;
  std::vector<std::unique_ptr<CSimpleErrorLocator>> locators_;
  std::unique_ptr<CTokenizer> tokenizer_;
  std::unique_ptr<CLexRules> lexRules_;
  std::unique_ptr<CGrammar> mainGrammar_;
  std::unique_ptr<CGrammar> capGrammar_;
  // The capitalisation grammar's rule for the words that start a sentence; none: no check.
  std::optional<SentenceStartRule> sentenceStart_;
  // The main grammar also runs on a sentence with capitalisation errors.
  bool mainGrammarAfterCapitals_ = false;
  std::unique_ptr<CGenericMorphology> morphology_;
  std::set<uint32_t> ignored_;
};

}  // namespace Ondrix::Grammar
