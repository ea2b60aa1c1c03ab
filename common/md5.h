// MD5 (RFC 1321) and the hex digests the system stores and compares: one implementation for
// every deliverable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/wintypes.h"

namespace Ondrix {

struct MD5_CTX {
  uint32_t state[4];
  uint64_t count;  // bytes hashed so far
  unsigned char buffer[64];
};

void MD5Init(MD5_CTX* context);
void MD5Update(MD5_CTX* context, const unsigned char* input, size_t length);
// Writes the 16-byte digest and clears the context.
void MD5Final(unsigned char digest[16], MD5_CTX* context);

// Digest of the UTF-16 units as little-endian bytes (2 * length bytes, no terminator). Writes
// the digest bytes in order as pairs of lower-case hex digits, each followed by a U+0000 that
// the next pair overwrites; pair i is written only when out[2i..2i+2] fit in room, so room 33
// or more gives 32 digits, room 32 gives 30. Always true.
bool MD5HexOfBytes(const char16_t* text, size_t length, char16_t* out, size_t room);

// MD5HexOfBytes over all of in into a 32-unit buffer: 30 hex digits, the first 15 digest
// bytes. Stored values carry this length. Always true.
bool MD5HexOfString(std::u16string_view in, std::u16string* out);

// Digest of the text converted to the ANSI code page of lcid (the system code page when lcid
// is unknown): 32 lower-case hex digits and a NUL in out (33 bytes). False, with out
// untouched, when the conversion yields no bytes (empty text included).
bool MD5HexForLocale(LCID lcid, const char16_t* text, size_t length, char* out);
std::optional<std::string> MD5HexForLocale(LCID lcid, std::u16string_view text);

// The language whose code page the Latin digests use.
constexpr LCID kMD5LatinLcid = 1063;

inline bool MD5HexLatin(const char16_t* text, size_t length, char* out) {
  return MD5HexForLocale(kMD5LatinLcid, text, length, out);
}

}  // namespace Ondrix
