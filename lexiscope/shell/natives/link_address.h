// The addresses openLink hands to the desktop's opener, read strictly and written again in one
// form. Outside data: what the opener gets is never the page's text as it came.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Lexiscope {

// An http, https or mailto address in its re-encoded form; nothing for anything else or
// anything malformed. Web addresses: scheme and host in lower case, no user name, a port of at
// most 65535; path, query and fragment keep their valid escapes and the characters addresses
// allow, characters beyond ASCII are escaped, and anything else (blanks, control characters,
// a "%" without two hex digits) refuses the address. Mail addresses keep one address and only
// their subject and body, each escaped again. Cost: O(n).
std::optional<std::u16string> OpenableLinkAddress(std::u16string_view url);

}  // namespace Lexiscope
