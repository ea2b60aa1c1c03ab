// A grammar read from a compiled rules file ("gramrules.grm", "CAPrules.grm").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "grammar/engine/grammar.h"

namespace Ondrix::Grammar {

constexpr uint32_t kMainGrammarCodeFlag = 0;
constexpr uint32_t kCapitalGrammarCodeFlag = 0x2000000;

// The file reader is not built yet: every file gives an empty rule set, whose parses find
// no error.
class CParseRules final : public CGrammar {
 public:
  CParseRules(const std::string& path, uint32_t ruleCodeFlag);

  uint32_t RuleCodeFlag() const override { return ruleCodeFlag_; }
  bool GetRuleText(uint32_t symbol, std::u16string* text) override;
  std::u16string GetRuleDescription(uint32_t rule) override;
  std::u16string GetRuleCustomInfo(uint32_t rule) override;
  void SeedChart(CParseChart& chart, const TokenList& tokens) override;
  size_t ParseChart(CParseChart& chart, std::vector<CErrorNode>* nodes,
                    CGenericMorphology& morphology, const TokenList& tokens) override;

 private:
  uint32_t ruleCodeFlag_;
};

}  // namespace Ondrix::Grammar
