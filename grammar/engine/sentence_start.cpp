#include "grammar/engine/sentence_start.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf16.h>

#include <algorithm>

#include <optional>
#include <string>
#include <string_view>

#include "common/morph_tag.h"
#include "grammar/engine/checked_utf.h"

namespace Ondrix::Grammar {

namespace {

constexpr std::u16string_view kOpeningQuotes = u"\u201E\u201C\"\u00AB\u00BB\u2018'\u2039\u203A";
constexpr std::u16string_view kClosingMarks = u"\u201D\u201C\"\u00BB\u00AB\u2019'\u203A)]}";
// Marks that only ever open: "“" and '"' also close a quotation.
constexpr std::u16string_view kOnlyOpening = u"([{\u201E";
constexpr char16_t kEllipsis = u'\u2026';

bool IsSingleMark(const CToken& token, std::u16string_view marks) {
  return token.type == TokenType::kPunctuation && token.end - token.start == 1 &&
         marks.find(token.Text()[0]) != std::u16string_view::npos;
}

bool Touches(const CToken& token) { return !token.IsEmpty() && token.gapStart == token.start; }

// '.', '!', '?' or an ellipsis before the end token, closing quotes and brackets passed over.
bool EndsAsASentence(const TokenList& tokens) {
  size_t i = tokens.size();
  while (i > 0 && tokens[i - 1].IsEmpty()) --i;
  while (i > 0 && IsSingleMark(tokens[i - 1], kClosingMarks)) --i;
  if (i == 0) return false;
  const std::u16string_view last = tokens[i - 1].Text();
  return last.back() == u'.' || last.back() == kEllipsis ||
         (tokens[i - 1].type == TokenType::kPunctuation && (last == u"!" || last == u"?"));
}

// The word with its first letter capitalised, when it begins with a lower-case Latin letter
// and holds nothing but lower-case letters, hyphens and spaces after it.
std::optional<std::u16string> Capitalised(std::u16string_view word) {
  const auto length = static_cast<int32_t>(word.size());
  int32_t i = 0;
  UChar32 first = 0;
  U16_NEXT(word.data(), i, length, first);
  UErrorCode status = U_ZERO_ERROR;
  if (!u_islower(first) || uscript_getScript(first, &status) != USCRIPT_LATIN ||
      U_FAILURE(status) || u_totitle(first) == first) {
    return std::nullopt;
  }
  for (int32_t at = i; at < length;) {
    UChar32 c = 0;
    U16_NEXT(word.data(), at, length, c);
    if (c == u'-' || c == u' ' || c == u'\u00A0') continue;
    if (!u_isalpha(c) || u_isupper(c) || u_istitle(c)) return std::nullopt;
  }
  std::u16string result;
  const UChar32 title = u_totitle(first);
  if (U_IS_BMP(title)) {
    result += static_cast<char16_t>(title);
  } else {
    result += U16_LEAD(title);
    result += U16_TRAIL(title);
  }
  result += word.substr(static_cast<size_t>(i));
  return result;
}

// A word of at most this many characters that the lexicon does not know, before a period,
// is taken for an abbreviation that the tokenizer's lists lack ("proc.", "angl.", "kintam.").
constexpr size_t kMaxAbbreviationLength = 6;

bool IsEndMark(const CToken& token) {
  if (token.type != TokenType::kPunctuation || token.end - token.start != 1) return false;
  const char16_t c = token.Text()[0];
  return c == u'.' || c == u'!' || c == u'?';
}

bool IsLexiconWord(const CToken& token) {
  return std::any_of(token.readings.begin(), token.readings.end(), [](const CAnalysis& r) {
    // Guessed and unknown words lack the lexicon's mark; so do words written as its names.
    return r.tag.size() > MorphTag::kLexiconSource &&
           r.tag[MorphTag::kLexiconSource] == MorphTag::kLexiconWord;
  });
}

// Whether the word at tokens[i] is joined by hyphens, without spaces, to text that is not a
// word ("x-content/unknown": the slash makes "content/unknown" one token), or is a word of
// two letters or more that the lexicon does not know, or is joined only to words it does not
// know, like itself: a program's or a setting's name ("xdg-open", "gtk-theme-name";
// "e-paštas" is a word).
bool PartOfAnIdentifier(const TokenList& tokens, size_t i) {
  // Only words that were read count as unknown: without a morphology nothing is known.
  const auto unknown = [](const CToken& t) { return !t.readings.empty() && !IsLexiconWord(t); };
  const bool unknownFirst = unknown(tokens[i]) && tokens[i].end - tokens[i].start >= 2;
  bool allUnknown = true;
  size_t k = i;
  for (; k < tokens.size() && !tokens[k].IsEmpty(); ++k) {
    const std::u16string_view text = tokens[k].Text();
    if (k > i && text != u"-" &&
        (tokens[k].type != TokenType::kWord ||
         std::any_of(text.begin(), text.end(),
                     [](char16_t c) { return !u_isalpha(c) && c != u'-'; }))) {
      return true;
    }
    if (text != u"-") allUnknown = allUnknown && unknown(tokens[k]);
    const bool joined = k + 1 < tokens.size() && Touches(tokens[k + 1]) &&
                        (text == u"-" || tokens[k + 1].Text() == u"-");
    if (!joined) break;
  }
  const bool hyphenated = k > i || tokens[i].Text().find(u'-') != std::u16string_view::npos;
  return hyphenated && (unknownFirst || allUnknown);
}

// Whether the guesser reads the word by a Lithuanian ending: a noun, an adjective, a verb or a
// participle that the lexicon lacks.
bool ReadByAnEnding(const CToken& word) {
  return std::any_of(word.readings.begin(), word.readings.end(), [](const CAnalysis& r) {
    return !r.tag.empty() && std::string_view("navg").find(r.tag[0]) != std::string_view::npos;
  });
}

// Whether the word at tokens[i], which the lexicon does not know, is written in lower case
// elsewhere in the same text: a name kept in lower case ("rustfmt", "webp"), not a sentence
// that starts in lower case.
bool LowerCaseNameElsewhere(const TokenList& tokens, size_t i) {
  const CToken& word = tokens[i];
  if (word.readings.empty() || IsLexiconWord(word) || ReadByAnEnding(word)) return false;
  const std::u16string_view text = word.Text();
  for (size_t k = 0; k < tokens.size(); ++k) {
    if (k != i && !tokens[k].IsEmpty() && tokens[k].Text() == text) return true;
  }
  return false;
}

// Whether the quoted word at tokens[i], alone between its marks, names the noun after the
// closing mark, in no case of that noun: a name set before its head and kept as written
// ("„meta“ gairė", where "meta" is a verb). One that may agree with the noun is checked
// ("„labas“ vertė").
bool NamesTheNounAfter(const TokenList& tokens, size_t i) {
  if (i + 2 >= tokens.size() || !IsSingleMark(tokens[i + 1], kClosingMarks) ||
      !Touches(tokens[i + 1])) {
    return false;
  }
  const CToken& noun = tokens[i + 2];
  if (noun.IsEmpty() || Touches(noun) || noun.type != TokenType::kWord) return false;
  std::u16string cases;
  for (const CAnalysis& r : noun.readings) {
    if (r.tag.size() > MorphTag::kCase && r.tag[MorphTag::kPartOfSpeech] == 'n') {
      cases += static_cast<char16_t>(r.tag[MorphTag::kCase]);
    }
  }
  if (cases.empty()) return false;
  return std::none_of(
      tokens[i].readings.begin(), tokens[i].readings.end(), [&](const CAnalysis& r) {
        return r.tag.size() > MorphTag::kCase &&
               cases.find(static_cast<char16_t>(r.tag[MorphTag::kCase])) != std::u16string::npos;
      });
}

// The error for the word at tokens[i] (opening quotes before it passed over), or none.
std::unique_ptr<CError> StartError(const TokenList& tokens, size_t i,
                                   const SentenceStartRule& rule) {
  const size_t first = i;
  while (i < tokens.size() && IsSingleMark(tokens[i], kOpeningQuotes)) ++i;
  if (i >= tokens.size() || tokens[i].IsEmpty()) return nullptr;
  const CToken& word = tokens[i];
  if (word.type != TokenType::kWord && word.type != TokenType::kMultiWordUnit) return nullptr;
  // A quoted word that was read and that the lexicon does not know is a value or a name,
  // kept as written ("„default“ vertė").
  if (i > first && !word.readings.empty() && !IsLexiconWord(word)) return nullptr;
  if (i > first && NamesTheNounAfter(tokens, i)) return nullptr;
  if (i + 1 < tokens.size() && Touches(tokens[i + 1])) {
    const std::u16string_view next = tokens[i + 1].Text();
    // "a)", "iv)", "b." mark list items; "www.lrt.lt", "https://" are addresses.
    if (next == u")") return nullptr;
    if (next == u"." && word.end - word.start == 1) return nullptr;
    if ((next == u"." || next == u":") && i + 2 < tokens.size() && Touches(tokens[i + 2])) {
      return nullptr;
    }
  }
  std::optional<std::u16string> replacement = Capitalised(word.Text());
  if (!replacement || PartOfAnIdentifier(tokens, i) || LowerCaseNameElsewhere(tokens, i)) {
    return nullptr;
  }
  return std::make_unique<CSimpleError>(
      static_cast<uint32_t>(word.start), static_cast<uint32_t>(word.end - word.start), rule.message,
      rule.code, 0, SuggestionPair{rule.explanation, std::move(*replacement)});
}

// A capitalised word that the lexicon lacks and the guesser reads by a Lithuanian ending: a
// name ("priešais Beną.", "įsikūrė Hagoje."), not an abbreviation, which the lists hold when
// it is capitalised ("Prof.").
bool IsGuessedName(const CToken& word) {
  const std::u16string_view text = word.Text();
  if (text.empty() || !u_isupper(text[0]) ||
      std::any_of(text.begin() + 1, text.end(), [](char16_t c) { return !u_islower(c); })) {
    return false;
  }
  return ReadByAnEnding(word);
}

// An acronym in capitals ("ABC", "URL"), which takes no period of an abbreviation.
bool IsAcronym(const CToken& word) {
  const std::u16string_view text = word.Text();
  return text.size() >= 2 &&
         std::all_of(text.begin(), text.end(),
                     [](char16_t c) { return u_isupper(c) || u_isdigit(c); }) &&
         u_isupper(text[0]);
}

// Whether the end marks tokens[first..last] close a sentence: not an ellipsis, not a period
// after a number, a single letter or a short word that the lexicon does not know, unless it
// reads as a name or is an acronym.
bool ClosesASentence(const TokenList& tokens, size_t first, size_t last) {
  // "?.." and "!.." end a question or an exclamation left unfinished; an ellipsis alone may go
  // on with the sentence.
  const bool plain = tokens[first].Text() == u".";
  for (size_t k = first; plain && k <= last; ++k) {
    if (k > first && tokens[k].Text() == u"." && tokens[k - 1].Text() == u".") return false;
  }
  if (first == 0 || !Touches(tokens[first])) return false;
  const CToken& before = tokens[first - 1];
  if (before.IsEmpty() || before.Text() == u"." || before.Text().back() == kEllipsis) return false;
  // A mark right after an opening bracket or quotation mark is named, not used: "(.)", "„!“".
  if (IsSingleMark(before, kOnlyOpening)) return false;
  // So is one quoted alone in ASCII marks: "'.' arba '-'".
  const bool asciiMark = before.Text() == u"'" || before.Text() == u"\"";
  if (asciiMark && (first == 1 || !Touches(before)) && last + 1 < tokens.size() &&
      tokens[last + 1].Text() == before.Text() && Touches(tokens[last + 1])) {
    return false;
  }
  if (tokens[first].Text() != u".") return true;
  if (before.type == TokenType::kNumber) return false;
  if (before.type != TokenType::kWord) return true;
  const size_t length = before.end - before.start;
  return length > 1 && (length > kMaxAbbreviationLength || IsLexiconWord(before) ||
                        IsGuessedName(before) || IsAcronym(before));
}

// Whether the closing mark at tokens[close] ends a bracket or quotation that opened inside the
// sentence: the mark before it ended only that text ("(ne kableliais!) atskirkite", "sušuko
// „Bėk!“ ir"); one that opened the sentence held a sentence of its own.
bool ClosesAnInnerText(const TokenList& tokens, size_t close) {
  constexpr std::u16string_view kOpeners = u"([{\u201E\u00AB";
  constexpr std::u16string_view kClosers = u")]}\u201C\u00BB";
  const std::u16string_view text = tokens[close].Text();
  if (text.size() != 1) return false;
  if (text == u"\"") {
    // A straight mark closes when an odd number of them stand before it; the last one opened.
    size_t opener = close;
    size_t count = 0;
    for (size_t k = close; k-- > 0;) {
      if (IsSingleMark(tokens[k], u"\"") && count++ == 0) opener = k;
    }
    if (count % 2 == 0) return false;
    while (opener > 0 && tokens[opener - 1].IsEmpty()) --opener;
    return opener > 0 && !IsEndMark(tokens[opener - 1]);
  }
  const size_t kind = kClosers.find(text[0]);
  if (kind == std::u16string_view::npos) return false;
  int depth = 0;
  for (size_t k = close; k-- > 0;) {
    if (IsSingleMark(tokens[k], kClosers.substr(kind, 1))) ++depth;
    if (!IsSingleMark(tokens[k], kOpeners.substr(kind, 1))) continue;
    if (depth-- > 0) continue;
    size_t before = k;
    while (before > 0 && tokens[before - 1].IsEmpty()) --before;
    return before > 0 && !IsEndMark(tokens[before - 1]);
  }
  return false;
}

}  // namespace

bool EndsAtAnAbbreviation(const TokenList& tokens) {
  size_t last = tokens.size();
  while (last > 0 && tokens[last - 1].IsEmpty()) --last;
  if (last == 0) return false;
  const CToken& end = tokens[last - 1];
  const std::u16string_view text = end.Text();
  if (text.back() == kEllipsis) return true;
  // After another mark the tokenizer ends a sentence only at a line break or inside a long run
  // of marks ("tarp, ...), arba"), which goes on with the sentence.
  if (end.type == TokenType::kPunctuation && text != u"." && text != u"!" && text != u"?") {
    const std::u16string_view whole = *end.sentence;
    if (end.end < whole.size() && whole[end.end] != u'\n' && whole[end.end] != u'\r') return true;
  }
  if (end.type == TokenType::kAbbreviation) return text.back() == u'.';
  if (!IsEndMark(end) || text != u".") return false;
  size_t first = last - 1;
  while (first > 0 && IsEndMark(tokens[first - 1]) && Touches(tokens[first])) --first;
  // A full stop apart from the word before it ("žodis .") ends the sentence.
  return first > 0 && Touches(tokens[first]) && !ClosesASentence(tokens, first, last - 1);
}

std::optional<SentenceStartRule> ReadSentenceStartRule(CGrammar& grammar) {
  const uint32_t rule = grammar.SentenceStartRule();
  if (rule == 0) return std::nullopt;
  SentenceStartRule result{grammar.RuleCodeFlag() ^ rule, grammar.GetRuleDescription(rule), {}};
  constexpr std::u16string_view kExplanation = u"SUGGEXPLAN:";
  const std::u16string custom = grammar.GetRuleCustomInfo(rule);
  for (size_t start = 0; start < custom.size();) {
    size_t end = custom.find(u'\n', start);
    if (end == std::u16string::npos) end = custom.size();
    const std::u16string_view line = std::u16string_view(custom).substr(start, end - start);
    if (line.substr(0, kExplanation.size()) == kExplanation) {
      result.explanation = line.substr(kExplanation.size());
      break;
    }
    start = end + 1;
  }
  return result;
}

ErrorList FindLowerCaseSentenceStarts(const TokenList& tokens, const SentenceStartRule& rule,
                                      bool goesOn) {
  ErrorList errors;
  // Text without an end mark may be a title or a label, which may start in lower case; a
  // sentence that begins after a full stop inside it still takes a capital. A name may hold
  // "!" or "?" ("Yahoo! serveriai"), which in such text is taken for part of it.
  const bool endsAsASentence = EndsAsASentence(tokens);
  if (!goesOn && endsAsASentence) {
    if (auto error = StartError(tokens, 0, rule)) errors.push_back(std::move(error));
  }
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (!IsEndMark(tokens[i]) || (!endsAsASentence && tokens[i].Text() != u".")) continue;
    size_t last = i;
    while (last + 1 < tokens.size() && IsEndMark(tokens[last + 1]) && Touches(tokens[last + 1]))
      ++last;
    const bool closes = ClosesASentence(tokens, i, last);
    size_t next = last + 1;
    while (next < tokens.size() && IsSingleMark(tokens[next], kClosingMarks) &&
           Touches(tokens[next]))
      ++next;
    i = last;
    // The next word must stand apart: "failas.txt" and "www.lrt.lt" go on.
    if (!closes || next >= tokens.size() || tokens[next].gapStart == tokens[next].start) continue;
    if (next > last + 1 && ClosesAnInnerText(tokens, last + 1)) continue;
    if (auto error = StartError(tokens, next, rule)) errors.push_back(std::move(error));
  }
  return errors;
}

}  // namespace Ondrix::Grammar
