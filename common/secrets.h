// The keys and salts the system needs at run time. They are settings, never built into the
// program: read from HKLM, then HKCU, key "Software\Ondrix\Keys", written by the setup step.
// Callers never log or show them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Ondrix {

inline constexpr std::u16string_view kSecretsKey = u"Software\\Ondrix\\Keys";

// Text settings (REG_SZ).
inline constexpr std::u16string_view kHandshakeSuffix = u"HandshakeSuffix";
inline constexpr std::u16string_view kLookupHashPrefix = u"LookupHashPrefix";
inline constexpr std::u16string_view kSignedValueSalt = u"SignedValueSalt";
// The raw key bytes (REG_BINARY).
inline constexpr std::u16string_view kDictionaryFileKey = u"DictionaryFileKey";

// False when the value is missing in both hives or has another type; *out is then untouched.
bool ReadSecretText(std::u16string_view name, std::u16string* out);
bool ReadSecretBytes(std::u16string_view name, std::vector<uint8_t>* out);

}  // namespace Ondrix
