#include "grammar/engine/chart.h"

#include <algorithm>

namespace Ondrix::Grammar {

CChartItem* CParseChart::Insert(CellData& cell, std::unique_ptr<CChartItem> item) {
  const auto after = std::upper_bound(
      cell.items.begin(), cell.items.end(), item->rule,
      [](uint32_t rule, const std::unique_ptr<CChartItem>& other) { return rule < other->rule; });
  return cell.items.insert(after, std::move(item))->get();
}

CParseChart::CellData& CParseChart::CellFor(uint64_t spanStart, uint64_t spanLength) {
  const auto [cell, added] = cells_.try_emplace({spanStart, spanLength});
  if (added) {
    const auto record = [spanLength](std::vector<std::vector<uint64_t>>& index, uint64_t at) {
      if (at >= index.size()) index.resize(at + 1);
      auto& lengths = index[at];
      lengths.insert(std::upper_bound(lengths.begin(), lengths.end(), spanLength), spanLength);
    };
    record(lengths_, spanStart);
    record(endingLengths_, spanStart + spanLength);
  }
  return cell->second;
}

CChartItem* CParseChart::AddItem(uint64_t spanStart, uint64_t spanLength, uint32_t symbol,
                                 uint32_t readingIndex, const std::string& tag) {
  auto item = std::make_unique<CChartItem>();
  item->symbol = symbol;
  item->rule = readingIndex;
  item->spanStart = spanStart;
  item->spanLength = spanLength;
  item->kind = 1;
  item->attributes = tag;
  return Insert(CellFor(spanStart, spanLength), std::move(item));
}

bool CParseChart::AddDerivedItem(uint64_t spanStart, uint64_t spanLength, CChartItem* left,
                                 CChartItem* right, uint32_t symbol, uint32_t rule,
                                 const std::string& attributes, uint16_t kind) {
  CellData& cell = CellFor(spanStart, spanLength);
  if (left) {
    for (const auto& other : cell.items) {
      if (other->symbol == symbol && other->rule <= rule && other->left &&
          other->left->spanStart == left->spanStart &&
          other->left->spanLength == left->spanLength && other->attributes == attributes) {
        return false;
      }
    }
  }
  auto item = std::make_unique<CChartItem>();
  item->symbol = symbol;
  item->rule = rule;
  item->spanStart = spanStart;
  item->spanLength = spanLength;
  item->left = left;
  item->right = right;
  item->kind = kind;
  item->attributes = attributes;
  Insert(cell, std::move(item));
  if (kind == 0) cell.complete = true;
  return true;
}

const std::vector<std::unique_ptr<CChartItem>>* CParseChart::Cell(uint64_t spanStart,
                                                                  uint64_t spanLength) const {
  const auto found = cells_.find({spanStart, spanLength});
  return found == cells_.end() ? nullptr : &found->second.items;
}

const std::vector<uint64_t>& CParseChart::LengthsAt(uint64_t spanStart) const {
  static const std::vector<uint64_t> kNone;
  return spanStart < lengths_.size() ? lengths_[spanStart] : kNone;
}

const std::vector<uint64_t>& CParseChart::LengthsEndingAt(uint64_t spanEnd) const {
  static const std::vector<uint64_t> kNone;
  return spanEnd < endingLengths_.size() ? endingLengths_[spanEnd] : kNone;
}

std::vector<std::pair<uint64_t, uint64_t>> CParseChart::SpansLongestFirst(
    uint64_t minLength) const {
  std::vector<Span> spans;
  for (const auto& [span, cell] : cells_) {
    if (span.second >= minLength) spans.push_back(span);
  }
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) {
    return a.second != b.second ? a.second > b.second : a.first < b.first;
  });
  return spans;
}

bool CParseChart::IsComplete(uint64_t spanStart, uint64_t spanLength) const {
  const auto found = cells_.find({spanStart, spanLength});
  return found != cells_.end() && found->second.complete;
}

}  // namespace Ondrix::Grammar
