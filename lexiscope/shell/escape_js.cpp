#include "lexiscope/shell/escape_js.h"

namespace Lexiscope {

std::u16string EscapeJsString(std::u16string_view text) {
  // Escapes are rare in result pages: reserving the input length keeps growth to the
  // string's amortised doubling when they are not.
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    switch (c) {
      case u'\r':
      case u'\n':
        break;
      case u'\\':
        out += u"\\\\";
        break;
      case u'"':
        out += u"\\\"";
        break;
      case u'\u2028':
        out += u"\\u2028";
        break;
      case u'\u2029':
        out += u"\\u2029";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace Lexiscope
