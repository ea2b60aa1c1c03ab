#include "grammar/engine/parse_rules.h"

namespace Ondrix::Grammar {

CParseRules::CParseRules(const std::string&, uint32_t ruleCodeFlag) : ruleCodeFlag_(ruleCodeFlag) {}

bool CParseRules::GetRuleText(uint32_t, std::u16string* text) {
  text->clear();
  return false;
}

std::u16string CParseRules::GetRuleDescription(uint32_t) { return {}; }

std::u16string CParseRules::GetRuleCustomInfo(uint32_t) { return {}; }

void CParseRules::SeedChart(CParseChart&, const TokenList&) {}

size_t CParseRules::ParseChart(CParseChart&, std::vector<CErrorNode>*, CGenericMorphology&,
                               const TokenList&) {
  return 0;
}

}  // namespace Ondrix::Grammar
