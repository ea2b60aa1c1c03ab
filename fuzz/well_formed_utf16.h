// Fuzz check shared by the decoders' targets: aborts on a lone surrogate.
#pragma once

#include <cstdlib>
#include <string>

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
