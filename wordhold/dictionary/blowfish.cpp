#include "wordhold/dictionary/blowfish.h"

#include <cstring>
#include <iterator>
#include <utility>

#include "wordhold/dictionary/blowfish_tables.h"

namespace Ondrix {

namespace {

constexpr int kRounds = 16;

inline uint32_t F(const BlowfishContext& ctx, uint32_t x) {
  return ((ctx.s[0][x >> 24] + ctx.s[1][(x >> 16) & 0xFF]) ^ ctx.s[2][(x >> 8) & 0xFF]) +
         ctx.s[3][x & 0xFF];
}

inline uint32_t LoadLe(const uint8_t* b) {
  return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
}

inline void StoreLe(uint8_t* b, uint32_t v) {
  b[0] = static_cast<uint8_t>(v);
  b[1] = static_cast<uint8_t>(v >> 8);
  b[2] = static_cast<uint8_t>(v >> 16);
  b[3] = static_cast<uint8_t>(v >> 24);
}

template <typename BlockFn>
void ForEachBlock(std::span<uint8_t> bytes, BlockFn fn) {
  for (size_t at = 0; at + kBlowfishBlockSize <= bytes.size(); at += kBlowfishBlockSize) {
    uint8_t* block = bytes.data() + at;
    uint32_t left = LoadLe(block);
    uint32_t right = LoadLe(block + 4);
    fn(&left, &right);
    StoreLe(block, left);
    StoreLe(block + 4, right);
  }
}

}  // namespace

bool BlowfishInit(BlowfishContext* ctx, const uint8_t* key, size_t keyLength) {
  std::memcpy(ctx->p, BlowfishTables::kInitialP, sizeof ctx->p);
  std::memcpy(ctx->s, BlowfishTables::kInitialS, sizeof ctx->s);
  if (key == nullptr || keyLength == 0 || keyLength > kBlowfishMaxKeyLength) return false;

  size_t next = 0;
  for (uint32_t& word : ctx->p) {
    uint32_t packed = 0;
    for (int i = 0; i < 4; ++i) {
      packed = packed << 8 | key[next];
      next = (next + 1) % keyLength;
    }
    word ^= packed;
  }
  uint32_t left = 0, right = 0;
  for (size_t i = 0; i < std::size(ctx->p); i += 2) {
    BlowfishEncrypt(ctx, &left, &right);
    ctx->p[i] = left;
    ctx->p[i + 1] = right;
  }
  for (auto& box : ctx->s) {
    for (size_t i = 0; i < std::size(box); i += 2) {
      BlowfishEncrypt(ctx, &left, &right);
      box[i] = left;
      box[i + 1] = right;
    }
  }
  return true;
}

void BlowfishEncrypt(const BlowfishContext* ctx, uint32_t* left, uint32_t* right) {
  uint32_t l = *left, r = *right;
  for (int i = 0; i < kRounds; ++i) {
    l ^= ctx->p[i];
    r ^= F(*ctx, l);
    std::swap(l, r);
  }
  std::swap(l, r);
  r ^= ctx->p[kRounds];
  l ^= ctx->p[kRounds + 1];
  *left = l;
  *right = r;
}

void BlowfishDecrypt(const BlowfishContext* ctx, uint32_t* left, uint32_t* right) {
  uint32_t l = *left, r = *right;
  for (int i = kRounds + 1; i > 1; --i) {
    l ^= ctx->p[i];
    r ^= F(*ctx, l);
    std::swap(l, r);
  }
  std::swap(l, r);
  r ^= ctx->p[1];
  l ^= ctx->p[0];
  *left = l;
  *right = r;
}

void BlowfishEncipherBlocks(const BlowfishContext& ctx, std::span<uint8_t> bytes) {
  ForEachBlock(bytes, [&](uint32_t* l, uint32_t* r) { BlowfishEncrypt(&ctx, l, r); });
}

void BlowfishDecipherBlocks(const BlowfishContext& ctx, std::span<uint8_t> bytes) {
  ForEachBlock(bytes, [&](uint32_t* l, uint32_t* r) { BlowfishDecrypt(&ctx, l, r); });
}

}  // namespace Ondrix
