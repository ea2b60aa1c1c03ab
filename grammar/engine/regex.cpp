#include "grammar/engine/regex.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <climits>
#include <cstring>

#include "grammar/engine/linear_forms.h"

namespace Ondrix::Grammar {

struct CRegex::Impl {
  std::unique_ptr<icu::RegexPattern> pattern;
  // Reset for each search: making a matcher costs more than most searches of a sentence.
  std::unique_ptr<icu::RegexMatcher> matcher;
};

namespace {

thread_local RegexWork work;

// Called by the matcher once per unit of steps.
UBool CountStepUnit(const void*, int32_t) {
  ++work.stepUnits;
  return true;
}

// A read-only alias of the text: the matcher reads the caller's buffer without a copy.
icu::UnicodeString Alias(std::u16string_view text) {
  if (text.size() > static_cast<size_t>(INT32_MAX)) text = text.substr(0, INT32_MAX);
  return icu::UnicodeString(false, text.data(), static_cast<int32_t>(text.size()));
}

// The pattern's matcher on one text for the length of one search; it lets go of the text
// afterwards.
class Search {
 public:
  Search(icu::RegexMatcher& matcher, std::u16string_view text)
      : matcher_(matcher), input_(Alias(text)) {
    ++work.searches;
    matcher_.reset(input_);  // the step count starts again from 0
  }
  ~Search() { matcher_.reset(Empty()); }
  Search(const Search&) = delete;
  Search& operator=(const Search&) = delete;
  icu::RegexMatcher* operator->() { return &matcher_; }
  // True when the match passes over a stretch instead of reporting one.
  bool Skips(int skipGroup) const {
    UErrorCode status = U_ZERO_ERROR;
    return skipGroup != 0 && matcher_.start(skipGroup, status) >= 0 && U_SUCCESS(status);
  }

 private:
  static const icu::UnicodeString& Empty() {
    static const icu::UnicodeString empty;
    return empty;
  }
  icu::RegexMatcher& matcher_;
  const icu::UnicodeString input_;
};

}  // namespace

RegexWork RegexWorkSoFar() { return work; }

CRegex::CRegex(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
CRegex::~CRegex() = default;

std::unique_ptr<CRegex> CRegex::Compile(std::u16string_view pattern, int matchGroup,
                                        int skipGroup) {
  UErrorCode status = U_ZERO_ERROR;
  UParseError where{};
  auto impl = std::make_unique<Impl>();
  impl->pattern.reset(icu::RegexPattern::compile(Alias(pattern), 0, where, status));
  if (U_FAILURE(status) || !impl->pattern) return nullptr;
  impl->matcher.reset(impl->pattern->matcher(status));
  if (U_FAILURE(status) || !impl->matcher) return nullptr;
  impl->matcher->setTimeLimit(kRegexStepLimit, status);
  impl->matcher->setMatchCallback(CountStepUnit, nullptr, status);
  const int32_t groups = impl->matcher->groupCount();
  if (U_FAILURE(status) || matchGroup < 0 || matchGroup > groups || skipGroup < 0 ||
      skipGroup > groups) {
    return nullptr;
  }
  std::unique_ptr<CRegex> regex(new CRegex(std::move(impl)));
  regex->matchGroup_ = matchGroup;
  regex->skipGroup_ = skipGroup;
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

std::optional<RegexMatch> CRegex::FindFirst(std::u16string_view text) const {
  Search matcher(*impl_->matcher, text);
  UErrorCode status = U_ZERO_ERROR;
  bool found = matcher->find(status);
  while (found && U_SUCCESS(status) && matcher.Skips(skipGroup_)) {
    found = matcher->find(status);
  }
  if (U_FAILURE(status)) {
    ++work.gaveUp;
    return std::nullopt;
  }
  if (!found) return std::nullopt;
  const int32_t start = matcher->start(matchGroup_, status);
  const int32_t end = matcher->end(matchGroup_, status);
  if (U_FAILURE(status) || start < 0 || end < start) return std::nullopt;
  return RegexMatch{static_cast<size_t>(start), static_cast<size_t>(end - start)};
}

std::optional<std::u16string> CRegex::ReplaceAll(std::u16string_view text,
                                                 std::u16string_view format) const {
  if (matchGroup_ != 0) return std::nullopt;
  Search matcher(*impl_->matcher, text);
  // find(status) rather than replaceAll: only it reports a search that ran out of steps.
  const icu::UnicodeString replacement = Alias(format);
  icu::UnicodeString replaced;
  UErrorCode status = U_ZERO_ERROR;
  static const icu::UnicodeString kUnchanged(u"$0");
  while (matcher->find(status) && U_SUCCESS(status)) {
    matcher->appendReplacement(replaced, matcher.Skips(skipGroup_) ? kUnchanged : replacement,
                               status);
    if (U_FAILURE(status)) return std::nullopt;
  }
  if (U_FAILURE(status)) {
    ++work.gaveUp;
    return std::nullopt;
  }
  matcher->appendTail(replaced);
  return std::u16string(replaced.getBuffer(), static_cast<size_t>(replaced.length()));
}

void CMatchCache::Begin(std::u16string_view text) {
  // Every sentence of a paragraph compares the rest of it: memcmp, not a loop of units.
  if (text.size() <= text_.size() &&
      std::memcmp(text_.data() + text_.size() - text.size(), text.data(),
                  text.size() * sizeof(char16_t)) == 0) {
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
  const auto match = regex.FindFirst(text);
  entries_[&regex] = match ? Entry{offset_, true, match->start + offset_, match->length}
                           : Entry{offset_, false, 0, 0};
  return match;
}

void CPatternCache::Add(std::u16string_view pattern) {
  if (patterns_.find(pattern) != patterns_.end()) return;
  const auto linear = FindLinearForm(pattern);
  patterns_.emplace(std::u16string(pattern),
                    linear ? CRegex::Compile(linear->pattern, linear->matchGroup, linear->skipGroup)
                           : CRegex::Compile(pattern));
}

const CRegex* CPatternCache::Find(std::u16string_view pattern) const {
  const auto found = patterns_.find(pattern);
  return found == patterns_.end() ? nullptr : found->second.get();
}

}  // namespace Ondrix::Grammar
