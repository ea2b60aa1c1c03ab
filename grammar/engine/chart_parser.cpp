// The chart parser of a rules file: seeding with the tokens' readings and lexical unary
// rules, bottom-up combination, and the top-down search for error constituents.
#include <algorithm>
#include <set>

#include "grammar/engine/parse_rules.h"
#include "grammar/engine/rule_actions.h"

namespace Ondrix::Grammar {

namespace {

constexpr char16_t kPartnerName[] = u"0";
constexpr size_t kPartnerAttributeCount = 48;
constexpr char kPartnerAttribute = 0x1C;
// Part-of-speech letters that a one-character token's lemma must not hold.
constexpr std::u16string_view kPartOfSpeechLetters = u"abcdefgimnpqrstwxy";
// Complete items a cell takes from combination before it tries no further pair.
constexpr int kCellBudget = 50;

constexpr uint16_t kKindComplete = 0;
constexpr uint16_t kKindError = 3;
constexpr uint16_t kKindUnary = 4;
constexpr uint8_t kSecondChildFlag = 2;

// Spans already reported or covered by a complete constituent; a span inside one is skipped.
// Keeps, per start, the furthest end covered from there, with prefix maxima over the starts.
class CoveredSpans {
 public:
  explicit CoveredSpans(uint64_t tokens) : reach_(tokens + 1, 0) {}
  bool Covers(uint64_t start, uint64_t length) const {
    uint64_t furthest = 0;
    for (uint64_t i = std::min<uint64_t>(start, reach_.size() - 2) + 1; i > 0; i &= i - 1) {
      furthest = std::max(furthest, reach_[i]);
    }
    return furthest >= start + length;
  }
  void Cover(uint64_t start, uint64_t length) {
    for (uint64_t i = start + 1; i < reach_.size(); i += i & (~i + 1)) {
      reach_[i] = std::max(reach_[i], start + length);
    }
  }

