#include "flexana/morph_tags.h"

#include <algorithm>
#include <charconv>

#include "common/morph_tag.h"

namespace Ondrix {
namespace {

constexpr LCID kLithuanian = 1063;

// The longest leading decimal number, read the same way in every locale; 0 when there is none.
double LeadingNumber(std::string_view text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  return value;
}

}  // namespace

std::string MakeNumberTag(std::string_view token) {
  std::string tag(MorphTag::kNumberTag);
  std::string text(token);
  std::replace(text.begin(), text.end(), ',', '.');
  const double value = LeadingNumber(text);
  const char last = text.empty() ? '\0' : text.back();
  tag[MorphTag::kNumber] = last == '1' && value != 11 ? 's' : 'p';
  if (value > 0 && (last == '0' || (value >= 11 && value <= 19))) tag[MorphTag::kCase] = 'g';
  return tag;
}

std::string MakePunctuationTag(std::string_view token) {
  std::string tag(MorphTag::kPunctuationTag);
  if (!token.empty()) tag[MorphTag::kPunctuationMark] = token.front();
  return tag;
}

std::string_view PartOfSpeechCode(char letter, LCID lcid) {
  switch (letter) {
    case 'a':
      return "AJ";
    case 'c':
      return "CJ";
    case 'd':
      return "DIG";
    case 'g':
      return lcid == kLithuanian ? "PN" : "PC";
    case 'i':
      return "IJ";
    case 'm':
      return "NUM";
    case 'n':
      return "N";
    case 'o':
      return "ONO";
    case 'p':
      return "PR";
    case 'q':
      return "PART";
    case 'r':
      return "AV";
    case 's':
      return "PP";
    case 't':
      return "PUNCT";
    case 'v':
      return "V";
    case 'w':
      return "AUX";
    case 'x':
      return "EXCL";
    case 'y':
      return "ABBR";
    default:
      return "NONE";
  }
}

}  // namespace Ondrix
