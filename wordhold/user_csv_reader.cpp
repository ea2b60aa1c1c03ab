// The user dictionary reader: loads the CSV file into a sorted list and answers title lists,
// searches and lookups from it, reloading when the file changes on disk.
#include <libxml/tree.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <mutex>

#include "common/entry_budget.h"
#include "common/xml_text.h"
#include "platform/com_ptr.h"
#include "platform/files.h"
#include "platform/locale.h"
#include "platform/paths.h"
#include "wordhold/description_check.h"
#include "wordhold/readers.h"

namespace fs = std::filesystem;
using Ondrix::UserCsvRecord;

namespace {

// The locale comparison of words: primary strength, case and accents ignored.
constexpr DWORD kCompareFlags = Ondrix::NORM_IGNORECASE | Ondrix::NORM_IGNORENONSPACE;
// A title list starts this many distinct words before the first match.
constexpr unsigned kTitlesBefore = 5;
// Search scores, written as one character each.
constexpr char16_t kExactScore = 90;
constexpr char16_t kWholeWordScore = 50;
// Larger files are refused rather than held in memory.
constexpr size_t kMaxCsvBytes = size_t{256} << 20;
constexpr size_t kMaxDescriptionBytes = size_t{1} << 20;
constexpr std::u16string_view kDescriptionExtension = u".xml";
constexpr int64_t kNanosecondsPerSecond = 1'000'000'000;

// The value of the first name="..." in text.
bool AttributeValue(std::u16string_view text, std::u16string_view name, std::u16string* value) {
  return Ondrix::QuotedValueAfter(text, std::u16string(name) + u"=\"", value);
}

// The decimal number at the start of text; 0 when there is none, and no overflow.
LCID ParseLanguageId(std::u16string_view text) {
  constexpr LCID kMaxLanguageId = 0xFFFFFFFF / 10 - 1;
  LCID value = 0;
  for (const char16_t c : text) {
    if (c < u'0' || c > u'9' || value > kMaxLanguageId) break;
    value = value * 10 + static_cast<LCID>(c - u'0');
  }
  return value;
}

// The longest prefix of text with at most length units.
std::u16string_view Prefix(std::u16string_view text, size_t length) {
  return text.substr(0, std::min(length, text.size()));
}

// Text for the DOM: what XML cannot carry is replaced; the serializer escapes markup.
std::string XmlUtf8(std::u16string_view text) {
  return Ondrix::Utf16ToUtf8(Ondrix::ReplaceNonXmlCharacters(text));
}

const xmlChar* XmlChars(const std::string& utf8) {
  return reinterpret_cast<const xmlChar*>(utf8.c_str());
}

void InitXmlLibrary() {
  static std::once_flag once;
  std::call_once(once, [] { xmlInitParser(); });
}

// A new BSTR for an out argument, or E_OUTOFMEMORY.
using Ondrix::ReturnText;

// The length of text in UTF-8, without converting it; a surrogate pair counts 4.
size_t Utf8Length(std::u16string_view text) {
  size_t bytes = 0;
  for (const char16_t c : text)
    bytes += c < 0x80 ? 1 : c < 0x800 || (c >= 0xD800 && c < 0xE000) ? 2 : 3;
  return bytes;
}

}  // namespace

// IDictionaryReader2

HRESULT COXDictionaryDataHandlerUserCSV::Init(BSTR location, VARIANT_BOOL* success) {
  if (!location || !success) return E_INVALIDARG;
  *success = VARIANT_FALSE;
  return Ondrix::GuardedComCall([&] {
    location_ = Ondrix::BstrView(location);
    if (Load()) *success = VARIANT_TRUE;
    return S_OK;
  });
}

bool COXDictionaryDataHandlerUserCSV::ReadDescription(std::u16string* text) const {
  fs::path path;
  if (location_.empty() ||
      !Ondrix::ToFilePath(Ondrix::ReplaceExtension(location_, kDescriptionExtension), &path))
    return false;
  std::string bytes;
  if (!Ondrix::ReadWholeFile(path, kMaxDescriptionBytes, &bytes, nullptr) || bytes.empty())
    return false;
  const size_t nul = bytes.find('\0');
  if (nul != std::string::npos) bytes.resize(nul);
  *text = Ondrix::Utf8ToUtf16(bytes);
  return true;
}

