// Texts for log lines: outside texts (page arguments, dictionary words) can be of any length,
// and a log must not take them whole.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Ondrix {

// Characters a logged text keeps.
inline constexpr size_t kMaxLogTextLength = 400;

// The text when it has at most limit UTF-16 units; otherwise its start, cut before a
// character (never between the halves of a surrogate pair), followed by "…".
std::u16string LogText(std::u16string_view text, size_t limit = kMaxLogTextLength);

}  // namespace Ondrix
