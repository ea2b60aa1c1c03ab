// Whole-file reads with a size limit, and atomic replacement of files that hold user data.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/export.h"

namespace Ondrix {

// Reads the whole regular file into *out. Fails, with a reason in *error (may be null), when
// the file is missing or unreadable, is not a regular file, holds more than maxBytes, or
// changes size while being read.
ONDRIX_API bool ReadWholeFile(const std::filesystem::path& path, size_t maxBytes, std::string* out,
                              std::string* error);

// Writes all of bytes to fd, retrying short writes and interruptions; false (errno set) when
// the descriptor refuses more. A write to a regular file that would pass the process's file
// size limit is refused before any byte is written (errno EFBIG), rather than being cut short
// by SIGXFSZ.
ONDRIX_API bool WriteAll(int fd, std::string_view bytes);

// An exclusive lock on an existing regular file around a read-modify-write, released when the
// object goes. Writers that replace the file atomically do it while holding the lock; a waiter
// that then wakes on the replaced file takes the lock of the new one instead.
class ONDRIX_API FileUpdateLock {
 public:
  FileUpdateLock() = default;
  ~FileUpdateLock();
  FileUpdateLock(const FileUpdateLock&) = delete;
  FileUpdateLock& operator=(const FileUpdateLock&) = delete;

  // Waits for the lock unless wait is false, when a lock held elsewhere fails at once (errno
  // EWOULDBLOCK). False too when path is missing or not a regular file.
  bool Acquire(const std::filesystem::path& path, bool wait);

 private:
  int fd_ = -1;
};

// Replaces target with bytes: writes a temporary file in the same folder, flushes it to disk
// and renames it over target, so that readers see either the old or the new content. The old
// file's permission bits are kept (unless keepOldMode is false); a new file gets newFileMode
// (0644 unless given) less the umask. On failure the temporary file is removed, target is
// untouched and *error (may be null) says why.
ONDRIX_API bool ReplaceFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                                      std::string* error, unsigned newFileMode = 0644,
                                      bool keepOldMode = true);

// Removes the temporary files that ReplaceFileAtomically and CreateFileAtomically leave beside
// target when the process is killed mid-write (".<name>.<8 of a-z0-9>.tmp", regular files
// only); nothing else is touched. Call it while holding target's FileUpdateLock, so that no
// writer of ours is still using one. Returns how many were removed.
ONDRIX_API size_t RemoveStaleTempFiles(const std::filesystem::path& target) noexcept;

// Creates target with bytes only when nothing is there yet: the content is written to a
// temporary file beside it, flushed and then linked into place, so that target never exists
// half-written and an existing file of that name is never touched. A new file gets 0644 less
// the umask. On failure (errno EEXIST when the name was taken) the temporary file is removed
// and *error (may be null) says why.
ONDRIX_API bool CreateFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                                     std::string* error);

}  // namespace Ondrix
