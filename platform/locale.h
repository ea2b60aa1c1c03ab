// Language ids, code pages, UTF-8, collation and case mapping: the locale services of the
// Windows design, backed by ICU.
#pragma once

#include <string>
#include <string_view>

#include "platform/export.h"
#include "platform/wintypes.h"

namespace Ondrix {

// One row per language the system knows; the only table of language ids.
struct LanguageInfo {
  LCID lcid;
  const char* locale;           // ICU / POSIX form, e.g. "lv_LV"
  const char16_t* englishName;  // e.g. u"Latvian"
  UINT ansiCodePage;            // e.g. 1257
};

// The row for lcid, or null when the language is not one of ours.
ONDRIX_API const LanguageInfo* FindLanguage(LCID lcid);
// The ANSI code page of lcid, or 0 when the language is unknown.
ONDRIX_API UINT AnsiCodePageOf(LCID lcid);

// Code page 0 stands for the system ANSI code page, which is 1252 here.
constexpr UINT CP_ACP = 0;

// Converts UTF-16 text to windows-1251, -1252 or -1257 (or CP_ACP). Each code point the code
// page cannot hold becomes one '?' (a surrogate pair is one code point; a lone surrogate is
// one '?'). Replaces *out; false only for an unsupported code page.
// Cost: O(n), no allocation beyond *out.
ONDRIX_API bool ToCodePage(UINT codePage, std::u16string_view in, std::string* out);
// Converts bytes of windows-1251, -1252 or -1257 (or CP_ACP) to UTF-16; a byte the code page
// leaves undefined becomes U+FFFD. Replaces *out; false only for an unsupported code page.
ONDRIX_API bool FromCodePage(UINT codePage, std::string_view in, std::u16string* out);

// Each ill-formed UTF-8 sequence (maximal subpart) becomes U+FFFD.
ONDRIX_API std::u16string Utf8ToUtf16(std::string_view in);
// Each lone surrogate becomes U+FFFD.
ONDRIX_API std::string Utf16ToUtf8(std::u16string_view in);

// CompareStringW flags and results, with their Windows values.
constexpr DWORD NORM_IGNORECASE = 0x1;
constexpr DWORD NORM_IGNORENONSPACE = 0x2;
constexpr int CSTR_LESS_THAN = 1;
constexpr int CSTR_EQUAL = 2;
constexpr int CSTR_GREATER_THAN = 3;

// Compares a and b in the sort order of lcid (the root order when lcid is unknown).
// Flags: none (case and accents count), NORM_IGNORECASE, NORM_IGNORENONSPACE (accents
// ignored, case still counts) or both. Returns CSTR_LESS_THAN, CSTR_EQUAL, CSTR_GREATER_THAN,
// or 0 on failure (any other flag, text longer than 2^31-1 units, no collator).
ONDRIX_API int CompareStringLang(LCID lcid, DWORD flags, std::u16string_view a,
                                 std::u16string_view b);
// The sort key of text under the collator of CompareStringLang(lcid, flags, ...): comparing
// two keys bytewise (std::string's <) gives the same result as comparing the texts, so a long
// list sorts by memory comparisons. Replaces *key; false on the same failures.
// Cost: O(n) for one key.
ONDRIX_API bool CollationSortKey(LCID lcid, DWORD flags, std::u16string_view text,
                                 std::string* key);

// Simple one-to-one case mapping per code point; a lone surrogate unit is left unchanged.
ONDRIX_API char16_t ToLowerChar(char16_t c);
ONDRIX_API char16_t ToUpperChar(char16_t c);
ONDRIX_API std::u16string ToLowerText(std::u16string_view text);
ONDRIX_API std::u16string ToUpperText(std::u16string_view text);
// True for a code point of a letter class (Unicode alphabetic).
ONDRIX_API bool IsLetter(char32_t c);

}  // namespace Ondrix
