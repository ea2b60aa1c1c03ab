#include "platform/paths.h"

#include <dlfcn.h>
#include <link.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/files.h"

namespace Ondrix {

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxUserDirsFileBytes = 64 * 1024;
constexpr std::string_view kHomePrefix = "$HOME";
constexpr char16_t kSeparator = u'/';

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

std::string ErrnoText(const std::string& what, const fs::path& path, int err) {
  return what + " " + path.string() + ": " + std::strerror(err);
}

// XDG base variables hold absolute paths; anything else is to be ignored.
std::optional<fs::path> AbsoluteFromEnv(const char* name) {
  const char* value = std::getenv(name);
  if (!value || value[0] != '/') return std::nullopt;
  return fs::path(value);
}

fs::path HomeFolder() {
  if (auto home = AbsoluteFromEnv("HOME")) return *home;
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry;
  passwd* result = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result &&
      result->pw_dir)
    return fs::path(result->pw_dir);
  return fs::path("/");
}

// One value of user-dirs.dirs: "$HOME/rest" or "/absolute", in double quotes, with
// backslash escapes. Anything else is not a usable folder.
std::optional<fs::path> ParseUserDirValue(std::string_view value) {
  if (value.empty() || value.front() != '"') return std::nullopt;
  std::string text;
  bool closed = false;
  for (size_t i = 1; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '\\' && i + 1 < value.size()) {
      text += value[++i];
    } else if (c == '"') {
      closed = true;
      break;
    } else {
      text += c;
    }
  }
  if (!closed) return std::nullopt;
  std::string_view rest = text;
  if (rest.substr(0, kHomePrefix.size()) == kHomePrefix) {
    rest.remove_prefix(kHomePrefix.size());
    if (!rest.empty() && rest.front() != '/') return std::nullopt;  // "$HOMEX/..."
    while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
    return rest.empty() ? HomeFolder() : HomeFolder() / fs::path(rest);
  }
  if (rest.empty() || rest.front() != '/') return std::nullopt;
  return fs::path(text);
}

// The last assignment of key in user-dirs.dirs.
std::optional<fs::path> FromUserDirs(std::string_view key) {
  std::string content, error;
  if (!ReadWholeFile(ConfigFolder() / "user-dirs.dirs", kMaxUserDirsFileBytes, &content, &error))
    return std::nullopt;
  std::optional<fs::path> found;
  std::string_view rest = content;
  while (!rest.empty()) {
    const size_t eol = rest.find('\n');
    std::string_view line = rest.substr(0, eol);
    rest.remove_prefix(eol == std::string_view::npos ? rest.size() : eol + 1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.substr(0, key.size()) != key) continue;
    line.remove_prefix(key.size());
    if (line.empty() || line.front() != '=') continue;
    line.remove_prefix(1);
    // The file is shell syntax, so the last assignment wins.
    if (auto value = ParseUserDirValue(line)) found = std::move(value);
  }
  return found;
}

// Position in path where the extension of the last component starts, or path.size().
size_t ExtensionStart(std::u16string_view path) {
  const size_t slash = path.rfind(kSeparator);
  const size_t nameStart = slash == std::u16string_view::npos ? 0 : slash + 1;
  const size_t dot = path.rfind(u'.');
  return dot == std::u16string_view::npos || dot < nameStart ? path.size() : dot;
}

// The environment variable key, else the user-dirs.dirs line of key, else ~/fallback.
fs::path UserFolder(const char* key, const char* fallback) {
  if (auto folder = AbsoluteFromEnv(key)) return *folder;
  if (auto folder = FromUserDirs(key)) return *folder;
  return HomeFolder() / fallback;
}

}  // namespace

fs::path ConfigFolder() {
  if (auto config = AbsoluteFromEnv("XDG_CONFIG_HOME")) return *config;
  return HomeFolder() / ".config";
}

fs::path DocumentsFolder() { return UserFolder("XDG_DOCUMENTS_DIR", "Documents"); }

fs::path DownloadsFolder() { return UserFolder("XDG_DOWNLOAD_DIR", "Downloads"); }

fs::path LocalDataFolder() {
  fs::path data;
  if (auto xdg = AbsoluteFromEnv("XDG_DATA_HOME"))
    data = *xdg;
  else
    data = HomeFolder() / ".local" / "share";
  return data / "ondrix";
}

