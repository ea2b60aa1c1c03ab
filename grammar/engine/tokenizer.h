// The tokenizer: cuts the first sentence off a text and splits it into tokens, keeping
// abbreviations, multi-word units, numbers and pattern spans together.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "grammar/engine/regex.h"
#include "grammar/engine/token.h"
#include "grammar/engine/word_lists.h"

namespace Ondrix::Grammar {

// Span start → span length in the text.
using SpanMap = std::map<size_t, size_t>;

class CTokenizer {
 public:
  // The pattern cache must hold the typographic and the built-in patterns and outlive the
  // tokenizer.
  CTokenizer(WordList sentenceFinalAbbreviations, WordList abbreviations,
             WordList typographicPatterns, WordList multiWordUnits, const CPatternCache& patterns);

  // The five patterns of list markers, ellipses, web domains, bracketed numbers and dates.
  static const WordList& BuiltInPatterns();

  // Appends the tokens of the first sentence of *text; returns the characters consumed:
  // the sentence with the white space before and after it, 0 for an empty text.
  // Cost: one bounded search per pattern over the text, then O(length × 19) list probes and,
  // after a word that opens a bracket, at most 200 characters looked ahead for its closer.
  size_t Tokenize(const SharedText& text, TokenList& tokens) const;

  // For each pattern in set order, its leftmost match, recorded at the first occurrence of
  // the matched text; a later pattern replaces an earlier one at the same position. The
  // leftmost match is always that first occurrence: an earlier one would have matched first.
  SpanMap FindPatternSpans(std::u16string_view text, const WordList& patterns) const;

  static bool IsSpace(char16_t c);
  static bool IsPunctuation(char16_t c);
  static bool IsSentenceEnd(std::u16string_view text, size_t i);
  // The word just made follows "(" directly, as "angl" in "(angl. ...)".
  static bool OpensBracketedAbbreviation(const TokenList& tokens);
  // An unmatched closing bracket follows pos closely, before the line ends.
  static bool ClosedLaterOnLine(std::u16string_view text, size_t pos, char16_t opening = u'(',
                                char16_t closing = u')');
  static size_t SpaceRunLength(std::u16string_view text, size_t pos);
  static size_t NumberLength(std::u16string_view text, size_t pos);
  size_t MatchSentenceAbbreviation(std::u16string_view text, size_t pos) const;
  size_t MatchAbbreviation(std::u16string_view text, size_t pos) const;
  size_t MatchMultiWordUnit(std::u16string_view text, size_t pos) const;

  const WordList& SentenceFinalAbbreviations() const { return sentenceFinal_; }
  const WordList& Abbreviations() const { return abbreviations_; }
  const WordList& TypographicPatterns() const { return typographicPatterns_; }
  const WordList& MultiWordUnits() const { return multiWordUnits_; }

 private:
  // FindPatternSpans on the text last given to the match cache.
  SpanMap CachedPatternSpans(std::u16string_view text, const WordList& patterns) const;

  WordList sentenceFinal_;
  WordList abbreviations_;
  WordList typographicPatterns_;
  WordList multiWordUnits_;
  const CPatternCache& patterns_;
  // The spans of the rest of a paragraph are mostly those found for its previous sentence.
  mutable CMatchCache matches_;
};

}  // namespace Ondrix::Grammar
