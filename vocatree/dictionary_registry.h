// The registry records of profiles and dictionaries, both hives merged with the current
// user's values winning, and the machine-translation route key. Nothing here reports an
// error: what is missing or unreadable reads as empty, 0, false or no entry.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/wintypes.h"

// Below HKLM (the installer's records) and HKCU (the user's changes) alike.
inline constexpr std::u16string_view kDictionariesRoot = u"Software\\Ondrix\\Dictionaries";

// Addresses one profile key (name = profile name, profile empty) or one dictionary key
// (name = dictionary id, profile = its profile's name). A plain value: it holds no open key,
// and every operation opens and closes what it needs.
class CDictionaryRegKey {
 public:
  CDictionaryRegKey() = default;
  explicit CDictionaryRegKey(std::u16string name, std::u16string profile = {})
      : name(std::move(name)), profile(std::move(profile)) {}

  // The key path below either hive's root.
  std::u16string KeyPath() const;

  // Of a profile key.
  std::u16string GetDescription() const;
  DWORD GetFromLanguage() const;
  DWORD GetToLanguage() const;
  // The profile's dictionaries from both hives, once each, in ascending id order by UTF-16
  // code units: the order in which they are loaded. A subkey named exactly "Domains" is none.
  std::vector<CDictionaryRegKey> EnumDictionaries() const;

  // Of a dictionary key.
  std::u16string GetURL() const;
  std::u16string GetHandlerGUID() const;
  bool IsEnabled() const;
  bool IsNotInTitleList() const;
  // Writes Enabled (REG_DWORD 1 or 0) to the current user's key, creating it as needed; the
  // machine's records are never written. A failed write is ignored.
  void SetEnabled(bool flag) const;

  std::u16string name;
  std::u16string profile;
};

// Profile names in ascending UTF-16 code-unit order: the machine's profile keys that hold a
// Description value, and every profile key of the current user, each name once.
std::vector<std::u16string> EnumProfiles();

// "<profiles>", each profile's Description as it stands in EnumProfiles order, "</profiles>".
std::u16string GetProfilesXml();

// Whether the suite's machine-translation product routes from one language id to another:
// HKLM "Software\Ondrix\Routewise\Routes\<from>" holds a value named <to>, of any type.
bool HasTranslationRoute(DWORD fromLanguage, DWORD toLanguage);
