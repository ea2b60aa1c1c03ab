// The chart of one grammar parse: its items, grouped by the token span they cover. Items
// live as long as the chart; error nodes and parse errors point into it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Ondrix::Grammar {

struct CChartItem {
  uint32_t symbol = 0;  // grammar symbol id
  uint32_t rule = 0;    // reading index of a terminal item, rule id of a derived one
  uint64_t spanStart = 0;
  uint64_t spanLength = 0;
  CChartItem* left = nullptr;
  CChartItem* right = nullptr;
  uint16_t kind = 0;
  std::string attributes;
};

class CParseChart {
 public:
  explicit CParseChart(uint64_t tokenCount) : tokenCount_(tokenCount) {}
  CParseChart(const CParseChart&) = delete;
  CParseChart& operator=(const CParseChart&) = delete;

  uint64_t TokenCount() const { return tokenCount_; }
  // A terminal item of the span (kind 1, no children), placed after the items whose rule
  // field is not greater than its reading index.
  CChartItem* AddItem(uint64_t spanStart, uint64_t spanLength, uint32_t symbol,
                      uint32_t readingIndex, const std::string& tag);
  // A derived item, unless the cell already holds an equivalent one (same symbol and
  // attributes, a left child of the same span) with a rule id not above this one. Kind 0 marks
  // the cell complete. True when the item was added.
  bool AddDerivedItem(uint64_t spanStart, uint64_t spanLength, CChartItem* left, CChartItem* right,
                      uint32_t symbol, uint32_t rule, const std::string& attributes, uint16_t kind);
  // The items of a span in cell order; null when the span has no cell.
  const std::vector<std::unique_ptr<CChartItem>>* Cell(uint64_t spanStart,
                                                       uint64_t spanLength) const;
  // The lengths of the cells that begin at spanStart, shortest first.
  const std::vector<uint64_t>& LengthsAt(uint64_t spanStart) const;
  // The lengths of the cells that end just before spanEnd, shortest first.
  const std::vector<uint64_t>& LengthsEndingAt(uint64_t spanEnd) const;
  // Every span with a cell of at least minLength tokens: longest first, then leftmost.
  std::vector<std::pair<uint64_t, uint64_t>> SpansLongestFirst(uint64_t minLength) const;
  // Whether the span's cell holds a complete constituent (false without a cell).
  bool IsComplete(uint64_t spanStart, uint64_t spanLength) const;

 private:
  using Span = std::pair<uint64_t, uint64_t>;
  struct CellData {
    std::vector<std::unique_ptr<CChartItem>> items;  // sorted by rule field
    bool complete = false;
  };
  // Inserts after every item whose rule field is not greater than the new one's.
  static CChartItem* Insert(CellData& cell, std::unique_ptr<CChartItem> item);
  // The span's cell, created when missing.
  CellData& CellFor(uint64_t spanStart, uint64_t spanLength);

  uint64_t tokenCount_;
  std::map<Span, CellData> cells_;
  std::vector<std::vector<uint64_t>> lengths_;        // per start, ascending
  std::vector<std::vector<uint64_t>> endingLengths_;  // per end, ascending
};

}  // namespace Ondrix::Grammar
