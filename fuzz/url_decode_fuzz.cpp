// The engine's segment decoder: any input gives well-formed UTF-16, and it agrees with the
// shell's decoder on every segment the shell's encoder makes from a text without U+0000.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/well_formed_utf16.h"
#include "lexiscope/engine/url_decode.h"
#include "lexiscope/shell/url_segment.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // ASCII seeds become one unit per byte; the second reading pairs bytes into units.
  std::u16string units(data, data + size);
  std::u16string wide(size / 2, u'\0');
  for (size_t i = 0; i < wide.size(); ++i)
    wide[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));

  for (const std::u16string* input : {&units, &wide}) {
    const std::u16string decoded = Lexiscope::UrlDecodeUtf8(*input);
    CheckWellFormedUtf16(decoded);
    // "%00" gives "%" here, so a text holding U+0000 does not come back.
    if (decoded.find(u'\0') != std::u16string::npos) continue;
    const std::u16string encoded = Lexiscope::PercentEncodeSegment(decoded);
    if (Lexiscope::UrlDecodeUtf8(encoded) != Lexiscope::PercentDecode(encoded)) std::abort();
  }
  return 0;
}
