#include "common/md5.h"

#include <algorithm>
#include <cstring>

#include "platform/locale.h"

namespace Ondrix {

namespace {

constexpr size_t kBlockBytes = 64;
constexpr size_t kLengthFieldOffset = 56;  // where the bit count starts in the last block
constexpr size_t kDigestBytes = 16;
constexpr size_t kHexDigitsPerByte = 2;

constexpr uint32_t kSineTable[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// Left-rotation amounts, four per round.
constexpr int kShifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

constexpr uint32_t RotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

void Transform(uint32_t state[4], const unsigned char block[kBlockBytes]) {
  uint32_t words[16];
  for (int i = 0; i < 16; ++i) {
    words[i] = uint32_t{block[4 * i]} | uint32_t{block[4 * i + 1]} << 8 |
               uint32_t{block[4 * i + 2]} << 16 | uint32_t{block[4 * i + 3]} << 24;
  }
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  for (int i = 0; i < 64; ++i) {
    const int round = i / 16;
    uint32_t f;
    int word;
    switch (round) {
      case 0:
        f = (b & c) | (~b & d);
        word = i;
        break;
      case 1:
        f = (d & b) | (~d & c);
        word = (5 * i + 1) % 16;
        break;
      case 2:
        f = b ^ c ^ d;
        word = (3 * i + 5) % 16;
        break;
      default:
        f = c ^ (b | ~d);
        word = (7 * i) % 16;
        break;
    }
    const uint32_t next =
        b + RotateLeft(a + f + kSineTable[i] + words[word], kShifts[round][i % 4]);
    a = d;
    d = c;
    c = b;
    b = next;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

void Digest(const unsigned char* bytes, size_t length, unsigned char digest[kDigestBytes]) {
  MD5_CTX context;
  MD5Init(&context);
  MD5Update(&context, bytes, length);
  MD5Final(digest, &context);
}

template <typename Char>
void WriteHexPair(unsigned char byte, Char* out) {
  static constexpr char kDigits[] = "0123456789abcdef";
  out[0] = static_cast<Char>(kDigits[byte >> 4]);
  out[1] = static_cast<Char>(kDigits[byte & 0xF]);
}

}  // namespace

void MD5Init(MD5_CTX* context) {
  context->state[0] = 0x67452301;
  context->state[1] = 0xefcdab89;
  context->state[2] = 0x98badcfe;
  context->state[3] = 0x10325476;
  context->count = 0;
}

void MD5Update(MD5_CTX* context, const unsigned char* input, size_t length) {
  size_t used = context->count % kBlockBytes;
  context->count += length;
  if (used > 0) {
    const size_t take = std::min(length, kBlockBytes - used);
    std::memcpy(context->buffer + used, input, take);
    input += take;
    length -= take;
    used += take;
    if (used < kBlockBytes) return;
    Transform(context->state, context->buffer);
  }
  for (; length >= kBlockBytes; input += kBlockBytes, length -= kBlockBytes)
    Transform(context->state, input);
  if (length > 0) std::memcpy(context->buffer, input, length);
}

void MD5Final(unsigned char digest[16], MD5_CTX* context) {
  const uint64_t bits = context->count * 8;
  unsigned char padding[kBlockBytes * 2] = {0x80};
  const size_t used = context->count % kBlockBytes;
  const size_t padLength = used < kLengthFieldOffset ? kLengthFieldOffset - used
                                                     : kBlockBytes + kLengthFieldOffset - used;
  MD5Update(context, padding, padLength);
  unsigned char lengthField[8];
  for (int i = 0; i < 8; ++i) lengthField[i] = static_cast<unsigned char>(bits >> (8 * i));
  MD5Update(context, lengthField, sizeof lengthField);
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j)
      digest[4 * i + j] = static_cast<unsigned char>(context->state[i] >> (8 * j));
  }
  std::memset(context, 0, sizeof *context);
}

bool MD5HexOfBytes(const char16_t* text, size_t length, char16_t* out, size_t room) {
  if (!text) length = 0;
  // The units go in as little-endian bytes whatever the host order; a block at a time.
  constexpr size_t kUnitsPerChunk = 256;
  unsigned char chunk[kUnitsPerChunk * 2];
  MD5_CTX context;
  MD5Init(&context);
  for (size_t done = 0; done < length;) {
    const size_t n = std::min(kUnitsPerChunk, length - done);
    for (size_t i = 0; i < n; ++i) {
      chunk[2 * i] = static_cast<unsigned char>(text[done + i] & 0xFF);
      chunk[2 * i + 1] = static_cast<unsigned char>(text[done + i] >> 8);
    }
    MD5Update(&context, chunk, 2 * n);
    done += n;
  }
  unsigned char digest[kDigestBytes];
  MD5Final(digest, &context);
  if (!out) return true;
  for (size_t i = 0; i < kDigestBytes && kHexDigitsPerByte * i + 3 <= room; ++i) {
    WriteHexPair(digest[i], out + kHexDigitsPerByte * i);
    out[kHexDigitsPerByte * i + 2] = u'\0';
  }
  return true;
}

bool MD5HexOfString(std::u16string_view in, std::u16string* out) {
  // A 32-unit buffer holds 15 pairs and the terminator: the stored form has 30 digits.
  constexpr size_t kStoredRoom = 32;
  char16_t buffer[kStoredRoom] = {};
  MD5HexOfBytes(in.data(), in.size(), buffer, kStoredRoom);
  out->assign(buffer);
  return true;
}

bool MD5HexForLocale(LCID lcid, const char16_t* text, size_t length, char* out) {
  std::string bytes;
  if (!text || !ToCodePage(AnsiCodePageOf(lcid), std::u16string_view(text, length), &bytes) ||
      bytes.empty())
    return false;
  unsigned char digest[kDigestBytes];
  Digest(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
  for (size_t i = 0; i < kDigestBytes; ++i) WriteHexPair(digest[i], out + kHexDigitsPerByte * i);
  out[kDigestBytes * kHexDigitsPerByte] = '\0';
  return true;
}

std::optional<std::string> MD5HexForLocale(LCID lcid, std::u16string_view text) {
  char hex[kDigestBytes * kHexDigitsPerByte + 1];
  if (!MD5HexForLocale(lcid, text.data(), text.size(), hex)) return std::nullopt;
  return std::string(hex);
}

}  // namespace Ondrix