bool EnsureFolder(const fs::path& folder, std::string* error, unsigned mode) {
  if (folder.empty()) {
    SetError(error, "no folder given");
    return false;
  }
  fs::path partial;
  for (const fs::path& part : folder) {
    partial /= part;
    if (mkdir(partial.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) {
      SetError(error, ErrnoText("cannot create folder", partial, errno));
      return false;
    }
  }
  struct stat st;
  if (stat(folder.c_str(), &st) != 0) {
    SetError(error, ErrnoText("cannot inspect folder", folder, errno));
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    SetError(error, "not a folder: " + folder.string());
    return false;
  }
  return true;
}

bool IsPrivateFolderOf(const fs::path& folder, unsigned uid, std::string* error) {
  struct stat st;
  if (lstat(folder.c_str(), &st) != 0) {
    SetError(error, ErrnoText("cannot inspect folder", folder, errno));
    return false;
  }
  const std::string refusing = "refusing " + folder.string() + ": ";
  if (S_ISLNK(st.st_mode)) {
    SetError(error, refusing + "it is a symbolic link, not a folder");
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    SetError(error, refusing + "it is not a folder");
    return false;
  }
  if (st.st_uid != uid) {
    SetError(error, refusing + "it belongs to user " + std::to_string(st.st_uid) +
                        ", not to user " + std::to_string(uid));
    return false;
  }
  if ((st.st_mode & 077) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    SetError(error, refusing + "other users may use it (mode " + mode + ", not 0700)");
    return false;
  }
  return true;
}

fs::path RuntimeFolder(std::string* error) {
  // The desktop's folder is trusted no more than our own: in one that another user owns or may
  // write to, the lock and the pipe would be theirs to take.
  if (auto runtime = AbsoluteFromEnv("XDG_RUNTIME_DIR"))
    return IsPrivateFolderOf(*runtime, getuid(), error) ? *runtime : fs::path();
  // The system's temporary folder, not $TMPDIR: the lock and the pipe are one per user, so
  // every process of the user must find the same folder whatever its environment.
  const fs::path base = AbsoluteFromEnv(kTestRuntimeBaseVariable).value_or(fs::path("/tmp"));
  const uid_t uid = getuid();
  const fs::path folder = base / ("ondrix-" + std::to_string(uid));
  if (mkdir(folder.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST) {
    SetError(error, ErrnoText("cannot create folder", folder, errno));
    return {};
  }
  // Anyone can create names in /tmp, so trust the folder only when it is really ours.
  if (!IsPrivateFolderOf(folder, uid, error)) return {};
  return folder;
}

bool ExportRuntimeFolder(std::string* error) {
  if (AbsoluteFromEnv("XDG_RUNTIME_DIR")) return true;
  const fs::path folder = RuntimeFolder(error);
  if (folder.empty()) return false;
  return setenv("XDG_RUNTIME_DIR", folder.c_str(), 1) == 0;
}

fs::path ProgramFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

fs::path LibraryFolderOf(const void* addressInLibrary) {
  Dl_info info;
  link_map* map = nullptr;
  if (!dladdr1(addressInLibrary, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) || !map)
    return {};
  // The program's own entry has no name.
  if (!map->l_name || map->l_name[0] == '\0') return ProgramFolder();
  std::error_code ec;
  const fs::path file = fs::absolute(fs::path(map->l_name), ec);
  return ec ? fs::path() : file.lexically_normal().parent_path();
}

std::u16string SplitFolder(std::u16string_view path) {
  const size_t slash = path.rfind(kSeparator);
  return slash == std::u16string_view::npos ? std::u16string()
                                            : std::u16string(path.substr(0, slash + 1));
}

std::u16string BaseName(std::u16string_view path) {
  const size_t slash = path.rfind(kSeparator);
  return std::u16string(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
}

std::u16string Extension(std::u16string_view path) {
  return std::u16string(path.substr(ExtensionStart(path)));
}

std::u16string ReplaceExtension(std::u16string_view path, std::u16string_view ext) {
  std::u16string out(path.substr(0, ExtensionStart(path)));
  out += ext;
  return out;
}

bool IsBareFileName(std::u16string_view name) {
  return !name.empty() && name != u"." && name != u".." &&
         name.find(kSeparator) == std::u16string_view::npos &&
         name.find(u'\0') == std::u16string_view::npos;
}

}  // namespace Ondrix
