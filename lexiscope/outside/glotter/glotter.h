// The keyboard-language switcher library's entry points as the browser program calls them.
// Each export carries the decorated name of the original library (asm labels).
#pragma once

#include <cstdint>

namespace Glotter {

// The decorated export names, in the binding's field order.
inline constexpr const char* kInitLanguageSwitcher = "_InitLanguageSwitcher@4";
inline constexpr const char* kShowLanguageSwitcher = "_ShowLanguageSwitcher@0";
inline constexpr const char* kGetProductLanguage = "_GetProductLanguage@0";
inline constexpr const char* kGetResoursePath = "_GetResoursePath@8";
inline constexpr const char* kGetProductTitle = "_GetProductTitle@8";
inline constexpr const char* kGetProductWebsite = "_GetProductWebsite@8";
inline constexpr const char* kGetProductEmail = "_GetProductEmail@8";
inline constexpr const char* kGetProductCopyright = "_GetProductCopyright@8";
inline constexpr const char* kGetProductName = "_GetProductName@8";
inline constexpr const char* kGetProductType = "_GetProductType@8";
inline constexpr const char* kGetConfigStringW = "_GetConfigStringW@16";

using InitLanguageSwitcherFn = int32_t (*)(int32_t);
using ShowLanguageSwitcherFn = int32_t (*)();
using GetProductLanguageFn = int32_t (*)();
// (buffer, size in bytes): a zero-terminated UTF-8 text; nonzero when written.
using GetTextFn = int32_t (*)(char* buffer, int32_t size);
// (key, buffer, size in UTF-16 units, index): nonzero when a zero-terminated value was written.
using GetConfigStringWFn = int32_t (*)(const char* key, char16_t* buffer, int32_t size,
                                       int32_t index);

}  // namespace Glotter
