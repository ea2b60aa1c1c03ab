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

SingleInstanceLock::~SingleInstanceLock() {
  if (fd_ >= 0) close(fd_);
}

InstanceState SingleInstanceLock::Acquire(const std::string& lockName) {
  if (lockName.empty() || lockName.find('/') != std::string::npos) return InstanceState::First;
  std::string error;
  const std::filesystem::path folder = Ondrix::RuntimeFolder(&error);
  if (folder.empty()) {
    LogEvent(u"Single-instance lock not taken: " + Ondrix::Utf8ToUtf16(error));
    return InstanceState::First;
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
