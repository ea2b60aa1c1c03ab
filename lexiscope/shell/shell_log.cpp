#include "lexiscope/shell/shell_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/files.h"
#include "platform/locale.h"

namespace Lexiscope {
namespace {

constexpr size_t kExcerptLength = 200;

const char* LogPath() {
  const char* path = std::getenv("ONDRIX_SHELL_LOG");
  return path && *path ? path : nullptr;
}

}  // namespace

bool ShellLogEnabled() { return LogPath() != nullptr; }

void ShellLog(std::string_view line) {
  const char* path = LogPath();
  if (!path) return;
  std::string text(line);
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  text += '\n';
  static std::mutex lock;
  std::lock_guard guard(lock);
  const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return;
  Ondrix::WriteAll(fd, text);
  close(fd);
}

void ShellLog(std::u16string_view line) {
  if (LogPath()) ShellLog(Ondrix::Utf16ToUtf8(line));
}

std::u16string_view LogExcerpt(std::u16string_view text) { return text.substr(0, kExcerptLength); }

}  // namespace Lexiscope
