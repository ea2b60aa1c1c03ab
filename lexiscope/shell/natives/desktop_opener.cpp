#include "lexiscope/shell/natives/desktop_opener.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

#include "common/log_text.h"
#include "lexiscope/engine/event_log.h"
#include "lexiscope/shell/natives/native_call.h"
#include "platform/locale.h"

extern char** environ;

namespace Lexiscope {

namespace {

// What the opener and the application it starts write is kept up to here for the log.
constexpr size_t kKeptOutputBytes = 4096;

// Reads what the opener's side writes until every writer has closed it (an application the
// opener started may hold it long after), logs the start of it once and drops the rest, so
// that no writer ever blocks on a full pipe and nothing reaches the program's terminal.
void LogOpenerOutput(int fd) {
  std::thread([fd] {
    std::string kept;
    bool logged = false;
    char buffer[4096];
    const auto log = [&] {
      if (logged || kept.empty()) return;
      logged = true;
      std::u16string text = Ondrix::Utf8ToUtf16(kept);
      for (char16_t& c : text)
        if (c == u'\n' || c == u'\r' || c == u'\t') c = u' ';
      LogEvent(u"The desktop's opener wrote: " + Ondrix::LogText(text));
    };
    for (;;) {
      const ssize_t got = read(fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      if (kept.size() < kKeptOutputBytes)
        kept.append(buffer, std::min(static_cast<size_t>(got), kKeptOutputBytes - kept.size()));
      if (kept.size() >= kKeptOutputBytes) log();
    }
    close(fd);
    log();
  }).detach();
}

}  // namespace

std::u16string NoOpenerText() { return UiString(kNoOpenerTextString); }

std::u16string NoOpenerCaption() { return UiString(kNoOpenerCaptionString); }

std::u16string NotOpenedLine(std::u16string_view target, std::u16string_view why) {
  constexpr std::u16string_view kPrefix = u"Not opened: ";
  // The cut target ends in one more character, the ellipsis.
  const size_t room = Ondrix::kMaxLogTextLength - kPrefix.size() - 1;
  const size_t limit = why.size() + 3 < room ? room - 3 - why.size() : 0;
  return std::u16string(kPrefix) + Ondrix::LogText(target, limit) + u" (" + std::u16string(why) +
         u")";
}

int OpenLogged(const std::u16string& target, OpenerEnded onFailed) {
  auto ended = [target, onFailed = std::move(onFailed)](int status) {
    if (status == 0) return;
    LogEvent(NotOpenedLine(target, u"the desktop's opener ended with status " +
                                       Ondrix::Utf8ToUtf16(std::to_string(status))));
    if (status >= 1 && status <= kLastOpenerError && onFailed) onFailed(status);
  };
  const std::string argument = Ondrix::Utf16ToUtf8(target);
  if (StartDesktopOpener(argument, std::move(ended))) return 0;
  const int error = errno;
  if (error == E2BIG) {
    LogEvent(
        NotOpenedLine(target, Ondrix::Utf8ToUtf16(std::to_string(argument.size())) +
                                  u" bytes, longer than the opener can be given: " +
                                  Ondrix::Utf8ToUtf16(std::to_string(MaxOpenerArgumentBytes()))));
    return kOpenerTargetTooLong;
  }
  LogEvent(NotOpenedLine(
      target, u"xdg-open could not be started: " + Ondrix::Utf8ToUtf16(std::strerror(error))));
  return kOpenerNotStarted;
}

OpenerFailureBox OpenerFailureTexts(int status) {
  if (status == kOpenerNotStarted) return {NoOpenerCaption(), NoOpenerText()};
  OpenerFailureBox box{UiString(kLinkFailureCaptionString), {}};
  if (status == kOpenerTargetTooLong)
    box.text = UiString(kLinkTooLongString);
  else if (status == 3 || status == 4)
    box.text = UiString(kNoLinkApplicationString);
  else
    box.text =
        UiString(kLinkOpenerErrorString) + u" " + Ondrix::Utf8ToUtf16(std::to_string(status));
  return box;
}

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
  // Its output and that of what it starts go to the log, not to the program's terminal.
  int output[2];
  if (pipe2(output, O_CLOEXEC) != 0) {
    const int error = errno;
    posix_spawnattr_destroy(&attributes);
    errno = error;
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
  std::string program = "xdg-open";
  std::string argument = target;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  const int error = posix_spawnp(&child, program.c_str(), &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(output[1]);
  if (error != 0) {
    close(output[0]);
    errno = error;
    return false;
  }
  LogOpenerOutput(output[0]);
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
