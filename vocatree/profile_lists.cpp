#include "vocatree/profile_lists.h"

#include <algorithm>
#include <vector>

#include "platform/locale.h"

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
    : collation_(lcid), startsWith_(startsWith), before_(collation_), after_(collation_) {}

void TitleMerge::AddReply(std::u16string_view reply) {
  size_t start = 0;
  while (start < reply.size()) {
    size_t end = reply.find(kTitleEnd, start);
    if (end == std::u16string_view::npos) end = reply.size();
    if (end == start) break;
    std::u16string title(reply.substr(start, end - start));
    if (collation_(title, startsWith_)) {
      before_.insert(std::move(title));
    } else {
      after_.insert(std::move(title));
    }
    start = end + 1;
  }
}

bool TitleMerge::StartsLikeQuery(std::u16string_view title) const {
  const std::u16string_view head = title.substr(0, startsWith_.size());
  return !collation_(head, startsWith_) && !collation_(startsWith_, head);
}

std::u16string TitleMerge::Build(LONG maxCount, LONG* position) const {
  const auto limit = static_cast<uint32_t>(maxCount);
  uint64_t before = std::min(kTitlesBefore, before_.size());
  uint64_t after = after_.size();
  if (before + after > limit) {
    if (before < limit) {
      after = limit - before;
    } else {
      after = limit;
      before = 0;
    }
  }
  // A limit above the titles at hand must not reach past the end of the set.
  after = std::min<uint64_t>(after, after_.size());

  std::vector<const std::u16string*> list;
  list.reserve(before + after);
  auto from = before_.end();
  std::advance(from, -static_cast<std::ptrdiff_t>(before));
  for (auto it = from; it != before_.end(); ++it) list.push_back(&*it);
  auto it = after_.begin();
  for (uint64_t i = 0; i < after; ++i, ++it) list.push_back(&*it);

  std::u16string text;
  LONG found = kNoPosition;
  for (size_t i = 0; i < list.size(); ++i) {
    if (found == kNoPosition && StartsLikeQuery(*list[i])) found = static_cast<LONG>(text.size());
    if (i > 0) text += kTitleEnd;
    text += *list[i];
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
