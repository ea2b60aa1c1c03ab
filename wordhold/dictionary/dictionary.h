// The reader of one dictionary file set: description, lookups through the hashed index,
// enciphered entries and the title search over the collated title area.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/entry_budget.h"
#include "common/positioned_file.h"
#include "platform/wintypes.h"
#include "wordhold/dictionary/blowfish.h"
#include "wordhold/dictionary/file_format.h"

namespace Ondrix {

// One parsed index record.
struct IndexRecord {
  std::u16string title;
  std::u16string display;
  uint32_t dataOffset = 0;
  uint64_t searchKey = 0;  // member key in the low 32 bits, group key in the high 32 bits
  uint8_t weight = 0;
  uint8_t sense = 0;
  uint8_t lookup = 0;
};

// One entry of a lookup.
struct EntryRef {
  uint32_t dataOffset = 0;
  uint8_t sense = 0;
};

// A title of the title area (or its first units), where it starts and where its U+0000 is.
struct ScannedTitle {
  std::u16string title;
  int64_t start = 0;
  int64_t end = 0;
};

// The cipher keyed with the dictionary file key, to share read-only among instances; null
// when the key is not 1 to kBlowfishMaxKeyLength bytes. The schedule of a key is made once
// per process and shared: it costs more than opening a set and one lookup. Thread-safe.
std::shared_ptr<const BlowfishContext> MakeFileCipher(std::span<const uint8_t> key);

// One instance serves one file set, opened once and used by many calls. Not thread-safe.
class Dictionary {
 public:
  // key: the dictionary file key, 1 to 56 bytes; any other length keeps every set closed.
  explicit Dictionary(std::span<const uint8_t> key);
  // cipher: from MakeFileCipher, so that a caller opening sets often keys it once; null keeps
  // every set closed.
  explicit Dictionary(std::shared_ptr<const BlowfishContext> cipher);
  virtual ~Dictionary();
  Dictionary(const Dictionary&) = delete;
  Dictionary& operator=(const Dictionary&) = delete;

  // Reads the reverse index (".oxrev") instead of the forward one; call before Open.
  void SetReverse();
  // How the files are read; call before Open. Only pread (the default) is safe for a set that
  // may be replaced while open; the mapped ways are for measuring beside it.
  void SetFileAccess(PositionedFile::Access access) { access_ = access; }
  // Opens location + index extension and location + ".oxdic" and reads both headers. False
  // when the key is unusable, either file cannot be opened or a header is short.
  bool Open(const std::string& location);
  bool ReadHeaders();
  // Whether both files opened by Open are still what their paths name, unchanged; a set
  // kept open between calls is opened anew when not. Cost: two stats.
  bool FilesUnchanged() const;

  // The description, up to its first U+0000. Cost: O(n).
  std::u16string ReadDescription();

  // Titles beginning with query (case and diacritics ignored, in the collation of the data
  // header's language id), preceded by up to contextCount titles before the first match;
  // appends at most maxCount titles to *titles and returns how many it holds. *position
  // receives the number of context titles when the step back runs (untouched otherwise).
  // Cost: O(log B) windows of 1 KiB for the binary search, O(log R) windows of 512 bytes for
  // the walk back to the start of a run of R bytes of matching titles, O(maxCount) for the
  // collection.
  size_t FindTitles(std::u16string_view query, uint32_t maxCount, uint32_t contextCount,
                    std::vector<std::u16string>* titles, uint32_t* position);
  // The title around byte position p of the title area (p on a U+0000 belongs to the title
  // it ends), at most its first headUnits units; empty outside the area or on a failed read.
  // Cost: one window read, more only for a title longer than half a window.
  ScannedTitle ScanTitles(int64_t p, size_t headUnits = SIZE_MAX);

