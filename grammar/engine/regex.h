// Regular expressions of the checker (ICU syntax, no flags, "$n" replacement), compiled once
// per engine and run over the text in place under a step limit, so that no text can make a
// search run away.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Ondrix::Grammar {

// ICU matcher steps (its "time limit" units) allowed per search. Ordinary 64 KB prose needs
// at most about 130 per pattern; the patterns that backtrack on long runs without white space
// stop here in about a second per check instead of minutes. A search that hits the limit
// counts as finding nothing.
constexpr int32_t kRegexStepLimit = 1000;

struct RegexMatch {
  size_t start = 0;
  size_t length = 0;
};

class CRegex {
 public:
  // Null when ICU rejects the pattern.
  static std::unique_ptr<CRegex> Compile(std::u16string_view pattern);
  ~CRegex();
  CRegex(const CRegex&) = delete;
  CRegex& operator=(const CRegex&) = delete;

  // The leftmost match; none when there is none or the search ran out of steps or stack
  // (then *gaveUp, when given, is set).
  // Cost: linear in the text for the patterns of the checker, bounded by the step limit.
  std::optional<RegexMatch> FindFirst(std::u16string_view text, bool* gaveUp = nullptr) const;
  // True when the pattern can only match at the start of the text ('^' outside a class).
  bool IsStartAnchored() const { return startAnchored_; }
  // The text with every match replaced by format; none when a search ran out of steps or
  // stack (the text then counts as unchanged).
  std::optional<std::u16string> ReplaceAll(std::u16string_view text,
                                           std::u16string_view format) const;

 private:
  struct Impl;
  explicit CRegex(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  bool startAnchored_ = false;
};

// Leftmost matches in the last text searched. A host checks a paragraph sentence by sentence,
// each time on the rest of the paragraph: a suffix of the text before. Matching reads no text
// before its start, so a match at or after the new start is still the leftmost one there and
// "no match" stays "no match"; each pattern then searches a paragraph about once instead of
// once per sentence. Searches that gave up are never reused.
class CMatchCache {
 public:
  // Starts a new text: a suffix of the cached one keeps what was found, any other text
  // empties the cache. Cost: O(text) to compare.
  void Begin(std::u16string_view text);
  // The leftmost match of the pattern in the text given to Begin.
  std::optional<RegexMatch> LeftmostMatch(const CRegex& regex, std::u16string_view text);

 private:
  struct Entry {
    size_t from = 0;  // where in text_ the search began
    bool found = false;
    size_t start = 0;  // in text_
    size_t length = 0;
  };
  std::u16string text_;
  size_t offset_ = 0;  // where the current text starts in text_
  std::map<const CRegex*, Entry> entries_;
};

// The compiled patterns of one engine, by pattern text.
class CPatternCache {
 public:
  // Compiles the pattern unless it is already here; a rejected pattern is kept as rejected.
  void Add(std::u16string_view pattern);
  // The compiled pattern; null when it was rejected or never added.
  const CRegex* Find(std::u16string_view pattern) const;

 private:
  std::map<std::u16string, std::unique_ptr<CRegex>, std::less<>> patterns_;
};

}  // namespace Ondrix::Grammar
