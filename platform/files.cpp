#include "platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/stop_request.h"

namespace Ondrix {

namespace fs = std::filesystem;

namespace {

constexpr mode_t kNewFileMode = 0644;
constexpr mode_t kPermissionBits = 0777;
constexpr int kTempNameAttempts = 100;
constexpr size_t kTempSuffixLength = 8;

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

std::string ErrnoText(const std::string& what, const fs::path& path, int err) {
  return what + " " + path.string() + ": " + std::strerror(err);
}

// Closes the descriptor on every path out of a function.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Closes now and reports the result: a late write error can surface only here.
  int Close() {
    const int r = close(fd_);
    fd_ = -1;
    return r;
  }

 private:
  int fd_;
};

constexpr char kTempAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::string_view kTempExtension = ".tmp";

// Creates ".<name>.<random>.tmp" beside target. O_EXCL with a fresh random name does what
// mkstemp does, but lets the kernel apply the umask to kNewFileMode.
int CreateTempBeside(const fs::path& target, mode_t mode, fs::path* tempPath) {
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
    unsigned char random[kTempSuffixLength];
    const ssize_t got = getrandom(random, sizeof random, 0);
    if (got != static_cast<ssize_t>(sizeof random)) {
      if (got >= 0) errno = EIO;
      return -1;
    }
    std::string suffix;
    for (unsigned char r : random) suffix += kTempAlphabet[r % (sizeof kTempAlphabet - 1)];
    *tempPath =
        folder / ("." + target.filename().string() + "." + suffix + std::string(kTempExtension));
    const int fd =
        open(tempPath->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

void SyncFolder(const fs::path& folder) {
  const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Whether writing count more bytes to fd stays within RLIMIT_FSIZE. Only regular files are
// limited; an appending descriptor writes at the end whatever its offset.
bool FitsFileSizeLimit(int fd, size_t count) {
  struct rlimit limit;
  if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return true;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return true;
  const int flags = fcntl(fd, F_GETFL);
  const off_t at = flags >= 0 && (flags & O_APPEND) ? st.st_size : lseek(fd, 0, SEEK_CUR);
  if (at < 0) return true;
  return static_cast<uint64_t>(at) + count <= static_cast<uint64_t>(limit.rlim_cur);
}

// Whether name is ".<targetName>.<suffix>.tmp" as CreateTempBeside makes it.
bool IsTempNameOf(std::string_view name, std::string_view targetName) {
  const size_t size = 1 + targetName.size() + 1 + kTempSuffixLength + kTempExtension.size();
  if (name.size() != size || name[0] != '.' || name.substr(1, targetName.size()) != targetName ||
      name[1 + targetName.size()] != '.' || !name.ends_with(kTempExtension))
    return false;
  const std::string_view suffix = name.substr(2 + targetName.size(), kTempSuffixLength);
  return suffix.find_first_not_of(kTempAlphabet) == std::string_view::npos;
}

}  // namespace

size_t RemoveStaleTempFiles(const fs::path& target) noexcept {
  try {
    const std::string targetName = target.filename().string();
    if (targetName.empty()) return 0;
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    size_t removed = 0;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
      const fs::path& path = it->path();
      if (!IsTempNameOf(path.filename().string(), targetName)) continue;
      struct stat status;
      if (lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && unlink(path.c_str()) == 0)
        ++removed;
    }
    return removed;
  } catch (...) {
    return 0;
  }
}

bool WriteAll(int fd, std::string_view bytes) {
  if (!FitsFileSizeLimit(fd, bytes.size())) {
    errno = EFBIG;
    return false;
  }
  // In pieces, so that a thread asked to stop (a cache of many megabytes) gives up between them.
  constexpr size_t kPiece = size_t{4} << 20;
  while (!bytes.empty()) {
    if (StopRequested()) {
      errno = ECANCELED;
      return false;
    }
    const ssize_t n = write(fd, bytes.data(), std::min(bytes.size(), kPiece));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

FileUpdateLock::~FileUpdateLock() {
  if (fd_ >= 0) close(fd_);
}

bool FileUpdateLock::Acquire(const fs::path& path, bool wait) {
  if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
  }
  for (;;) {
    FileDescriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.Get() < 0) return false;
    struct stat locked;
    if (fstat(fd.Get(), &locked) != 0) return false;
    if (!S_ISREG(locked.st_mode)) {
      errno = EINVAL;
      return false;
    }
    int r;
    while ((r = flock(fd.Get(), wait ? LOCK_EX : LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (r != 0) return false;
    // The holder before us may have renamed a new file over the one we locked.
    struct stat current;
    if (stat(path.c_str(), &current) != 0) return false;
    if (current.st_dev == locked.st_dev && current.st_ino == locked.st_ino) {
      fd_ = fd.Release();
      return true;
    }
  }
}

bool ReadWholeFile(const fs::path& path, size_t maxBytes, std::string* out, std::string* error) {
  // O_NONBLOCK keeps a FIFO or device from blocking the open; it is refused just below.
  FileDescriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.Get() < 0) {
    SetError(error, ErrnoText("cannot open", path, errno));
    return false;
  }
  struct stat st;
  if (fstat(fd.Get(), &st) != 0) {
    SetError(error, ErrnoText("cannot inspect", path, errno));
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    SetError(error, "not a regular file: " + path.string());
    return false;
  }
  const auto size = static_cast<uint64_t>(st.st_size);
  if (size > maxBytes) {
    SetError(error, path.string() + " holds " + std::to_string(size) + " bytes, more than " +
                        std::to_string(maxBytes));
    return false;
  }
  std::string content(static_cast<size_t>(size), '\0');
  size_t done = 0;
  while (done < content.size()) {
    const ssize_t n = read(fd.Get(), content.data() + done, content.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      SetError(error, ErrnoText("cannot read", path, errno));
      return false;
    }
    if (n == 0) {
      SetError(error, path.string() + " became shorter while being read");
      return false;
    }
    done += static_cast<size_t>(n);
  }
  *out = std::move(content);
  return true;
}

bool ReplaceFileAtomically(const fs::path& target, std::string_view bytes, std::string* error,
                           unsigned newFileMode, bool keepOldMode) {
  struct stat old;
  bool hadOld = false;
  if (stat(target.c_str(), &old) == 0) {
    if (!S_ISREG(old.st_mode)) {
      SetError(error, "not a regular file: " + target.string());
      return false;
    }
    hadOld = true;
  } else if (errno != ENOENT) {
    SetError(error, ErrnoText("cannot inspect", target, errno));
    return false;
  }

  fs::path tempPath;
  FileDescriptor fd(
      CreateTempBeside(target, static_cast<mode_t>(newFileMode) & kPermissionBits, &tempPath));
  if (fd.Get() < 0) {
    SetError(error, ErrnoText("cannot create a temporary file beside", target, errno));
    return false;
  }
  const auto fail = [&](const char* what) {
    SetError(error, ErrnoText(what, tempPath, errno));
    fd.Close();
    unlink(tempPath.c_str());
    return false;
  };
  // fchmod is not subject to the umask, so the old bits come through unchanged.
  if (hadOld && keepOldMode && fchmod(fd.Get(), old.st_mode & kPermissionBits) != 0)
    return fail("cannot set permissions of");
  if (!WriteAll(fd.Get(), bytes)) return fail("cannot write");
  if (StopRequested()) {
    errno = ECANCELED;
    return fail("stopped before flushing");
  }
  if (fsync(fd.Get()) != 0) return fail("cannot flush");
  if (fd.Close() != 0) {
    SetError(error, ErrnoText("cannot close", tempPath, errno));
    unlink(tempPath.c_str());
    return false;
  }
  if (rename(tempPath.c_str(), target.c_str()) != 0) {
    SetError(error, ErrnoText("cannot rename over " + target.string() + " from", tempPath, errno));
    unlink(tempPath.c_str());
    return false;
  }
  // The new content is in place; a folder that cannot be synced does not undo that.
  SyncFolder(target.parent_path());
  return true;
}

bool CreateFileAtomically(const fs::path& target, std::string_view bytes, std::string* error) {
  fs::path tempPath;
  FileDescriptor fd(CreateTempBeside(target, kNewFileMode, &tempPath));
  if (fd.Get() < 0) {
    SetError(error, ErrnoText("cannot create a temporary file beside", target, errno));
    return false;
  }
  const auto fail = [&](const std::string& what, const fs::path& path) {
    const int err = errno;
    SetError(error, ErrnoText(what, path, err));
    if (fd.Get() >= 0) fd.Close();
    unlink(tempPath.c_str());
    errno = err;
    return false;
  };
  if (!WriteAll(fd.Get(), bytes)) return fail("cannot write", tempPath);
  if (fsync(fd.Get()) != 0) return fail("cannot flush", tempPath);
  if (fd.Close() != 0) return fail("cannot close", tempPath);
  // link() refuses an existing name; file systems without hard links get the same guarantee
  // from a rename that does not replace.
  if (link(tempPath.c_str(), target.c_str()) == 0) {
    unlink(tempPath.c_str());
  } else if (errno == EEXIST || renameat2(AT_FDCWD, tempPath.c_str(), AT_FDCWD, target.c_str(),
                                          RENAME_NOREPLACE) != 0) {
    return fail("cannot create", target);
  }
  SyncFolder(target.parent_path());
  return true;
}

}  // namespace Ondrix
