// The lexicon of the stand-in Russian engine: UTF-8 lines "lexemeId<TAB>lemma<TAB>form<TAB>
// class<TAB>flag<TAB>info<TAB>mark25", '#' comments and empty lines skipped, texts converted to
// code page 1251. A table of forms, not a grammar.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Ondrix::Morphrus {

struct FormLine {
  uint32_t lexemeId = 0;
  std::string lemma;       // code page 1251
  std::string form;        // code page 1251
  bool hasGrammar = true;  // false for the class "-"
  uint8_t classAndFlag = 0;
  uint16_t info = 0;
  uint8_t mark25 = 0;
};

// False with "morphrus.lex:LINE: reason" in *error for the first malformed line.
bool ParseLexicon(std::string_view text, std::vector<FormLine>* lines, std::string* error);

// Lower case in code page 1251: A–Z and 0xC0–0xDF +0x20, 0xA8 → 0xB8.
std::string LowerCase1251(std::string_view text);

}  // namespace Ondrix::Morphrus
