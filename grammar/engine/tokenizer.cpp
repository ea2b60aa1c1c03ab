#include "grammar/engine/tokenizer.h"

#include <algorithm>
#include <utility>

namespace Ondrix::Grammar {

namespace {

// List entries longer than this never match.
constexpr size_t kMaxListEntryLength = 19;
// More punctuation tokens than this in a row end the sentence.
constexpr int kMaxPunctuationRun = 5;

constexpr char16_t kPunctuation[] = {
    u'.', u',', u'\'',     u'`',      u'\u2019', u'\u2018', u'\u203A', u'\u2039', u'!', u'?',
    u'%', u'"', u'\u201E', u'\u201D', u'\u201C', u'(',      u')',      u'[',      u']', u'{',
    u'}', u'-', u'\u2014', u'\u2013', u'\u00AB', u'\u00BB', u':',      u';'};

bool IsCapitalAtoZ(char16_t c) { return c >= u'A' && c <= u'Z'; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

size_t DigitRunEnd(std::u16string_view text, size_t i) {
  while (i < text.size() && IsDigit(text[i])) ++i;
  return i;
}

size_t MatchList(const WordList& list, std::u16string_view text, size_t pos, bool needsBoundary) {
  if (pos >= text.size() || list.empty()) return 0;
  for (size_t n = 1; n <= kMaxListEntryLength; ++n) {
    if (pos + n > text.size()) return 0;
    if (list.find(text.substr(pos, n)) == list.end()) continue;
    if (!needsBoundary || pos + n == text.size() || CTokenizer::IsSpace(text[pos + n])) return n;
  }
  return 0;
}

const size_t* SpanAt(const SpanMap& spans, size_t pos) {
  const auto found = spans.find(pos);
  return found == spans.end() ? nullptr : &found->second;
}

}  // namespace

CTokenizer::CTokenizer(WordList sentenceFinalAbbreviations, WordList abbreviations,
                       WordList typographicPatterns, WordList multiWordUnits,
                       const CPatternCache& patterns)
    : sentenceFinal_(std::move(sentenceFinalAbbreviations)),
      abbreviations_(std::move(abbreviations)),
      typographicPatterns_(std::move(typographicPatterns)),
      multiWordUnits_(std::move(multiWordUnits)),
      patterns_(patterns) {}

const WordList& CTokenizer::BuiltInPatterns() {
  static const WordList kPatterns = {
      u"( (\\d{1,2}|[a-z]|\\:)\\.?\\))",   u"((\\.\\s?){6,})",
      u"([a-z\u00EBA-Z0-9]+\\.(?:lv|lt))", u"(\\([^a-zA-Z\\)]+\\))",
      u"(\\d+\\.\\d+\\.(\\d+\\.?)*)",
  };
  return kPatterns;
}

bool CTokenizer::IsSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\u00A0';
}

bool CTokenizer::IsPunctuation(char16_t c) {
  return std::find(std::begin(kPunctuation), std::end(kPunctuation), c) != std::end(kPunctuation);
}

bool CTokenizer::IsSentenceEnd(std::u16string_view text, size_t i) {
  if (i >= text.size()) return true;
  if (text[i] == u'\n' || text[i] == u'\r') return true;
  if (i == 0) return false;
  const char16_t before = text[i - 1];
  if (before != u'.' && before != u'!' && before != u'?') return false;
  if (text[i] != u' ') return false;
  if (i + 1 == text.size()) return true;
  const char16_t next = text[i + 1];
  return IsCapitalAtoZ(next) || IsSpace(next) || next == u'(' || next == u'[' || next == u'{' ||
         next == u'"' || next == u'\u201E' || next == u'\'';
}

bool CTokenizer::OpensBracketedAbbreviation(const TokenList& tokens) {
  if (tokens.size() < 2) return false;
  const CToken& word = tokens[tokens.size() - 1];
  const CToken& opener = tokens[tokens.size() - 2];
  return word.type == TokenType::kWord && word.start == word.gapStart &&
         opener.type == TokenType::kPunctuation && opener.Text() == u"(";
}

bool CTokenizer::ClosedLaterOnLine(std::u16string_view text, size_t pos, char16_t opening,
                                   char16_t closing) {
  // A gloss is short; the bound keeps a line of many "(a." linear.
  constexpr size_t kMaxGloss = 200;
  const size_t end = std::min(text.size(), pos + kMaxGloss);
  int depth = 0;
  for (size_t i = pos; i < end && text[i] != u'\n' && text[i] != u'\r'; ++i) {
    if (text[i] == opening) ++depth;
    if (text[i] == closing && --depth < 0) return true;
  }
  return false;
}

size_t CTokenizer::SpaceRunLength(std::u16string_view text, size_t pos) {
  size_t i = pos;
  while (i < text.size() && IsSpace(text[i])) ++i;
  return i - pos;
}

size_t CTokenizer::NumberLength(std::u16string_view text, size_t pos) {
  if (pos >= text.size() || !IsDigit(text[pos])) return 0;
  const size_t i = DigitRunEnd(text, pos);
  if (i == text.size()) return i - pos;
  if (text[i] == u'.' || text[i] == u',') {
    if (i + 1 < text.size() && IsDigit(text[i + 1])) return DigitRunEnd(text, i + 1) - pos;
    return i - pos;
  }
  if (text[i] == u'-' && i + 1 < text.size()) {
    if (IsSpace(text[i + 1]) || IsDigit(text[i + 1])) return i - pos;
    size_t j = i + 2;  // the character after the hyphen always belongs to the number
    while (j < text.size() && !IsPunctuation(text[j]) && !IsSpace(text[j])) ++j;
    return j - pos;
  }
  return i - pos;
}

size_t CTokenizer::MatchSentenceAbbreviation(std::u16string_view text, size_t pos) const {
  return MatchList(sentenceFinal_, text, pos, false);
}

size_t CTokenizer::MatchAbbreviation(std::u16string_view text, size_t pos) const {
  return MatchList(abbreviations_, text, pos, false);
}

size_t CTokenizer::MatchMultiWordUnit(std::u16string_view text, size_t pos) const {
  return MatchList(multiWordUnits_, text, pos, true);
}

SpanMap CTokenizer::FindPatternSpans(std::u16string_view text, const WordList& patterns) const {
  matches_.Begin(text);
  return CachedPatternSpans(text, patterns);
}

SpanMap CTokenizer::CachedPatternSpans(std::u16string_view text, const WordList& patterns) const {
  SpanMap spans;
  for (const std::u16string& pattern : patterns) {
    const CRegex* regex = patterns_.Find(pattern);
    if (!regex) continue;
    const auto match = matches_.LeftmostMatch(*regex, text);
    if (match && match->length > 0) spans[match->start] = match->length;
  }
  return spans;
}

size_t CTokenizer::Tokenize(const SharedText& sharedText, TokenList& tokens) const {
  const std::u16string_view text = *sharedText;
  matches_.Begin(text);
  const SpanMap typoSpans = CachedPatternSpans(text, typographicPatterns_);
  const SpanMap builtInSpans = CachedPatternSpans(text, BuiltInPatterns());
  if (text.empty()) return 0;

  size_t pos = 0;
  int punctuationRun = 0;
  for (;;) {
    bool endTest = true;
    size_t ws = 0;
    size_t len = 0;
    TokenType type = TokenType::kWord;
    if (const size_t* span = SpanAt(typoSpans, pos)) {
      type = TokenType::kTypoSpan;
      ws = std::min(SpaceRunLength(text, pos), *span);
      len = *span - ws;
    } else if (const size_t* builtIn = SpanAt(builtInSpans, pos)) {
      // The gap stays empty: a span that begins with white space keeps it in its text.
      type = TokenType::kBuiltInSpan;
      len = *builtIn;
      endTest = false;
    } else {
      ws = SpaceRunLength(text, pos);
      const size_t p = pos + ws;
      size_t n = 0;
      if (const size_t* typoAfterGap = SpanAt(typoSpans, p)) {
        type = TokenType::kTypoSpan;
        len = *typoAfterGap;
      } else if (const size_t* builtInAfterGap = SpanAt(builtInSpans, p)) {
        type = TokenType::kBuiltInSpan;
        len = *builtInAfterGap;
        endTest = false;
      } else if (p < text.size() && IsPunctuation(text[p])) {
        type = TokenType::kPunctuation;
        len = 1;
        ++punctuationRun;
        // An initial such as "J." does not end the sentence.
        if (!tokens.empty() && tokens.back().end - tokens.back().start == 1 && pos > 0 &&
            IsCapitalAtoZ(text[pos - 1])) {
          endTest = false;
        }
        // Nor does the full stop after the word that opens a bracket closed later, as in
        // "(angl. Internet Control Message Protocol (ICMP))".
        if (text[p] == u'.' && OpensBracketedAbbreviation(tokens) &&
            ClosedLaterOnLine(text, p + 1)) {
          endTest = false;
        }
      } else if ((n = MatchSentenceAbbreviation(text, p)) > 0) {
        type = TokenType::kAbbreviation;
        len = n;
        punctuationRun = 0;
      } else if ((n = MatchAbbreviation(text, p)) > 0) {
        type = TokenType::kAbbreviation;
        len = n;
        endTest = false;
        punctuationRun = 0;
      } else if ((n = MatchMultiWordUnit(text, p)) > 0) {
        type = TokenType::kMultiWordUnit;
        len = n;
        punctuationRun = 0;
      } else if ((n = NumberLength(text, p)) > 0 &&
                 (p + n == text.size() || IsSpace(text[p + n]) || IsPunctuation(text[p + n]))) {
        type = TokenType::kNumber;
        len = n;
        endTest = false;
        punctuationRun = 0;
      } else {
        size_t q = p;
        size_t slash = 0;  // after the word's last slash
        for (; q < text.size() && !IsPunctuation(text[q]) && !IsSpace(text[q]); ++q) {
          if (text[q] == u'/') slash = q + 1;
        }
        // An abbreviation after a slash is a token of its own, so that its full stop ends no
        // sentence ("Psl. aukštyn/Psl. žemyn"); no listed one holds a slash or a space.
        if (slash > 0 && slash < q && MatchAbbreviation(text, slash) == q + 1 - slash) q = slash;
        len = q - p;
        if (len > 0) punctuationRun = 0;
      }
    }

    CToken token;
    token.sentence = sharedText;
    token.gapStart = pos;
    token.start = pos + ws;
    token.end = pos + ws + len;
    token.type = type;
    tokens.push_back(std::move(token));
    pos = tokens.back().end;

    if (len == 0 && type != TokenType::kTypoSpan) return pos;
    if (punctuationRun > kMaxPunctuationRun || (endTest && IsSentenceEnd(text, pos))) {
      const size_t end = pos + SpaceRunLength(text, pos);
      // Spaces doubled before the next sentence are the sentence's own to check: the next one
      // starts after them. Those before a line break or the text's end are no one's fault.
      if (const size_t* spaces = SpanAt(typoSpans, pos);
          spaces && pos + *spaces == end && end < text.size()) {
        CToken gap;
        gap.sentence = sharedText;
        gap.gapStart = pos;
        gap.start = gap.end = pos + *spaces;
        gap.type = TokenType::kTypoSpan;
        tokens.push_back(std::move(gap));
        pos = tokens.back().end;
      }
      CToken sentenceEnd;
      sentenceEnd.sentence = sharedText;
      sentenceEnd.gapStart = pos;
      sentenceEnd.start = end;
      sentenceEnd.end = end;
      sentenceEnd.type = TokenType::kPunctuation;
      tokens.push_back(std::move(sentenceEnd));
      return end;
    }
    if (pos >= text.size()) return pos;
  }
}

void CToken::SetReadings(std::vector<CAnalysis>* readings) {
  this->readings = std::move(*readings);
  readings->clear();
}

}  // namespace Ondrix::Grammar
