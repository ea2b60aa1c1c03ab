#include "platform/registry_names.h"

#include <pwd.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace Ondrix {
namespace RegistryImpl {
namespace {

thread_local std::string tLastError;

}  // namespace

void SetLastErrorText(const std::string& text) noexcept {
  try {
    tLastError = text;
  } catch (...) {
  }
}

namespace {

void AppendUtf8(std::string* s, UChar32 c) {
  char buf[U8_MAX_LENGTH];
  int32_t n = 0;
  U8_APPEND_UNSAFE(buf, n, c);
  s->append(buf, static_cast<size_t>(n));
}

}  // namespace

bool MakeName(std::u16string_view s, Name* out) {
  out->utf8.clear();
  out->folded.clear();
  out->utf8.reserve(s.size());
  out->folded.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    UChar32 c;
    U16_NEXT(s.data(), i, s.size(), c);
    if (c == 0 || U_IS_SURROGATE(c)) return false;
    AppendUtf8(&out->utf8, c);
    AppendUtf8(&out->folded, u_foldCase(c, U_FOLD_CASE_DEFAULT));
  }
  return true;
}

Name ValueName(std::u16string_view s) {
  Name n;
  if (s.size() > kMaxValueNameUnits || !MakeName(s, &n)) Throw(ERROR_INVALID_PARAMETER);
  return n;
}

Segments SplitPath(std::u16string_view path) {
  if (!path.empty() && path.front() == u'\\') path.remove_prefix(1);
  if (!path.empty() && path.back() == u'\\') path.remove_suffix(1);
  Segments segs;
  if (path.empty()) return segs;
  size_t start = 0;
  while (true) {
    size_t end = path.find(u'\\', start);
    std::u16string_view seg = path.substr(
        start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start);
    Name n;
    if (seg.empty() || seg.size() > kMaxKeyNameUnits || !MakeName(seg, &n) ||
        segs.size() >= kMaxKeyDepth)
      Throw(ERROR_INVALID_PARAMETER);
    segs.push_back(std::move(n));
    if (end == std::u16string_view::npos) break;
    start = end + 1;
  }
  return segs;
}

const Segments& ClassesBase() {
  static const Segments base = SplitPath(u"Software\\Classes");
  return base;
}

Segments Join(const Segments& a, const Segments& b) {
  Segments out = a;
  out.insert(out.end(), b.begin(), b.end());
  return out;
}

namespace {

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
  struct passwd pw;
  struct passwd* found = nullptr;
  std::vector<char> buf(16384);
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
      found->pw_dir[0] == '/')
    return found->pw_dir;
  return {};
}

}  // namespace

std::string HivePath(Hive h) {
  const char* file = h == Hive::Machine ? "machine.sqlite" : "user.sqlite";
  if (const char* dir = std::getenv("ONDRIX_REGISTRY_DIR"); dir && *dir)
    return (std::filesystem::path(dir) / file).string();
  if (h == Hive::Machine) return "/var/lib/ondrix/machine.sqlite";
  std::string base;
  // XDG: a relative value is invalid and ignored.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    std::string home = HomeFolder();
    if (home.empty()) return {};
    base = home + "/.config";
  }
  return (std::filesystem::path(base) / "ondrix" / file).string();
}

LONG ErrnoToError(int e) {
  switch (e) {
    case EACCES:
    case EPERM:
    case EROFS:
      return ERROR_ACCESS_DENIED;
    case ENOENT:
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    default:
      return ERROR_CANTOPEN;
  }
}

}  // namespace RegistryImpl

std::string RegistryLastErrorText() {
  try {
    return RegistryImpl::tLastError;
  } catch (...) {
    return {};
  }
}

}  // namespace Ondrix
