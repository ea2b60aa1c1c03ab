// The transducer engine over the sample lexicons built beside this program: any UTF-16 text,
// in each language and return format, gives an answer without a crash, and every XML
// document is well-formed.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "flexana/fst_word_forms.h"
#include "fuzz/word_forms_operations.h"
#include "platform/paths.h"

using namespace Ondrix;

namespace {

constexpr LCID kLanguages[] = {1062, 1063, 1031, 1033, 1036};

// One engine per language, kept across inputs as the server keeps it: lexicons load once.
CFSTWordForms& Engine(LCID lcid) {
  static std::unique_ptr<CFSTWordForms> engines[std::size(kLanguages)];
  for (size_t i = 0; i < std::size(kLanguages); ++i) {
    if (kLanguages[i] != lcid) continue;
    if (!engines[i]) {
      engines[i] = std::make_unique<CFSTWordForms>(ProgramFolder());
      engines[i]->Init(lcid);
    }
    return *engines[i];
  }
  __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t selector = data[0];
  const LCID lcid = kLanguages[selector % std::size(kLanguages)];
  const size_t operation = (selector & 0x7F) / std::size(kLanguages);
  CFSTWordForms& engine = Engine(lcid);
  engine.SetReturnFormat(selector & 0x80 ? 0x10 : 0);
  FuzzSupport::RunWordFormsOperation(engine, operation, FuzzSupport::FuzzedText(data, size));
  return 0;
}
