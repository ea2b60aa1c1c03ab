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

// Matcher step units (ICU's "time limit" units: 10,000 saved backtracking states each)
// allowed per search. The patterns run in their linear forms (linear_forms.h), which need
// about 150 at most over 64 KB of the runs tried (letters, digits, punctuation, white space);
// the limit is the guard for anything else. A search that hits it counts as finding nothing.
constexpr int32_t kRegexStepLimit = 1000;

// What the searches of the calling thread have cost so far, counted by the matcher itself.
struct RegexWork {
  uint64_t searches = 0;
  uint64_t stepUnits = 0;  // units of 10,000 saved states, as for kRegexStepLimit
  uint64_t gaveUp = 0;     // searches stopped by the step limit or the matcher's stack
};
RegexWork RegexWorkSoFar();

struct RegexMatch {
  size_t start = 0;
  size_t length = 0;
};

// A compiled pattern keeps one matcher: use it from one thread at a time, as the engine that
// owns it is used.
class CRegex {
 public:
  // Null when ICU rejects the pattern. matchGroup: the group that a match reports (0: the
  // whole match); a pattern with another group serves FindFirst only. skipGroup: a match in
  // which this group took part is passed over, and left unchanged by ReplaceAll (0: none).
  static std::unique_ptr<CRegex> Compile(std::u16string_view pattern, int matchGroup = 0,
                                         int skipGroup = 0);
  ~CRegex();
  CRegex(const CRegex&) = delete;
  CRegex& operator=(const CRegex&) = delete;

  // The leftmost match; none when there is none or the search ran out of steps or stack
  // (counted in RegexWork::gaveUp).
  // Cost: linear in the text for the linear forms of the checker's patterns, bounded by the
  // step limit.
  std::optional<RegexMatch> FindFirst(std::u16string_view text) const;
  // True when the pattern can only match at the start of the text ('^' outside a class).
  bool IsStartAnchored() const { return startAnchored_; }
  // The text with every match replaced by format; none when a search ran out of steps or
  // stack (the text then counts as unchanged), or when matches are reported from a group.
  std::optional<std::u16string> ReplaceAll(std::u16string_view text,
                                           std::u16string_view format) const;

 private:
  struct Impl;
  explicit CRegex(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  int matchGroup_ = 0;
  int skipGroup_ = 0;
  bool startAnchored_ = false;
};

// Leftmost matches in the last text searched. A host checks a paragraph sentence by sentence,
// each time on the rest of the paragraph: a suffix of the text before. Matching reads no text
// before its start, so a match at or after the new start is still the leftmost one there and
// "no match" stays "no match"; each pattern then searches a paragraph about once instead of
// once per sentence. A search that gave up counts as "no match" in the same way, so that no
// text makes every sentence of a paragraph pay the step limit again.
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
  // Compiles the pattern, in its linear form when it has one, unless it is already here; a
  // rejected pattern is kept as rejected.
  void Add(std::u16string_view pattern);
  // The compiled pattern; null when it was rejected or never added.
  const CRegex* Find(std::u16string_view pattern) const;

 private:
  std::map<std::u16string, std::unique_ptr<CRegex>, std::less<>> patterns_;
};

}  // namespace Ondrix::Grammar
