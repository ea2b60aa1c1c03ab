// The user dictionary editor: creates the two files of a new dictionary and adds or deletes
// single records. It holds no state between calls and never creates a file it edits.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/com_ptr.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "wordhold/readers.h"

namespace fs = std::filesystem;
using Ondrix::UserCsvRecord;

namespace {

constexpr std::u16string_view kDescriptionExtension = u".xml";
// A user dictionary larger than this is refused rather than read into memory.
constexpr size_t kMaxCsvBytes = size_t{256} << 20;
// New files get 0666 less the umask, as a C runtime fopen would give them.
constexpr mode_t kNewFileMode = 0666;

enum class NewFile { kCreated, kExisted, kFailed };

// Creates path with bytes only when nothing is there, so an existing file is never
// truncated; a file that cannot be written completely is removed again.
NewFile CreateNewFile(const fs::path& path, std::string_view bytes) {
  const int fd =
      open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, kNewFileMode);
  if (fd < 0) return errno == EEXIST ? NewFile::kExisted : NewFile::kFailed;
  bool ok = Ondrix::WriteAll(fd, bytes) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (ok) return NewFile::kCreated;
  unlink(path.c_str());
  return NewFile::kFailed;
}

// Appends bytes to an existing file, under the caller's lock; a failed or short write is cut
// off again, so the file keeps its old content.
bool AppendToFile(const fs::path& path, std::string_view bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat status;
  bool ok = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
  if (ok && !(Ondrix::WriteAll(fd, bytes) && fsync(fd) == 0)) {
    ok = false;
    if (ftruncate(fd, status.st_size) == 0) fsync(fd);
  }
  close(fd);
  return ok;
}

// A user dictionary read whole, with its separator.
struct CsvFile {
  std::string bytes;
  char separator = '\0';
};

// False when the file cannot be read, is empty or has no separator.
bool ReadCsvFile(const fs::path& path, CsvFile* file) {
  return Ondrix::ReadWholeFile(path, kMaxCsvBytes, &file->bytes, nullptr) && !file->bytes.empty() &&
         (file->separator = Ondrix::FindCsvSeparator(file->bytes)) != 0;
}

UserCsvRecord RecordOf(BSTR word, BSTR translation, BSTR comment) {
  return {std::u16string(Ondrix::BstrView(word)), std::u16string(Ondrix::BstrView(translation)),
          std::u16string(Ondrix::BstrView(comment))};
}

// Reads records up to the first one equal to wanted; the reader then stands right after it.
bool SeekRecord(Ondrix::CsvRecordReader* reader, const UserCsvRecord& wanted) {
  for (UserCsvRecord record;;) {
    const Ondrix::CsvLine line = reader->Next(&record);
    if (line == Ondrix::CsvLine::kEnd) return false;
    if (line == Ondrix::CsvLine::kRecord && record == wanted) return true;
  }
}

// One edit of the record (word, translation, comment) in the user dictionary at path, under the
// file's update lock: edit is handed the file, read whole, and answers whether it succeeded. A
// path that does not resolve, a file locked, unreadable or without a separator is a failure.
template <class Edit>
HRESULT EditRecord(BSTR path, BSTR word, BSTR translation, BSTR comment, VARIANT_BOOL* success,
                   Edit edit) {
  if (!path || !word || !translation || !comment || !success) return E_INVALIDARG;
  *success = VARIANT_FALSE;
  return Ondrix::GuardedComCall([&] {
    fs::path file;
    Ondrix::FileUpdateLock lock;
    CsvFile csv;
    if (!Ondrix::ToResolvedFilePath(Ondrix::BstrView(path), &file) || !lock.Acquire(file, true))
      return S_OK;
    // Under the lock no edit of ours is writing one: any left is from a killed one.
    Ondrix::RemoveStaleTempFiles(file);
    if (ReadCsvFile(file, &csv) && edit(file, csv, RecordOf(word, translation, comment))) {
      *success = VARIANT_TRUE;
    }
    return S_OK;
  });
}

}  // namespace

HRESULT COXDictionaryDataHandlerUserCSV::CreateNewUserDic(BSTR location, BSTR dicinfoxml, BSTR*,
                                                          VARIANT_BOOL* success) {
  if (!location || !dicinfoxml || !success) return E_INVALIDARG;
  *success = VARIANT_FALSE;
  return Ondrix::GuardedComCall([&] {
    const std::u16string_view csvText = Ondrix::BstrView(location);
    const std::u16string descriptionText = Ondrix::ReplaceExtension(csvText, kDescriptionExtension);
    fs::path csvPath, descriptionPath;
    // A location ending in ".xml" would make the CSV file its own description.
    if (!Ondrix::ToFilePath(csvText, &csvPath) ||
        !Ondrix::ToFilePath(descriptionText, &descriptionPath) || csvText == descriptionText)
      return S_OK;

    std::string header(Ondrix::kUtf8Bom);
    header += Ondrix::kCsvHeader;
    header += "\r\n";
    const NewFile csv = CreateNewFile(csvPath, header);
    if (csv == NewFile::kFailed) return S_OK;

    std::string description(Ondrix::kUtf8Bom);
    Ondrix::AppendWithCrLf(&description, Ondrix::BstrView(dicinfoxml));
    if (CreateNewFile(descriptionPath, description) == NewFile::kFailed) {
      if (csv == NewFile::kCreated) unlink(csvPath.c_str());
      return S_OK;
    }
    *success = VARIANT_TRUE;
    return S_OK;
  });
}

HRESULT COXDictionaryDataHandlerUserCSV::AddTranslation(BSTR path, BSTR word, BSTR translation,
                                                        BSTR comment, VARIANT_BOOL* success) {
  return EditRecord(path, word, translation, comment, success,
                    [](const fs::path& file, const CsvFile& csv, const UserCsvRecord& wanted) {
                      // A record that is already there, whole, is not written twice.
                      Ondrix::CsvRecordReader reader(csv.bytes, csv.separator);
                      if (SeekRecord(&reader, wanted)) return true;
                      // A line appended after a cut-off quoted field would vanish into it.
                      if (reader.EndedInsideQuotes()) return false;
                      std::string bytes;
                      if (csv.bytes.back() != '\n') bytes += "\r\n";
                      Ondrix::AppendCsvLine(&bytes, wanted, static_cast<char16_t>(csv.separator));
                      return AppendToFile(file, bytes);
                    });
}

HRESULT COXDictionaryDataHandlerUserCSV::DeleteTranslation(BSTR path, BSTR word, BSTR translation,
                                                           BSTR comment, VARIANT_BOOL* success) {
  return EditRecord(
      path, word, translation, comment, success,
      [](const fs::path& file, const CsvFile& csv, const UserCsvRecord& wanted) {
        Ondrix::CsvRecordReader reader(csv.bytes, csv.separator);
        // Not there: the file is not touched.
        if (!SeekRecord(&reader, wanted)) return false;
        // Only the record's own bytes and the line ends right after it go; every other byte of
        // the file (byte-order mark, line ends, other lines) stays as it was.
        size_t end = reader.RecordEnd();
        while (end < csv.bytes.size() && (csv.bytes[end] == '\r' || csv.bytes[end] == '\n')) ++end;
        std::string remaining = csv.bytes.substr(0, reader.RecordStart());
        remaining.append(csv.bytes, end, std::string::npos);
        return Ondrix::ReplaceFileAtomically(file, remaining, nullptr);
      });
}
