// The lexicon of the stand-in Estonian engine: UTF-8 lines "lemma<TAB>POS<TAB>code<TAB>stem<TAB>
// ending", '#' comments and empty lines skipped. A table, not a grammar.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Ondrix::Fslinget {

struct LexiconLine {
  std::u16string lemma;  // with the marks '+', '=' and '_'; verbs without "ma"
  std::u16string partOfSpeech;
  std::u16string code;  // may be empty
  std::u16string stem;
  std::u16string ending;  // "0" for none
};

inline constexpr std::u16string_view kNoEnding = u"0";
inline constexpr std::u16string_view kPartsOfSpeech = u"SHVACUDNOPIJKYGXZ";

// False with "fslinget.lex:LINE: reason" in *error for the first malformed line.
bool ParseLexicon(std::string_view text, std::vector<LexiconLine>* lines, std::string* error);

}  // namespace Ondrix::Fslinget
