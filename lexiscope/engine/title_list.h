// A profile's titles in memory: alphabets, the sorted title list, its searches, autocomplete,
// and the per-profile cache file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/wintypes.h"

namespace Lexiscope {

// The built-in alphabet of a language (upper-case letters, then lower-case ones); key 0 is
// the basic Latin fallback. Empty for a language without one.
std::u16string_view BuiltInAlphabet(int32_t key);
// The keys that have a built-in alphabet, in the order the engine fills its map.
const std::vector<int32_t>& BuiltInAlphabetKeys();

// A copy of the first count units of text, with Latvian and Lithuanian letters folded to
// their base letters when lcid is 1062 or 1063. count is clamped to the text.
std::u16string FoldBalticCharacters(LCID lcid, std::u16string_view text, size_t count);

// The titles of a list where they lie: in the stored form of the cache file (an offset per
// title, then the text, both scrambled), read one title at a time, so that a mapped cache file
// serves without being copied or indexed again.
class TitleArray {
 public:
  int32_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // Title i (0 <= i < size()) unscrambled into *buffer, which the view points into.
  std::u16string_view View(int32_t i, std::u16string* buffer) const;
  std::u16string operator[](int32_t i) const;

 private:
  friend class CAutocompleteData;
  const unsigned char* payload_ = nullptr;  // count + 1 offsets, then the text
  int32_t count_ = 0;
  uint32_t units_ = 0;  // of the text, the closing empty title's U+0000 included
};

// The titles of one profile, in the dictionary services' collation order. Immutable once
// built; shared between the engine and the pages' title list. It holds the cache file's bytes
// (read into memory or mapped), which carry the index the searches use.
class CAutocompleteData {
 public:
  // Builds from a title text (each title ended by U+0000, the list by an empty title) of
  // sizeBytes bytes; never reads beyond them, so a last title without its terminator ends
  // there. The default index is the first title under keyLetter.
  // Cost: O(n) to store the text and its offsets, plus O(log n + k) comparisons for the key
  // letter.
  static std::shared_ptr<const CAutocompleteData> Build(char16_t keyLetter, LCID lcid,
                                                        const char16_t* text, size_t sizeBytes);
  static std::shared_ptr<const CAutocompleteData> Build(char16_t keyLetter, LCID lcid,
                                                        std::u16string_view text);
  // From the bytes of a cache file (EncodeTitleListCache); null when its header, key, lengths
  // or checksum do not match. Cost: O(n) for the checksum.
  static std::shared_ptr<const CAutocompleteData> FromCacheBytes(std::string bytes,
                                                                 std::string_view validityKey,
                                                                 char16_t keyLetter, LCID lcid);
  // The same from a cache file, mapped and used where it lies; null also when the file is
  // missing, not a regular file or larger than kMaxTitleListCacheBytes.
  static std::shared_ptr<const CAutocompleteData> MapCacheFile(const std::filesystem::path& path,
                                                               std::string_view validityKey,
                                                               char16_t keyLetter, LCID lcid);

  ~CAutocompleteData();
  CAutocompleteData(const CAutocompleteData&) = delete;
  CAutocompleteData& operator=(const CAutocompleteData&) = delete;

  int32_t Count() const { return titles_.size(); }
  const TitleArray& Titles() const { return titles_; }
  int32_t DefaultIndex() const { return defaultIndex_; }
  // Of the stored text: the titles, their terminators and the closing empty title.
  uint32_t SizeBytes() const { return titles_.units_ * 2; }
  // The whole cache file this list was made from or is mapped from.
  std::string_view CacheBytes() const { return {bytes_, size_}; }

 private:
  CAutocompleteData() = default;
  // Takes the header and checks it and the payload against validityKey; false when refused.
  bool Attach(const char* bytes, size_t size, std::string_view validityKey, char16_t keyLetter,
              LCID lcid);

