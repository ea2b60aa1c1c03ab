// The layout of a dictionary file set (data file, forward and reverse index), shared by the
// reader and the builder so that both agree byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Ondrix {

inline constexpr std::string_view DataFileExtension = ".oxdic";
inline constexpr std::string_view kForwardIndexExtension = ".oxidx";
inline constexpr std::string_view kReverseIndexExtension = ".oxrev";

namespace FileSet {

// Data file: collation language id, second header word, description length n, then the
// UTF-16LE description.
inline constexpr uint64_t kDataHeaderSize = 12;
inline constexpr uint64_t kDescriptionOffset = 12;

// Index file: bucket count A, title-area length B, the title area, then A bucket offsets.
inline constexpr uint64_t kIndexHeaderSize = 8;
inline constexpr uint64_t kTitleAreaStart = 8;
inline constexpr uint64_t kBucketOffsetSize = 4;

// An index record: u32 t, t bytes of title, u32 d, d bytes of display text, then the tail.
inline constexpr size_t kRecordTailSize = 18;
inline constexpr size_t kTailMemberKey = 1;
inline constexpr size_t kTailGroupKey = 5;
inline constexpr size_t kTailWeight = 9;
inline constexpr size_t kTailSense = 11;
inline constexpr size_t kTailLookup = 13;
inline constexpr size_t kTailDataOffset = 14;

// An entry record: u32 m, then m enciphered bytes.
inline constexpr uint64_t kEntryLengthSize = 4;

}  // namespace FileSet

}  // namespace Ondrix
