// The extension functions that the page stylesheets call, under the engine's own namespace,
// and the text operations behind them.
#pragma once

#include <string>
#include <string_view>

namespace Lexiscope::Xml {

// The namespace the stylesheets declare as an extension prefix (and exclude from the output).
inline constexpr char kExtensionNamespace[] = "urn:ondrix:lexiscope:xslt";

// Registers the module and its functions with libxslt; InitXml calls it once.
void RegisterExtensionModule();

// Leading and trailing white space and line terminators as a script's trim() removes them.
std::u16string_view TrimScriptWhitespace(std::u16string_view text);
// Trimmed, URI-component encoded (UTF-8, upper-case hex), with only A-Z a-z 0-9 - _ . left
// as they are; a lone surrogate is encoded as U+FFFD. Cost: O(n).
std::string EncodeStringForPage(std::u16string_view text);
// Every "'" becomes "&apos;".
std::u16string ReplaceApostrophes(std::u16string_view text);
// Without its first ".ico".
std::u16string RemoveFirstIco(std::u16string_view text);
// The collator's sort key for lcid as lower-case hex; empty when there is none.
std::string CollationKeyHex(unsigned lcid, std::u16string_view text);

}  // namespace Lexiscope::Xml
