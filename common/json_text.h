// Quoting text as JSON strings for documents built by concatenation (history, settings).
#pragma once

#include <string>
#include <string_view>

namespace Ondrix {

// The text as a JSON string literal, quotes included: '"' and '\' get a backslash, U+0000 to
// U+001F become \b \t \n \f \r or \u00XX, U+2028 and U+2029 become \u2028 and \u2029 (so the
// document is also safe as script), and a lone surrogate becomes \uFFFD, so that the result
// always parses. Everything else is copied. Cost: O(n).
std::u16string JsonQuote(std::u16string_view text);
// The same, appended to *out without a temporary.
void AppendJsonQuoted(std::u16string* out, std::u16string_view text);

}  // namespace Ondrix
