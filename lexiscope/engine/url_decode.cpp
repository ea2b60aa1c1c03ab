#include "lexiscope/engine/url_decode.h"

#include "lexiscope/vocabulary/url_segment.h"
#include "platform/locale.h"

namespace Lexiscope {
std::u16string UrlDecodeUtf8(std::u16string_view source) {
  std::string bytes;
  bytes.reserve(source.size());
  size_t literalStart = 0;
  size_t i = 0;
  while (i < source.size()) {
    if (source[i] != u'%') {
      ++i;
      continue;
    }
    // Literal runs go in whole, so that a raw surrogate pair becomes one code point.
    bytes += Ondrix::Utf16ToUtf8(source.substr(literalStart, i - literalStart));
    ++i;
    int halves[2] = {0, 0};
    for (int& half : halves) {
      const int value = i < source.size() ? HexDigitValue(source[i]) : -1;
      if (value >= 0) {
        half = value;
        ++i;
      }
    }
    const int byte = halves[0] * 16 + halves[1];
    bytes += byte == 0 ? '%' : static_cast<char>(byte);
    literalStart = i;
  }
  bytes += Ondrix::Utf16ToUtf8(source.substr(literalStart));
  return Ondrix::Utf8ToUtf16(bytes);
}

void UrlDecodeInPlace(std::u16string& text) { text = UrlDecodeUtf8(text); }

}  // namespace Lexiscope
