// Nodes of a parse result: a node stands for a chart item; an error node adds the
// suggestions that the rule actions made for it.
#pragma once

#include <string>
#include <vector>

#include "grammar/engine/chart.h"
#include "grammar/engine/suggestion.h"

namespace Ondrix::Grammar {

class CGrammar;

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

}  // namespace Ondrix::Grammar
