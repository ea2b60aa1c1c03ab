// The browser program's registry routines: reads from HKCU, then HKLM, writes to HKCU only,
// over a small store interface that tests can replace to make a chosen write fail.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lexiscope/engine/interface_languages.h"
#include "platform/registry.h"
#include "platform/wintypes.h"

namespace Lexiscope {

// The program's settings key.
inline constexpr std::u16string_view kSettingsKey = u"Software\\Ondrix\\Lexiscope";

// The interface language the user chose on the settings page (REG_DWORD); only an interface
// language (IsInterfaceLanguage) counts.
inline constexpr std::u16string_view kUiLanguageValue = u"UILanguage";

// The routines' results.
constexpr int kRegistryOk = 0;
constexpr int kRegistryFailed = 31;

// A window placement record as stored (REG_BINARY of exactly this size).
constexpr size_t kWindowPlacementSize = 44;
using WindowPlacementBytes = std::array<uint8_t, kWindowPlacementSize>;

// Raw access to the store: the platform's registry in the program.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // The value's type and exact bytes; false when the key or the value is missing.
  virtual bool Query(Ondrix::RegRoot root, std::u16string_view subkey, std::u16string_view name,
                     DWORD* type, std::vector<uint8_t>* data) = 0;
  // Create the key when missing and store the value; false on failure.
  virtual bool WriteString(std::u16string_view subkey, std::u16string_view name,
                           std::u16string_view text) = 0;
  virtual bool WriteDword(std::u16string_view subkey, std::u16string_view name, DWORD value) = 0;
};

// The store the routines use: the platform registry unless a test installed another.
SettingsStore& CurrentSettingsStore();
// Installs store (null restores the platform registry); the caller keeps it alive meanwhile.
void SetSettingsStore(SettingsStore* store);

// Every routine returns kRegistryOk or kRegistryFailed and leaves its output unchanged on
// failure.

// REG_SZ or REG_EXPAND_SZ (not expanded). A size of 0 succeeds with *out unchanged;
// otherwise the text is size/2 units with one trailing U+0000 dropped when present.
int ReadRegistryString(Ondrix::RegRoot root, std::u16string_view subkey, std::u16string_view name,
                       std::u16string* out);
int ReadRegistryStringUserFirst(std::u16string_view subkey, std::u16string_view name,
                                std::u16string* out);
// Exactly 4 bytes, of any type.
int ReadRegistryDword(Ondrix::RegRoot root, std::u16string_view subkey, std::u16string_view name,
                      DWORD* out);
int ReadRegistryDwordUserFirst(std::u16string_view subkey, std::u16string_view name, DWORD* out);
// From the settings key, HKCU then HKLM; a hive's value counts only as REG_BINARY of exactly
// kWindowPlacementSize bytes.
int ReadWindowPlacement(std::u16string_view name, WindowPlacementBytes* out);

// To HKCU, creating missing keys: REG_SZ with its terminator, REG_DWORD.
int WriteRegistryString(std::u16string_view subkey, std::u16string_view name,
                        std::u16string_view text);
int WriteRegistryDword(std::u16string_view subkey, std::u16string_view name, DWORD value);

// A DWORD of the settings key (user first) as a flag (not 0) or a number; *field keeps its
// value when neither hive holds one.
void ReadSettingFlag(std::u16string_view name, bool* field);
void ReadSettingNumber(std::u16string_view name, int32_t* field);

// The data of a signed value "data|digest" under the settings key (user first): the digest
// must be exactly MD5HexOfString(data + salt), the salt being the "SignedValueSalt" setting.
// Empty when the value is absent or empty, has no bar, does not verify, or there is no salt.
std::u16string ReadSignedRegistryString(std::u16string_view name);

}  // namespace Lexiscope
