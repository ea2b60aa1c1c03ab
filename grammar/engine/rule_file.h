// The on-disk tables of compiled rule files: their hash functions, the hash table whose
// entries live in one data block held in memory, and the text table read from the file.
// Every count, position and length is checked against the file or the data block, so a
// damaged file reads as a missing table or a key not found, never past its end.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/positioned_file.h"

namespace Ondrix::Grammar {

// The little-endian u32 at p.
inline uint32_t U32At(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// A grammar whose rules join this symbol with itself switches on the engine's check of the
// words that start a sentence; that rule's id, description and explanation are the check's.
// No token's reading can carry the name as its lemma: it holds a space and angle brackets.
inline constexpr char kSentenceStartSymbol[] = "<sentence start>";
// A capitalisation grammar whose rules join this symbol with itself lets the main grammar run
// on a sentence that has capitalisation errors (without it, only on one without errors).
inline constexpr char kMainGrammarAfterCapitalsSymbol[] = "<main grammar after capitals>";
// Switches of the morphology's readings, each on when either grammar joins its symbol with
// itself; without them the readings are the standard ones.
// A "“" or "”" that opens a quotation ("tarė: “Eik”") reads as "„".
inline constexpr char kForeignOpeningQuoteSymbol[] = "<foreign opening quote>";
// A word right before an apostrophe and a letter ("Bush'as") is a foreign name declined: it
// is not looked up and reads as unknown.
inline constexpr char kNameBeforeApostropheSymbol[] = "<name before apostrophe>";
// A word that begins and ends with a capital and has a lower-case letter between ("NeT",
// "MySQL") is a name in its own letters: its readings take 'u' at tag position 26.
inline constexpr char kNameWithCapitalLastSymbol[] = "<name with capital last>";

// Writes "path: message" and a line end on stderr: the rule files' diagnostics, one a line.
void ReportRuleFileProblem(std::string_view path, std::string_view message);
// Empty when path is a regular file open for reading; else why it cannot be used. Never waits:
// a FIFO or a device is not opened for reading.
std::string RuleFileProblem(const std::string& path);

uint32_t ParkMiller(uint32_t x);
uint32_t HashNumber(uint32_t key);
uint32_t HashText(std::string_view bytes);

// A u32 length and that many bytes of UTF-8 at position; false on a short read (text empty).
bool ReadCountedString(PositionedFile& file, uint64_t position, std::string* text);

// One 8-byte record of a record list: two u32 fields.
struct DiskRecord {
  uint32_t first = 0;
  uint32_t second = 0;
};

class CDiskHashTable {
 public:
  // False on a short read or a table that does not fit the file; the table is then empty.
  bool Load(PositionedFile& file, uint32_t position);

  // Text keys: the entry's second field.
  // Cost: one hash and one bucket scan, in memory.
  std::optional<uint32_t> FindValue(std::string_view key) const;
  // Text keys whose second field is the file position of a record: that position's offset in
  // the data block, and the data block itself.
  std::optional<size_t> FindRecordOffset(std::string_view key) const;
  const std::vector<uint8_t>& Data() const { return data_; }
  // Integer keys: the record list at the entry's value position (possibly empty).
  std::optional<std::vector<DiskRecord>> FindRecords(uint32_t key) const;

  bool IsEmpty() const { return buckets_.empty() || data_.empty(); }

 private:
  struct Bucket {
    uint32_t entriesFilePos = 0;
    uint32_t entriesDataOffset = 0;
    uint16_t count = 0;
  };
  // The bucket's entries (8 bytes each) in the data block, or none when they do not fit.
  const uint8_t* Entries(const Bucket& bucket) const;
  // A stored file position as a data-block offset with room for `need` bytes.
  std::optional<size_t> Translate(const Bucket& bucket, uint32_t stored, size_t need) const;
  template <typename Match>
  std::optional<std::pair<const Bucket*, uint32_t>> Find(uint32_t hash, Match match) const;

  std::vector<uint8_t> data_;
  std::vector<Bucket> buckets_;
};

class CDiskTextTable {
 public:
  // Reads the bucket count, and with preload the bucket records; false on a short read of the
  // count or a bucket area that does not fit the file. A failed preload reads on demand.
  bool Load(PositionedFile& file, uint32_t position, bool preload);
  // The file position just past the bucket records.
  uint64_t BucketsEnd() const { return uint64_t{position_} + 4 + 6 * uint64_t{count_}; }

  // Cost: cached keys in O(log k); others one bucket record, entry list and text read.
  std::optional<std::string> Find(uint32_t key);

 private:
  struct Bucket {
    uint32_t entriesPos = 0;
    uint16_t count = 0;
  };
  std::optional<Bucket> BucketOf(uint32_t index);

  PositionedFile* file_ = nullptr;
  std::vector<Bucket> buckets_;
  std::map<uint32_t, std::string> cache_;
  uint32_t position_ = 0;
  uint32_t count_ = 0;
};

}  // namespace Ondrix::Grammar
