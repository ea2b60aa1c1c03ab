// Code-page conversions that fail instead of putting '?' or U+FFFD in place of what the
// other side cannot hold: the engines skip a reading or end a loop on such a failure.
#pragma once

#include <string>
#include <string_view>

#include "platform/locale.h"

namespace Ondrix {

// True when every character of text has a byte in the code page; *bytes holds them.
inline bool ToCodePageExactly(UINT codePage, std::u16string_view text, std::string* bytes) {
  std::u16string back;
  return ToCodePage(codePage, text, bytes) && FromCodePage(codePage, *bytes, &back) && back == text;
}

// True when every byte of text is defined in the code page; *wide holds the characters.
inline bool FromCodePageExactly(UINT codePage, std::string_view text, std::u16string* wide) {
  return FromCodePage(codePage, text, wide) && wide->find(u'\uFFFD') == std::u16string::npos;
}

}  // namespace Ondrix
