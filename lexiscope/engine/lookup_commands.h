// The lookup, search and word-form commands: the selection and search text, profile switches,
// the title list handed to the view, and the handlers of their command rows.
#pragma once

#include <string>
#include <string_view>

#include "lexiscope/engine/command_processor.h"

namespace Lexiscope {

// Keeps the text from its first character that is not a space, tab, LF or CR to its last that
// is none of those nor a backslash; the text unchanged when either is missing.
std::u16string TrimSelection(std::u16string_view text);
// The lookup state's selection, trimmed, with every backslash turned into a space.
std::u16string GetSelectedText();
// Makes the trimmed text the search text, then posts it (+10, lParam 1) and a refresh (+9).
void SetSearchText(std::u16string_view text);

// +13 with the current translator's title list; nothing without a translator. Always 0.
int PostTitleList();
// Posts the title list unless the lookup state says it has been handed to the view, then
// records that it has.
void TitleListCheck();
// +11 with the index of the first title; 0 or 31.
int ReloadAutocomplete();
// +24 with the current translator's alphabet, then +21 with state; 0 or 31.
int SetScreenKeyboardState(std::u16string_view state);

// The slots of "switchprofile", the selection commands, "translateword", "analyzeword",
// "loadtitlelist", "reloadtoa" and "setscrkeyboardstate".
void FillLookupSlots(CommandHandlers& handlers);

}  // namespace Lexiscope
