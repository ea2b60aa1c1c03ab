// The dictionary reader classes of Wordhold: the enciphered file-set reader, the user CSV
// reader and editor, and the web dictionary reader.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/com_server.h"
#include "common/entry_budget.h"
#include "common/handshake.h"
#include "wordhold/user_csv.h"

namespace Ondrix {
class Dictionary;
struct BlowfishContext;
}  // namespace Ondrix

// The reader of one enciphered dictionary file set. It keeps the location, three values of
// the description, the keyed cipher and the open set; every call that needs data first checks
// that the set's files are still the ones opened, so a replaced set is seen at the next call.
class COXDictionaryDataHandlerMain : public Ondrix::ComClass<IDictionaryReader2> {
 public:
  HRESULT Init(BSTR location, VARIANT_BOOL* success) override;
  HRESULT GetDescription(BSTR* description) override;
  HRESULT GetTitles(BSTR startsWith, LONG maxCount, LONG* position, BSTR* titles) override;
  HRESULT Search(BSTR searchFor, LONG maxCount, BSTR* results) override;
  HRESULT Lookup(BSTR lookFor, BSTR* result) override;
  HRESULT LookupQdic(BSTR lookFor, LONG domain, BSTR* result) override;
  HRESULT SetProfileManager(IUnknown* profileManager) override;
  HRESULT GetSecurityKey(BSTR* key) override;
  HRESULT Enable(BSTR answer, VARIANT_BOOL* success) override;
  COXDictionaryDataHandlerMain();
  ~COXDictionaryDataHandlerMain() override;

 private:
  // The stored set, kept open between calls while both files are the ones it opened (same
  // device, inode, size and modification time), else opened anew; null when no location is
  // stored or it cannot be opened, as a fresh open would answer.
  Ondrix::Dictionary* OpenSet();
  // The search items of a query and their count N (0 when there are none).
  std::vector<std::u16string> SearchItems(BSTR searchFor, uint32_t* count) const;

  std::optional<std::string> location_;  // UTF-8, without the reverse marker and extension
  std::u16string id_;
  std::u16string type_;  // "_reverse" appended for the reverse direction
  std::u16string order_;
  bool descriptionReported_ = false;    // a damaged description is reported once per reader
  IUnknown* profileManager_ = nullptr;  // no reference held: the caller keeps it alive
  Ondrix::ReaderHandshake handshake_;
  bool reverse_ = false;
  // Keyed by Init from the dictionary file key setting, since reading the setting and the key
  // schedule would cost most of each call; null when the key is missing or unusable.
  std::shared_ptr<const Ondrix::BlowfishContext> fileCipher_;
  std::unique_ptr<Ondrix::Dictionary> set_;
  // When set_'s files were last found unchanged: a burst of calls checks them once.
  std::chrono::steady_clock::time_point setCheckedAt_;
};

class COXDictionaryDataHandlerUserCSV
    : public Ondrix::ComClass<IDictionaryReader2, IDictionaryEditor> {
 public:
  HRESULT Init(BSTR location, VARIANT_BOOL* success) override;
  HRESULT GetDescription(BSTR* description) override;
  HRESULT GetTitles(BSTR startsWith, LONG maxCount, LONG* position, BSTR* titles) override;
  HRESULT Search(BSTR searchFor, LONG maxCount, BSTR* results) override;
  HRESULT Lookup(BSTR lookFor, BSTR* result) override;
  HRESULT LookupQdic(BSTR lookFor, LONG domain, BSTR* result) override;
  HRESULT SetProfileManager(IUnknown* profileManager) override;
  HRESULT GetSecurityKey(BSTR* key) override;
  HRESULT Enable(BSTR answer, VARIANT_BOOL* success) override;

  HRESULT CreateNewUserDic(BSTR location, BSTR dicinfoxml, BSTR* dicid,
                           VARIANT_BOOL* success) override;
  HRESULT AddTranslation(BSTR path, BSTR word, BSTR translation, BSTR comment,
                         VARIANT_BOOL* success) override;
  HRESULT DeleteTranslation(BSTR path, BSTR word, BSTR translation, BSTR comment,
                            VARIANT_BOOL* success) override;

 private:
  // Size and modification time of the CSV file, taken when it was opened for a load.
  struct FileStamp {
    uint64_t size = 0;
    int64_t modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
  };
  enum class CsvState { kMissing, kCurrent, kReloadFailed };

  // The description file's text as stored; false when it cannot be read or is empty.
  bool ReadDescription(std::u16string* text) const;
  bool Load();
  CsvState Refresh();
  bool ReloadIfChanged(const FileStamp& now);
  void RewriteCsvFile(const std::vector<Ondrix::UserCsvRecord>& records, std::string_view loaded);
  bool FindCsvRecord(size_t first, size_t last, std::u16string_view query, unsigned back,
                     bool exact);
  void MoveBackOverDistinctWords(unsigned count);
  std::u16string_view KeyOf(size_t index, bool exact) const;
  int Compare(std::u16string_view a, std::u16string_view b) const;
  Ondrix::EntryCost CostOfEntry(std::u16string_view query) const;
  std::u16string EntryXml(std::u16string_view query) const;

  std::u16string location_;
  std::vector<Ondrix::UserCsvRecord> records_;  // sorted by word under lcid_
  size_t cursor_ = 0;
  uint32_t prefixLength_ = 0;
  FileStamp stamp_;
  // Each reader sorts and searches in its own dictionary's language.
  LCID lcid_ = 0;
  std::u16string id_;
  std::u16string type_;
  bool descriptionReported_ = false;  // a damaged description is reported once per reader
};

// The reader of a dictionary on an online service: it only hands out the description kept
// in "QDR.xml" beside the program; titles, searches and lookups are not offered.
class COXDictionaryDataHandlerWeb : public Ondrix::ComClass<IDictionaryReader2> {
 public:
  HRESULT Init(BSTR location, VARIANT_BOOL* success) override;
  HRESULT GetDescription(BSTR* description) override;
  HRESULT GetTitles(BSTR startsWith, LONG maxCount, LONG* position, BSTR* titles) override;
  HRESULT Search(BSTR searchFor, LONG maxCount, BSTR* results) override;
  HRESULT Lookup(BSTR lookFor, BSTR* result) override;
  HRESULT LookupQdic(BSTR lookFor, LONG domain, BSTR* result) override;
  HRESULT SetProfileManager(IUnknown* profileManager) override;
  HRESULT GetSecurityKey(BSTR* key) override;
  HRESULT Enable(BSTR answer, VARIANT_BOOL* success) override;

  // The description held in file: its UTF-8 bytes as UTF-16, a leading byte-order mark kept
  // as U+FEFF; empty when the file is missing, empty or too large.
  static std::u16string ReadDescriptionFile(const std::filesystem::path& file);

 private:
  std::u16string location_;            // stored by Init, not used further
  Ondrix::ReaderHandshake handshake_;  // recorded, never consulted
  bool descriptionReported_ = false;   // a damaged description is reported once per reader
};
