// A grammar as the sentence pipeline runs it: rule texts for the error records and the two
// passes over a sentence's chart. The rule files implement it; tests put doubles in its place.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "grammar/engine/chart.h"
#include "grammar/engine/parse_nodes.h"
#include "grammar/engine/token.h"

namespace Ondrix::Grammar {

class CGenericMorphology;

class CGrammar {
 public:
  virtual ~CGrammar() = default;

  // XORed into the rule id of every error this grammar reports.
  virtual uint32_t RuleCodeFlag() const = 0;
  // Empties *text, then fills it and returns true when the grammar has a text for the symbol.
  virtual bool GetRuleText(uint32_t symbol, std::u16string* text) = 0;
  // The description of a rule (the message of its errors); empty when there is none.
  virtual std::u16string GetRuleDescription(uint32_t rule) = 0;
  // The action text of a rule; empty when there is none.
  virtual std::u16string GetRuleCustomInfo(uint32_t rule) = 0;
  // How a rule's attributes reach its children when a suggestion is rebuilt; empty when none.
  virtual std::string GetRuleRebuildInfo(uint32_t rule) = 0;

  // The rule that switches on the engine's check of the words that start a sentence, with
  // its message (description) and explanation (custom info); 0 when the grammar has none.
  virtual uint32_t SentenceStartRule() { return 0; }
  // A capitalisation grammar that lets the main grammar run after its errors (see
  // kMainGrammarAfterCapitalsSymbol); false for the others.
  virtual bool MainGrammarAfterCapitals() { return false; }
  // Whether the grammar joins the symbol with itself: a switch of the engine (rule_file.h).
  virtual bool HasSwitch(std::string_view /*symbol*/) { return false; }

  // Enters the tokens' readings into the chart and combines them.
  virtual void SeedChart(CParseChart& chart, const TokenList& tokens) = 0;
  // Appends the error nodes found in the chart to *nodes; returns how many.
  virtual size_t ParseChart(CParseChart& chart, std::vector<CErrorNode>* nodes,
                            CGenericMorphology& morphology, const TokenList& tokens) = 0;
};

}  // namespace Ondrix::Grammar
