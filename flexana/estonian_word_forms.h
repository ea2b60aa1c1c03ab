// The Estonian (1061) word-forms engine over the outside engine libfslinget.so and the
// optional syntax lexicon ee_flexana.lex, both from the folder of the server library.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "flexana/base_word_forms.h"
#include "flexana/syntax_lexicon.h"
#include "platform/dynlib.h"

class IFSLinguistic;
class IFSWord;

namespace Ondrix {

class CEstonianWordForms : public CBaseWordForms {
 public:
  CEstonianWordForms();
  // The same from another folder (for tests of the engine itself).
  explicit CEstonianWordForms(std::filesystem::path dataFolder);
  ~CEstonianWordForms() override;

  // Opens the syntax lexicon and the outside engine; releases those of an earlier Init first.
  // 0 when the engine cannot be started, or the syntax lexicon is shorter than its header.
  int Init(LCID lcid) override;
  // Releases the syntax lexicon, the outside engine and its library; may be repeated.
  void Terminate() override;
  int GetLemmaForms(char letter, std::string_view lemma) override;
  int SynthesizeForm(std::string& tag, std::string_view lemma) override;
  int SynthesizeOtherPOS(std::u16string_view text, std::u16string* out) override;
  // "lemma1|lemma2|\n" of the outside engine's readings; "\n" for an unknown word.
  int NormalformsForWord(std::u16string_view word, std::u16string* out) override;
  int AnalyzeWord(std::string_view word, int mode) override;

  // One line per tag of the reading, each ending in LF: with the prefix a result line
  // "lemma start end 0000 tag", else the 28-character tag alone. Empty for a code outside
  // the tables.
  std::u16string BuildResultLines(const IFSWord& record, bool withPrefix) const;

 private:
  // Sets "Estonian morphology is not initialized!" and returns 0.
  int NotInitialized();
  // Stores the line (its tag replaced by each applying syntax record, or unchanged).
  void StoreWithSyntax(std::string_view line, std::string_view syntaxWord, std::string_view value);

  std::filesystem::path dataFolder_;
  IFSLinguistic* engine_ = nullptr;
  SharedLibrary library_;
  SyntaxLexicon syntax_;
};

}  // namespace Ondrix
