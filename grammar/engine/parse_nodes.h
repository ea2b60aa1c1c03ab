// Nodes of a parse result: a node stands for a chart item; an error node adds the
// suggestions that the rule actions made for it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "grammar/engine/chart.h"
#include "grammar/engine/suggestion.h"
#include "grammar/engine/token.h"

namespace Ondrix::Grammar {

class CGrammar;
class CGenericMorphology;

class CParseNode {
 public:
  CParseNode() = default;
  explicit CParseNode(CChartItem* item) : _matrixItem(item) {}
  virtual ~CParseNode() = default;
  CParseNode(const CParseNode&) = default;
  CParseNode& operator=(const CParseNode&) = default;

  CChartItem* _matrixItem = nullptr;  // owned by the chart
  std::u16string text;
};

class CErrorNode : public CParseNode {
 public:
  using CParseNode::CParseNode;
  std::vector<SuggestionPair> suggestions;
};

// Written to stderr, without a line end, by every reader that meets a node without an item.
void ReportMissingItem();

// The description of the node's rule; empty (after the diagnostic) when it has no item.
std::u16string GetNodeDescription(const CParseNode& node, CGrammar& grammar);
// A copy of the node's suggestions.
std::vector<SuggestionPair> GetNodeSuggestions(const CErrorNode& node);

// The children the rule actions number from 1: auxiliary items (kind 2) are replaced by their
// own children, so the order is the sentence's. A terminal node has none; a unary one, one.
std::vector<CParseNode> GetChildNodes(const CParseNode& node);
// The first token of the node's span (0 without an item).
uint64_t GetNodeStart(const CParseNode& node);
// A copy of the node's attributes ("" without an item).
std::string GetNodeAttributes(const CParseNode& node);
// The sentence's own wording of the span: each token's gap, then its text. Tokens past the end
// of the sentence are left out.
std::u16string GetSpanText(const TokenList& tokens, const CParseNode& node);
// The text without U+0020; other white space stays.
std::u16string RemoveSpaces(std::u16string_view text);

// The replacement text of a node whose attributes the actions changed, generated anew where
// they differ; "" when it cannot be built. A terminal with its own tag and no base gives its
// token's text; other nodes apply the rule's rebuild lines to their children first.
std::u16string BuildSuggestionText(const CParseNode& node, CGrammar& grammar,
                                   CGenericMorphology& morphology, const TokenList& tokens,
                                   std::string attributes, std::u16string base);

}  // namespace Ondrix::Grammar
