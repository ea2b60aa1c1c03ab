// The stand-in Russian engine's lexicon text: any bytes parse or fail with a line number.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "flexana/outside/morphrus/morphrus_lexicon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<Ondrix::Morphrus::FormLine> lines;
  std::string error;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!Ondrix::Morphrus::ParseLexicon(text, &lines, &error) &&
      error.rfind("morphrus.lex:", 0) != 0) {
    __builtin_trap();
  }
  return 0;
}
