// Test fixtures of dictionary file sets: built with oxdic-build under a random key that is
// also written to the isolated registry, and damaged by small patches.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/testing/test_support.h"

namespace Ondrix::Testing {

// A fresh random key of 16 bytes, and its hex form for --key-hex.
std::vector<uint8_t> RandomKey();
std::string HexOf(const std::vector<uint8_t>& bytes);
// Stores key as the DictionaryFileKey setting of the current user.
void StoreFileKey(const std::vector<uint8_t>& key);

// Writes source into folder/name.txt and runs oxdic-build with --key-hex and extra
// arguments; returns folder/name (the set's location). Fails the test on a build error.
std::string BuildSet(const std::filesystem::path& folder, const std::string& name,
                     const std::string& source, const std::vector<uint8_t>& key,
                     const std::vector<std::string>& extra = {});

// A source whose forward title area holds exactly these titles (UTF-8), one entry each.
std::string TitlesSource(const std::vector<std::string>& titles, uint32_t lcid = 1062);

// An `entry` element whose elements nest depth deep (the entry itself 1), the innermost
// holding text.
std::string NestedEntry(size_t depth, const std::string& text);
// `entry` elements at one entry budget, well within the others: elements in all (the entry
// counting), attributes on one element (short names, so that many fit the bytes), and bytes
// in all (at least 15).
std::string EntryOfElements(size_t elements);
std::string EntryOfAttributes(size_t attributes);
std::string EntryOfBytes(size_t bytes);

// Damage helpers.
void TruncateFile(const std::filesystem::path& path, uint64_t size);
void PatchU32(const std::filesystem::path& path, uint64_t offset, uint32_t value);
uint32_t ReadU32At(const std::filesystem::path& path, uint64_t offset);

}  // namespace Ondrix::Testing