  // The entry texts of word (exact match, lookup records only), in ascending data offset,
  // each with highlight="true" before the nr attribute of every sense that led to it. *costs
  // (may be null) gets each entry's cost against the entry budgets as stored, before the
  // highlights, as the builder measured it; an entry past them comes out empty, one stored
  // longer than the byte budget unread, and what was read of the others counts against the
  // lookup's budgets. With
  // shortened (may be null), entries are read only while the lookup's budgets are not full
  // (LookupBudget), and *shortened tells whether some were left unread.
  // Cost: one bucket-table read, one block read, one read and decipherment per entry read.
  std::vector<std::u16string> LookupXml(std::u16string_view word,
                                        std::vector<EntryCost>* costs = nullptr,
                                        bool* shortened = nullptr);
  // Appends the records whose title equals item (flags not tested); returns records' size.
  size_t CollectMatches(std::u16string_view item, std::vector<IndexRecord>* records);

  static uint32_t HashTitle(std::u16string_view text);
  // The block offset of a bucket; 0 when the bucket is empty or cannot be read.
  uint32_t ReadTitleOffset(uint32_t bucket);
  // Appends the records of the block at offset, in block order.
  void ReadIndexBlock(uint32_t offset, std::vector<IndexRecord>* records);
  std::vector<EntryRef> CollectEntries(std::u16string_view word);
  // The deciphered bytes of the entry at dataOffset, padding included; empty on failure.
  // With tooLong, an entry stored in more bytes than an entry's text may hold is left unread,
  // empty, and *tooLong says so.
  std::vector<uint8_t> ReadEntry(uint32_t dataOffset, bool* tooLong = nullptr);
  // Zero-pads to a multiple of 8 and deciphers each block; empty without a cipher.
  std::vector<uint8_t> DecipherBytes(std::vector<uint8_t> bytes) const;

  LCID CollationLcid() const { return collationLcid_; }
  uint32_t BucketCount() const { return bucketCount_; }
  int64_t TitleAreaStart() const { return titleStart_; }
  int64_t TitleAreaEnd() const { return titleEnd_; }
  // Bytes asked of both files since construction.
  uint64_t BytesRequested() const;

 private:
  void ReadRecordsFor(std::u16string_view word, std::vector<IndexRecord>* records);
  int Compare(std::u16string_view a, std::u16string_view b) const;
  bool HasPrefix(std::u16string_view title, std::u16string_view query) const;
  int64_t BinarySearch(std::u16string_view query);
  // The first title in [lo, hi] (lo the area's start or a U+0000, hi a U+0000 or the area's
  // end) that begins with query, read in one window; -1 when none does.
  int64_t FinishInRange(std::u16string_view query, int64_t lo, int64_t hi);
  // ScanTitles for the binary search's probe at depth, kept for the first levels.
  ScannedTitle Probe(int64_t p, size_t headUnits, size_t depth);
  int64_t WalkBack(std::u16string_view query, int64_t hit);
  // The first title that starts at or after byte position p (unit-aligned) and its first
  // headUnits units (fewer when it is shorter); false when there is none or a read fails.
  bool TitleFrom(int64_t p, size_t headUnits, std::u16string* head, int64_t* start);
  int64_t StepBack(int64_t first, uint32_t contextCount, uint32_t* count);
  void Collect(int64_t from, uint32_t maxCount, std::vector<std::u16string>* titles);

  std::string indexExtension_{kForwardIndexExtension};
  std::string location_;
  PositionedFile::Access access_ = PositionedFile::Access::kRead;
  PositionedFile index_;
  PositionedFile data_;
  int64_t titleStart_ = 0;
  int64_t titleEnd_ = 0;
  LCID collationLcid_ = 0;
  uint32_t secondHeaderWord_ = 0;
  uint32_t descriptionLength_ = 0;
  uint32_t titleAreaLength_ = 0;
  uint32_t bucketCount_ = 0;
  std::shared_ptr<const BlowfishContext> cipher_;  // null when the key is unusable
  // Reused by the title search's reads instead of a new buffer per window.
  std::vector<uint8_t> readBuffer_;
  // The first read of an index block or entry, its length and most often all of it.
  std::vector<uint8_t> firstRead_;
  std::u16string scratchUnits_;
  // The binary search's probes of the first levels, by position: the set is read-only while
  // open, and a changed set is opened anew.
  std::unordered_map<int64_t, ScannedTitle> keptProbes_;
};

}  // namespace Ondrix
