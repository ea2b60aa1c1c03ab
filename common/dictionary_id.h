// The check of a dictionary id that comes from outside files or callers before it becomes part
// of a registry key name.
#pragma once

#include <string_view>

namespace Ondrix {

// Ids are registry key names chosen by the installer or made for user dictionaries (braced
// GUIDs); nothing else needs more than this.
inline constexpr size_t kMaxDictionaryIdLength = 255;

// True when id is 1 to kMaxDictionaryIdLength characters, each an ASCII letter or digit or one
// of { } - _ . — so it can never name another key (no backslash) nor carry markup.
bool IsValidDictionaryId(std::u16string_view id);

}  // namespace Ondrix
