// Turns a dictionary source into the bytes of a file set (data file, forward and reverse
// index) and writes them; the only writer of the format.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/oxdic-build/dictionary_source.h"

namespace Ondrix::OxdicBuild {

struct FileSetBytes {
  std::string data;     // .oxdic
  std::string forward;  // .oxidx
  std::string reverse;  // .oxrev
};

// key: 1 to 56 bytes. buckets: the bucket count of both indexes, or 0 for a prime of at least
// half the distinct titles. False with *error when the set would not fit the format.
// Cost: O(T log T) comparisons of the language's collation for T titles.
bool BuildFileSet(const DictionarySource& source, const std::vector<uint8_t>& key, uint32_t buckets,
                  FileSetBytes* out, std::string* error);

// Writes outBase + ".oxdic", ".oxidx" and ".oxrev", each replaced atomically; on failure the
// files written by this call are removed again.
bool WriteFileSet(const FileSetBytes& bytes, const std::string& outBase, std::string* error);

// The smallest prime of at least max(n, 2).
uint32_t NextPrime(uint32_t n);

}  // namespace Ondrix::OxdicBuild
