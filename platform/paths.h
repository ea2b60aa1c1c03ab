// Well-known folders (XDG on Linux) and '/'-separated path text: one helper per folder,
// shared by every caller.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/export.h"

namespace Ondrix {

// $XDG_DOCUMENTS_DIR, else the XDG_DOCUMENTS_DIR line of $XDG_CONFIG_HOME/user-dirs.dirs
// (~/.config when unset), else ~/Documents. Not created.
ONDRIX_API std::filesystem::path DocumentsFolder();
// The same for XDG_DOWNLOAD_DIR, else ~/Downloads. Not created.
ONDRIX_API std::filesystem::path DownloadsFolder();
// $XDG_CONFIG_HOME, or ~/.config. Not created.
ONDRIX_API std::filesystem::path ConfigFolder();
// $XDG_DATA_HOME/ondrix, or ~/.local/share/ondrix. Not created; see EnsureFolder.
ONDRIX_API std::filesystem::path LocalDataFolder();
// Creates the folder and any missing parents with mode 0700 (or the mode given, less the
// umask); true when it exists as a folder.
inline constexpr unsigned kPrivateFolderMode = 0700;
ONDRIX_API bool EnsureFolder(const std::filesystem::path& folder, std::string* error,
                             unsigned mode = kPrivateFolderMode);
// $XDG_RUNTIME_DIR, else /tmp/ondrix-<uid>, created with mode 0700: one folder per user,
// whatever $TMPDIR says. Either is refused (empty path, *error set) unless it passes
// IsPrivateFolderOf for this user.
ONDRIX_API std::filesystem::path RuntimeFolder(std::string* error = nullptr);
// Sets XDG_RUNTIME_DIR to RuntimeFolder() when it names no absolute folder, so that libraries
// wanting a runtime folder (Qt warns and makes one of its own) use the user's checked one.
// False, with *error, when there is none; the variable is then left as it was.
ONDRIX_API bool ExportRuntimeFolder(std::string* error = nullptr);
// Test seam: names the folder used in place of /tmp for the fallback above, so that a test
// can run it without touching the user's real one. Nothing else reads it.
inline constexpr char kTestRuntimeBaseVariable[] = "ONDRIX_TEST_RUNTIME_BASE";
// True when folder is a real folder (not a link) owned by uid and closed to everyone else;
// otherwise *error says which of these it is not.
ONDRIX_API bool IsPrivateFolderOf(const std::filesystem::path& folder, unsigned uid,
                                  std::string* error);
// The folder of the running program.
ONDRIX_API std::filesystem::path ProgramFolder();
// The folder of the loaded library (or program) that contains the address; callers pass the
// address of one of their own functions. Empty when the address is in no loaded module.
ONDRIX_API std::filesystem::path LibraryFolderOf(const void* addressInLibrary);

// Path text with '/' separators.
// Everything up to and including the last '/'; empty when there is none.
ONDRIX_API std::u16string SplitFolder(std::u16string_view path);
// The last component: everything after the last '/'.
ONDRIX_API std::u16string BaseName(std::u16string_view path);
// The last component from its last '.' on (".txt"; a leading-dot name such as ".profile" is
// all extension, as on Windows); empty when it has no '.'.
ONDRIX_API std::u16string Extension(std::u16string_view path);
// The path with the extension of its last component replaced by ext (given with its dot,
// ".xml"; empty removes the extension).
ONDRIX_API std::u16string ReplaceExtension(std::u16string_view path, std::u16string_view ext);
// A name that stays inside the folder it is joined to: non-empty, no '/' or U+0000, and not
// "." or "..".
ONDRIX_API bool IsBareFileName(std::u16string_view name);

}  // namespace Ondrix