  TitleArray titles_;
  int32_t defaultIndex_ = 0;
  std::string owned_;  // the bytes when read into memory
  void* mapping_ = nullptr;
  const char* bytes_ = nullptr;
  size_t size_ = 0;
};

// Binary search with the collator of lcid over titles[0..high]: the last index examined
// (where an equal title was found, or where the search ended). Cost: O(log n) comparisons.
int32_t FindTitle(const TitleArray& titles, int32_t high, std::u16string_view key, LCID lcid);
// Widens start to the neighbouring titles that share key as a prefix, ignoring case
// (backwards) and, forwards, also Baltic diacritics, by at most kMaxTitlesPerPrefix titles
// each way. Cost: O(k) comparisons for k titles.
void FindTitleRange(const TitleArray& titles, std::u16string_view key, int32_t* first,
                    int32_t* last, int32_t start, int32_t high, LCID lcid);

// The closest title for word: see the engine's autocomplete rules. data null: nothing
// changes. prefixLength is how much of word to search first (its whole length from the
// commands). Cost: O(log n + k) comparisons per prefix tried, at most word's length prefixes.
void Autocomplete(const CAutocompleteData* data, std::u16string_view alphabet, LCID lcid,
                  std::u16string_view word, int32_t prefixLength, int32_t* index,
                  std::u16string* result, bool* found);

// Where a title list comes from: the profile's exported titles.
class TitleSource {
 public:
  virtual ~TitleSource() = default;
  // The title text (each title ended by U+0000, then one more U+0000); false on failure.
  virtual bool GetTitles(std::u16string* text) = 0;
  // A window of the same list, as the profile gives it around what is typed: a few titles
  // before the first that begins with start (case and diacritics ignored), then up to count
  // titles from there; empty when no title begins with it. False when the source has none.
  virtual bool GetWindow(std::u16string_view start, int32_t count, std::u16string* text) {
    (void)start;
    (void)count;
    (void)text;
    return false;
  }
};

// What a profile's title list is built from.
struct TitleListInputs {
  TitleSource* source = nullptr;
  LCID lcid = 0;
  std::u16string alphabet;
  std::u16string profileId;
  std::filesystem::path localDataFolder;  // the cache folder, ending with a separator or not
  std::string validityKey;                // TitleListValidityKey of the profile
  // For TitleList::Start: makes a source of its own on the thread that exports the list.
  std::function<std::unique_ptr<TitleSource>()> exportSource;
};

// A digest of the profile description and the size and modification time of each file the
// profile's dictionaries are read from (file sets and user dictionaries): when it changes, a
// cached title list is out of date.
std::string TitleListValidityKey(std::u16string_view description,
                                 const std::vector<std::filesystem::path>& files);

// The cache file of a profile, or empty for an id that is not digits and "-" only.
std::filesystem::path TitleListCachePath(const std::filesystem::path& localDataFolder,
                                         std::u16string_view profileId);
// The cache file's bytes for a title text (titles each ended by U+0000, up to an empty title
// or the end): a header with the key, the counts and a checksum, then the offset of every
// title and the text, scrambled.
std::string EncodeTitleListCache(std::u16string_view titles, std::string_view validityKey);
// The checksum a cache file's header holds for its payload (the bytes after the header).
uint64_t TitleListCacheChecksum(std::string_view payload);
// The title text (with its final U+0000) from the bytes of a cache file of the first format,
// which held the text alone; false when the header, the key or the length does not match.
bool DecodeTitleListCache(std::string_view bytes, std::string_view validityKey,
                          std::u16string* titles);
// The same read from a cache file of the first format: false also when it is missing, not a
// regular file, larger than kMaxTitleListCacheBytes or unreadable.
bool ReadTitleListCache(const std::filesystem::path& path, std::string_view validityKey,
                        std::u16string* titles);
// The largest cache file read back: a profile of several million titles.
inline constexpr size_t kMaxTitleListCacheBytes = size_t{256} << 20;
// The most titles one prefix request walks over on either side of where its search landed:
// what bounds the time of a keystroke's proposal in a profile of millions of titles.
inline constexpr int32_t kMaxTitlesPerPrefix = 250000;

// A translator's title list and its stale flag.
class TitleList {
 public:
  // Builds the list when forced or when there is none. A cache whose validity key matches
  // serves, stale or not; otherwise (or when its header or length does not match) the list is
  // exported again from the source and the cache rewritten. An empty export is an empty list.
  // Failures are logged (LogEvent) and keep the old list; a cache that cannot be written is
  // logged and the exported list used all the same.
  // An export under way (Start) counts as a list when not forced; forced, it is waited for.
  void Load(bool force, const TitleListInputs& inputs);
  // The same, except that an export (when no valid cache serves and inputs.exportSource is set)
  // runs on a thread of its own: the list, and the cache file, come when it is done. Until then
  // the old list serves, or, without one, autocomplete asks inputs.source for windows.
  void Start(bool force, const TitleListInputs& inputs);
  // Autocomplete over the current list; during a first export over windows of inputs.source,
  // with index -1 (the place in the list is not known yet). Nothing changes when there is
  // neither.
  void Autocomplete(const TitleListInputs& inputs, std::u16string_view word, int32_t prefixLength,
                    int32_t* index, std::u16string* result, bool* found) const;

  TitleList() = default;
  // Waits for an export under way.
  ~TitleList();
  TitleList(const TitleList&) = delete;
  TitleList& operator=(const TitleList&) = delete;

  // Set when the profile's dictionaries changed.
  void MarkStale();
  bool IsStale() const;
  // The list; an export that is done gives its list here and to every call below.
  std::shared_ptr<const CAutocompleteData> Current() const;
  bool IsExporting() const;
  // Waits for an export under way and takes its list.
  void FinishExport();

 private:
  struct Export;
  // Takes the export's list (or logs its failure), once it is done or waited for.
  void Take() const;
  void Poll() const;

  // Mutable: a finished export is taken by whichever call comes first, on the owner's thread.
  mutable std::shared_ptr<const CAutocompleteData> data_;
  mutable bool stale_ = false;
  // An export under way: its state, shared with its thread.
  mutable std::shared_ptr<Export> export_;
  mutable std::thread thread_;
};

}  // namespace Lexiscope
