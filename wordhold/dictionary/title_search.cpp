// The title search over the title area: binary search over byte positions, walk back to the
// first title of the matching run, step back over context titles, collect forward.
#include <algorithm>
#include <optional>
#include <utility>

#include "platform/locale.h"
#include "wordhold/dictionary/dictionary.h"

namespace Ondrix {

namespace {

constexpr int64_t kUnitSize = 2;
constexpr int64_t kProbeWindow = 1024;     // the window of ScanTitles
constexpr int64_t kProbeHalfWindow = 512;  // the window starts this far before the probe
constexpr int64_t kWalkBackStep = 1024;    // the walk back grows its window by this much
constexpr int64_t kStepBackWindow = 1022;  // windows of the step back over context titles
constexpr int64_t kCollectWindow = 1024;   // windows of the forward collection
constexpr DWORD kTitleCompareFlags = NORM_IGNORECASE | NORM_IGNORENONSPACE;

// Reads the UTF-16LE code units of [start, start + length); an odd trailing byte is ignored.
// False on a failed or short read: no title is ever made of bytes that were not read.
bool ReadUnits(PositionedFile& file, int64_t start, int64_t length, std::u16string* units) {
  units->clear();
  if (start < 0 || length <= 0) return length == 0;
  std::vector<uint8_t> bytes(static_cast<size_t>(length));
  if (!file.ReadExact(static_cast<uint64_t>(start), bytes.size(), bytes.data())) return false;
  units->resize(bytes.size() / 2);
  for (size_t i = 0; i < units->size(); ++i)
    (*units)[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  return true;
}

// Yields whole titles forward from a title start inside a window. A title that runs past the
// window's end is read again in a window of the same length that starts at the U+0000 before
// it; one that does not fit even then (or a failed read) ends the walk as a failure.
class TitleWalker {
 public:
  enum class Step { kTitle, kEnd, kFailed };

  TitleWalker(PositionedFile& file, int64_t areaEnd, int64_t windowStart, int64_t windowLength,
              std::u16string units, size_t next)
      : file_(file),
        areaEnd_(areaEnd),
        windowStart_(windowStart),
        windowLength_(windowLength),
        units_(std::move(units)),
        next_(next) {}

  Step Next(std::u16string* title, int64_t* start) {
    for (;;) {
      const int64_t titleStart = windowStart_ + kUnitSize * static_cast<int64_t>(next_);
      if (titleStart >= areaEnd_) return Step::kEnd;
      const size_t end = next_ < units_.size() ? units_.find(u'\0', next_) : std::u16string::npos;
      if (end != std::u16string::npos) {
        title->assign(units_, next_, end - next_);
        *start = titleStart;
        next_ = end + 1;
        return Step::kTitle;
      }
      if (titleStart == rereadAt_) return Step::kFailed;  // longer than the window
      rereadAt_ = titleStart;
      windowStart_ = titleStart - kUnitSize;
      if (!ReadUnits(file_, windowStart_, std::min(windowLength_, areaEnd_ - windowStart_),
                     &units_))
        return Step::kFailed;
      next_ = 1;
    }
  }

 private:
  PositionedFile& file_;
  const int64_t areaEnd_;
  int64_t windowStart_;
  const int64_t windowLength_;
  std::u16string units_;
  size_t next_;
  int64_t rereadAt_ = -1;
};

}  // namespace

int Dictionary::Compare(std::u16string_view a, std::u16string_view b) const {
  // A language id outside our table cannot be compared: nothing matches.
  if (FindLanguage(collationLcid_) == nullptr) return 0;
  return CompareStringLang(collationLcid_, kTitleCompareFlags, a, b);
}

bool Dictionary::HasPrefix(std::u16string_view title, std::u16string_view query) const {
  return title.size() >= query.size() &&
         Compare(title.substr(0, query.size()), query) == CSTR_EQUAL;
}

ScannedTitle Dictionary::ScanTitles(int64_t p) {
  if (((p - titleStart_) & 1) != 0) ++p;
  if (p < titleStart_ || p > titleEnd_) return {};
  const int64_t window = std::max(p - kProbeHalfWindow, titleStart_);
  std::u16string units;
  if (!ReadUnits(index_, window, std::min(kProbeWindow, titleEnd_ - window), &units)) return {};

  const size_t n = units.size();
  const size_t c = static_cast<size_t>((p - window) / kUnitSize);
  size_t start = 0;
  for (size_t i = c; i-- > 1;) {
    if (units[i] == u'\0') {
      start = i + 1;
      break;
    }
  }
  // A window without a terminator in its second half cannot place the title safely.
  if (units.find(u'\0', n / 2) == std::u16string::npos) return {};
  const size_t end = std::min(n, units.find(u'\0', start));
  return {units.substr(start, end - start), window + kUnitSize * static_cast<int64_t>(start)};
}

int64_t Dictionary::BinarySearch(std::u16string_view query) {
  int64_t lo = titleStart_, hi = titleEnd_;
  if (lo > hi) return -1;
  std::optional<std::pair<int64_t, int64_t>> previous;
  for (;;) {
    // lo never falls and hi only falls, so a repeated pair means the search is stuck.
    if (previous == std::pair(lo, hi)) return -1;
    previous = std::pair(lo, hi);
    const ScannedTitle probe = ScanTitles((lo + hi) / 2);
    if (probe.title.empty()) return -1;
    if (HasPrefix(probe.title, query)) return probe.start;
    if (Compare(query, probe.title) == CSTR_LESS_THAN)
      hi = probe.start - kUnitSize;
    else
      lo = probe.start + kUnitSize * static_cast<int64_t>(probe.title.size());
    if (lo > hi) return -1;
  }
}

int64_t Dictionary::WalkBack(std::u16string_view query, int64_t hit) {
  if (hit == titleStart_) return titleStart_;
  std::u16string units;
  for (int64_t k = 1;; ++k) {
    const int64_t span = kWalkBackStep * k;
    const int64_t window = std::max(hit - span, titleStart_);
    const int64_t length = std::min(span, titleEnd_ - window);
    if (!ReadUnits(index_, window, length, &units)) return hit;
    const size_t zero = units.find(u'\0');
    if (zero == std::u16string::npos || zero + 1 >= units.size()) {
      if (window == titleStart_) return hit;
      continue;
    }
    const std::u16string first = units.substr(0, zero);
    TitleWalker walker(index_, titleEnd_, window, length, std::move(units), zero + 1);
    std::u16string title;
    int64_t start = 0;
    TitleWalker::Step step = walker.Next(&title, &start);
    if (step == TitleWalker::Step::kFailed) return hit;
    if (step == TitleWalker::Step::kEnd) {
      if (window == titleStart_) return hit;
      continue;
    }
    if (title.empty() || HasPrefix(title, query)) {
      // The run goes on before the probe.
      if (window > titleStart_) continue;
      return HasPrefix(first, query) ? titleStart_ : start;
    }
    for (;;) {
      step = walker.Next(&title, &start);
      if (step == TitleWalker::Step::kFailed) return hit;
      if (step == TitleWalker::Step::kEnd) return -1;
      if (HasPrefix(title, query)) return start;
    }
  }
}

int64_t Dictionary::StepBack(int64_t first, uint32_t contextCount, uint32_t* count) {
  int64_t listStart = first;
  int64_t end = first - kUnitSize;  // the U+0000 before first is not a title start
  std::u16string units;
  while (*count < contextCount) {
    const int64_t start = std::max(end - kStepBackWindow, titleStart_);
    if (!ReadUnits(index_, start, end - start, &units)) break;
    for (size_t i = units.size(); i-- > 0 && *count < contextCount;) {
      if (units[i] == u'\0') {
        listStart = start + kUnitSize * static_cast<int64_t>(i + 1);
        ++*count;
      }
    }
    if (*count >= contextCount) break;
    if (start == titleStart_) {
      listStart = titleStart_;
      ++*count;
      break;
    }
    end = start;
  }
  return listStart;
}

void Dictionary::Collect(int64_t from, uint32_t maxCount, std::vector<std::u16string>* titles) {
  if (maxCount == 0) return;
  // Each title takes at least its terminator, so the area bounds the list, not maxCount.
  const uint64_t fit = static_cast<uint64_t>(titleEnd_ - titleStart_) / kUnitSize;
  titles->reserve(titles->size() + static_cast<size_t>(std::min<uint64_t>(maxCount, fit)));
  uint32_t collected = 0;
  std::u16string units;
  for (int64_t at = from; collected < maxCount && at < titleEnd_;) {
    if (!ReadUnits(index_, at, std::min(kCollectWindow, titleEnd_ - at), &units)) return;
    size_t titleStart = 0;
    for (size_t i = 0; i < units.size() && collected < maxCount; ++i) {
      if (units[i] != u'\0') continue;
      titles->emplace_back(units, titleStart, i - titleStart);
      titleStart = i + 1;
      ++collected;
    }
    if (titleStart == 0) return;  // a title longer than the window
    at += kUnitSize * static_cast<int64_t>(titleStart);
  }
}

size_t Dictionary::FindTitles(std::u16string_view query, uint32_t maxCount, uint32_t contextCount,
                              std::vector<std::u16string>* titles, uint32_t* position) {
  int64_t first = titleStart_;
  if (!query.empty()) {
    const int64_t hit = BinarySearch(query);
    if (hit < 0) return 0;
    first = WalkBack(query, hit);
    if (first < 0) return 0;
  }
  int64_t listStart = first;
  if (contextCount > 0 && first > titleStart_) {
    uint32_t count = 0;
    listStart = StepBack(first, contextCount, &count);
    *position = count;
  }
  const size_t before = titles->size();
  Collect(listStart, maxCount, titles);
  return titles->size() - before;
}

}  // namespace Ondrix
