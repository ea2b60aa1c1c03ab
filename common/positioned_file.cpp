#include "common/positioned_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace Ondrix {

PositionedFile::~PositionedFile() { Close(); }

bool PositionedFile::Open(const std::string& path, Access access) {
  Close();
  // O_NONBLOCK keeps a FIFO or device from blocking the open; it is refused just below.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  size_ = static_cast<uint64_t>(st.st_size);
  device_ = st.st_dev;
  inode_ = st.st_ino;
  modifiedSeconds_ = st.st_mtim.tv_sec;
  modifiedNanoseconds_ = st.st_mtim.tv_nsec;
  if (access != Access::kRead) Map();
  populate_ = map_ && access == Access::kMapPopulate;
  return true;
}

void PositionedFile::Map() {
  // Without a mapping (an empty file, no address space) reads go through pread.
  if (size_ == 0 || size_ > std::numeric_limits<size_t>::max()) return;
  void* map = ::mmap(nullptr, static_cast<size_t>(size_), PROT_READ, MAP_SHARED, fd_, 0);
  if (map != MAP_FAILED) map_ = static_cast<const uint8_t*>(map);
}

bool PositionedFile::StillAt(const std::string& path) const {
  struct stat st {};
  return fd_ >= 0 && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         st.st_dev == device_ && st.st_ino == inode_ &&
         static_cast<uint64_t>(st.st_size) == size_ && st.st_mtim.tv_sec == modifiedSeconds_ &&
         st.st_mtim.tv_nsec == modifiedNanoseconds_;
}

void PositionedFile::Close() {
  if (map_) ::munmap(const_cast<uint8_t*>(map_), static_cast<size_t>(size_));
  map_ = nullptr;
  populate_ = false;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = 0;
}

size_t PositionedFile::ReadAt(uint64_t offset, size_t length, uint8_t* out) {
  if (fd_ < 0 || offset > static_cast<uint64_t>(std::numeric_limits<off_t>::max())) return 0;
  bytesRequested_ += length;
  if (map_) {
    // The size was current when the caller checked the file's identity; a mapping is never
    // read past it.
    const size_t n = static_cast<size_t>(std::min<uint64_t>(length, Remaining(offset)));
    if (n > 0 && populate_) {
      // One call makes the range's pages present instead of a fault per page; a refusal
      // (an older kernel) leaves the faults.
      static const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
      const size_t first = static_cast<size_t>(offset) / page * page;
      ::madvise(const_cast<uint8_t*>(map_) + first, static_cast<size_t>(offset) + n - first,
                MADV_POPULATE_READ);
    }
    if (n > 0) std::memcpy(out, map_ + offset, n);
    return n;
  }
  size_t done = 0;
  while (done < length) {
#ifdef ONDRIX_POSITIONED_FILE_SEEK_READ
    // A benchmark's variant: move the file pointer, then read, as readers without pread do.
    const ssize_t got = ::lseek(fd_, static_cast<off_t>(offset + done), SEEK_SET) < 0
                            ? -1
                            : ::read(fd_, out + done, length - done);
#else
    const ssize_t got = ::pread(fd_, out + done, length - done, static_cast<off_t>(offset + done));
#endif
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

bool PositionedFile::ReadClamped(uint64_t offset, uint64_t length, std::vector<uint8_t>* out) {
  const size_t wanted = static_cast<size_t>(std::min(length, Remaining(offset)));
  out->resize(wanted);
  const size_t got = wanted == 0 ? 0 : ReadAt(offset, wanted, out->data());
  out->resize(got);
  return got == wanted;
}

bool PositionedFile::ReadExact(uint64_t offset, size_t length, uint8_t* out) {
  if (Remaining(offset) < length) return false;
  return ReadAt(offset, length, out) == length;
}

bool PositionedFile::ReadU32(uint64_t offset, uint32_t* value) {
  uint8_t b[4];
  if (!ReadExact(offset, sizeof b, b)) return false;
  *value = uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
  return true;
}

}  // namespace Ondrix
