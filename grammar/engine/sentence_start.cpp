#include "grammar/engine/sentence_start.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf16.h>

#include <optional>
#include <string>
#include <string_view>

namespace Ondrix::Grammar {

namespace {

constexpr std::u16string_view kOpeningQuotes = u"\u201E\u201C\"\u00AB\u00BB\u2018'\u2039\u203A";
constexpr std::u16string_view kClosingMarks = u"\u201D\u201C\"\u00BB\u00AB\u2019'\u203A)]}";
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

}  // namespace

std::unique_ptr<CError> FindLowerCaseSentenceStart(const TokenList& tokens) {
  size_t i = 0;
  while (i < tokens.size() && IsSingleMark(tokens[i], kOpeningQuotes)) ++i;
  if (i >= tokens.size() || tokens[i].IsEmpty()) return nullptr;
  const CToken& word = tokens[i];
  if (word.type != TokenType::kWord && word.type != TokenType::kMultiWordUnit) return nullptr;
  if (i + 1 < tokens.size() && Touches(tokens[i + 1])) {
    const std::u16string_view next = tokens[i + 1].Text();
    // "a)", "iv)", "b." mark list items; "www.lrt.lt", "https://" are addresses.
    if (next == u")") return nullptr;
    if (next == u"." && word.end - word.start == 1) return nullptr;
    if ((next == u"." || next == u":") && i + 2 < tokens.size() && Touches(tokens[i + 2])) {
      return nullptr;
    }
  }
  if (!EndsAsASentence(tokens)) return nullptr;
  std::optional<std::u16string> replacement = Capitalised(word.Text());
  if (!replacement) return nullptr;
  return std::make_unique<CSimpleError>(
      static_cast<uint32_t>(word.start), static_cast<uint32_t>(word.end - word.start),
      kSentenceStartMessage, kSentenceStartCode, 0,
      SuggestionPair{kSentenceStartExplanation, std::move(*replacement)});
}

}  // namespace Ondrix::Grammar
