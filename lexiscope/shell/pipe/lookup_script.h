// What the pipe and the global hot key share: the lookup script for a handed-over text, the
// language ids of the detected names, and running the script in the current page.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Lexiscope {

// Texts of this many characters or fewer are looked up from LastSourceLanguage, whatever
// their detected language.
inline constexpr size_t kShortTextLength = 12;

// The root of the default view, which replaces the settings page before a lookup runs.
inline constexpr std::u16string_view kDefaultRootAddress = u"lexiscope://default/";

// The language a hand-over names while "Detect language" is chosen: the page detects the text
// itself and the choice stays.
inline constexpr std::u16string_view kDetectLanguageId = u"99999";

// Whether "Detect language" is the chosen source of the dictionary pages.
bool DetectLanguageChosen();

// View.translateText("<languageId>","<escapedText>", true);
std::u16string HandOverScript(std::u16string_view languageId, std::u16string_view escapedText);
// View.printDetectedLanguage("<name>");
std::u16string PrintDetectedLanguageScript(std::u16string_view name);

// The language id of a detected name: ENGLISH, LATVIAN, RUSSIAN, GERMAN, FRENCH and
// LITHUANIAN, and ESTONIAN only when withEstonian is set (the hot key maps it, the pipe does
// not). Nothing for any other name.
std::optional<std::u16string> LanguageIdOfName(std::u16string_view name, bool withEstonian);

// LastSourceLanguage, set first to the default language when it is empty (in one step);
// without a function, AppDefaultLanguage.
std::u16string LastSourceLanguageOrDefault(const std::function<std::u16string()>& defaultLanguage);
// The settings object's default language, or "1063" when there is none.
std::u16string AppDefaultLanguage();

// Who hands the script over; they differ only where a browserless script is kept and in
// whether SharedBrowser is emptied when there is no browser.
enum class LookupSource { Pipe, HotKey };

// Runs the script in the current browser's main frame. No browser (or one without a main
// frame): the script waits in PendingScript3 (pipe) or PendingScript4 (hot key). On the
// settings page the frame loads the default view's root and the script waits for that load in
// PendingScript4 only. An empty script is kept but not run.
void RunLookupScript(const std::u16string& script, LookupSource source);

}  // namespace Lexiscope
