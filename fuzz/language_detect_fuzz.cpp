// Texts from the hot key, the pipe and the pages through language detection: any UTF-16
// text, lone surrogates and zeros included, gives a name and keeps the text up to its zero.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lexiscope/vocabulary/escape_js.h"
#include "lexiscope/vocabulary/language_detector.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string text(size / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));

  const Lexiscope::LanguageDetector detector(text);
  if (detector.name().empty()) std::abort();
  if (detector.text() != text.substr(0, text.find(u'\0'))) std::abort();

  // The escaped text never ends a double-quoted script string early.
  const std::u16string escaped = Lexiscope::EscapeJsString(text);
  bool backslashed = false;
  for (char16_t c : escaped) {
    if (c == u'\r' || c == u'\n' || c == u'\u2028' || c == u'\u2029') std::abort();
    if (c == u'"' && !backslashed) std::abort();
    backslashed = c == u'\\' && !backslashed;
  }
  if (backslashed) std::abort();
  return 0;
}
