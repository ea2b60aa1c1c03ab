// The validating UTF conversions at the lexicon and rule-file boundaries: malformed input
// gives false, never an exception and never a replacement character.
#pragma once

#include <utf8.h>

#include <iterator>
#include <string>
#include <string_view>

namespace Ondrix::Grammar {

inline bool CheckedUtf8(std::u16string_view in, std::string& out) {
  try {
    out.clear();
    utf8::utf16to8(in.begin(), in.end(), std::back_inserter(out));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

inline bool CheckedUtf16(std::string_view in, std::u16string& out) {
  try {
    out.clear();
    utf8::utf8to16(in.begin(), in.end(), std::back_inserter(out));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace Ondrix::Grammar
