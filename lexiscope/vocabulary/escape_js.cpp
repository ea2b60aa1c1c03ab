#include "lexiscope/vocabulary/escape_js.h"

namespace Lexiscope {
namespace {

// A character a script literal cannot hold as it stands, and what stands for it instead
// (empty: the character is dropped).
struct ScriptEscape {
  char16_t character;
  std::u16string_view replacement;
};

constexpr ScriptEscape kPageFunctionEscapes[] = {
    {u'\r', u""},
    {u'\n', u""},
    {u'\\', u"\\\\"},
    {u'"', u"\\\""},
    {u'\u2028', u"\\u2028"},
    {u'\u2029', u"\\u2029"},
};

constexpr ScriptEscape kLiteralEscapes[] = {
    {u'\\', u"\\\\"}, {u'\'', u"\\'"},         {u'"', u"\\\""},         {u'\r', u"\\r"},
    {u'\n', u"\\n"},  {u'\u2028', u"\\u2028"}, {u'\u2029', u"\\u2029"}, {u'<', u"\\x3C"},
};

// Every escaped character is either at most "\" or a line or paragraph separator, so most
// characters are copied after two comparisons.
bool MayNeedEscape(char16_t c) { return c <= u'\\' || c == u'\u2028' || c == u'\u2029'; }

template <size_t N>
std::u16string Escape(std::u16string_view text, const ScriptEscape (&escapes)[N]) {
  // Escapes are rare in result pages: reserving the input length keeps growth to the
  // string's amortised doubling when they are not.
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    const ScriptEscape* found = nullptr;
    if (MayNeedEscape(c)) {
      for (const ScriptEscape& escape : escapes) {
        if (escape.character == c) {
          found = &escape;
          break;
        }
      }
    }
    if (found)
      out += found->replacement;
    else
      out += c;
  }
  return out;
}

}  // namespace

std::u16string EscapeJsString(std::u16string_view text) {
  return Escape(text, kPageFunctionEscapes);
}

std::u16string EscapeScriptLiteral(std::u16string_view text) {
  return Escape(text, kLiteralEscapes);
}

}  // namespace Lexiscope
