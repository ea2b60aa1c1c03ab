// A profile's titles in memory: alphabets, the sorted title list, its searches, autocomplete,
// and the per-profile cache file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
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

// The titles of one profile, in the dictionary services' collation order. Immutable once
// built; shared between the engine and the pages' title list.
class CAutocompleteData {
 public:
  // Builds from a title text (each title ended by U+0000, the list by an empty title) of
  // sizeBytes bytes; never reads beyond them, so a last title without its terminator ends
  // there. The default index is the first title under keyLetter.
  // Cost: O(n) for the copy (none when the text is taken over) and walk, plus O(log n + k)
  // comparisons for the key letter.
  static std::shared_ptr<const CAutocompleteData> Build(char16_t keyLetter, LCID lcid,
                                                        const char16_t* text, size_t sizeBytes);
  // The same from a title text it takes over, without copying it.
  static std::shared_ptr<const CAutocompleteData> Build(char16_t keyLetter, LCID lcid,
                                                        std::u16string text);

  CAutocompleteData(const CAutocompleteData&) = delete;
  CAutocompleteData& operator=(const CAutocompleteData&) = delete;

  int32_t Count() const { return count_; }
  // The title text as copied (titles, their terminators and the closing empty title).
  const std::u16string& Text() const { return text_; }
  const std::vector<std::u16string_view>& Titles() const { return titles_; }
  int32_t DefaultIndex() const { return defaultIndex_; }
  uint32_t SizeBytes() const { return size_; }

 private:
  CAutocompleteData() = default;
  // sizeBytes: what the caller gave, which may end in half a unit.
  static std::shared_ptr<const CAutocompleteData> FromText(char16_t keyLetter, LCID lcid,
                                                           std::u16string&& text, size_t sizeBytes);

  int32_t count_ = 0;
  std::u16string text_;
  std::vector<std::u16string_view> titles_;  // views into text_
  int32_t defaultIndex_ = 0;
  uint32_t size_ = 0;
};

using TitleArray = std::vector<std::u16string_view>;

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
};

// What a profile's title list is built from.
struct TitleListInputs {
  TitleSource* source = nullptr;
  LCID lcid = 0;
  std::u16string alphabet;
  std::u16string profileId;
  std::filesystem::path localDataFolder;  // the cache folder, ending with a separator or not
  std::string validityKey;                // TitleListValidityKey of the profile
};

// A digest of the profile description and the size and modification time of each file the
// profile's dictionaries are read from (file sets and user dictionaries): when it changes, a
// cached title list is out of date.
std::string TitleListValidityKey(std::u16string_view description,
                                 const std::vector<std::filesystem::path>& files);

// The cache file of a profile, or empty for an id that is not digits and "-" only.
std::filesystem::path TitleListCachePath(const std::filesystem::path& localDataFolder,
                                         std::u16string_view profileId);
// The cache file's bytes for a title text (the text followed by one U+0000 is stored).
std::string EncodeTitleListCache(std::u16string_view titles, std::string_view validityKey);
// The title text (with its final U+0000) from cache bytes; false when the header, the key or
// the length does not match.
bool DecodeTitleListCache(std::string_view bytes, std::string_view validityKey,
                          std::u16string* titles);
// The same read from the cache file: false also when it is missing, not a regular file, larger
// than kMaxTitleListCacheBytes or unreadable.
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
  void Load(bool force, const TitleListInputs& inputs);
  // Autocomplete over the current list (nothing changes when there is none).
  void Autocomplete(const TitleListInputs& inputs, std::u16string_view word, int32_t prefixLength,
                    int32_t* index, std::u16string* result, bool* found) const;

  // Set when the profile's dictionaries changed.
  void MarkStale() { stale_ = true; }
  bool IsStale() const { return stale_; }
  std::shared_ptr<const CAutocompleteData> Current() const { return data_; }

 private:
  std::shared_ptr<const CAutocompleteData> data_;
  bool stale_ = false;
};

}  // namespace Lexiscope
