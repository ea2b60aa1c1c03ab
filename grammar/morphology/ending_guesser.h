// The ending guesser: per-language tables of word endings, the guess of readings for words
// the lexicon does not know, and the fix-up that revises a sentence's readings by language.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "grammar/engine/token.h"
#include "grammar/morphology/analysis.h"

namespace Ondrix::Grammar {

constexpr uint32_t kLatvian = 1062;

// The readings an ending implies, ordered by tag id then lemma ending, and whether the
// guesser goes on to the next longer suffix.
struct CEndingEntry {
  std::set<std::pair<int32_t, std::u16string>> readings;
  bool continues = false;
};

using EndingTable = std::map<std::u16string, CEndingEntry>;
using TagTable = std::map<int32_t, std::string>;

class CEndingGuesser {
 public:
  // Makes the tables those of languageId (1062 and 1063 have tables; others stay empty).
  void FillTables(uint32_t languageId);

  // Appends the readings of the longest ending with readings on the word's suffix walk;
  // true when it appended any.
  // Cost: O(|word|) table look-ups of O(log |table|) each.
  bool GuessByEnding(std::u16string word, std::vector<CAnalysis>& out) const;

  // Drops listed readings, guesses unknown words and marks capitalised unknown words, by the
  // language the tables were filled for.
  void AnalysisFixup(TokenList& tokens) const;

  uint32_t LanguageId() const { return languageId_; }
  const EndingTable& Endings() const { return endings_; }
  const TagTable& Tags() const { return tags_; }

 private:
  void FixLithuanian(CToken& token) const;
  void FixLatvian(CToken& token) const;
  // The guess for a token with one unknown reading, else the capital-letter rule.
  void GuessOrMarkCapital(CToken& token, std::vector<CAnalysis> readings) const;

  uint32_t languageId_ = 0;
  EndingTable endings_;
  TagTable tags_;
};

// The 39 capital letters of the Latvian and Lithuanian abbreviation and guesser rules: the
// lower-case partner of c, or 0 when c is not one of them.
char16_t LowerPartnerOfCapital(char16_t c);
// The capital partner of one of their 39 lower-case letters, or 0.
char16_t UpperPartnerOfLower(char16_t c);

}  // namespace Ondrix::Grammar
