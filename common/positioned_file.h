// A read-only file read by positioned reads, with every request clamped to the bytes the
// file holds: a length taken from a corrupt file never asks for more than is there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Ondrix {

class PositionedFile {
 public:
  PositionedFile() = default;
  ~PositionedFile();
  PositionedFile(const PositionedFile&) = delete;
  PositionedFile& operator=(const PositionedFile&) = delete;

  // Opens a regular file for reading; false when it is missing, unreadable or not a regular
  // file. Closes a file opened before.
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  uint64_t Size() const { return size_; }

  // The bytes from offset to the end of the file (0 past the end).
  uint64_t Remaining(uint64_t offset) const { return offset < size_ ? size_ - offset : 0; }
  // Reads min(length, Remaining(offset)) bytes at offset into *out (replaced); false when
  // fewer than that could be read, *out then holding what was.
  bool ReadClamped(uint64_t offset, uint64_t length, std::vector<uint8_t>* out);
  // Reads exactly length bytes; false on a short read.
  bool ReadExact(uint64_t offset, size_t length, uint8_t* out);
  bool ReadU32(uint64_t offset, uint32_t* value);

  // Bytes asked of the file system so far: the measure of how much a search reads.
  uint64_t BytesRequested() const { return bytesRequested_; }

 private:
  size_t ReadAt(uint64_t offset, size_t length, uint8_t* out);

  int fd_ = -1;
  uint64_t size_ = 0;
  uint64_t bytesRequested_ = 0;
};

}  // namespace Ondrix
