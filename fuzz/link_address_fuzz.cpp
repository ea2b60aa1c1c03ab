// The addresses openLink hands to the opener: whatever the page sends, what is handed over is
// one http, https or mailto address without blanks or control characters, and reading it again
// gives it back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "lexiscope/shell/natives/link_address.h"
#include "lexiscope/vocabulary/url_segment.h"
#include "platform/locale.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string url =
      Ondrix::Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::optional<std::u16string> address = Lexiscope::OpenableLinkAddress(url);
  if (!address) return 0;
  if (!Lexiscope::StartsWithNoCase(*address, u"http://") &&
      !Lexiscope::StartsWithNoCase(*address, u"https://") &&
      !Lexiscope::StartsWithNoCase(*address, u"mailto:"))
    std::abort();
  for (char16_t c : *address)
    if (c <= 0x20 || c >= 0x7F || c == u'"' || c == u'<' || c == u'>' || c == u'\\') std::abort();
  if (Lexiscope::OpenableLinkAddress(*address) != address) std::abort();
  return 0;
}
