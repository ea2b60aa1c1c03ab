// A read-only file, read by positioned reads or, when asked, mapped, with every request
// clamped to the bytes the file held at Open: a length taken from a corrupt file never asks
// for more than is there. A mapped file must not shrink while it is read: callers that keep
// it open check StillAt before each use and open it anew when it changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Ondrix {

class PositionedFile {
 public:
  // How the bytes are read: by pread, or from a mapping, either faulted in page by page as it
  // is touched or with each range read made present first by one madvise(MADV_POPULATE_READ).
  // pread measured fastest for dictionary sets; the mapped ways remain to be measured beside it.
  enum class Access { kRead, kMap, kMapPopulate };

  PositionedFile() = default;
  ~PositionedFile();
  PositionedFile(const PositionedFile&) = delete;
  PositionedFile& operator=(const PositionedFile&) = delete;

  // Opens a regular file for reading; false when it is missing, unreadable or not a regular
  // file. Closes a file opened before.
  // A mapped access maps the file when it can (see above); else it is read by pread.
  bool Open(const std::string& path, Access access = Access::kRead);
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

  // Whether path names the very file opened, unchanged: same device, inode, size and
  // modification time. False when closed or path cannot be examined. Cost: one stat.
  bool StillAt(const std::string& path) const;

  // Bytes asked of the file system so far: the measure of how much a search reads.
  uint64_t BytesRequested() const { return bytesRequested_; }

 private:
  size_t ReadAt(uint64_t offset, size_t length, uint8_t* out);
  void Map();

  int fd_ = -1;
  uint64_t size_ = 0;
  const uint8_t* map_ = nullptr;
  bool populate_ = false;
  // The identity of the open file, recorded at Open.
  uint64_t device_ = 0;
  uint64_t inode_ = 0;
  int64_t modifiedSeconds_ = 0;
  int64_t modifiedNanoseconds_ = 0;
  uint64_t bytesRequested_ = 0;
};

}  // namespace Ondrix