 private:
  std::vector<uint64_t> reach_;  // a tree of prefix maxima, 1-based
};

}  // namespace

void CParseRules::ApplyUnaryRules(CParseChart& chart, CChartItem* terminal, uint32_t partner) {
  static const std::string partnerAttributes(kPartnerAttributeCount, kPartnerAttribute);
  if (checkRuleSeam_) checkRuleSeam_(*terminal, nullptr);
  results_.clear();
  parents_.clear();
  if (!CheckRule(terminal->symbol, terminal->attributes, partner, partnerAttributes, &results_,
                 &parents_)) {
    return;
  }
  for (size_t r = 0; r < results_.size(); ++r) {
    chart.AddDerivedItem(terminal->spanStart, 1, terminal, nullptr, results_[r].second,
                         results_[r].first, parents_[r], kKindUnary);
  }
}

void CParseRules::SeedChart(CParseChart& chart, const TokenList& tokens) {
  uint32_t partner = 0;
  const bool unary =
      FindWordId(kPartnerName, &partner) && (SymbolFlags(partner) & kSecondChildFlag);
  for (size_t i = 0; i < tokens.size(); ++i) {
    const CToken& token = tokens[i];
    for (size_t j = 0; j < token.readings.size(); ++j) {
      const CAnalysis& reading = token.readings[j];
      uint32_t symbol = 0;
      if (reading.tag.empty() ||
          !FindWordId(std::u16string(1, static_cast<unsigned char>(reading.tag[0])), &symbol)) {
        continue;
      }
      const auto index = static_cast<uint32_t>(j);
      CChartItem* item = chart.AddItem(i, 1, symbol, index, reading.tag);
      if (unary) ApplyUnaryRules(chart, item, partner);
      if (!FindWordId(reading.lemma, &symbol)) continue;
      if (token.end - token.start < 2 &&
          reading.lemma.find_first_of(kPartOfSpeechLetters) != std::u16string::npos) {
        continue;
      }
      item = chart.AddItem(i, 1, symbol, index, reading.tag);
      if (unary) ApplyUnaryRules(chart, item, partner);
    }
  }
  CombineChart(chart);
}

void CParseRules::CombineChart(CParseChart& chart) {
  combineSteps_ = 0;
  const uint64_t n = chart.TokenCount();
  if (n <= 2) return;
  // Only a span made of two neighbouring cells can get a cell, so the spans to try are
  // collected from the pairs of cells as they appear, in the order of the full enumeration
  // (length, then start). A long sentence with few constituents costs what its cells cost.
  std::set<std::pair<uint64_t, uint64_t>> pending;  // (length, start)
  const auto offer = [&](uint64_t start, uint64_t length) {
    ++combineSteps_;
    if (start + length < n) pending.emplace(length, start);
  };
  for (uint64_t start = 0; start + 1 < n; ++start) {
    for (const uint64_t left : chart.LengthsAt(start)) {
      for (const uint64_t right : chart.LengthsAt(start + left)) offer(start, left + right);
    }
  }
  uint64_t calls = 0;
  while (!pending.empty()) {
    const auto [length, start] = *pending.begin();
    pending.erase(pending.begin());
    if (++combineSteps_ > combineStepLimit_) return;
    int budget = kCellBudget;
    // Splits k = 1 … length − 1 pair the left cell (start, length − k) with the right cell
    // (start + length − k, k); only splits whose two cells exist are visited.
    // Indexed, not iterated: adding to this cell adds its length to the list.
    const auto& lefts = chart.LengthsAt(start);
    for (size_t l = static_cast<size_t>(std::lower_bound(lefts.begin(), lefts.end(), length) -
                                        lefts.begin());
         l > 0;) {
      ++combineSteps_;
      const uint64_t leftLength = chart.LengthsAt(start)[--l];
      const std::vector<uint64_t>& rights = chart.LengthsAt(start + leftLength);
      if (rights.empty() || rights.back() < length - leftLength) continue;
      const auto* left = chart.Cell(start, leftLength);
      const auto* right = chart.Cell(start + leftLength, length - leftLength);
      if (!left || !right) continue;
      for (size_t l = 0; l < left->size() && budget >= 1; ++l) {
        CChartItem* a = (*left)[l].get();
        if (a->kind == kKindError) continue;
        for (size_t r = 0; r < right->size() && budget >= 1; ++r) {
          CChartItem* b = (*right)[r].get();
          if (b->kind == kKindError || !(SymbolFlags(b->symbol) & kSecondChildFlag)) continue;
          // The work grows with the cube of the length: a paragraph without sentence ends
          // stops here, keeping what it has built.
          if (++calls > checkRuleLimit_) return;
          ++combineSteps_;
          if (checkRuleSeam_) checkRuleSeam_(*a, b);
          results_.clear();
          parents_.clear();
          if (!CheckRule(a->symbol, a->attributes, b->symbol, b->attributes, &results_,
                         &parents_)) {
            continue;
          }
          for (size_t i = 0; i < results_.size(); ++i) {
            const uint32_t parent = results_[i].second;
            const uint16_t kind = SymbolType(parent);
            if (chart.AddDerivedItem(start, length, a, b, parent, results_[i].first, parents_[i],
                                     kind) &&
                kind == kKindComplete) {
              --budget;
            }
          }
        }
      }
    }
    if (!chart.Cell(start, length)) continue;
    // The new cell joins its neighbours into longer spans.
    for (const uint64_t before : chart.LengthsEndingAt(start)) {
      offer(start - before, before + length);
    }
    for (const uint64_t after : chart.LengthsAt(start + length)) offer(start, length + after);
  }
}

size_t CParseRules::ParseChart(CParseChart& chart, std::vector<CErrorNode>* nodes,
                               CGenericMorphology& morphology, const TokenList& tokens) {
  const uint64_t n = chart.TokenCount();
  CoveredSpans covered(n);
  size_t count = 0;
  // Longest spans first, then leftmost; spans without a cell have nothing to report.
  for (const auto& [start, length] : chart.SpansLongestFirst(2)) {
    if (start + length > n || covered.Covers(start, length)) continue;
    if (chart.IsComplete(start, length)) {
      covered.Cover(start, length);
      continue;
    }
    for (const auto& item : *chart.Cell(start, length)) {
      if (item->kind != kKindError) continue;
      nodes->emplace_back(item.get());
      if (InterpretRuleActions(nodes->back(), *this, morphology, tokens)) {
        ++count;
        covered.Cover(start, length);
        break;
      }
      nodes->pop_back();
    }
  }
  return count;
}

}  // namespace Ondrix::Grammar
