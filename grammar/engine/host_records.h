// The records that cross the library boundary, by byte offset. Host memory has no alignment
// promise, so every field is read and written with memcpy at these offsets; the structs
// below exist only to pin the layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Ondrix::Grammar::Host {

// GramVersionInfo: five u16 words.
constexpr size_t kVersionWords = 5;

// GramInitInfo.
constexpr size_t kInitFlag = 0;        // u32, set to 1
constexpr size_t kInitNameBuffer = 8;  // pointer to 40 bytes
constexpr size_t kInitNameBufferSize = 40;

// GramCheckInput, 16 bytes, read only.
constexpr size_t kInputSize = 16;
constexpr size_t kInputEnd = 0;    // u16
constexpr size_t kInputStart = 2;  // u16
constexpr size_t kInputText = 8;   // pointer to code page 1257 bytes

// GramResultBlock, 24 bytes. Offset 14 is never written.
constexpr size_t kBlockSize = 24;
constexpr size_t kBlockStart = 0;
constexpr size_t kBlockLength = 2;
constexpr size_t kBlockLengthAgain = 4;
constexpr size_t kBlockStatus = 6;
constexpr size_t kBlockZero1 = 8;
constexpr size_t kBlockErrorCount = 10;
constexpr size_t kBlockZero2 = 12;
constexpr size_t kBlockResult = 16;  // pointer to the sentence result
constexpr uint16_t kStatusErrors = 2;

// GramErrorBuffer, 1788 bytes: header, 10 entries, 10 ranges, 10 text and 10 replacement
// slots. A C struct of it has sizeof 1792 (pointer alignment), so never copy sizeof bytes.
constexpr size_t kErrorBufferSize = 1788;
constexpr size_t kMaxEntries = 10;
constexpr size_t kBufferEntryCount = 0;  // u16
constexpr size_t kBufferOne = 2;         // u8, 1
constexpr size_t kEntriesOffset = 8;
constexpr size_t kEntrySize = 32;
constexpr size_t kRangesOffset = 328;
constexpr size_t kRangeSize = 16;
constexpr size_t kTextsOffset = 488;
constexpr size_t kTextSlotSize = 80;
constexpr size_t kReplacementsOffset = 1288;
constexpr size_t kReplacementSlotSize = 50;

// GramErrorEntry, 32 bytes.
constexpr size_t kEntryKind = 0;    // u16
constexpr size_t kEntryText = 8;    // pointer to the text slot
constexpr size_t kEntryOne = 16;    // u16, 1
constexpr size_t kEntryRange = 24;  // pointer to the range record

// GramErrorRange, 16 bytes.
constexpr size_t kRangeStart = 0;        // u16
constexpr size_t kRangeLength = 2;       // u16
constexpr size_t kRangeReplacement = 8;  // pointer to the replacement slot

// Entry kinds.
constexpr uint16_t kKindText = 0;
constexpr uint16_t kKindLongReplacement = 1;
constexpr uint16_t kKindReplacement = 2;
constexpr uint16_t kKindNoReplacement = 4;

namespace Layout {
struct CheckInput {
  uint16_t end;
  uint16_t start;
  uint32_t unread;
  const void* text;
};
struct ResultBlock {
  uint16_t start, length, lengthAgain, status, zero1, errorCount, zero2, unwritten;
  void* result;
};
struct ErrorEntry {
  uint16_t kind;
  uint8_t unwritten1[6];
  char* text;
  uint16_t one;
  uint8_t unwritten2[6];
  void* range;
};
struct ErrorRange {
  uint16_t start, length;
  uint8_t unwritten[4];
  char* replacement;
};
struct ErrorBuffer {
  uint16_t count;
  uint8_t one;
  uint8_t unwritten[5];
  ErrorEntry entries[kMaxEntries];
  ErrorRange ranges[kMaxEntries];
  char texts[kMaxEntries][kTextSlotSize];
  char replacements[kMaxEntries][kReplacementSlotSize];
};
}  // namespace Layout

static_assert(sizeof(void*) == 8, "the host records hold 8-byte pointers");
static_assert(sizeof(Layout::CheckInput) == kInputSize);
static_assert(offsetof(Layout::CheckInput, end) == kInputEnd);
static_assert(offsetof(Layout::CheckInput, start) == kInputStart);
static_assert(offsetof(Layout::CheckInput, text) == kInputText);
static_assert(sizeof(Layout::ResultBlock) == kBlockSize);
static_assert(offsetof(Layout::ResultBlock, start) == kBlockStart);
static_assert(offsetof(Layout::ResultBlock, length) == kBlockLength);
static_assert(offsetof(Layout::ResultBlock, lengthAgain) == kBlockLengthAgain);
static_assert(offsetof(Layout::ResultBlock, status) == kBlockStatus);
static_assert(offsetof(Layout::ResultBlock, zero1) == kBlockZero1);
static_assert(offsetof(Layout::ResultBlock, errorCount) == kBlockErrorCount);
static_assert(offsetof(Layout::ResultBlock, zero2) == kBlockZero2);
static_assert(offsetof(Layout::ResultBlock, result) == kBlockResult);
static_assert(sizeof(Layout::ErrorEntry) == kEntrySize);
static_assert(offsetof(Layout::ErrorEntry, kind) == kEntryKind);
static_assert(offsetof(Layout::ErrorEntry, text) == kEntryText);
static_assert(offsetof(Layout::ErrorEntry, one) == kEntryOne);
static_assert(offsetof(Layout::ErrorEntry, range) == kEntryRange);
static_assert(sizeof(Layout::ErrorRange) == kRangeSize);
static_assert(offsetof(Layout::ErrorRange, start) == kRangeStart);
static_assert(offsetof(Layout::ErrorRange, length) == kRangeLength);
static_assert(offsetof(Layout::ErrorRange, replacement) == kRangeReplacement);
static_assert(offsetof(Layout::ErrorBuffer, count) == kBufferEntryCount);
static_assert(offsetof(Layout::ErrorBuffer, one) == kBufferOne);
static_assert(offsetof(Layout::ErrorBuffer, entries) == kEntriesOffset);
static_assert(offsetof(Layout::ErrorBuffer, ranges) == kRangesOffset);
static_assert(offsetof(Layout::ErrorBuffer, texts) == kTextsOffset);
static_assert(offsetof(Layout::ErrorBuffer, replacements) == kReplacementsOffset);
static_assert(kReplacementsOffset + kMaxEntries * kReplacementSlotSize == kErrorBufferSize);
static_assert(sizeof(Layout::ErrorBuffer) == 1792, "the C struct is padded past the record");

template <typename T>
T ReadAt(const void* record, size_t offset) {
  T value;
  std::memcpy(&value, static_cast<const unsigned char*>(record) + offset, sizeof value);
  return value;
}

template <typename T>
void WriteAt(void* record, size_t offset, T value) {
  std::memcpy(static_cast<unsigned char*>(record) + offset, &value, sizeof value);
}

}  // namespace Ondrix::Grammar::Host
