// The user-dictionary commands "userword" and "userdict": adding and deleting the user's own
// translations, and creating, importing, editing, exporting and deleting whole user
// dictionaries, with the file dialogs that choose their files.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "lexiscope/engine/command_processor.h"
#include "lexiscope/engine/shell_services.h"

namespace Lexiscope {

// The user dictionary folder: the user data folder + "My Dictionaries/"; empty without the
// application state.
std::u16string UserDictionaryFolder();

// The (description, patterns) pairs of a filter text whose parts are each ended by LF; a
// description without patterns is dropped.
std::vector<FileDialogFilter> ParseDialogFilters(std::u16string_view text);

// The script that reopens the dictionary settings of a profile in the page.
std::u16string DicSettingsScript(std::u16string_view profileId);

// The page function that tells the user an added translation could not be written.
inline constexpr std::u16string_view kUserWordNotAddedScript = u"View.userWordNotAdded();";

// Each returns 0 or 31. An empty profile id means the current profile.
int CreateUserDictionary(std::u16string_view location, std::u16string_view profileId);
// Asks for a new file; *location receives the chosen path. Cancel gives 31.
int CreateUserDictionaryFile(std::u16string* location, std::u16string_view profileId);
// Asks for an existing file; cancel gives 0.
int AddExistingUserDictionary(std::u16string_view profileId);
int DeleteUserDictionary(std::u16string_view profileId, std::u16string_view dicId);
// Asks where to; the file replaces what is there as a whole. Cancel gives 0.
int ExportUserDictionary(std::u16string_view location);
int OpenWithShell(std::u16string_view location);
int DeleteUserTranslation(std::u16string_view dicId, std::u16string_view word,
                          std::u16string_view translation, std::u16string_view comment);
int OfferAddTranslation(std::u16string_view word, CCommandProcessor& processor);
int OfferReportTranslation(std::u16string_view word, CCommandProcessor& processor);

// The pause before the dictionary settings are reopened after a change (300 ms); tests and
// fuzzing shorten it.
void SetDicSettingsPause(std::chrono::milliseconds pause);

// The slots of "userword" and "userdict".
void FillUserDictionarySlots(CommandHandlers& handlers);

}  // namespace Lexiscope
