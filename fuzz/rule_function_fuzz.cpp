// Fuzzes the condition programs of grammar rules: the input holds the first and second
// attribute vectors (28 bytes each), then the program text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "grammar/engine/parse_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kVector = 28;
  if (size < 2 * kVector) return 0;
  const char* bytes = reinterpret_cast<const char*>(data);
  const std::string a1(bytes, kVector), a2(bytes + kVector, kVector);
  const std::string text(bytes + 2 * kVector, size - 2 * kVector);
  std::string parent(56, '0');
  Ondrix::Grammar::RunCondition(text, parent, a1, a2);
  // Vectors shorter than the positions the language reaches.
  parent.assign(56, '0');
  Ondrix::Grammar::RunCondition(text, parent, a1.substr(0, 3), "");
  return 0;
}
