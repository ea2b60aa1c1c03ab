// Percent-encoding of the texts that travel as segments of command URLs ("oxdic://..."),
// where "/" separates segments.
#pragma once

#include <string>
#include <string_view>

namespace Lexiscope {

// The UTF-8 bytes of text, with every byte outside A-Z a-z 0-9 - _ . written as %XX
// (upper-case hex); a lone surrogate is encoded as U+FFFD. The pages' encodeString without
// its trim. Cost: O(n).
std::u16string PercentEncodeSegment(std::u16string_view text);

// Standard UTF-8 percent-decoding: each %XX (two hex digits, either case) is one byte, other
// characters stand for themselves; an escape that is not two hex digits stays as it stands
// ("%4z" stays "%4z"), and bytes that are not valid UTF-8 become U+FFFD. Reads back every
// text PercentEncodeSegment makes. Cost: O(n).
std::u16string PercentDecode(std::u16string_view text);

// The value of one hexadecimal digit (either case), or -1 for any other character.
int HexDigitValue(char16_t c);

// Whether text starts with prefix (given in lower case), ASCII letters compared without case;
// for address schemes.
bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix);

}  // namespace Lexiscope
