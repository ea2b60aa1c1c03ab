// Command-URL segments from pages and natives: decoding gives well-formed text, and encoding
// that text gives a segment without separators that decodes back to it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/well_formed_utf16.h"
#include "lexiscope/vocabulary/url_segment.h"

namespace {

bool IsUnreservedOrEscape(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
         c == u'-' || c == u'_' || c == u'.' || c == u'%';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Raw UTF-16 units, lone surrogates included; ASCII seeds become one unit per byte.
  std::u16string units;
  units.reserve(size);
  for (size_t i = 0; i < size; ++i) units += static_cast<char16_t>(data[i]);
  std::u16string wide(size / 2, u'\0');
  for (size_t i = 0; i < wide.size(); ++i)
    wide[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));

  for (const std::u16string* input : {&units, &wide}) {
    const std::u16string decoded = Lexiscope::PercentDecode(*input);
    CheckWellFormedUtf16(decoded);
    const std::u16string encoded = Lexiscope::PercentEncodeSegment(decoded);
    for (char16_t c : encoded)
      if (!IsUnreservedOrEscape(c)) std::abort();
    if (Lexiscope::PercentDecode(encoded) != decoded) std::abort();
  }
  return 0;
}
