// Escaping of texts placed between double quotes in the scripts that native code runs in
// the pages. Every script built on the native side uses it; nobody escapes by hand.
#pragma once

#include <string>
#include <string_view>

namespace Lexiscope {

// The text made safe inside a double-quoted script string: "\" becomes "\\" and a double
// quote "\"", U+2028 and U+2029 become the escapes \u2028 and \u2029, CR and LF are
// dropped. Everything else (apostrophes, tabs, NUL, surrogates) is copied unchanged.
// Cost: one pass, O(n); the output is reserved once to the input length.
std::u16string EscapeJsString(std::u16string_view text);

}  // namespace Lexiscope
