// Escaping of texts placed inside the string literals of scripts that run in the pages: the
// page functions native code runs, and the literals the page stylesheets write. Every script
// built on the native side or by a stylesheet uses these; nobody escapes by hand.
#pragma once

#include <string>
#include <string_view>

namespace Lexiscope {

// The text made safe inside a double-quoted script string: "\" becomes "\\" and a double
// quote "\"", U+2028 and U+2029 become the escapes \u2028 and \u2029, CR and LF are
// dropped. Everything else (apostrophes, tabs, NUL, surrogates) is copied unchanged.
// Cost: one pass, O(n); the output is reserved once to the input length.
std::u16string EscapeJsString(std::u16string_view text);

// The text made safe inside a script string literal in either kind of quotes, also inside a
// script element: "\", both quotes, CR, LF, U+2028 and U+2029 are escaped, and "<" is
// written as \x3C so that "</script" cannot end the element. Cost: one pass, O(n).
std::u16string EscapeScriptLiteral(std::u16string_view text);

}  // namespace Lexiscope
