// Decoding of percent-escaped command-URL segments, shared by every command handler that
// decodes a segment.
#pragma once

#include <string>
#include <string_view>

namespace Lexiscope {

// "%" with up to two hexadecimal digits gives one byte; a character that is not a digit counts
// as 0 and is not consumed, and an escape whose two halves are both 0 gives "%" itself. Other
// characters give their UTF-8 bytes. The bytes are then read as UTF-8, ill-formed ones as
// U+FFFD. The result is never cut. Reads back every text without U+0000 that
// PercentEncodeSegment makes ("%00" gives "%").
// Cost: O(n).
std::u16string UrlDecodeUtf8(std::u16string_view source);

// Replaces text by UrlDecodeUtf8(text).
void UrlDecodeInPlace(std::u16string& text);

}  // namespace Lexiscope
