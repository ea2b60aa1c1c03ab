// The engine's segment decoder: any input gives well-formed UTF-16, and it agrees with the
// shell's decoder on every segment the shell's encoder makes from a text without U+0000.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lexiscope/engine/url_decode.h"
#include "lexiscope/shell/url_segment.h"

namespace {

void CheckWellFormed(const std::u16string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // ASCII seeds become one unit per byte; the second reading pairs bytes into units.
  std::u16string units(data, data + size);
  std::u16string wide(size / 2, u'\0');
  for (size_t i = 0; i < wide.size(); ++i)
    wide[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));

  for (const std::u16string* input : {&units, &wide}) {
    const std::u16string decoded = Lexiscope::UrlDecodeUtf8(*input);
    CheckWellFormed(decoded);
    // "%00" gives "%" here, so a text holding U+0000 does not come back.
    if (decoded.find(u'\0') != std::u16string::npos) continue;
    const std::u16string encoded = Lexiscope::PercentEncodeSegment(decoded);
    if (Lexiscope::UrlDecodeUtf8(encoded) != Lexiscope::PercentDecode(encoded)) std::abort();
  }
  return 0;
}
