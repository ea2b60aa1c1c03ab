// The lexicon transducers of the grammar morphology: analysis and synthesis over UTF-8 text,
// carrying the letter case of the surface word through position 26 of the tag.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/fst/fst_lexicon.h"

namespace Ondrix::Grammar {

class CFstMorphology {
 public:
  CFstMorphology() = default;
  ~CFstMorphology();
  CFstMorphology(const CFstMorphology&) = delete;
  CFstMorphology& operator=(const CFstMorphology&) = delete;

  // Loads the analysis transducer at path, and base.chr and base_s.fst where base is the path
  // up to its last '_' (the whole path without one). False, with the file named on stderr,
  // when one cannot be read or the symbols do not name every label of a transducer.
  bool Load(const std::string& path);
  bool IsLoaded() const { return loaded_; }

  // Lines "lemma\ttag\n", tag position 26 holding the case class of word; nominative and
  // indicative readings first. A capitalised word that is also one of the lexicon's names
  // has every reading marked as the name's at position 25. False when neither the word nor
  // its lower-cased variants are found.
  // Cost: one to three lexicon look-ups.
  bool Analyse(const std::string& word, std::string& out) const;
  // The first surface form of lemma with tag, in the case class of tag position 26.
  bool Synthesise(const std::string& lemma, std::string tag, std::string& out) const;

  // 'l', 'f' or 'u' by the first two characters.
  char CaseClass(std::string_view word) const;
  // False (out = word) when the first character is not upper case; else the word with every
  // upper-case letter after the first lowered, and the first as asked.
  bool LowerCase(std::string_view word, std::string& out, bool lowerFirst) const;
  std::string ApplyCase(std::string_view word, char caseClass) const;

 private:
  const std::string* Partner(const std::map<std::string, std::string, std::less<>>& map,
                             std::string_view letter) const;

  CFstLexicon analysis_;
  CFstLexicon synthesis_;
  bool loaded_ = false;
  std::map<std::string, std::string, std::less<>> upperToLower_;
  std::map<std::string, std::string, std::less<>> lowerToUpper_;
};

// Pieces between separators; empty pieces stay ("a\t" gives "a" and "").
std::vector<std::string> SplitString(std::string_view text, char separator);
std::vector<std::string> SplitLines(std::string_view text);
// printf-style formatting; always the whole result.
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace Ondrix::Grammar
