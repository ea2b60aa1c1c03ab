#include "lexiscope/shell/natives/desktop_opener.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "lexiscope/shell/natives/native_call.h"

extern char** environ;

namespace Lexiscope {

std::u16string NoOpenerText() { return UiString(kNoOpenerTextString); }

std::u16string NoOpenerCaption() { return UiString(kNoOpenerCaptionString); }

size_t MaxOpenerArgumentBytes() {
  // The kernel takes one argument of at most 32 pages, its NUL included.
  constexpr size_t kArgumentPages = 32;
  const long page = sysconf(_SC_PAGESIZE);
  return kArgumentPages * static_cast<size_t>(page > 0 ? page : 4096) - 1;
}

bool StartDesktopOpener(const std::string& target, OpenerEnded onEnded) {
  if (target.size() > MaxOpenerArgumentBytes()) {
    errno = E2BIG;
    return false;
  }
  posix_spawnattr_t attributes;
  if (int error = posix_spawnattr_init(&attributes); error != 0) {
    errno = error;
    return false;
  }
  // The opener gets default signal handling and no blocked signals, whatever this program
  // set up for its own shutdown.
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
  std::string program = "xdg-open";
  std::string argument = target;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  const int error = posix_spawnp(&child, program.c_str(), nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) {
    errno = error;
    return false;
  }
  // Reaped here in any case, so that no opener is left a zombie.
  std::thread([child, onEnded = std::move(onEnded)] {
    int status = 0;
    pid_t waited;
    while ((waited = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
    }
    if (!onEnded) return;
    if (waited < 0) return;
    onEnded(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  }).detach();
  return true;
}

}  // namespace Lexiscope
