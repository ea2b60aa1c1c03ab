// liblistporter.so: the converter of user-dictionary word lists, a C export with nothing shared
// between calls.
#include "vocatree/outside/listporter/listporter.h"

#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/export.h"
#include "platform/files.h"
#include "vocatree/outside/listporter/word_list.h"

namespace {

// A word list this large is not a list of one user's words.
constexpr size_t kMaxWordListBytes = size_t{64} << 20;

int Convert(const char* wordListPath, const char* csvPath) {
  if (!wordListPath || !*wordListPath) return kListporterBadInput;
  if (!csvPath || !*csvPath) return kListporterCannotWrite;
  std::string list;
  std::string csv;
  if (!Ondrix::ReadWholeFile(wordListPath, kMaxWordListBytes, &list, nullptr) ||
      !Listporter::WordListToCsv(list, &csv))
    return kListporterBadInput;
  return Ondrix::CreateFileAtomically(csvPath, csv, nullptr) ? kListporterOk
                                                             : kListporterCannotWrite;
}

}  // namespace

ONDRIX_EXTERN_C int FromUDFiletoCSV(const char* wordListPath, const char* csvPath, int mode) {
  if (mode != kListporterModeCsv) return kListporterBadMode;
  try {
    return Convert(wordListPath, csvPath);
  } catch (...) {
    // Memory ran out on the way; nothing was written, since the file is created last.
    return kListporterBadInput;
  }
}