HRESULT COXDictionaryDataHandlerUserCSV::GetDescription(BSTR* description) {
  if (!description) return E_INVALIDARG;
  *description = nullptr;
  return Ondrix::GuardedComCall([&] {
    std::u16string stored;
    if (!ReadDescription(&stored)) return E_ABORT;
    // The file may come from someone else; the values stand in as Load read them.
    Ondrix::EntryAttributes values;
    AttributeValue(stored, u"id", &values.resourceId);
    AttributeValue(stored, u"type", &values.type);
    return ReturnText(Wordhold::CheckedDescription(stored, values, &descriptionReported_),
                      description);
  });
}

HRESULT COXDictionaryDataHandlerUserCSV::GetTitles(BSTR startsWith, LONG maxCount, LONG* position,
                                                   BSTR* titles) {
  if (!startsWith || !position || !titles) return E_INVALIDARG;
  *titles = nullptr;
  *position = -1;
  return Ondrix::GuardedComCall([&] {
    switch (Refresh()) {
      case CsvState::kMissing:
        return ReturnText(u"", titles);
      case CsvState::kReloadFailed:
        return E_ABORT;
      case CsvState::kCurrent:
        break;
    }
    const std::u16string_view query = Ondrix::BstrView(startsWith);
    prefixLength_ = static_cast<uint32_t>(query.size());
    const bool found =
        FindCsvRecord(0, records_.empty() ? 0 : records_.size() - 1, query, kTitlesBefore, false);

    const auto limit = static_cast<uint32_t>(maxCount);  // -1 sets no limit
    std::u16string text;
    uint32_t emitted = 0;
    const std::u16string* last = nullptr;
    for (size_t i = cursor_; i < records_.size() && emitted < limit; ++i) {
      const std::u16string& word = records_[i].word;
      if (last && *last == word) continue;
      text += word;
      text.push_back(u'\0');
      last = &word;
      ++emitted;
    }
    text.push_back(u'\0');
    if (found) {
      const size_t at = text.find(query);
      if (at != std::u16string::npos) *position = static_cast<LONG>(at);
    }
    return ReturnText(text, titles);
  });
}

HRESULT COXDictionaryDataHandlerUserCSV::Search(BSTR searchFor, LONG maxCount, BSTR* results) {
  if (!searchFor || !results) return E_POINTER;
  *results = nullptr;
  return Ondrix::GuardedComCall([&] {
    switch (Refresh()) {
      case CsvState::kMissing:
        return ReturnText(u"", results);
      case CsvState::kReloadFailed:
        return E_ABORT;
      case CsvState::kCurrent:
        break;
    }
    const std::u16string_view query = Ondrix::BstrView(searchFor);
    // Two scores only: exact hits first, then whole-word hits, each in list order.
    std::vector<const std::u16string*> exact, wholeWord;
    for (const UserCsvRecord& record : records_) {
      if (record.word == query)
        exact.push_back(&record.word);
      else if (Ondrix::WholeWordScore(record.word, query) == kWholeWordScore)
        wholeWord.push_back(&record.word);
    }
    const auto limit = static_cast<uint32_t>(maxCount);
    std::u16string text;
    uint32_t written = 0;
    const std::u16string* last = nullptr;
    const auto write = [&](const std::vector<const std::u16string*>& hits, char16_t score) {
      for (const std::u16string* word : hits) {
        if (written >= limit) return;
        if (last && *last == *word) continue;
        text.push_back(score);
        text += *word;
        text.push_back(u'\t');
        last = word;
        ++written;
      }
    };
    write(exact, kExactScore);
    write(wholeWord, kWholeWordScore);
    return ReturnText(text, results);
  });
}

