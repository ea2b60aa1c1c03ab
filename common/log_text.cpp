#include "common/log_text.h"

namespace Ondrix {

std::u16string LogText(std::u16string_view text, size_t limit) {
  if (text.size() <= limit) return std::u16string(text);
  size_t cut = limit;
  // A low surrogate at the cut belongs with the high one before it.
  if (cut > 0 && text[cut] >= 0xDC00 && text[cut] <= 0xDFFF && text[cut - 1] >= 0xD800 &&
      text[cut - 1] <= 0xDBFF)
    --cut;
  return std::u16string(text.substr(0, cut)) + u"\u2026";
}

}  // namespace Ondrix
