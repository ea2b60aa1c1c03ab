// The Office, Internet Explorer and browser integration: the registry entries that the suite's
// add-ins, context-menu entries, speller and Word templates are switched by, the probes of the
// other programs' versions, and the web browsers' open commands. Everything is read and written
// through the registry routines (values go to HKCU only); no other program is started.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "lexiscope/engine/app_state.h"
#include "platform/registry.h"

namespace Lexiscope {

inline constexpr std::u16string_view kWordAddinKey =
    u"SOFTWARE\\Microsoft\\Office\\Word\\Addins\\OXTranslAddIn.Connect";
inline constexpr std::u16string_view kOutlookAddinKey =
    u"SOFTWARE\\Microsoft\\Office\\Outlook\\Addins\\OXTranslAddIn-Outlook.Connect";
inline constexpr std::u16string_view kEnglishMenuKey =
    u"Software\\Microsoft\\Internet Explorer\\MenuExt\\Translate with Ondrixo Deskaras";
inline constexpr std::u16string_view kLithuanianMenuKey =
    u"Software\\Microsoft\\Internet Explorer\\MenuExt\\Versk naudodamas „Ondrixės Deskarą“";
inline constexpr std::u16string_view kProductLanguageKey = u"SOFTWARE\\Ondrix\\Ondrixo Deskaras";
inline constexpr std::u16string_view kSpellerKey =
    u"Software\\Microsoft\\Spelling\\Spellers\\OxWin8SpellCheck";
inline constexpr std::u16string_view kSpellerClsid = u"{9B4C49EB-AFEC-4A67-94CB-8E399AA07F7E}";
inline constexpr std::u16string_view kIEKey = u"SOFTWARE\\Microsoft\\Internet Explorer";
inline constexpr std::u16string_view kWordAppPathKey =
    u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Winword.exe";
// "Contexts" of an active entry: the default menu (1) and text selections (16).
constexpr DWORD kMenuContextsActive = 17;

// The Word template gallery's keys for Word's major version text.
std::u16string TemplateProviderKey(std::u16string_view wordVersion);
std::u16string TemplateContentKey(std::u16string_view wordVersion);
// "res://" + program folder + "LexiscopeBHO.dll/201".
std::u16string ContextMenuScriptAddress(std::u16string_view programFolder);

// Internet Explorer's version: "svcVersion", else "Version" (at most 100 bytes each).
// False when neither can be read or the text has no ".".
bool GetIEVersion(int* major, int* minor);
// The parse of such a text: the numbers before the first "." and between the first and the
// second "." (minor 0 without a second "."). False without any ".".
bool ParseIEVersion(std::u16string_view text, int* major, int* minor);
// The text after the last "." of the ProgID's "CurVer" in the classes view (the whole text
// without a "."); empty when it cannot be read.
std::u16string GetProgIdVersion(std::u16string_view progId);
// 64 or 32 by Word's executable ("App Paths"), 0 when Word is not registered.
int GetWordBitness();
// 64 for a PE file whose machine is AMD64 or ARM64, else 32 (also for what is no PE file or
// cannot be read). Reads only the DOS header and the PE header's first bytes.
int ExecutableBitness(const std::string& path);
// The same over bytes already in memory.
int ExecutableBitnessOfBytes(std::string_view bytes);
// Office's user-interface language for Word version text wordVersion: HKCU "UILanguage",
// else HKLM "SKULanguage" (the 32-bit view when Windows is 64-bit and Word 32-bit), else 1033.
DWORD GetOfficeUILanguage(std::u16string_view wordVersion, int windowsBitness, int wordBitness);
// Deletes a key with everything below it; true when it is gone afterwards.
bool DeleteRegistryTree(Ondrix::RegRoot root, std::u16string_view path);
// After the page changed the WordTemplates flag: points the template gallery at the list
// file for Office's language, or removes the gallery's entries. Failures are ignored.
void InstallWordTemplates(CAppState& state);
// The browsers' open commands (user first); empty when absent.
std::u16string GetFirefoxOpenCommand();
std::u16string GetChromeOpenCommand();

// The steps CAppState::Load and CAppState::Save run for the integration.
class OfficeIntegration : public IntegrationState {
 public:
  void Load(CAppState& state) override;
  bool Save(CAppState& state) override;
};

}  // namespace Lexiscope
