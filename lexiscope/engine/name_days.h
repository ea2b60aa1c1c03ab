// Today's date and name days for the welcome page, from "names.ini" in the program folder.
#pragma once

#include <ctime>
#include <functional>

namespace Lexiscope {

class CAppState;

// The local time now; tests pass their own clock.
using LocalClock = std::function<std::tm()>;
std::tm CurrentLocalTime();

// Stores today's date ("%Y-%m-%d") and the value of key "%d%m" in section "Dati" of the
// program folder's "names.ini" ("-1" when missing, at most 79 characters) in the state.
void GetNameDays(CAppState& state, const LocalClock& clock = CurrentLocalTime);
// The same on the program's one state object; nothing when none is installed.
void GetNameDays();

}  // namespace Lexiscope
