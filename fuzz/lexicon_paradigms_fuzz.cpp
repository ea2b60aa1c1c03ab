// Fuzzes lexicon-paradigms' readers: the first byte picks the lemma-list statements or the
// hunspell dictionary; the rest is the text.
#include <cstdint>
#include <string>
#include <string_view>

#include "tools/lexicon-paradigms/word_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  Ondrix::LexiconParadigms::WordList list;
  if (data[0] & 1) {
    Ondrix::LexiconParadigms::ReadHunspell(text, &list);
  } else {
    std::string error;
    Ondrix::LexiconParadigms::ReadStatements(text, "fuzz", &list, &error);
  }
  for (const std::string_view line : list.Lines()) {
    if (line.empty() || line.back() != '\n') __builtin_trap();
  }
  return 0;
}
