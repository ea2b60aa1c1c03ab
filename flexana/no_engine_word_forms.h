// The Estonian (1061) and Russian (1049) engines as they answer without their outside
// morphology: every word is unknown, synthesis and form listing give nothing.
#pragma once

#include "flexana/base_word_forms.h"

namespace Ondrix {

class CNoEngineWordForms : public CBaseWordForms {
 public:
  // Estonian starts with ReturnFormat 1, Russian with 0.
  explicit CNoEngineWordForms(LCID lcid);

  // Sets the language's code page; 0, as there is no engine to start.
  int Init(LCID lcid) override;
  void Terminate() override {}
  int GetLemmaForms(char, std::string_view) override { return 0; }
  int SynthesizeForm(std::string&, std::string_view) override { return 0; }
  int AnalyzeWord(std::string_view, int) override { return 0; }
  // Both fail with "<Language> morphology is not initialized!".
  int SynthesizeOtherPOS(std::u16string_view word, std::u16string* out) override;
  int NormalformsForWord(std::u16string_view word, std::u16string* out) override;

 private:
  int NotInitialized();
};

}  // namespace Ondrix
