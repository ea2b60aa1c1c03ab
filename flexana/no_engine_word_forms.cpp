#include "flexana/no_engine_word_forms.h"

#include "platform/locale.h"

namespace Ondrix {
namespace {

constexpr LCID kEstonian = 1061;
constexpr int kEstonianReturnFormat = 1;

}  // namespace

CNoEngineWordForms::CNoEngineWordForms(LCID lcid) {
  lcid_ = lcid;
  if (lcid == kEstonian) returnFormat_ = kEstonianReturnFormat;
}

int CNoEngineWordForms::Init(LCID lcid) {
  lcid_ = lcid;
  codePage_ = AnsiCodePageOf(lcid);
  return 0;
}

int CNoEngineWordForms::SynthesizeOtherPOS(std::u16string_view, std::u16string*) {
  return NotInitialized();
}

int CNoEngineWordForms::NormalformsForWord(std::u16string_view, std::u16string*) {
  return NotInitialized();
}

int CNoEngineWordForms::NotInitialized() {
  lastError_ = lcid_ == kEstonian ? "Estonian morphology is not initialized!"
                                  : "Russian morphology is not initialized!";
  return 0;
}

}  // namespace Ondrix
