#include "lexiscope/shell/single_instance.h"

#include <errno.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <vector>

#include "lexiscope/engine/event_log.h"
#include "platform/locale.h"
#include "platform/paths.h"

namespace Lexiscope {

std::string CurrentUserName() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  if (size <= 0) size = 16384;
  std::vector<char> buffer(static_cast<size_t>(size));
  passwd entry{};
  passwd* result = nullptr;
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &result) != 0 || !result ||
      !result->pw_name) {
    return {};
  }
  return result->pw_name;
}

InstanceNames MakeInstanceNames(const std::string& userName) {
  if (userName.empty()) return {};
  return {"ODK_LEXISCOPE-" + userName, "odkcompipe-" + userName};
}

std::string RefusedRuntimeFolderText(const std::string& reason) {
  return "The dictionary browser (lexiscope) cannot start: its runtime folder is not safe to use "
         "(" +
         reason +
         ").\n"
         "The program keeps its single-instance lock and its pipe there, so only a folder of "
         "your own that no one else may enter will do. Either fix it (remove a link or a file "
         "of that name, or make it your own folder with mode 0700: chmod 700 <folder>), or, "
         "when XDG_RUNTIME_DIR names it, set XDG_RUNTIME_DIR to such a folder or unset it. "
         "Then start it again.";
}

SingleInstanceLock::~SingleInstanceLock() {
  if (fd_ >= 0) close(fd_);
}

InstanceState SingleInstanceLock::Acquire(const std::string& lockName) {
  if (lockName.empty() || lockName.find('/') != std::string::npos) return InstanceState::First;
  std::string error;
  const std::filesystem::path folder = Ondrix::RuntimeFolder(&error);
  if (folder.empty()) {
    // Without the lock every start would run as another instance, each with a pipe of its own.
    LogEvent(u"Single-instance lock not taken: " + Ondrix::Utf8ToUtf16(error));
    refusal_ = error;
    return InstanceState::FolderRefused;
  }
  const std::string path = (folder / (lockName + ".lock")).string();
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    if (errno == EACCES || errno == EPERM) return InstanceState::AccessDenied;
    LogEvent(u"Single-instance lock not taken: cannot open " + Ondrix::Utf8ToUtf16(path));
    return InstanceState::First;
  }
  int result;
  do {
    result = flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    const int cause = errno;
    close(fd);
    if (cause == EWOULDBLOCK) return InstanceState::AlreadyExists;
    LogEvent(u"Single-instance lock not taken: cannot lock " + Ondrix::Utf8ToUtf16(path));
    return InstanceState::First;
  }
  fd_ = fd;
  return InstanceState::First;
}

}  // namespace Lexiscope
