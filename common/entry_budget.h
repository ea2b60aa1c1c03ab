// What one dictionary entry may cost and what one lookup shows: the budgets that keep the page
// of any lookup, with every dictionary of its profile, within about a second. The builder
// refuses an entry over them, the readers leave such an entry out before parsing it and read a
// word's entries only until the lookup's budgets are full, and the engine cuts a lookup's entries
// to the lookup's share.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Ondrix {

// One entry as stored: its bytes (UTF-8, markup included) and its elements, the entry's own
// counting.
inline constexpr size_t kMaxEntryBytes = size_t{256} << 10;
inline constexpr size_t kMaxEntryElements = 4000;
// The attributes of any one element: the parser checks each attribute of an element against
// those before it, so one element's cost grows with the square of their number.
inline constexpr size_t kMaxEntryAttributes = 64;
// How deep elements nest, the entry counting 1: the transform and the page's layout go one
// level deeper for each, and real entries nest a dozen deep at most.
inline constexpr size_t kMaxEntryDepth = 64;

// What all entries of one lookup show together: bytes of text and attribute values, and
// elements. An entry past them keeps its first elements only, at least kMinShownEntry*. The
// page's HTML grows by some 130 bytes an element and the browser's time with it: at these the
// worst lookup is painted within the second (bench_page_keystroke, WorstEntryAtTheBudgets).
inline constexpr size_t kMaxLookupBytes = size_t{512} << 10;
inline constexpr size_t kMaxLookupElements = 10000;
inline constexpr size_t kMinShownEntryBytes = 1024;
inline constexpr size_t kMinShownEntryElements = 8;

// The attribute, "true", on an entry that was cut or after which entries were left out: the
// page says the lookup was shortened there. Only a reader or the lookup's cut sets it.
inline constexpr char kShortenedAttribute[] = "shortened";

// The first budget an entry goes past.
enum class EntryCost { kWithin, kTooLong, kTooManyElements, kTooManyAttributes, kTooDeep };

// What an entry takes of its lookup's budgets as the lookup's cut counts it: the bytes of text
// and attribute values below the entry element and the elements below it. Counted from the
// stored text never above what the cut finds (a reference counts one byte, a blank text none),
// so that a reader stopping at a full budget leaves out nothing the cut would show.
struct EntryShare {
  size_t bytes = 0;
  size_t elements = 0;
};

// A lookup's budgets as a reader hands out its entries one after another: once they are full,
// the cut would show no more than the first elements of a further entry, so the reader reads no
// further and says its result was shortened.
class LookupBudget {
 public:
  void Take(const EntryShare& share) {
    taken_.bytes += share.bytes;
    taken_.elements += share.elements;
  }
  // An entry left out over its own budgets was still read and measured: a word of many such
  // entries fills the lookup's budgets with what they cost.
  void TakeLeftOut(size_t bytesRead) { taken_.bytes += bytesRead; }
  bool Full() const {
    return taken_.bytes >= kMaxLookupBytes || taken_.elements >= kMaxLookupElements;
  }

 private:
  EntryShare taken_;
};

// Counts an entry's bytes, elements, attributes per element and depth from its text, without
// building a tree, and stops at the first budget passed. Markup is read as far as counting
// needs: whether the entry is well-formed is the parser's to say, and a text that passes here
// costs the parser no more than the budgets allow.
// *share (may be null) gets what a kWithin entry takes of its lookup's budgets.
// Cost: O(1) past kMaxEntryBytes, else linear in the text's length.
EntryCost MeasureEntry(std::string_view utf8, EntryShare* share = nullptr);

// The budget passed, for messages: "has more than 4000 elements"; empty for kWithin.
std::string EntryCostText(EntryCost cost);

}  // namespace Ondrix
