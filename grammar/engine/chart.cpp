#include "grammar/engine/chart.h"

#include <algorithm>

namespace Ondrix::Grammar {

CChartItem* CParseChart::AddItem(uint64_t spanStart, uint64_t spanLength, uint32_t symbol,
                                 uint32_t readingIndex, const std::string& tag) {
  auto item = std::make_unique<CChartItem>();
  item->symbol = symbol;
  item->rule = readingIndex;
  item->spanStart = spanStart;
  item->spanLength = spanLength;
  item->kind = 1;
  item->attributes = tag;
  auto& cell = cells_[{spanStart, spanLength}];
  const auto after = std::upper_bound(
      cell.begin(), cell.end(), readingIndex,
      [](uint32_t rule, const std::unique_ptr<CChartItem>& other) { return rule < other->rule; });
  return cell.insert(after, std::move(item))->get();
}

const std::vector<std::unique_ptr<CChartItem>>* CParseChart::Cell(uint64_t spanStart,
                                                                  uint64_t spanLength) const {
  const auto found = cells_.find({spanStart, spanLength});
  return found == cells_.end() ? nullptr : &found->second;
}

}  // namespace Ondrix::Grammar
