#include "wordhold/user_csv.h"

#include <limits.h>
#include <stdlib.h>

#include <iterator>
#include <memory>

#include "platform/locale.h"

namespace Ondrix {

namespace {

constexpr char kQuote = '"';
constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kSpace = ' ';
constexpr std::string_view kSeparators = ",;\t";
constexpr std::u16string_view kWordDelimiters = u" ,.?!;-";

bool IsWordDelimiter(char16_t c) { return kWordDelimiters.find(c) != std::u16string_view::npos; }

}  // namespace

void AppendWithCrLf(std::string* out, std::u16string_view text) {
  const std::string utf8 = Utf16ToUtf8(text);
  for (const char c : utf8) {
    if (c == kLf) out->push_back(kCr);
    out->push_back(c);
  }
}

char FindCsvSeparator(std::string_view bytes) {
  const size_t at = bytes.find_first_of(kSeparators);
  return at == std::string_view::npos ? '\0' : bytes[at];
}

CsvRecordReader::CsvRecordReader(std::string_view bytes, char separator)
    : bytes_(bytes), separator_(separator) {
  const size_t lf = bytes.find(kLf);
  pos_ = lf == std::string_view::npos ? bytes.size() : lf + 1;
  endOfData_ = pos_ >= bytes.size();
}

CsvLine CsvRecordReader::Next(UserCsvRecord* record) {
  if (endOfData_) return CsvLine::kEnd;
  recordStart_ = pos_;
  ReadCsvField(&record->word);
  if (endOfData_ && record->word.empty()) return CsvLine::kEnd;
  ReadCsvField(&record->translation);
  ReadCsvField(&record->comment);
  if (!endOfLine_) {
    std::u16string ignored;
    while (!endOfLine_) ReadCsvField(&ignored);
    endOfLine_ = false;
    return CsvLine::kExtraField;
  }
  endOfLine_ = false;
  return CsvLine::kRecord;
}

void CsvRecordReader::AppendRun(std::u16string* field, size_t from, size_t to) const {
  if (to > from) field->append(Utf8ToUtf16(bytes_.substr(from, to - from)));
}

// The state machine of one field. Bytes are appended in runs, each run converted when a
// dropped character (CR, a quote, a leading space) or the end of the field interrupts it.
void CsvRecordReader::ReadCsvField(std::u16string* field) {
  field->clear();
  if (endOfLine_) return;
  bool started = false;  // a character other than a leading space was seen
  bool quoted = false;   // inside an open quoted part
  size_t run = pos_;
  const size_t size = bytes_.size();
  for (;;) {
    if (pos_ >= size) {
      AppendRun(field, run, pos_);
      endedInsideQuotes_ = quoted;
      fieldEnd_ = pos_;
      endOfData_ = endOfLine_ = true;
      return;
    }
    const char c = bytes_[pos_];
    if (c == kCr) {
      AppendRun(field, run, pos_);
      run = ++pos_;
      continue;
    }
    if (quoted) {
      if (c != kQuote) {
        ++pos_;
        continue;
      }
      AppendRun(field, run, pos_);
      ++pos_;
      if (pos_ < size && bytes_[pos_] == kQuote) {
        run = pos_++;  // the second quote of a pair is kept
        continue;
      }
      if (pos_ == size) {
        fieldEnd_ = pos_;
        endOfData_ = endOfLine_ = true;
        return;
      }
      quoted = false;
      run = pos_;
      continue;
    }
    if (c == separator_ || c == kLf) {
      AppendRun(field, run, pos_);
      fieldEnd_ = pos_++;
      if (c == kLf) endOfLine_ = true;
      return;
    }
    if (!started) {
      if (c == kSpace) {
        leadingSpace_ = true;
        run = ++pos_;
        continue;
      }
      started = true;
      if (c == kQuote) {
        quoted = true;
        run = ++pos_;
        continue;
      }
    }
    ++pos_;
  }
}

std::u16string QuoteCsvField(std::u16string_view field, char16_t separator) {
  const char16_t specials[] = {separator, u'"', u'\r', u'\n'};
  const bool needsQuotes = field.find_first_of(std::u16string_view(
                               specials, std::size(specials))) != std::u16string_view::npos ||
                           (!field.empty() && field.front() == u' ');
  if (!needsQuotes) return std::u16string(field);
  std::u16string out;
  out.reserve(field.size() + 2);
  out.push_back(u'"');
  for (const char16_t c : field) {
    if (c == u'"') out.push_back(u'"');
    out.push_back(c);
  }
  out.push_back(u'"');
  return out;
}

void AppendCsvLine(std::string* out, const UserCsvRecord& record, char16_t separator) {
  std::u16string line = QuoteCsvField(record.word, separator);
  line.push_back(separator);
  line += QuoteCsvField(record.translation, separator);
  line.push_back(separator);
  line += QuoteCsvField(record.comment, separator);
  line.push_back(u'\n');
  AppendWithCrLf(out, line);
}

std::string StandardCsvFile(const std::vector<UserCsvRecord>& records) {
  std::string out(kUtf8Bom);
  out += kCsvHeader;
  out += "\r\n";
  for (const UserCsvRecord& record : records) AppendCsvLine(&out, record, kStandardSeparator);
  return out;
}

int WholeWordScore(std::u16string_view word, std::u16string_view query) {
  constexpr int kWholeWord = 50;
  const size_t at = word.find(query);
  if (at == std::u16string_view::npos) return 0;
  const size_t end = at + query.size();
  const bool startsWord = at == 0 || IsWordDelimiter(word[at - 1]);
  const bool endsWord = end == word.size() || IsWordDelimiter(word[end]);
  return startsWord && endsWord ? kWholeWord : 0;
}

bool ToFilePath(std::u16string_view text, std::filesystem::path* path) {
  if (text.empty() || text.find(u'\0') != std::u16string_view::npos) return false;
  *path = std::filesystem::path(Utf16ToUtf8(text));
  return true;
}

bool ToResolvedFilePath(std::u16string_view text, std::filesystem::path* path) {
  std::filesystem::path given;
  if (!ToFilePath(text, &given)) return false;
  const std::unique_ptr<char, decltype(&free)> resolved(realpath(given.c_str(), nullptr), &free);
  if (!resolved) return false;
  *path = std::filesystem::path(resolved.get());
  return true;
}

}  // namespace Ondrix
