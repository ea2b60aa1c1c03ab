// The file names the download natives take from an address the page hands over, and the
// names they save under. Outside data: every name they give is a bare file name.
#pragma once

#include <string>
#include <string_view>

namespace Lexiscope {

// True for an http or https address (scheme compared without case).
bool IsWebAddress(std::u16string_view url);
// The last non-empty "/" part of the address's path (without query or fragment), reduced to a
// bare file name; "" when there is none.
std::u16string NameFromAddressPath(std::u16string_view url);
// The last "filename=" parameter of the address's query, also as the last parameter; without
// one, the last part of the path. Only the base name is kept; "" when nothing usable is left.
std::u16string DownloadFileName(std::u16string_view decodedUrl);
// name with " (n)" before its extension; n = 0 gives the name itself.
std::u16string NumberedName(std::u16string_view name, int n);
// The extension in lower case, with its dot; "" without one.
std::u16string LowerExtension(std::u16string_view name);

}  // namespace Lexiscope
