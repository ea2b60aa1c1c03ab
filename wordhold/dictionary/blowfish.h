// Blowfish, the 64-bit block cipher of dictionary entries: the standard tables and key
// schedule, 16 rounds, and ECB over byte buffers whose 32-bit halves are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace Ondrix {

inline constexpr size_t kBlowfishBlockSize = 8;
inline constexpr size_t kBlowfishMaxKeyLength = 56;

struct BlowfishContext {
  uint32_t p[18];
  uint32_t s[4][256];
};

// Keys ctx with 1 to kBlowfishMaxKeyLength bytes (cycled, first byte most significant);
// 521 block encipherments. A key of another length leaves ctx with the unkeyed tables and
// returns false.
bool BlowfishInit(BlowfishContext* ctx, const uint8_t* key, size_t keyLength);
// One block in place; left and right are the block's two 32-bit halves.
void BlowfishEncrypt(const BlowfishContext* ctx, uint32_t* left, uint32_t* right);
void BlowfishDecrypt(const BlowfishContext* ctx, uint32_t* left, uint32_t* right);

// ECB in place over whole 8-byte blocks (a shorter tail is left as it is). Bytes 0-3 of each
// block are the left half and bytes 4-7 the right half, both little-endian.
// Cost: O(n).
void BlowfishEncipherBlocks(const BlowfishContext& ctx, std::span<uint8_t> bytes);
void BlowfishDecipherBlocks(const BlowfishContext& ctx, std::span<uint8_t> bytes);

}  // namespace Ondrix
