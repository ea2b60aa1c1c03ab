// The engine's segment decoder: any input gives well-formed UTF-16, and it agrees with the
// shell's decoder on every segment the shell's encoder makes from a text without U+0000.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/well_formed_utf16.h"
#include "lexiscope/engine/url_decode.h"
#include "lexiscope/vocabulary/url_segment.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const std::u16string& reading : Utf16Readings(data, size)) {
    const std::u16string* input = &reading;
    const std::u16string decoded = Lexiscope::UrlDecodeUtf8(*input);
    CheckWellFormedUtf16(decoded);
    // "%00" gives "%" here, so a text holding U+0000 does not come back.
    if (decoded.find(u'\0') != std::u16string::npos) continue;
    const std::u16string encoded = Lexiscope::PercentEncodeSegment(decoded);
    if (Lexiscope::UrlDecodeUtf8(encoded) != Lexiscope::PercentDecode(encoded)) std::abort();
  }
  return 0;
}
