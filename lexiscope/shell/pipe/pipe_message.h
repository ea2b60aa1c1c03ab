// The wire form of the pipe's messages and replies: UTF-16LE text ended by U+0000, one
// message per packet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Lexiscope {

// A longer message ends its connection.
inline constexpr size_t kMaxPipeMessageBytes = 8192;

// The text up to its first U+0000, or up to the end of the bytes; an odd last byte is dropped.
std::u16string DecodePipeMessage(const uint8_t* data, size_t size);
// Whether the bytes hold the text's U+0000 (at an even offset): a complete message. Bytes
// without it are still read as a text, but do not count as a message that keeps a connection.
bool IsCompletePipeMessage(const uint8_t* data, size_t size);
// The text as UTF-16LE with its U+0000: 2 × length + 2 bytes.
std::string EncodePipeMessage(std::u16string_view text);

}  // namespace Lexiscope
