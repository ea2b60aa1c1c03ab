// The name-day file through the INI reader: any text gives the default or a value of at most
// the asked length that does not end inside a surrogate pair.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lexiscope/engine/ini_file.h"
#include "platform/locale.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t maxChars = data[0] % 100;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::u16string text = Ondrix::Utf8ToUtf16(bytes);
  for (const char16_t* key : {u"0101", u"2902", u""}) {
    const std::u16string value =
        Lexiscope::ReadIniStringFromText(text, u"Dati", key, u"-1", maxChars);
    if (value == u"-1") continue;
    if (value.size() > maxChars) std::abort();
    if (!value.empty() && value.back() >= 0xD800 && value.back() <= 0xDBFF) std::abort();
  }
  return 0;
}
