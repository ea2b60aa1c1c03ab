// A word-list converter that fails after writing part of its output, standing in for a broken
// converter installed beside the profile manager.
#include <cstdio>

#include "platform/export.h"

ONDRIX_EXTERN_C int FromUDFiletoCSV(const char* wordListPath, const char* csvPath, int mode) {
  if (std::FILE* out = std::fopen(csvPath, "wbx")) {
    std::fputs("word;transl", out);
    std::fclose(out);
  }
  return 1;
}
