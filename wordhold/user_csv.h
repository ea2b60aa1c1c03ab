// The text format of user dictionaries: reading CSV records, quoting fields and writing the
// lines and files that the system produces.
#pragma once

#include <cstddef>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/wintypes.h"

namespace Ondrix {

// One line of a user dictionary.
struct UserCsvRecord {
  std::u16string word;
  std::u16string translation;
  std::u16string comment;

  bool operator==(const UserCsvRecord&) const = default;
};

// UTF-8 byte-order mark, and the header line every file written by the system starts with.
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
inline constexpr std::string_view kCsvHeader = "word;translation;comment";
// The separator the system writes.
inline constexpr char16_t kStandardSeparator = u';';

// The separator of a file: the first of ',', ';' and TAB anywhere in its bytes, header
// included; 0 when there is none.
char FindCsvSeparator(std::string_view bytes);

// What reading a line gave.
enum class CsvLine {
  kRecord,      // a record was read
  kEnd,         // no more records
  kExtraField,  // the line has a fourth field; the rest of that line was skipped
};

// Reads the records of a UTF-8 CSV file, line by line, from after its first LF (the header
// is never a record; a file without LF has none). Only ASCII characters mean anything in the
// format, so the bytes are parsed as they are and each field is converted to UTF-16 on its
// own; this gives the same fields as converting the whole file first.
// Cost: O(n) over the file for all records together.
class CsvRecordReader {
 public:
  // bytes must outlive the reader; separator is one of ',', ';' and TAB.
  CsvRecordReader(std::string_view bytes, char separator);

  // Reads the next line; *record holds it when the answer is kRecord.
  CsvLine Next(UserCsvRecord* record);

  // Byte offsets of the last line read: its first byte, and the end of its last field (the
  // line end or separator that ended it, or the end of the data).
  size_t RecordStart() const { return recordStart_; }
  size_t RecordEnd() const { return fieldEnd_; }
  // Whether any field so far began with spaces that were dropped.
  bool LeadingSpaceSeen() const { return leadingSpace_; }
  // Whether the data ended inside an open quoted field: the last record is cut short, and a
  // line appended after it would become part of that field.
  bool EndedInsideQuotes() const { return endedInsideQuotes_; }

 private:
  void ReadCsvField(std::u16string* field);
  void AppendRun(std::u16string* field, size_t from, size_t to) const;

  std::string_view bytes_;
  char separator_;
  size_t pos_;
  size_t recordStart_ = 0;
  size_t fieldEnd_ = 0;
  bool endOfData_ = false;
  bool endOfLine_ = false;
  bool leadingSpace_ = false;
  bool endedInsideQuotes_ = false;
};

// The field as it is written to a file with the given separator: enclosed in double quotes,
// inner quotes doubled, when it holds the separator, a double quote, CR or LF, or begins with
// a space (which reading would drop); otherwise unchanged.
std::u16string QuoteCsvField(std::u16string_view field, char16_t separator);

// Appends text in UTF-8 with every LF written as CR LF, as a text-mode file would.
void AppendWithCrLf(std::string* out, std::u16string_view text);

// Appends one line in UTF-8: the quoted word, translation and comment joined by separator,
// then CR LF. A line break inside a quoted field is written as CR LF like every other line
// end of the file.
void AppendCsvLine(std::string* out, const UserCsvRecord& record, char16_t separator);

// A whole file in the standard form: byte-order mark, header, records with ';', CR LF.
std::string StandardCsvFile(const std::vector<UserCsvRecord>& records);

// Score of a word for a search that is not an exact hit: 50 when the first occurrence of
// query in word stands as a whole word (bounded by the start or end of the word or by one of
// space , . ? ! ; -), else 0. Only the first occurrence is looked at.
int WholeWordScore(std::u16string_view word, std::u16string_view query);

// The file path named by a path argument; false for an empty text or one holding U+0000,
// which the file system would cut short and so open another file.
bool ToFilePath(std::u16string_view text, std::filesystem::path* path);
// The same path with every symbolic link and relative part resolved, for editing: a file
// replaced through a link would put a new file in place of the link. False when the file is
// missing.
bool ToResolvedFilePath(std::u16string_view text, std::filesystem::path* path);

}  // namespace Ondrix
