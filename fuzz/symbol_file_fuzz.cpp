// Lexicon symbol files: any stored bytes load or fail cleanly, and lookups over what loaded
// never crash.
#include <cstddef>
#include <cstdint>

#include "common/fst/fst_lexicon.h"
#include "fuzz/lexicon_fuzz_common.h"

using namespace Ondrix;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzSupport::WriteSampleLexicon();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string chr = FuzzSupport::WriteScratch("input.chr", data, size);
  CFstLexicon lexicon;
  if (!lexicon.Load(chr, (FuzzSupport::ScratchDir() / "sample.fst").string())) return 0;
  std::string out;
  for (const char* word : FuzzSupport::kSampleWords) lexicon.Lookup(word, out);
  lexicon.Lookup(std::string_view(reinterpret_cast<const char*>(data), size < 16 ? size : 16), out);
  return 0;
}
