// The shell's test log: with ONDRIX_SHELL_LOG=<file>, one line per routed message, window
// shown or closed, page load end, message box, file dialog and missing tray.
#pragma once

#include <string>
#include <string_view>

namespace Lexiscope {

bool ShellLogEnabled();
// Appends the line (a line end is added; CR and LF inside become blanks). Any thread.
void ShellLog(std::string_view line);
void ShellLog(std::u16string_view line);

// A text cut to its first 200 characters, for a log line.
std::u16string_view LogExcerpt(std::u16string_view text);

}  // namespace Lexiscope
