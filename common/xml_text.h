// Escaping text for XML documents built by concatenation (element content and
// double-quoted attribute values).
#pragma once

#include <string>
#include <string_view>

namespace Ondrix {

// Escapes & < > " (the apostrophe is kept) and replaces what XML 1.0 cannot carry (C0
// controls other than TAB, LF and CR; U+FFFE; U+FFFF; lone surrogates) by U+FFFD. Valid
// surrogate pairs pass unchanged.
std::u16string XmlEscapeText(std::u16string_view text);
// The same, appended to *out without a temporary. Cost: O(n).
void AppendXmlEscaped(std::u16string* out, std::u16string_view text);
// The same for UTF-8 text; ill-formed UTF-8 also becomes U+FFFD.
std::string XmlEscapeTextUtf8(std::string_view utf8);
// Only the character rule, for text handed to a DOM that escapes markup itself.
std::u16string ReplaceNonXmlCharacters(std::u16string_view text);

// The text after the first occurrence of marker (such as u"id=\"") up to the next double
// quote, found by plain search as the description documents are read; false when either is
// missing.
bool QuotedValueAfter(std::u16string_view text, std::u16string_view marker, std::u16string* value);

}  // namespace Ondrix
