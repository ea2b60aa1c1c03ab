// A grammar read from a compiled rules file ("gramrules.grm", "CAPrules.grm"): the header,
// the symbol, rule and parent tables, and the rule texts read on demand.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/positioned_file.h"
#include "grammar/engine/grammar.h"
#include "grammar/engine/rule_file.h"

namespace Ondrix::Grammar {

constexpr uint32_t kMainGrammarCodeFlag = 0;
// CheckRule calls that the combination of one sentence may make: about half a second of work
// on a highly ambiguous generated grammar (bench_grammar_check), where 40 tokens need 0.3
// million calls and 80 tokens 1.6 million.
constexpr uint64_t kMaxCheckRuleCallsPerSentence = 1000000;
// Steps (spans tried, splits looked at, calls made) that the combination of one sentence may
// take; a guard for charts whose cells pair up in very many ways.
constexpr uint64_t kMaxCombineStepsPerSentence = 8000000;
constexpr uint32_t kCapitalGrammarCodeFlag = 0x2000000;

// Header fields, by byte offset.
namespace RulesHeader {
inline constexpr size_t kSize = 94;
inline constexpr size_t kSymbolCount = 54;
inline constexpr size_t kRuleCount = 58;
inline constexpr size_t kRuleInfoPos = 62;
inline constexpr size_t kSymbolIdTablePos = 66;
inline constexpr size_t kSymbolTextTablePos = 70;
inline constexpr size_t kSymbolTypesPos = 74;
inline constexpr size_t kFunctionTablePos = 78;
inline constexpr size_t kRuleMapPos = 82;
inline constexpr size_t kParentItemsPos = 86;
inline constexpr size_t kSymbolFlagsPos = 90;
}  // namespace RulesHeader

// One comparison of the condition language (li.lp OP ri.rv, or li.lp OP 'rv' with ri = 0).
bool CompareAttributes(int64_t li, int64_t lp, int64_t ri, int64_t rv, std::string_view op,
                       std::string_view a1, std::string_view a2);

// Runs the lines of a condition program (each ended by LF) over parent; false when one fails.
// parent must hold at least 56 characters.
bool RunCondition(std::string_view text, std::string& parent, std::string_view a1,
                  std::string_view a2);

class CParseRules final : public CGrammar {
 public:
  // Loads what the file holds; each missing or unreadable table is reported on stderr, one
  // line naming the file, and stays absent. A file that cannot be opened gives an empty
  // grammar silently (the engine says why before it asks for one).
  CParseRules(const std::string& path, uint32_t ruleCodeFlag);

  uint32_t RuleCodeFlag() const override { return ruleCodeFlag_; }
  bool GetRuleText(uint32_t symbol, std::u16string* text) override;
  std::u16string GetRuleDescription(uint32_t rule) override;
  std::u16string GetRuleCustomInfo(uint32_t rule) override;
  std::string GetRuleRebuildInfo(uint32_t rule) override;
  void SeedChart(CParseChart& chart, const TokenList& tokens) override;
  size_t ParseChart(CParseChart& chart, std::vector<CErrorNode>* nodes,
                    CGenericMorphology& morphology, const TokenList& tokens) override;

  uint32_t SentenceStartRule() override;
  bool MainGrammarAfterCapitals() override;
  bool HasSwitch(std::string_view symbol) override { return SelfJoiningRule(symbol) != 0; }

  // The symbol id of a name, byte for byte; unchanged *id when there is none.
  bool FindWordId(std::u16string_view name, uint32_t* id) const;
  // Flags (bit 1: a first child, bit 2: a second child) and type of a symbol; 0 outside.
  uint8_t SymbolFlags(uint32_t symbol) const;
  uint16_t SymbolType(uint32_t symbol) const;
  uint32_t FunctionCount() const { return functionCount_; }

  // The rules that join a first item (symbol, attributes) with a second: appends each rule's
  // {rule id, parent symbol} and the parent's attributes. True whenever the pair has rules,
  // even when every condition fails; false when the first symbol never starts a rule.
  // Cost: two in-memory look-ups plus one condition run per conditioned record.
  bool CheckRule(uint32_t first, std::string_view a1, uint32_t second, std::string_view a2,
                 std::vector<DiskRecord>* results, std::vector<std::string>* parentAttributes);
  // Runs a condition program over the parent vector; false when a line fails.
  bool EvalFunction(uint32_t function, std::string& parent, std::string_view a1,
                    std::string_view a2);

  // For tests: called before each CheckRule of the seeding and the combination with the two
  // items offered (right is null for a lexical unary rule).
  using CheckRuleSeam = std::function<void(const CChartItem& left, const CChartItem* right)>;
  void SetCheckRuleSeam(CheckRuleSeam seam) { checkRuleSeam_ = std::move(seam); }
  // For tests: another bound than kMaxCheckRuleCallsPerSentence.
  void SetCheckRuleLimit(uint64_t limit) { checkRuleLimit_ = limit; }
  // For tests: the steps that the last combination took (spans offered and tried, splits
  // looked at, CheckRule calls), and another bound than kMaxCombineStepsPerSentence.
  uint64_t LastCombineSteps() const { return combineSteps_; }
  void SetCombineStepLimit(uint64_t limit) { combineStepLimit_ = limit; }

 private:
  struct RuleInfo {
    uint32_t textsPos = 0;
    uint32_t descriptionSize = 0;
    uint32_t rebuildSize = 0;
    uint32_t customSize = 0;
  };
  uint32_t Header(size_t offset) const;
  // The rule joining the named symbol with itself; 0 when there is none.
  uint32_t SelfJoiningRule(std::string_view symbolName);
  // The rule's record when the rule has texts and the asked one is stored.
  const RuleInfo* InfoOf(uint32_t rule) const;
  // Writes "path: message" on stderr, one line.
  void Report(std::string_view message) const;
  // Reads the hash table at a header field; says when it is missing or does not fit.
  bool LoadHashTable(size_t field, std::string_view name, std::unique_ptr<CDiskHashTable>* table);
  void LoadRuleInfo();
  void LoadSymbolArrays();
  void LoadFunctions();
  // The lexical unary rules of a terminal item.
  void ApplyUnaryRules(CParseChart& chart, CChartItem* terminal, uint32_t partner);
  // Builds every constituent of two or more tokens from pairs of smaller ones.
  void CombineChart(CParseChart& chart);

  std::map<uint32_t, std::string> customInfoCache_;
  std::map<uint32_t, std::string> rebuildInfoCache_;
  std::string path_;
  PositionedFile file_;
  std::array<uint8_t, RulesHeader::kSize> header_{};
  std::vector<RuleInfo> ruleInfo_;
  std::unique_ptr<CDiskTextTable> symbolTexts_;
  std::unique_ptr<CDiskHashTable> symbolIds_;
  std::unique_ptr<CDiskHashTable> ruleMap_;
  std::unique_ptr<CDiskHashTable> parentItems_;
  std::vector<uint8_t> symbolFlags_;
  std::vector<uint16_t> symbolTypes_;
  uint32_t ruleCodeFlag_;
  uint32_t functionCount_ = 0;
  std::unique_ptr<CDiskTextTable> functions_;
  CheckRuleSeam checkRuleSeam_;
  uint64_t checkRuleLimit_ = kMaxCheckRuleCallsPerSentence;
  uint64_t combineStepLimit_ = kMaxCombineStepsPerSentence;
  uint64_t combineSteps_ = 0;
  // Scratch lists of CheckRule, reused across calls.
  std::vector<DiskRecord> results_;
  std::vector<std::string> parents_;
};

}  // namespace Ondrix::Grammar
