// The commands that open help, start the interface-language switcher, step the font size, copy
// a text, refresh after edit keys, and show the welcome or the settings window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "lexiscope/engine/command_processor.h"

namespace Lexiscope {

inline constexpr std::u16string_view kSwitcherProgram = u"tonguewheel";
inline constexpr int32_t kMinFontSize = 40;
inline constexpr int32_t kMaxFontSize = 120;
inline constexpr int32_t kFontStep = 10;

// Opens the help page of topic (its own page when there is one, else the index); 0 opens the
// index. Always 0.
int OpenHelpTopic(int32_t topic);
// The program's help folder, ending with "/".
std::u16string HelpFolder();
// Starts the switcher from the program folder; a missing program is logged. Always 0.
int ChangeInterfaceLanguage();
// "larger", "smaller" or "update". Always 0.
int StepFont(std::u16string_view step);
// Refreshes the view unless the browser has the focus, where only "focus" does. Always 0.
int EditAccelerator(std::u16string_view command);
int ShowWelcome();
int OpenSettingsPage(std::u16string_view profile);

// The slots of "openhelp", "changeinterfacelanguage", "font", "copy", "editacc",
// "showwelcome" and "opensettings".
void FillWindowSlots(CommandHandlers& handlers);

}  // namespace Lexiscope
