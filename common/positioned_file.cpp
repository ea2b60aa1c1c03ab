#include "common/positioned_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>

namespace Ondrix {

PositionedFile::~PositionedFile() { Close(); }

bool PositionedFile::Open(const std::string& path) {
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
  return true;
}

void PositionedFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = 0;
}

size_t PositionedFile::ReadAt(uint64_t offset, size_t length, uint8_t* out) {
  if (fd_ < 0 || offset > static_cast<uint64_t>(std::numeric_limits<off_t>::max())) return 0;
  bytesRequested_ += length;
  size_t done = 0;
  while (done < length) {
    ssize_t got = ::pread(fd_, out + done, length - done, static_cast<off_t>(offset + done));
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