HRESULT COXDictionaryDataHandlerUserCSV::Lookup(BSTR lookFor, BSTR* result) {
  if (!lookFor || !result) return E_POINTER;
  *result = nullptr;
  return Ondrix::GuardedComCall([&] {
    switch (Refresh()) {
      case CsvState::kMissing:
        return ReturnText(u"", result);
      case CsvState::kReloadFailed:
        return E_ABORT;
      case CsvState::kCurrent:
        break;
    }
    const std::u16string_view query = Ondrix::BstrView(lookFor);
    if (records_.empty() || !FindCsvRecord(0, records_.size() - 1, query, 0, true))
      return ReturnText(u"", result);
    return ReturnText(EntryXml(query), result);
  });
}

HRESULT COXDictionaryDataHandlerUserCSV::LookupQdic(BSTR, LONG, BSTR*) { return S_OK; }

HRESULT COXDictionaryDataHandlerUserCSV::SetProfileManager(IUnknown*) { return S_OK; }

HRESULT COXDictionaryDataHandlerUserCSV::GetSecurityKey(BSTR* key) {
  if (!key) return E_INVALIDARG;
  return ReturnText(u"", key);
}

HRESULT COXDictionaryDataHandlerUserCSV::Enable(BSTR, VARIANT_BOOL* success) {
  if (!success) return E_INVALIDARG;
  *success = VARIANT_TRUE;
  return S_OK;
}

// Loading

bool COXDictionaryDataHandlerUserCSV::Load() {
  std::u16string description;
  if (!ReadDescription(&description)) return false;
  std::u16string language, type, id;
  if (!AttributeValue(description, u"lang_from", &language) ||
      !AttributeValue(description, u"type", &type) || !AttributeValue(description, u"id", &id))
    return false;

  fs::path path;
  struct stat status;
  if (!Ondrix::ToFilePath(location_, &path) || stat(path.c_str(), &status) != 0) return false;
  // Taken before reading, so that a load that fails is not repeated until the file changes.
  stamp_ = {static_cast<uint64_t>(status.st_size),
            status.st_mtim.tv_sec * kNanosecondsPerSecond + status.st_mtim.tv_nsec};
  if (stamp_.size == 0) return false;
  std::string bytes;
  if (!Ondrix::ReadWholeFile(path, kMaxCsvBytes, &bytes, nullptr) || bytes.empty()) return false;
  if (bytes.find('\n') == std::string::npos) return false;
  const char separator = Ondrix::FindCsvSeparator(bytes);
  if (!separator) return false;

  Ondrix::CsvRecordReader reader(bytes, separator);
  std::vector<UserCsvRecord> records;
  for (UserCsvRecord record;;) {
    const Ondrix::CsvLine line = reader.Next(&record);
    if (line == Ondrix::CsvLine::kEnd) break;
    if (line == Ondrix::CsvLine::kExtraField) return false;  // the last good records stay
    records.push_back(std::move(record));
  }
  if (reader.LeadingSpaceSeen()) {
    RewriteCsvFile(records, bytes);
    if (stat(path.c_str(), &status) == 0)
      stamp_ = {static_cast<uint64_t>(status.st_size),
                status.st_mtim.tv_sec * kNanosecondsPerSecond + status.st_mtim.tv_nsec};
  }

  // Stable, so that records whose words compare equal keep the file's order.
  const LCID language_id = ParseLanguageId(language);
  std::stable_sort(records.begin(), records.end(),
                   [language_id](const UserCsvRecord& a, const UserCsvRecord& b) {
                     return Ondrix::CompareStringLang(language_id, kCompareFlags, a.word, b.word) ==
                            Ondrix::CSTR_LESS_THAN;
                   });
  records_ = std::move(records);
  lcid_ = language_id;
  type_ = std::move(type);
  id_ = std::move(id);
  return true;
}

