#include "grammar/engine/regex.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <climits>

namespace Ondrix::Grammar {

struct CRegex::Impl {
  std::unique_ptr<icu::RegexPattern> pattern;
};

namespace {

// A read-only alias of the text: the matcher reads the caller's buffer without a copy.
icu::UnicodeString Alias(std::u16string_view text) {
  if (text.size() > static_cast<size_t>(INT32_MAX)) text = text.substr(0, INT32_MAX);
  return icu::UnicodeString(false, text.data(), static_cast<int32_t>(text.size()));
}

std::unique_ptr<icu::RegexMatcher> MakeMatcher(const icu::RegexPattern& pattern,
                                               const icu::UnicodeString& input) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(input, status));
  if (U_FAILURE(status)) return nullptr;
  matcher->setTimeLimit(kRegexStepLimit, status);
  if (U_FAILURE(status)) return nullptr;
  return matcher;
}

}  // namespace

CRegex::CRegex(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
CRegex::~CRegex() = default;

std::unique_ptr<CRegex> CRegex::Compile(std::u16string_view pattern) {
  UErrorCode status = U_ZERO_ERROR;
  UParseError where{};
  auto impl = std::make_unique<Impl>();
  impl->pattern.reset(icu::RegexPattern::compile(Alias(pattern), 0, where, status));
  if (U_FAILURE(status) || !impl->pattern) return nullptr;
  std::unique_ptr<CRegex> regex(new CRegex(std::move(impl)));
  bool inClass = false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == u'\\') {
      ++i;
    } else if (pattern[i] == u'[') {
      inClass = true;
    } else if (pattern[i] == u']') {
      inClass = false;
    } else if (pattern[i] == u'^' && !inClass) {
      regex->startAnchored_ = true;
    }
  }
  return regex;
}

std::optional<RegexMatch> CRegex::FindFirst(std::u16string_view text, bool* gaveUp) const {
  if (gaveUp) *gaveUp = false;
  const icu::UnicodeString input = Alias(text);
  const auto matcher = MakeMatcher(*impl_->pattern, input);
  if (!matcher) {
    if (gaveUp) *gaveUp = true;
    return std::nullopt;
  }
  UErrorCode status = U_ZERO_ERROR;
  const bool found = matcher->find(status);
  if (U_FAILURE(status)) {
    if (gaveUp) *gaveUp = true;
    return std::nullopt;
  }
  if (!found) return std::nullopt;
  const int32_t start = matcher->start(status);
  const int32_t end = matcher->end(status);
  if (U_FAILURE(status) || start < 0 || end < start) return std::nullopt;
  return RegexMatch{static_cast<size_t>(start), static_cast<size_t>(end - start)};
}

std::optional<std::u16string> CRegex::ReplaceAll(std::u16string_view text,
                                                 std::u16string_view format) const {
  const icu::UnicodeString input = Alias(text);
  const auto matcher = MakeMatcher(*impl_->pattern, input);
  if (!matcher) return std::nullopt;
  // find(status) rather than replaceAll: only it reports a search that ran out of steps.
  const icu::UnicodeString replacement = Alias(format);
  icu::UnicodeString replaced;
  UErrorCode status = U_ZERO_ERROR;
  while (matcher->find(status) && U_SUCCESS(status)) {
    matcher->appendReplacement(replaced, replacement, status);
    if (U_FAILURE(status)) return std::nullopt;
  }
  if (U_FAILURE(status)) return std::nullopt;
  matcher->appendTail(replaced);
  return std::u16string(replaced.getBuffer(), static_cast<size_t>(replaced.length()));
}

void CMatchCache::Begin(std::u16string_view text) {
  if (text.size() <= text_.size() && std::u16string_view(text_).ends_with(text)) {
    offset_ = text_.size() - text.size();
    return;
  }
  text_.assign(text);
  offset_ = 0;
  entries_.clear();
}

std::optional<RegexMatch> CMatchCache::LeftmostMatch(const CRegex& regex,
                                                     std::u16string_view text) {
  if (regex.IsStartAnchored()) return regex.FindFirst(text);  // its start moved
  const auto cached = entries_.find(&regex);
  if (cached != entries_.end()) {
    // Valid for any start from where the search began up to the match.
    const Entry& entry = cached->second;
    if (entry.from <= offset_ && !entry.found) return std::nullopt;
    if (entry.from <= offset_ && entry.start >= offset_) {
      return RegexMatch{entry.start - offset_, entry.length};
    }
  }
  bool gaveUp = false;
  const auto match = regex.FindFirst(text, &gaveUp);
  if (gaveUp) {
    entries_.erase(&regex);
  } else {
    entries_[&regex] = match ? Entry{offset_, true, match->start + offset_, match->length}
                             : Entry{offset_, false, 0, 0};
  }
  return match;
}

void CPatternCache::Add(std::u16string_view pattern) {
  if (patterns_.find(pattern) != patterns_.end()) return;
  patterns_.emplace(std::u16string(pattern), CRegex::Compile(pattern));
}

const CRegex* CPatternCache::Find(std::u16string_view pattern) const {
  const auto found = patterns_.find(pattern);
  return found == patterns_.end() ? nullptr : found->second.get();
}

}  // namespace Ondrix::Grammar
