// Property tables: any bytes load or fail cleanly in each code page, and lookups of the
// loaded keys answer.
#include <cstddef>
#include <cstdint>

#include "flexana/property_table.h"
#include "fuzz/lexicon_fuzz_common.h"

using namespace Ondrix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  constexpr UINT kCodePages[] = {1257, 1251, 1252};
  const UINT codePage = kCodePages[data[0] % 3];
  const std::string path = FuzzSupport::WriteScratch("input.txt", data + 1, size - 1);
  CPropertyTable table;
  if (!table.Load(path, codePage)) return 0;
  for (const char* key : {"a", "?", "v\xE2rds"}) {
    table.FindByForm(key);
    table.FindForms(key, "n0msn");
    table.FindLemmaForms(key, 'n');
  }
  return 0;
}
