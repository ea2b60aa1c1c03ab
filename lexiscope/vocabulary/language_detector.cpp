// The only file that sees the detector library.
#include "lexiscope/vocabulary/language_detector.h"

#include <cstdio>  // the detector's header uses FILE without including it

#include <cld2/public/compact_lang_det.h>
#include <cld2/public/encodings.h>

#include <climits>
#include <string>

#include "platform/locale.h"

namespace Lexiscope {
namespace {

// Codes past this are not names the callers know, although the detector's table is larger.
constexpr int kLastNamedLanguage = 160;

std::u16string WidenAscii(const char* name) {
  std::u16string wide;
  for (const char* p = name; *p != '\0'; ++p) wide += static_cast<char16_t>(*p);
  return wide;
}

}  // namespace

LanguageDetector::LanguageDetector(std::u16string_view text) {
  const size_t zero = text.find(u'\0');
  text_ = std::u16string(zero == std::u16string_view::npos ? text : text.substr(0, zero));
  const std::string utf8 = Ondrix::Utf16ToUtf8(text_);

  CLD2::CLDHints hints{};
  hints.content_language_hint = nullptr;
  hints.tld_hint = "";
  hints.encoding_hint = CLD2::UNKNOWN_ENCODING;
  hints.language_hint = CLD2::LITHUANIAN;
  CLD2::Language language3[3] = {CLD2::UNKNOWN_LANGUAGE, CLD2::UNKNOWN_LANGUAGE,
                                 CLD2::UNKNOWN_LANGUAGE};
  int percent3[3] = {};
  double normalizedScore3[3] = {};
  int textBytes = 0;
  bool isReliable = false;
  // The detector counts bytes in an int; longer texts are detected by their beginning.
  int length = utf8.size() > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(utf8.size());
  while (static_cast<size_t>(length) < utf8.size() && length > 0 &&
         (static_cast<unsigned char>(utf8[length]) & 0xC0) == 0x80)
    --length;  // never cut inside a character
  CLD2::ExtDetectLanguageSummary(utf8.data(), length, /*is_plain_text=*/true, &hints,
                                 /*flags=*/0, language3, percent3, normalizedScore3, nullptr,
                                 &textBytes, &isReliable);

  const int code = static_cast<int>(language3[0]);
  name_ = code > kLastNamedLanguage ? std::u16string(u"invalid_language")
                                    : WidenAscii(CLD2::LanguageName(language3[0]));
}

}  // namespace Lexiscope
