// The start-up steps that need no window system: the switcher's values into the settings
// object, the user-interface language pack into the resource facility, the system's version.
#pragma once

#include <memory>
#include <string>

#include "lexiscope/engine/resource_facility.h"
#include "lexiscope/shell/glotter_binding.h"

namespace Lexiscope {

class CAppState;

// "<program folder><language id>/<resource library name>".
std::u16string LanguagePackPath(const CAppState& state, LCID language);

// Reads and parses a pack file (at most 4 MiB); each malformed line goes to the event log
// and is skipped. The pack's copy of the page texts, "language.xsl" beside it, comes with it
// when it passes CheckLanguageFragmentCopy (else the log says why). Null when the pack file
// cannot be read.
std::shared_ptr<const TextPack> ReadLanguagePack(const std::u16string& path);

// Step 17: makes the language's pack the facility's current module; false (the built-in
// texts stay current) when it cannot be read.
bool LoadUiLanguagePack(const CAppState& state, LCID language, ResourceFacility& facility);

// The interface language the user chose on the settings page ("UILanguage" of the settings
// key), else the switcher's product language.
LCID ChosenUiLanguage(LCID productLanguage);

// Steps 13 to 16: resource-page addresses and name days, product name and type, default
// language and profile, then the configuration strings.
void StoreSwitcherValues(const GlotterBinding& binding, LCID uiLanguage, CAppState& state);

// Records the operating system's name and version ("Linux 6.1.0-18-amd64") in the state.
void GetOSVersionText(CAppState& state);

// The string from the current module, empty when there is none.
std::u16string LoadString(uint32_t id);

}  // namespace Lexiscope
