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
// the descriptor refuses more.
ONDRIX_API bool WriteAll(int fd, std::string_view bytes);

// Replaces target with bytes: writes a temporary file in the same folder, flushes it to disk
// and renames it over target, so that readers see either the old or the new content. The old
// file's permission bits are kept; a new file gets newFileMode (0644 unless given) less the
// umask. On failure the temporary file is removed, target is untouched and *error (may be
// null) says why.
ONDRIX_API bool ReplaceFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                                      std::string* error, unsigned newFileMode = 0644);

// Creates target with bytes only when nothing is there yet: the content is written to a
// temporary file beside it, flushed and then linked into place, so that target never exists
// half-written and an existing file of that name is never touched. A new file gets 0644 less
// the umask. On failure (errno EEXIST when the name was taken) the temporary file is removed
// and *error (may be null) says why.
ONDRIX_API bool CreateFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                                     std::string* error);

}  // namespace Ondrix
