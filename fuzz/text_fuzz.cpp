// Outside text through the conversions and the XML escaping: UTF-8 and code-page bytes
// decode to well-formed UTF-16, re-encode consistently, and escaped text is safe XML content.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/xml_text.h"
#include "platform/locale.h"

namespace {

bool IsLead(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsTrail(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

void CheckWellFormed(std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsLead(text[i]) && i + 1 < text.size() && IsTrail(text[i + 1])) {
      ++i;
    } else if (IsLead(text[i]) || IsTrail(text[i])) {
      std::abort();
    }
  }
}

void CheckXmlCharacters(std::u16string_view text) {
  CheckWellFormed(text);
  for (char16_t c : text) {
    if (c == 0xFFFE || c == 0xFFFF) std::abort();
    if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') std::abort();
  }
}

void CheckXmlSafe(std::u16string_view escaped) {
  CheckXmlCharacters(escaped);
  for (char16_t c : escaped) {
    if (c == u'<' || c == u'>' || c == u'"') std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const std::u16string fromUtf8 = Ondrix::Utf8ToUtf16(bytes);
  CheckWellFormed(fromUtf8);
  // Well-formed text survives the trip through UTF-8 unchanged.
  if (Ondrix::Utf8ToUtf16(Ondrix::Utf16ToUtf8(fromUtf8)) != fromUtf8) std::abort();
  CheckXmlSafe(Ondrix::XmlEscapeText(fromUtf8));

  // The same bytes as raw UTF-16 units, lone surrogates included.
  std::u16string units(size / 2, u'\0');
  for (size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  CheckXmlSafe(Ondrix::XmlEscapeText(units));
  CheckXmlCharacters(Ondrix::ReplaceNonXmlCharacters(units));
  CheckWellFormed(Ondrix::Utf8ToUtf16(Ondrix::Utf16ToUtf8(units)));

  for (UINT codePage : {1251u, 1252u, 1257u}) {
    std::u16string decoded;
    std::string encoded;
    if (!Ondrix::FromCodePage(codePage, bytes, &decoded) || decoded.size() != size) std::abort();
    if (!Ondrix::ToCodePage(codePage, decoded, &encoded) || encoded.size() != size) std::abort();
    // Every defined byte comes back as itself; undefined ones come back as '?'.
    for (size_t i = 0; i < size; ++i) {
      if (encoded[i] != bytes[i] && !(decoded[i] == 0xFFFD && encoded[i] == '?')) std::abort();
    }
    if (!Ondrix::ToCodePage(codePage, units, &encoded) || encoded.size() > units.size())
      std::abort();
  }
  return 0;
}