COXDictionaryDataHandlerUserCSV::CsvState COXDictionaryDataHandlerUserCSV::Refresh() {
  fs::path path;
  if (!Ondrix::ToFilePath(location_, &path)) return CsvState::kMissing;
  struct stat status;
  if (stat(path.c_str(), &status) != 0)
    return errno == ENOENT || errno == ENOTDIR ? CsvState::kMissing : CsvState::kReloadFailed;
  const FileStamp now{static_cast<uint64_t>(status.st_size),
                      status.st_mtim.tv_sec * kNanosecondsPerSecond + status.st_mtim.tv_nsec};
  return ReloadIfChanged(now) ? CsvState::kCurrent : CsvState::kReloadFailed;
}

bool COXDictionaryDataHandlerUserCSV::ReloadIfChanged(const FileStamp& now) {
  return now == stamp_ || Load();
}

// The file in the standard form, replaced atomically under the editors' lock, and only while
// it still holds the bytes the records came from: an edit made since is never undone. A busy
// lock or a failure leaves the old file as it was and the load goes on with the records it read.
void COXDictionaryDataHandlerUserCSV::RewriteCsvFile(const std::vector<UserCsvRecord>& records,
                                                     std::string_view loaded) {
  fs::path path;
  Ondrix::FileUpdateLock lock;
  std::string current;
  if (!Ondrix::ToResolvedFilePath(location_, &path) || !lock.Acquire(path, false) ||
      !Ondrix::ReadWholeFile(path, kMaxCsvBytes, &current, nullptr) || current != loaded)
    return;
  Ondrix::ReplaceFileAtomically(path, Ondrix::StandardCsvFile(records), nullptr);
}

// Searching

int COXDictionaryDataHandlerUserCSV::Compare(std::u16string_view a, std::u16string_view b) const {
  return Ondrix::CompareStringLang(lcid_, kCompareFlags, a, b);
}

std::u16string_view COXDictionaryDataHandlerUserCSV::KeyOf(size_t index, bool exact) const {
  const std::u16string_view word = records_[index].word;
  return exact ? word : Prefix(word, prefixLength_);
}

// Binary search over records_[first..last] for query; sets cursor_. On a match the cursor
// goes back to the first record that begins like the query. In prefix mode (exact false) a
// miss leaves the cursor where the query would stand, and either way it then moves back over
// `back` distinct words.
// Cost: O(log n) comparisons, plus one per record stepped back over.
bool COXDictionaryDataHandlerUserCSV::FindCsvRecord(size_t first, size_t last,
                                                    std::u16string_view query, unsigned back,
                                                    bool exact) {
  bool found = false;
  if (records_.empty() || first > last || last >= records_.size()) {
    cursor_ = records_.size();
  } else {
    size_t low = first, high = last;
    for (;;) {
      const size_t middle = low + (high - low) / 2;
      cursor_ = middle;
      const int order = Compare(KeyOf(middle, exact), query);
      if (order == Ondrix::CSTR_EQUAL) {
        while (cursor_ > 0 && Compare(Prefix(records_[cursor_ - 1].word, query.size()), query) ==
                                  Ondrix::CSTR_EQUAL)
          --cursor_;
        found = true;
        break;
      }
      if (order == Ondrix::CSTR_LESS_THAN) {
        if (middle == high) {
          cursor_ = middle + 1;
          break;
        }
        low = middle + 1;
      } else {
        if (middle == low) break;
        high = middle - 1;
      }
    }
  }
  if (!exact) MoveBackOverDistinctWords(back);
  return found;
}

void COXDictionaryDataHandlerUserCSV::MoveBackOverDistinctWords(unsigned count) {
  std::u16string_view lastCounted =
      cursor_ < records_.size() ? std::u16string_view(records_[cursor_].word) : u"";
  while (count > 0 && cursor_ > 0) {
    --cursor_;
    if (records_[cursor_].word != lastCounted) {
      lastCounted = records_[cursor_].word;
      --count;
    }
  }
}

