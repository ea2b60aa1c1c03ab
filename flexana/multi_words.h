// The multi-word phrases whose words the analysis pipeline joins with '_' before it cuts a
// text into tokens.
#pragma once

#include <span>
#include <string>

#include "platform/wintypes.h"

namespace Ondrix {

// The phrases of a language in code page 1257, each ending in one space, in the order they
// are tried: 61 for Latvian (1062), 32 for Lithuanian (1063), none for any other language.
std::span<const std::string> MultiWordList(LCID lcid);

}  // namespace Ondrix
