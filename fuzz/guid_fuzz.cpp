// GUID text parsing: anything that is not a braced GUID is refused; what is accepted
// formats back to the same text, up to letter case.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/com.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string text(size / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  GUID g;
  if (Ondrix::ParseGuid(text, &g)) {
    const std::u16string back = Ondrix::GuidToString(g);
    if (back.size() != text.size()) std::abort();
    for (size_t i = 0; i < back.size(); ++i) {
      char16_t c = text[i];
      if (c >= u'a' && c <= u'f') c = static_cast<char16_t>(c - u'a' + u'A');
      if (c != back[i]) std::abort();
    }
  }
  // The terminated-string entry point must stop at the first U+0000 and never read past it.
  text.push_back(u'\0');
  CLSIDFromString(text.c_str(), &g);
  return 0;
}
