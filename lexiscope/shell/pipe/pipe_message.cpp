#include "lexiscope/shell/pipe/pipe_message.h"

namespace Lexiscope {

std::u16string DecodePipeMessage(const uint8_t* data, size_t size) {
  std::u16string text;
  text.reserve(size / 2);
  for (size_t at = 0; at + 1 < size; at += 2) {
    const char16_t unit = static_cast<char16_t>(data[at] | (data[at + 1] << 8));
    if (unit == u'\0') break;
    text.push_back(unit);
  }
  return text;
}

bool IsCompletePipeMessage(const uint8_t* data, size_t size) {
  for (size_t at = 0; at + 1 < size; at += 2) {
    if (data[at] == 0 && data[at + 1] == 0) return true;
  }
  return false;
}

std::string EncodePipeMessage(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(2 * text.size() + 2);
  for (char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  bytes.append(2, '\0');
  return bytes;
}

}  // namespace Lexiscope
