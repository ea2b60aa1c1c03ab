// Syntax lexicons: the segment tree file of fixed-size record tables that the Estonian and
// Russian engines read (a sorted index keyed by part of speech and lemma start, one child
// segment per lemma), the classes that read and write it, and the lookup that writes syntax
// property letters into a tag.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Ondrix {

class PositionedFile;

// Obfuscation of record and header bytes, shared by the writer and the readers; not a secret.
inline constexpr uint8_t kSegmentScrambleKey = 0x6B;

enum class ScrambleDirection { kUnscramble = 0, kScramble = 1 };
// Scramble: b → key + (key ^ b); unscramble: b → key ^ (b − key), both mod 256.
void ScrambleSegmentBytes(uint8_t* bytes, size_t length, uint8_t key, ScrambleDirection direction);

// The 236-byte file header: four NUL-padded texts, the index offset at 224, zeros after it.
inline constexpr size_t kLexFileHeaderSize = 236;
inline constexpr size_t kLexIndexOffsetAt = 224;
// The header with its texts; created is the 24-character asctime text of the creation time.
std::string BuildLexFileHeader(std::string_view created, uint32_t indexOffset);

using SegmentRecord = std::vector<uint8_t>;

// A table of fixed-size records preceded by its count, either on an open file (which the
// segment does not own) or in memory. Reads of a segment on file are checked against the
// file's size: a segment whose count or records do not fit is not Valid() and has no records.
class FileSegmentWithoutHeader {
 public:
  // On the file at offset (reads the count), or in memory when file is null or offset is -1.
  FileSegmentWithoutHeader(PositionedFile* file, int64_t offset, uint32_t recordLength,
                           uint8_t countWidth);
  FileSegmentWithoutHeader(const FileSegmentWithoutHeader&) = delete;
  FileSegmentWithoutHeader& operator=(const FileSegmentWithoutHeader&) = delete;

  virtual ~FileSegmentWithoutHeader();
  virtual std::unique_ptr<FileSegmentWithoutHeader> Clone() const;
  virtual bool IsLoaded() const;
  // −1, 0 or 1 at the first of n bytes that differ, compared unsigned.
  virtual int CompareKey(const uint8_t* key, const uint8_t* record, size_t n) const;
  // Reads every record into memory: 1, or 0 when they were there already or cannot be read.
  virtual int Load();
  virtual void Unload();
  virtual void SetScrambled(bool scrambled);
  // Writes the segment into the file image at offset (grown as needed); offset −1 writes at
  // the segment's own offset, any other becomes its offset. Needs the records in memory.
  virtual bool Write(std::string* image, int64_t offset);
  virtual uint64_t GetSize() const;

  // A copy of record i (current index = i); empty when i is out of range or unreadable.
  SegmentRecord GetRecord(uint32_t i);
  // 1 when stored; records on file are read-only here.
  int SetRecord(uint32_t i, const uint8_t* bytes);
  SegmentRecord GetFirst();
  // The record after the current one, or empty after the last.
  SegmentRecord GetNext();
  // The index of the record whose first n bytes equal key, or −1. Records on file are read
  // only for their first n bytes. Cost: O(log count) reads.
  int64_t Find(const uint8_t* key, size_t n);
  // 1 after adding a record to an in-memory segment; 0 (unchanged) for a segment on file.
  int Append(const uint8_t* bytes);

  uint32_t Count() const { return count_; }
  uint32_t RecordLength() const { return recordLength_; }
  bool Valid() const { return valid_; }
  bool Scrambled() const { return scrambled_; }

 protected:
  // Reads the count at offset and checks that the records fit in the file.
  void AttachToFile(PositionedFile* file, int64_t offset);
  bool ReadBytes(uint64_t offset, size_t length, uint8_t* out) const;
  void WriteBytes(std::string* image, uint64_t offset, const uint8_t* bytes, size_t length,
                  bool scramble) const;
  uint64_t RecordOffset(uint32_t i) const;

  uint32_t recordLength_;
  uint8_t countWidth_;
  uint32_t count_ = 0;
  uint32_t current_ = 0;
  std::unique_ptr<std::vector<uint8_t>> records_;  // in memory; null while on file
  int64_t offset_ = -1;
  PositionedFile* file_ = nullptr;
  bool scrambled_ = false;
  bool valid_ = true;
};

// A segment preceded by a one-byte header length and that many (scrambled) header bytes.
class FileSegmentWithHeader : public FileSegmentWithoutHeader {
 public:
  FileSegmentWithHeader(PositionedFile* file, int64_t offset, uint32_t recordLength,
                        uint8_t countWidth, const uint8_t* header, uint8_t headerLength);

  ~FileSegmentWithHeader() override;
  std::unique_ptr<FileSegmentWithoutHeader> Clone() const override;
  bool IsLoaded() const override;
  int Load() override;
  void Unload() override;
  bool Write(std::string* image, int64_t offset) override;
  uint64_t GetSize() const override;

  // A copy of the header bytes; empty when unreadable.
  std::vector<uint8_t> GetHeader() const;
  uint8_t GetHeaderLength() const { return headerLength_; }

