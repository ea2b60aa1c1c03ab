// Starting the program at login: the desktop's autostart entry, which runs the program with
// the option "startup".
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Lexiscope {

// <config folder>/autostart/lexiscope.desktop (the config folder honours XDG_CONFIG_HOME).
std::filesystem::path AutostartEntryPath();

// The entry's text for the program at the given path, quoted for the Exec key.
std::string AutostartEntryText(std::string_view program);

// Writes the entry for the running program (atomically, creating the folder) or removes it.
// False, with *error saying why, when that could not be done; a missing entry is removed.
bool SetAutostartEntry(bool on, std::string* error);

// SetAutostartEntry, with a failure written to the event log.
void ApplyLaunchOnStartUp(bool on);

// Makes the entry agree with the setting at start-up: written when on and missing or not
// the running program's, removed when off; an entry that already agrees is left untouched.
// A failure is written to the event log.
void MatchAutostartEntry(bool on);

}  // namespace Lexiscope
