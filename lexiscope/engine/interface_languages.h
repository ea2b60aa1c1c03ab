// The interface languages of the program: those the page set and the language packs have.
// Header-only, for the tools that build the pages as well.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace Lexiscope {

// English, Latvian and Lithuanian.
inline constexpr std::array<uint32_t, 3> kInterfaceLanguages = {1033, 1062, 1063};

constexpr bool IsInterfaceLanguage(uint32_t language) {
  return std::find(kInterfaceLanguages.begin(), kInterfaceLanguages.end(), language) !=
         kInterfaceLanguages.end();
}

}  // namespace Lexiscope
