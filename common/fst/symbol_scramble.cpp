#include "common/fst/symbol_scramble.h"

#include <cstddef>
#include <cstdint>

namespace Ondrix {
namespace {

// Each stored byte depends on its text byte, the previous stored byte and its position, so
// that repeated symbols do not show as repeated patterns.
constexpr uint8_t kByteMask = 0x5C;
constexpr uint8_t kChainSeed = 0x3A;

uint8_t PositionSalt(size_t i) { return static_cast<uint8_t>(i * 0x9D + (i >> 8)); }

}  // namespace

std::string ScrambleSymbolText(std::string_view text) {
  std::string stored(text.size(), '\0');
  uint8_t previous = kChainSeed;
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t plain = static_cast<uint8_t>(text[i]);
    const uint8_t s = static_cast<uint8_t>((plain ^ kByteMask) + previous + PositionSalt(i));
    stored[i] = static_cast<char>(s);
    previous = s;
  }
  return stored;
}

std::string UnscrambleSymbolText(std::string_view stored) {
  std::string text(stored.size(), '\0');
  uint8_t previous = kChainSeed;
  for (size_t i = 0; i < stored.size(); ++i) {
    const uint8_t s = static_cast<uint8_t>(stored[i]);
    text[i] = static_cast<char>(static_cast<uint8_t>(s - previous - PositionSalt(i)) ^ kByteMask);
    previous = s;
  }
  return text;
}

}  // namespace Ondrix
