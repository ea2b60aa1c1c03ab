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
// $XDG_RUNTIME_DIR, else <temporary folder>/ondrix-<uid> ($TMPDIR when it is an absolute
// path, else /tmp), created with mode 0700. The fallback is refused
// (empty path, *error set) unless it is a real folder, not a link, owned by this user and
// closed to everyone else.
ONDRIX_API std::filesystem::path RuntimeFolder(std::string* error = nullptr);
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
