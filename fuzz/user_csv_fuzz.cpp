// Reads arbitrary bytes as a user dictionary. Record spans must stay inside the data, and the
// records must read back unchanged from the standard form that the reader rewrites files in.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "wordhold/user_csv.h"

using Ondrix::CsvLine;
using Ondrix::CsvRecordReader;
using Ondrix::UserCsvRecord;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const char separator = Ondrix::FindCsvSeparator(bytes);
  if (!separator) return 0;

  CsvRecordReader reader(bytes, separator);
  std::vector<UserCsvRecord> records;
  for (UserCsvRecord record;;) {
    const CsvLine line = reader.Next(&record);
    if (line == CsvLine::kEnd) break;
    if (reader.RecordStart() > reader.RecordEnd() || reader.RecordEnd() > size) std::abort();
    if (line == CsvLine::kRecord) records.push_back(record);
  }

  const std::string standard = Ondrix::StandardCsvFile(records);
  CsvRecordReader again(standard, ';');
  size_t count = 0;
  for (UserCsvRecord record;;) {
    const CsvLine line = again.Next(&record);
    if (line == CsvLine::kEnd) break;
    if (line != CsvLine::kRecord || count >= records.size() || !(record == records[count]))
      std::abort();
    ++count;
  }
  if (count != records.size() || again.LeadingSpaceSeen()) std::abort();
  return 0;
}
