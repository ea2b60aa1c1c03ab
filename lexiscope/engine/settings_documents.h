// The two settings documents the pages read: the general settings XML for the options
// stylesheet and the settings JSON for the page scripts. Both are built by concatenation on
// request; CAppState::GetGeneralSettingsXml and CAppState::GetSettingsJson are defined here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Lexiscope {

// What the general settings document shows.
struct GeneralSettings {
  bool launchOnStartUp = true;
  bool hotKeyEnabled = true;
  bool onlineDictionaryEnabled = true;
  bool autoTranslate = true;
  bool saveHistory = true;
  int32_t hotKeyFlags = 6;        // 4 shift, 2 ctrl, 1 alt
  int32_t hotKeyVirtualKey = 84;  // the low 16 bits are the key's character
};

// "<general>…</general>" without declaration or whitespace; each leaf is
// "<name value=\"…\" />".
std::u16string GeneralSettingsXml(const GeneralSettings& settings);

// "true" or "false".
std::u16string_view BoolToText(bool value);

// The hot key's character, or empty for 0 and for a code XML cannot carry.
std::u16string HotKeyText(int32_t virtualKey);

// Whether text is exactly one JSON value that a page can parse: jsoncpp accepts it strictly,
// and it holds no U+0000, no lone surrogate and no control character inside a string.
bool IsOneJsonValue(std::u16string_view text);

}  // namespace Lexiscope
