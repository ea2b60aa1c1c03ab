// Reading one value of an INI file by the private-profile rules.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace Lexiscope {

// Files larger than this give the default.
constexpr size_t kMaxIniFileBytes = 1024 * 1024;

// The value of key in section of the UTF-8 file (a byte-order mark is skipped; ill-formed
// bytes become U+FFFD): section and key names compare without regard to case; blanks around
// names and values are trimmed; one pair of surrounding double or single quotes is stripped;
// lines starting with ";" are comments; the first matching section and key win. The value is
// cut to maxChars units (never inside a surrogate pair). A missing, unreadable or too large
// file, or no match, gives defaultValue.
// Cost: O(file size).
std::u16string ReadIniString(const std::filesystem::path& file, std::u16string_view section,
                             std::u16string_view key, std::u16string_view defaultValue,
                             size_t maxChars);

// The same over text already in memory.
std::u16string ReadIniStringFromText(std::u16string_view text, std::u16string_view section,
                                     std::u16string_view key, std::u16string_view defaultValue,
                                     size_t maxChars);

}  // namespace Lexiscope
