#include "grammar/engine/parse_nodes.h"

#include <cstdio>

#include "grammar/engine/grammar.h"

namespace Ondrix::Grammar {

void ReportMissingItem() { std::fputs("_matrixItem == 0", stderr); }

std::u16string GetNodeDescription(const CParseNode& node, CGrammar& grammar) {
  if (!node._matrixItem) {
    ReportMissingItem();
    return {};
  }
  return grammar.GetRuleDescription(node._matrixItem->rule);
}

std::vector<SuggestionPair> GetNodeSuggestions(const CErrorNode& node) { return node.suggestions; }

}  // namespace Ondrix::Grammar
