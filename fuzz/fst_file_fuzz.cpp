// Lexicon transducer files: any bytes load or fail cleanly (no huge reservations, no states
// out of range), and lookups over what loaded never crash or hang.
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
  const std::string fst = FuzzSupport::WriteScratch("input.fst", data, size);
  CFstLexicon lexicon;
  if (!lexicon.Load((FuzzSupport::ScratchDir() / "sample.chr").string(), fst)) return 0;
  std::string out;
  for (const char* word : FuzzSupport::kSampleWords) lexicon.Lookup(word, out);
  return 0;
}
