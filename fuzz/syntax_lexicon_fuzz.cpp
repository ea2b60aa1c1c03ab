// Syntax lexicon files: any bytes open or are refused cleanly, and lookups over what opened
// never read outside the file or write past the tag.
#include <cstddef>
#include <cstdint>
#include <string>

#include "flexana/syntax_lexicon.h"
#include "fuzz/lexicon_fuzz_common.h"

using namespace Ondrix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = FuzzSupport::WriteScratch("input.lex", data, size);
  SyntaxLexicon lexicon;
  if (lexicon.Open(path) != SyntaxLexicon::OpenResult::kOpened) return 0;
  static const char* const kWords[] = {"", "a", "ab", "maja", "tegema", "suur", "\xF5un", "kassid"};
  for (const char* word : kWords) {
    for (const char pos : {'n', 'v', 'c', 'r', 's'}) {
      for (const char negation : {'0', 'y'}) {
        std::string tag(28, '0');
        tag[0] = pos;
        tag[16] = negation;
        lexicon.Apply(word, tag, [](std::string_view changed) {
          if (changed.size() != 28) __builtin_trap();
        });
      }
    }
  }
  return 0;
}
