// The machine-translation systems answer: any body gives a list of well-formed directions
// that each hold the "-" between their languages, and marks the systems known.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/well_formed_utf16.h"
#include "lexiscope/engine/mt_commands.h"
#include "lexiscope/engine/profile_records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Lexiscope::theMTSystemsKnown.store(false);
  Lexiscope::OnMTSystemsReceived(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!Lexiscope::theMTSystemsKnown.load()) std::abort();
  std::lock_guard guard(Lexiscope::theMTSystemsLock);
  for (const std::u16string& system : Lexiscope::theMTSystemsList) {
    CheckWellFormedUtf16(system);
    if (system.find(u'-') == std::u16string::npos) std::abort();
  }
  return 0;
}
