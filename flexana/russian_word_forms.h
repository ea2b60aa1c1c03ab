// The Russian (1049) word-forms engine over the outside engine libmorphrus.so, with the
// property table 1049.txt and the optional syntax lexicon ru_flexana.lex, all from the folder
// of the server library.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "flexana/base_word_forms.h"
#include "flexana/outside/morphrus_api.h"
#include "flexana/syntax_lexicon.h"
#include "platform/dynlib.h"

namespace Ondrix {

class CRussianWordForms : public CBaseWordForms {
 public:
  // ConvertSGramInfo2MorphProp's answer for a handle that is no grammar record.
  static constexpr int kInvalidHandle = -1;

  CRussianWordForms();
  // The same from another folder (for tests of the engine itself).
  explicit CRussianWordForms(std::filesystem::path dataFolder);
  ~CRussianWordForms() override;

  // Property table, syntax lexicon and outside engine; releases those of an earlier Init.
  int Init(LCID lcid) override;
  // Releases the library and the syntax lexicon; the next analysis runs Init again.
  void Terminate() override;
  // Lines "lemma tag"; the lemma is the text before the last space. 0 without the library.
  int Synthesize(std::u16string_view text, std::u16string* out) override;
  int GetLemmaForms(char letter, std::string_view lemma) override;
  int SynthesizeForm(std::string& tag, std::string_view lemma) override;
  int SynthesizeOtherPOS(std::u16string_view text, std::u16string* out) override;
  // "lemma1|lemma2|" (no line end).
  int NormalformsForWord(std::u16string_view word, std::u16string* out) override;
  // Mode 0: result lines; any other mode: tag map entries tag → lemma.
  int AnalyzeWord(std::string_view word, int mode) override;
  // The handle of a grammar record (MlmaruGramRecordHandle) to its tag; 0 gives 28 '0'.
  int ConvertSGramInfo2MorphProp(uint32_t low, uint32_t high, std::u16string* out) override;

 private:
  struct NumberedLemma {
    std::string tag;
    uint32_t lexemeId = 0;
  };
  // Forms of the lemma for the tag ("" for one that the filter discarded); empty for none.
  std::vector<std::string> BuildForms(const std::string& tag, const std::string& lemma);
  // One call of the outside form builder with a growing buffer; the forms it wrote.
  std::vector<std::string> CallBuildForm(const char* lemma, uint32_t lexemeId, uint16_t gramInfo,
                                         uint8_t extraMark);
  // Puts the lemma's readings into the tag map (from the numbered-lemma map when it knows it).
  void ReadingsIntoTagMap(const std::string& lemma, int mode);
  int EmitFormLines(const std::string& tag, const std::string& lemma);
  // Runs the setter nests of the letter over the tag; true when some form line was written.
  bool EnumerateForms(char letter, std::string tag, const std::string& lemma);
  // The lemma records of the word, or none: the lemma pass and (when text) the text pass.
  int QueryLemmaTexts(const std::string& word, std::vector<MlmaruLemmaRecord>* lemmas,
                      std::vector<char>* text);
  int NotInitialized();

  std::filesystem::path dataFolder_;
  IMlmaruApi* api_ = nullptr;
  SharedLibrary library_;
  MlmaruLoadMbApiFunction loadApi_ = nullptr;
  MlmaruBuildFormGiFunction buildForm_ = nullptr;
  std::map<std::string, NumberedLemma> numbered_;
  SyntaxLexicon syntax_;
};

}  // namespace Ondrix
