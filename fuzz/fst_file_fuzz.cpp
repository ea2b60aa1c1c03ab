// Lexicon transducer files: any bytes load or fail cleanly (no huge reservations, no states
// out of range), lookups over what loaded never crash or hang, and the direct walk gives what
// the composition gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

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
  for (const char* word : FuzzSupport::kSampleWords) {
    std::string walked = "pre", composed = "pre";
    lexicon.UseCompositionOnly(false);
    const bool byWalk = lexicon.Lookup(word, walked);
    lexicon.UseCompositionOnly(true);
    const bool byComposition = lexicon.Lookup(word, composed);
    if (byWalk != byComposition || walked != composed) std::abort();
  }
  return 0;
}
