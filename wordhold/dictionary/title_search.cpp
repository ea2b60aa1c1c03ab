// The title search over the title area: binary search over byte positions, walk back to the
// first title of the matching run, step back over context titles, collect forward. Every
// title a step looks at is found from its real start, whatever its length.
#include <algorithm>
#include <optional>
#include <utility>

#include "platform/locale.h"
#include "wordhold/dictionary/dictionary.h"

namespace Ondrix {

namespace {

constexpr int64_t kUnitSize = 2;
constexpr int64_t kProbeWindow = 1024;     // the windows of ScanTitles
constexpr int64_t kProbeHalfWindow = 512;  // the window starts this far before the probe
constexpr int64_t kGallopStart = 1024;     // the first probe of the walk back, before the hit
constexpr int64_t kHeadWindow = 512;       // windows that find the title at or after a position
constexpr int64_t kStepBackWindow = 1022;  // windows of the step back over context titles
constexpr int64_t kCollectWindow = 1024;   // windows of the forward collection
// Probes of the binary search's first levels kept per set: at most 2^12 titles.
constexpr size_t kKeptProbeDepth = 12;
constexpr DWORD kTitleCompareFlags = NORM_IGNORECASE | NORM_IGNORENONSPACE;

// Reads the UTF-16LE code units of [start, start + length) through buffer, which is kept
// between reads and only ever grows; an odd trailing byte is ignored. False on a failed or
// short read: no title is ever made of bytes that were not read.
bool ReadUnits(PositionedFile& file, std::vector<uint8_t>& buffer, int64_t start, int64_t length,
               std::u16string* units) {
  units->clear();
  if (start < 0 || length <= 0) return length == 0;
  const auto size = static_cast<size_t>(length);
  if (buffer.size() < size) buffer.resize(size);
  if (!file.ReadExact(static_cast<uint64_t>(start), size, buffer.data())) return false;
  units->resize(size / 2);
  for (size_t i = 0; i < units->size(); ++i)
    (*units)[i] = static_cast<char16_t>(buffer[2 * i] | buffer[2 * i + 1] << 8);
  return true;
}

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

ScannedTitle Dictionary::ScanTitles(int64_t p, size_t headUnits) {
  if (((p - titleStart_) & 1) != 0) ++p;
  if (p < titleStart_ || p >= titleEnd_) return {};
  std::u16string& units = scratchUnits_;
  // The window around p serves most probes whole; a title longer than its halves is followed
  // window by window to its real start and end, so that no piece of a title passes for one.
  const int64_t window = std::max(p - kProbeHalfWindow, titleStart_);
  if (!ReadUnits(index_, readBuffer_, window, std::min(kProbeWindow, titleEnd_ - window), &units))
    return {};
  const auto at = [](int64_t from, size_t unit) {
    return from + kUnitSize * static_cast<int64_t>(unit);
  };
  const size_t c = static_cast<size_t>((p - window) / kUnitSize);
  int64_t start = titleStart_;
  bool startFound = window == titleStart_;
  if (const size_t zero = std::u16string_view(units).substr(0, c).rfind(u'\0');
      zero != std::u16string::npos) {
    start = at(window, zero + 1);
    startFound = true;
  }
  int64_t end = titleEnd_;
  bool endFound = false;
  if (const size_t zero = units.find(u'\0', c); zero != std::u16string::npos) {
    end = at(window, zero);
    endFound = true;
  } else if (window + kProbeWindow >= titleEnd_) {
    endFound = true;
  }
  // Otherwise the steps below read on, and units no longer holds the window.
  const bool windowHoldsTitle = startFound && endFound;
  for (int64_t to = window; !startFound;) {
    const int64_t from = std::max(to - kProbeWindow, titleStart_);
    if (!ReadUnits(index_, readBuffer_, from, to - from, &units)) return {};
    const size_t zero = units.rfind(u'\0');
    if (zero != std::u16string::npos) start = at(from, zero + 1);
    startFound = zero != std::u16string::npos || from == titleStart_;
    to = from;
  }
  for (int64_t from = window + kProbeWindow; !endFound && from < titleEnd_;) {
    if (!ReadUnits(index_, readBuffer_, from, std::min(kProbeWindow, titleEnd_ - from), &units))
      return {};
    const size_t zero = units.find(u'\0');
    if (zero != std::u16string::npos) {
      end = at(from, zero);
      endFound = true;
    }
    from += kUnitSize * static_cast<int64_t>(units.size());
  }
  ScannedTitle scanned;
  scanned.start = start;
  scanned.end = end;
  const int64_t headEnd =
      headUnits >= static_cast<size_t>(end - start) / kUnitSize ? end : at(start, headUnits);
  // Most titles lie inside the window around p, whose units are at hand.
  if (windowHoldsTitle && headEnd <= at(window, units.size())) {
    scanned.title.assign(units, static_cast<size_t>((start - window) / kUnitSize),
                         static_cast<size_t>((headEnd - start) / kUnitSize));
    return scanned;
  }
  if (!ReadUnits(index_, readBuffer_, start, headEnd - start, &scanned.title)) return {};
  return scanned;
}

ScannedTitle Dictionary::Probe(int64_t p, size_t headUnits, size_t depth) {
  // Every search starts down the same few levels of probes: their titles are kept, whole, so
  // that a search reads only below them.
  if (depth >= kKeptProbeDepth) return ScanTitles(p, headUnits);
  if (const auto kept = keptProbes_.find(p); kept != keptProbes_.end()) {
    ScannedTitle probe = kept->second;
    if (probe.title.size() > headUnits) probe.title.resize(headUnits);
    return probe;
  }
  ScannedTitle probe = ScanTitles(p, headUnits);
  if (!probe.title.empty() &&
      probe.title.size() == static_cast<size_t>(probe.end - probe.start) / kUnitSize)
    keptProbes_.emplace(p, probe);
  return probe;
}

int64_t Dictionary::FinishInRange(std::u16string_view query, int64_t lo, int64_t hi) {
  const int64_t to = std::min(hi + kUnitSize, titleEnd_);
  std::u16string& units = scratchUnits_;
  if (!ReadUnits(index_, readBuffer_, lo, to - lo, &units)) return -1;
  // lo is the area's start or the U+0000 of a title known to come before the query.
  size_t start = lo == titleStart_ ? 0 : 1;
  for (size_t zero;
       start < units.size() && (zero = units.find(u'\0', start)) != std::u16string::npos;
       start = zero + 1) {
    const std::u16string_view title(units.data() + start, zero - start);
    if (HasPrefix(title, query)) return lo + kUnitSize * static_cast<int64_t>(start);
    // In collation order every later title comes after the query too.
    if (Compare(query, title) == CSTR_LESS_THAN) return -1;
  }
  return -1;
}

int64_t Dictionary::BinarySearch(std::u16string_view query) {
  int64_t lo = titleStart_, hi = titleEnd_;
  if (lo > hi) return -1;
  std::optional<std::pair<int64_t, int64_t>> previous;
  // A head this much longer than the query orders the title against it like the whole title.
  const size_t headUnits = query.size() + kProbeHalfWindow / kUnitSize;
  for (size_t depth = 0;; ++depth) {
    // lo never falls and hi only falls, so a repeated pair means the search is stuck.
    if (previous == std::pair(lo, hi)) return -1;
    previous = std::pair(lo, hi);
    // What is left fits in one window: its titles are read at once, and the search ends with
    // the first that begins with the query or comes after it, without probing on.
    if (depth >= kKeptProbeDepth && hi - lo < kProbeWindow) return FinishInRange(query, lo, hi);
    const ScannedTitle probe = Probe((lo + hi) / 2, headUnits, depth);
    if (probe.title.empty()) return -1;
    if (HasPrefix(probe.title, query)) return probe.start;
    if (Compare(query, probe.title) == CSTR_LESS_THAN)
      hi = probe.start - kUnitSize;
    else
      lo = probe.end;
    if (lo > hi) return -1;
  }
}

bool Dictionary::TitleFrom(int64_t p, size_t headUnits, std::u16string* head, int64_t* start) {
  std::u16string& units = scratchUnits_;
  int64_t at = p;
  size_t next = 0;  // where the title at `at` begins in units, when read
  bool haveUnits = false;
  if (p > titleStart_) {
    // The title starts after the first U+0000 at or after the unit before p; a long title is
    // stepped past window by window.
    for (int64_t scan = p - kUnitSize;;) {
      if (scan >= titleEnd_) return false;
      if (!ReadUnits(index_, readBuffer_, scan, std::min(kHeadWindow, titleEnd_ - scan), &units) ||
          units.empty())
        return false;
      const size_t zero = units.find(u'\0');
      if (zero != std::u16string::npos) {
        at = scan + kUnitSize * static_cast<int64_t>(zero + 1);
        next = zero + 1;
        haveUnits = true;
        break;
      }
      scan += kUnitSize * static_cast<int64_t>(units.size());
    }
  }
  if (at >= titleEnd_) return false;
  *start = at;
  // Only the first headUnits units of the title are wanted: a long title is not read whole.
  const size_t end = haveUnits ? units.find(u'\0', next) : std::u16string::npos;
  if (haveUnits && (end != std::u16string::npos || units.size() - next >= headUnits)) {
    head->assign(units, next, std::min(headUnits, std::min(end, units.size()) - next));
    return true;
  }
  const int64_t length =
      std::min(kUnitSize * static_cast<int64_t>(headUnits), titleEnd_ - at) & ~int64_t{1};
  if (!ReadUnits(index_, readBuffer_, at, length, &units)) return false;
  head->assign(units, 0, std::min(units.size(), units.find(u'\0')));
  return true;
}

int64_t Dictionary::WalkBack(std::u16string_view query, int64_t hit) {
  // Titles are in collation order, so the matching ones form one run around the hit. Gallop
  // back from the hit (probes 1, 2, 4 ... KiB before it) to a probe whose title does not
  // match, then binary search between the last two probes for the run's first title.
  int64_t first = hit;  // the earliest matching title found
  int64_t lo = -1;      // a position whose next title does not match
  std::u16string head;
  int64_t start = 0;
  for (int64_t step = kGallopStart; first > titleStart_; step *= 2) {
    const int64_t p = std::max(hit - step, titleStart_);
    if (!TitleFrom(p, query.size(), &head, &start)) return first;
    if (start < first) {
      if (!HasPrefix(head, query)) {
        lo = start;
        break;
      }
      first = start;
    }
    if (p == titleStart_) return first;
  }
  if (lo < 0) return first;
  // Invariant: the title at or after lo does not match, the one at or after hi (first) does.
  int64_t hi = first;
  while (hi - lo > kUnitSize) {
    const int64_t mid = lo + (hi - lo) / (2 * kUnitSize) * kUnitSize;
    if (!TitleFrom(mid, query.size(), &head, &start)) return first;
    if (start >= first || HasPrefix(head, query)) {
      hi = mid;
      first = std::min(first, start);
    } else {
      lo = start;
    }
  }
  return first;
}

int64_t Dictionary::StepBack(int64_t first, uint32_t contextCount, uint32_t* count) {
  int64_t listStart = first;
  int64_t end = first - kUnitSize;  // the U+0000 before first is not a title start
  std::u16string units;
  while (*count < contextCount) {
    const int64_t start = std::max(end - kStepBackWindow, titleStart_);
    if (!ReadUnits(index_, readBuffer_, start, end - start, &units)) break;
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
    if (!ReadUnits(index_, readBuffer_, at, std::min(kCollectWindow, titleEnd_ - at), &units))
      return;
    size_t titleStart = 0;
    for (size_t i = 0; i < units.size() && collected < maxCount; ++i) {
      if (units[i] != u'\0') continue;
      titles->emplace_back(units, titleStart, i - titleStart);
      titleStart = i + 1;
      ++collected;
    }
    if (titleStart == 0) {
      // A title longer than the window is read whole, so that none after it is out of reach.
      ScannedTitle whole = ScanTitles(at);
      if (whole.start != at || whole.title.empty()) return;
      titles->push_back(std::move(whole.title));
      ++collected;
      at = whole.end + kUnitSize;
      continue;
    }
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
