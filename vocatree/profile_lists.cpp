#include "vocatree/profile_lists.h"

#include <algorithm>
#include <vector>

#include "platform/locale.h"
#include "platform/stop_request.h"

namespace Vocatree {

namespace {

// Title lists hold at most this many titles before the query.
constexpr size_t kTitlesBefore = 5;
constexpr char16_t kTitleEnd = u'\0';
constexpr char16_t kResultSeparator = u'\t';
constexpr LONG kNoPosition = -1;

}  // namespace

int ProfileCollation::Compare(std::u16string_view a, std::u16string_view b) const {
  const int result = Ondrix::CompareStringLang(lcid_, 0, a, b);
  if (result != 0) return result;
  // Only texts beyond the collator's length range get here; code units still give an order.
  return a < b ? Ondrix::CSTR_LESS_THAN : a == b ? Ondrix::CSTR_EQUAL : Ondrix::CSTR_GREATER_THAN;
}

bool ProfileCollation::operator()(std::u16string_view a, std::u16string_view b) const {
  return Compare(a, b) == Ondrix::CSTR_LESS_THAN;
}

// Titles

TitleMerge::TitleMerge(LCID lcid, std::u16string_view startsWith)
    : lcid_(lcid), collation_(lcid), startsWith_(startsWith) {}

std::string_view TitleMerge::KeyView(const Title& title) const {
  return std::string_view(keys_).substr(title.keyAt, title.keyLength);
}

std::u16string_view TitleMerge::TextView(const Title& title) const {
  return std::u16string_view(texts_).substr(title.textAt, title.textLength);
}

void TitleMerge::AppendKey(std::u16string_view text) {
  if (Ondrix::CollationSortKey(lcid_, 0, text, &key_)) {
    keys_ += key_;
    return;
  }
  // Only texts beyond the collator's length range get here: code units, high byte first.
  for (const char16_t unit : text) {
    keys_.push_back(static_cast<char>(unit >> 8));
    keys_.push_back(static_cast<char>(unit & 0xFF));
  }
}

void TitleMerge::AddReply(std::u16string_view reply) {
  size_t start = 0;
  Ondrix::StopCheck stop;
  while (start < reply.size()) {
    if (stop.Requested()) return;  // the list is then not used
    size_t end = reply.find(kTitleEnd, start);
    if (end == std::u16string_view::npos) end = reply.size();
    if (end == start) break;
    const std::u16string_view title = reply.substr(start, end - start);
    const size_t keyAt = keys_.size();
    AppendKey(title);
    titles_.push_back({keyAt, keys_.size() - keyAt, texts_.size(), title.size()});
    texts_ += title;
    start = end + 1;
  }
}

bool TitleMerge::StartsLikeQuery(std::u16string_view title) const {
  const std::u16string_view head = title.substr(0, startsWith_.size());
  return !collation_(head, startsWith_) && !collation_(startsWith_, head);
}

std::u16string TitleMerge::Build(LONG maxCount, LONG* position) {
  // By key, and of titles equal by collation the first added first, so that it is the one
  // kept.
  // A whole profile's list takes a while to sort: a stop leaves it unsorted, and unused.
  struct Stopped {};
  Ondrix::StopCheck stop;
  try {
    std::sort(titles_.begin(), titles_.end(), [&](const Title& a, const Title& b) {
      if (stop.Requested()) throw Stopped{};
      const int order = KeyView(a).compare(KeyView(b));
      return order != 0 ? order < 0 : a.textAt < b.textAt;
    });
  } catch (const Stopped&) {
    return {};
  }
  titles_.erase(
      std::unique(titles_.begin(), titles_.end(),
                  [this](const Title& a, const Title& b) { return KeyView(a) == KeyView(b); }),
      titles_.end());
  const size_t queryKeyAt = keys_.size();
  AppendKey(startsWith_);
  const std::string_view queryKey = std::string_view(keys_).substr(queryKeyAt);
  const auto split = std::partition_point(titles_.begin(), titles_.end(),
                                          [&](const Title& t) { return KeyView(t) < queryKey; });
  const auto beforeCount = static_cast<uint64_t>(split - titles_.begin());
  const auto afterCount = static_cast<uint64_t>(titles_.end() - split);

  const auto limit = static_cast<uint32_t>(maxCount);
  uint64_t before = std::min<uint64_t>(kTitlesBefore, beforeCount);
  uint64_t after = afterCount;
  if (before + after > limit) {
    if (before < limit) {
      after = limit - before;
    } else {
      after = limit;
      before = 0;
    }
  }
  // A limit above the titles at hand must not reach past the end of the list.
  after = std::min(after, afterCount);

  std::u16string text;
  LONG found = kNoPosition;
  bool first = true;
  for (auto it = split - static_cast<std::ptrdiff_t>(before);
       it != split + static_cast<std::ptrdiff_t>(after); ++it) {
    const std::u16string_view title = TextView(*it);
    if (found == kNoPosition && StartsLikeQuery(title)) found = static_cast<LONG>(text.size());
    if (!first) text += kTitleEnd;
    first = false;
    text += title;
  }
  text += kTitleEnd;
  if (position) *position = found;
  return text;
}

// Search

bool SearchMerge::ItemOrder::operator()(const Item& a, const Item& b) const {
  if (a.score != b.score) return a.score < b.score;
  return collation(a.text, b.text);
}

SearchMerge::SearchMerge(LCID lcid) : items_(ItemOrder{ProfileCollation(lcid)}) {}

void SearchMerge::AddReply(std::u16string_view reply) {
  size_t at = 0;
  while (at < reply.size() && reply[at] != u'\0') {
    const int score = reply[at];
    const size_t start = at + 1;
    const size_t end = reply.find(kResultSeparator, start);
    const size_t stop = end == std::u16string_view::npos ? reply.size() : end;
    items_.insert(Item{score, std::u16string(reply.substr(start, stop - start))});
    if (end == std::u16string_view::npos) break;
    at = end + 1;
  }
}

const std::u16string* SearchMerge::FirstText() const {
  return items_.empty() ? nullptr : &items_.begin()->text;
}

std::u16string SearchMerge::Text(LONG limit) const {
  std::u16string text;
  if (limit == 0) return text;
  const size_t count =
      limit < 0 ? items_.size() : std::min(items_.size(), static_cast<size_t>(limit));
  size_t written = 0;
  for (auto it = items_.rbegin(); it != items_.rend() && written < count; ++it, ++written) {
    if (written > 0) text += kResultSeparator;
    text += it->text;
    text += kResultSeparator;
    text += Ondrix::Utf8ToUtf16(std::to_string(it->score));
  }
  return text;
}

}  // namespace Vocatree
