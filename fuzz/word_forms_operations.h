// The text operations of a word-forms engine, chosen by a fuzzer's selector byte: any UTF-16
// text gives an answer without a crash, and every XML document is well-formed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "flexana/base_word_forms.h"
#include "fuzz/well_formed.h"
#include "platform/locale.h"

namespace Ondrix::FuzzSupport {

inline constexpr size_t kWordFormsOperations = 11;

// The input's bytes after the first, as UTF-16 units.
inline std::u16string FuzzedText(const uint8_t* data, size_t size) {
  std::u16string text;
  for (size_t i = 1; i + 1 < size; i += 2)
    text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  return text;
}

inline void RunWordFormsOperation(CBaseWordForms& engine, size_t operation,
                                  const std::u16string& text) {
  std::u16string out;
  LONG count = 0;
  switch (operation % kWordFormsOperations) {
    case 0:
      engine.Analyze(text, &out);
      break;
    case 1:
      engine.Analyze2(text, &out, &count);
      break;
    case 2:
      engine.Synthesize(text, &out);
      break;
    case 3:
      engine.GetAllForms(text, &out);
      break;
    case 4:
      engine.AnalyzeXML(text, &out);
      if (!WellFormed(out)) __builtin_trap();
      break;
    case 5:
      engine.GetAllFormsXML(text, &out);
      if (!WellFormed(out)) __builtin_trap();
      break;
    case 6:
      if (engine.AnalyzeXML2(text, &out) && !WellFormed(out)) __builtin_trap();
      break;
    case 7:
      if (engine.GetAllFormsXML2(text, &out) && !WellFormed(out)) __builtin_trap();
      break;
    case 8:
      engine.NormalformsForWord(text, &out);
      break;
    case 9:
      engine.SynthesizeOtherPOS(text, &out);
      break;
    default:
      engine.ParseText(text, &out);
      break;
  }
}

}  // namespace Ondrix::FuzzSupport
