// Text at the host boundary: code page 1257 bytes, one per UTF-16 unit. The two bytes that
// the code page leaves undefined (0xA1, 0xA5) come in as private-use characters and go back
// out as the same bytes, so a replacement carries every byte it does not change.
#pragma once

#include <string>
#include <string_view>

namespace Ondrix::Grammar {

// Code page 1257 to UTF-16, one unit per byte.
std::u16string FromHostText(std::string_view bytes);

// Converts the ranges that a host checks. A host walks a paragraph sentence by sentence, each
// range the rest of the one before, so a range whose bytes end the range converted last is
// cut from that text instead of converted again.
class CHostTextDecoder {
 public:
  // FromHostText(bytes). Cost: O(bytes) compare and copy.
  std::u16string Decode(std::string_view bytes);

 private:
  std::string bytes_;
  std::u16string text_;
};

// UTF-16 to code page 1257, one byte per UTF-16 unit: '?' for every unit the code page
// lacks, so a surrogate pair gives "??".
std::string ToHostText(std::u16string_view text);

}  // namespace Ondrix::Grammar
