// Fuzz helpers shared by the UTF-16 decoders' targets.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

// Two readings of the input as UTF-16 units, lone surrogates included: one unit per byte (so
// ASCII seeds read as themselves), and byte pairs as little-endian units.
inline std::array<std::u16string, 2> Utf16Readings(const uint8_t* data, size_t size) {
  std::u16string units(data, data + size);
  std::u16string wide(size / 2, u'\0');
  for (size_t i = 0; i < wide.size(); ++i)
    wide[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  return {std::move(units), std::move(wide)};
}

// Aborts on a lone surrogate.
inline void CheckWellFormedUtf16(const std::u16string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      std::abort();
    }
  }
}