 protected:
  int64_t ownOffset_ = -1;  // of the length byte

 private:
  std::unique_ptr<std::vector<uint8_t>> header_;  // in memory; null while on file
  uint8_t headerLength_ = 0;
};

// A segment with header whose records are a key and the offset (u32) and count (u16) of the
// record's child segments, stored back to back. The index stays in memory once loaded; the
// children are read from the file on demand, or held in a child list when the tree is loaded.
class FileWithIndex : public FileSegmentWithHeader {
 public:
  static constexpr uint8_t kChildWithoutHeader = 0;
  static constexpr uint8_t kChildWithHeader = 1;

  FileWithIndex(PositionedFile* file, int64_t offset, uint32_t keyLength, uint8_t countWidth,
                const uint8_t* header, uint8_t headerLength, uint8_t childType,
                uint32_t childRecordLength, uint32_t childCountWidth);

  ~FileWithIndex() override;
  // An index is not cloned: null.
  std::unique_ptr<FileSegmentWithoutHeader> Clone() const override;
  bool IsLoaded() const override;
  int Load() override;
  void Unload() override;
  void SetScrambled(bool scrambled) override;
  bool Write(std::string* image, int64_t offset) override;
  uint64_t GetSize() const override;
  virtual bool IsIndexLoaded() const;
  virtual int LoadIndex();
  virtual void UnloadIndex();

  // The first child of the index record with this key, or null. *offset (may be null)
  // receives the child's file offset while the tree is on file.
  std::unique_ptr<FileSegmentWithoutHeader> FindChild(const uint8_t* key, int64_t* offset);
  // The next child of the same index record, or null after the last.
  std::unique_ptr<FileSegmentWithoutHeader> FindNextChild(int64_t* offset);
  std::unique_ptr<FileSegmentWithoutHeader> OpenChild(int64_t* offset);

  // Adds a child to the child list of an in-memory tree (for writers); false on file.
  bool AppendChild(std::unique_ptr<FileSegmentWithoutHeader> child);
  uint32_t KeyLength() const { return keyLength_; }

 private:
  struct IndexEntry {
    uint32_t childOffset;
    uint16_t childCount;
  };
  bool EntryAt(uint32_t i, IndexEntry* entry) const;
  std::unique_ptr<FileSegmentWithoutHeader> MakeChildOnFile(uint64_t position) const;
  void StoreChildOffset(uint32_t i, uint32_t childOffset);

  uint32_t keyLength_;
  uint8_t childType_;
  uint32_t childRecordLength_;
  uint32_t childCountWidth_;
  uint32_t foundIndex_ = 0;
  uint16_t childOrdinal_ = 0;
  uint64_t childPosition_ = 0;
  std::unique_ptr<std::vector<std::unique_ptr<FileSegmentWithoutHeader>>> children_;
  uint64_t lastChildSize_ = 0;
};

// A syntax lexicon: key length 8 (part-of-speech code, three spaces, the lemma's first three
// bytes), children with the rest of the lemma as header and 7-byte syntax records.
class CWordSyntaxProperties : public FileWithIndex {
 public:
  static constexpr uint32_t kKeyLength = 8;
  static constexpr uint8_t kCountWidth = 2;
  static constexpr uint32_t kRecordLength = 7;
  static constexpr size_t kLemmaStart = 3;  // key bytes taken from the lemma
  static constexpr size_t kFirstTagPosition = 17;
  static constexpr size_t kPropertyLetters = 6;  // record bytes that may reach a tag
  static constexpr size_t kScopeByte = 3;        // '0': every reading; else 'y' tags only
  static constexpr size_t kCountByte = 6;

  // On an open file at the index offset, or in memory when file is null.
  CWordSyntaxProperties(PositionedFile* file, int64_t offset);

  // The 8-byte key of a lemma of the part of speech at tag position 0.
  static std::string MakeKey(char partOfSpeech, std::string_view lemma);

  // For the first child under the key whose header is the rest of the word: emits one copy
  // of the tag per applying record, its positions from 17 overwritten by the record's letters.
  // True when a record applied. The tag itself is not changed.
  bool ApplySyntaxProperties(std::string_view word, std::string_view tag,
                             const std::function<void(std::string_view tag)>& emit);
};

// A syntax lexicon opened for an engine: the file and the tree over it, both absent when the
// file is missing or unreadable.
class SyntaxLexicon {
 public:
  enum class OpenResult { kAbsent, kOpened, kShortHeader };

  SyntaxLexicon();
  ~SyntaxLexicon();
  // Closes what was open, then opens the file. kShortHeader: fewer than 236 bytes (the engine
  // fails); kAbsent: missing, or a header, index or count that does not fit the file.
  OpenResult Open(const std::string& path);
  void Close();
  bool IsOpen() const { return properties_ != nullptr; }
  // False without a lexicon.
  bool Apply(std::string_view word, std::string_view tag,
             const std::function<void(std::string_view tag)>& emit);

 private:
  std::unique_ptr<PositionedFile> file_;
  std::unique_ptr<CWordSyntaxProperties> properties_;
};

}  // namespace Ondrix
