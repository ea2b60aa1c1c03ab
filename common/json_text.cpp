#include "common/json_text.h"

namespace Ondrix {
namespace {

bool IsLead(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsTrail(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

void AppendUnicodeEscape(std::u16string* out, char16_t c) {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  *out += u"\\u";
  for (int shift = 12; shift >= 0; shift -= 4) *out += kHex[(c >> shift) & 0xF];
}

}  // namespace

void AppendJsonQuoted(std::u16string* out, std::u16string_view text) {
  out->reserve(out->size() + text.size() + 2);
  *out += u'"';
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    switch (c) {
      case u'"':
        *out += u"\\\"";
        continue;
      case u'\\':
        *out += u"\\\\";
        continue;
      case u'\b':
        *out += u"\\b";
        continue;
      case u'\f':
        *out += u"\\f";
        continue;
      case u'\n':
        *out += u"\\n";
        continue;
      case u'\r':
        *out += u"\\r";
        continue;
      case u'\t':
        *out += u"\\t";
        continue;
      default:
        break;
    }
    if (c < 0x20 || c == 0x2028 || c == 0x2029) {
      AppendUnicodeEscape(out, c);
    } else if (IsLead(c) && i + 1 < text.size() && IsTrail(text[i + 1])) {
      *out += c;
      *out += text[++i];
    } else if (IsLead(c) || IsTrail(c)) {
      AppendUnicodeEscape(out, 0xFFFD);
    } else {
      *out += c;
    }
  }
  *out += u'"';
}

std::u16string JsonQuote(std::u16string_view text) {
  std::u16string out;
  AppendJsonQuoted(&out, text);
  return out;
}

}  // namespace Ondrix
