// The morphology every engine uses: the lexicon transducers named by the registry, with the
// special readings of numbers, abbreviations and punctuation marks.
#pragma once

#include <string>

#include "grammar/morphology/fst_morphology.h"
#include "grammar/morphology/generic_morphology.h"

namespace Ondrix::Grammar {

// The registry key under HKLM that names the lexicon, and its value.
inline constexpr char16_t kLexiconKey[] = u"SOFTWARE\\Wow6432Node\\Ondrix\\Morphology\\1063";
inline constexpr char16_t kLexiconValue[] = u"LexFile";

class CDuzArevMorph final : public CGenericMorphology {
 public:
  // Loads the lexicon that "LexFile" names, or 1063_a.fst beside the library.
  CDuzArevMorph();
  ~CDuzArevMorph() override = default;

  int32_t AnalyseTokens(TokenList& tokens) override;
  std::u16string GenerateForm(const std::u16string& lemma, const std::string& tag) override;

  bool IsLoaded() const { return loaded_; }
  bool IsInitialised() const { return initialised_; }
  const CFstMorphology& Transducers() const { return fst_; }

 private:
  bool AnalyseToken(CToken& token);
  bool AnalyseWord(CToken& token);

  CFstMorphology fst_;
  bool loaded_ = false;
  bool initialised_ = false;
};

// The lexicon path the registry names, or the default beside the library when it names none.
std::string ConfiguredLexiconPath();

}  // namespace Ondrix::Grammar
