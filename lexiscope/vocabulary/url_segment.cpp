#include "lexiscope/vocabulary/url_segment.h"

#include <string>

#include "platform/locale.h"

namespace Lexiscope {
namespace {

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.';
}

}  // namespace

std::u16string PercentEncodeSegment(std::u16string_view text) {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  const std::string utf8 = Ondrix::Utf16ToUtf8(text);
  std::u16string out;
  out.reserve(utf8.size());
  for (char byte : utf8) {
    const auto c = static_cast<unsigned char>(byte);
    if (IsUnreserved(c)) {
      out += static_cast<char16_t>(c);
    } else {
      out += u'%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

std::u16string PercentDecode(std::u16string_view text) {
  // Literal runs go in as their UTF-8 bytes, escapes as their byte; one conversion of the
  // whole byte string then joins multi-byte escapes and replaces what is ill-formed.
  std::string bytes;
  bytes.reserve(text.size());
  size_t literalStart = 0;
  for (size_t i = 0; i + 2 < text.size(); ++i) {
    if (text[i] != u'%') continue;
    const int high = HexDigitValue(text[i + 1]);
    const int low = HexDigitValue(text[i + 2]);
    if (high < 0 || low < 0) continue;
    bytes += Ondrix::Utf16ToUtf8(text.substr(literalStart, i - literalStart));
    bytes += static_cast<char>(high * 16 + low);
    literalStart = i + 3;
    i += 2;
  }
  bytes += Ondrix::Utf16ToUtf8(text.substr(literalStart));
  return Ondrix::Utf8ToUtf16(bytes);
}

int HexDigitValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char16_t c = text[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace Lexiscope
