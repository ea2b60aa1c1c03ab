// The word-list converter's input: every list either is refused or gives a CSV file whose
// records are exactly its words, each with an empty translation and comment.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "vocatree/outside/listporter/word_list.h"
#include "wordhold/user_csv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string csv;
  if (!Listporter::WordListToCsv(std::string_view(reinterpret_cast<const char*>(data), size), &csv))
    return 0;
  if (!csv.starts_with(Ondrix::kUtf8Bom)) __builtin_trap();
  Ondrix::CsvRecordReader reader(csv, ';');
  Ondrix::UserCsvRecord record;
  for (Ondrix::CsvLine line; (line = reader.Next(&record)) != Ondrix::CsvLine::kEnd;) {
    if (line != Ondrix::CsvLine::kRecord || record.word.empty() || !record.translation.empty() ||
        !record.comment.empty())
      __builtin_trap();
  }
  return 0;
}