// The entry EntryXml would make, against the entry budgets: its text in bytes (UTF-8) and its
// elements; attributes and depth are its own. Stops at the first budget passed.
Ondrix::EntryCost COXDictionaryDataHandlerUserCSV::CostOfEntry(std::u16string_view query) const {
  size_t bytes = Utf8Length(id_) + Utf8Length(type_) + Utf8Length(records_[cursor_].word);
  size_t elements = 2;  // the entry and its title
  // The records EntryXml takes, in its order.
  for (size_t i = cursor_; i < records_.size(); ++i) {
    const UserCsvRecord& record = records_[i];
    if (record.word != query) {
      if (Compare(record.word, query) != Ondrix::CSTR_EQUAL) break;
      continue;
    }
    for (const std::u16string* field : {&record.translation, &record.comment}) {
      if (field->empty()) continue;
      bytes += Utf8Length(*field);
      if (++elements > Ondrix::kMaxEntryElements) return Ondrix::EntryCost::kTooManyElements;
    }
    if (bytes > Ondrix::kMaxEntryBytes) return Ondrix::EntryCost::kTooLong;
  }
  return bytes > Ondrix::kMaxEntryBytes ? Ondrix::EntryCost::kTooLong : Ondrix::EntryCost::kWithin;
}

// A word's records make one entry, left out past the entry budgets: a lookup's budgets, which
// a reader of many entries per word stops at, are never full here.
static_assert(Ondrix::kMaxEntryBytes <= Ondrix::kMaxLookupBytes &&
              Ondrix::kMaxEntryElements <= Ondrix::kMaxLookupElements);

// The "entry" element of the record at the cursor, serialised without declaration or line
// break; empty when the document cannot be built. Translations come from every record in the
// cursor's run of equal words whose word is exactly the query, so that a case variant sorted
// first does not hide them.
std::u16string COXDictionaryDataHandlerUserCSV::EntryXml(std::u16string_view query) const {
  // Measured before the tree is built: a user's file may hold a field of megabytes or a word
  // in thousands of lines.
  if (const Ondrix::EntryCost cost = CostOfEntry(query); cost != Ondrix::EntryCost::kWithin) {
    Wordhold::ReportDroppedEntry(id_, query, Ondrix::EntryForm::kOverBudget, cost);
    return {};
  }
  InitXmlLibrary();
  const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
      xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")), &xmlFreeDoc);
  if (!doc) return {};
  // With an encoding the serializer writes characters as they are, not as references.
  doc->encoding = xmlStrdup(reinterpret_cast<const xmlChar*>("UTF-8"));
  xmlNodePtr entry =
      xmlNewDocNode(doc.get(), nullptr, reinterpret_cast<const xmlChar*>("entry"), nullptr);
  if (!doc->encoding || !entry) return {};
  xmlDocSetRootElement(doc.get(), entry);
  const auto addAttribute = [&](const char* name, std::u16string_view value) {
    return xmlNewProp(entry, reinterpret_cast<const xmlChar*>(name), XmlChars(XmlUtf8(value))) !=
           nullptr;
  };
  const auto addChild = [&](const char* name, std::u16string_view text) {
    return xmlNewTextChild(entry, nullptr, reinterpret_cast<const xmlChar*>(name),
                           XmlChars(XmlUtf8(text))) != nullptr;
  };
  if (!addAttribute("resource_id", id_) || !addAttribute("type", type_) ||
      !addChild("title", records_[cursor_].word))
    return {};
  for (size_t i = cursor_; i < records_.size(); ++i) {
    const UserCsvRecord& record = records_[i];
    if (record.word != query) {
      if (Compare(record.word, query) != Ondrix::CSTR_EQUAL) break;
      continue;
    }
    if (!record.translation.empty() && !addChild("transl", record.translation)) return {};
    if (!record.comment.empty() && !addChild("comment", record.comment)) return {};
  }
  const std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> buffer(xmlBufferCreate(),
                                                                    &xmlBufferFree);
  if (!buffer || xmlNodeDump(buffer.get(), doc.get(), entry, 0, 0) < 0) return {};
  return Ondrix::Utf8ToUtf16(
      std::string_view(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                       static_cast<size_t>(xmlBufferLength(buffer.get()))));
}
