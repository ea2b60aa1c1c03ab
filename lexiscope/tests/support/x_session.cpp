#include "lexiscope/tests/support/x_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

extern char** environ;

namespace Lexiscope::Testing {
namespace {

// Starts a program found on PATH; its standard error goes to errorLog when one is named.
pid_t Spawn(const std::vector<std::string>& argv, posix_spawn_file_actions_t* actions,
            const std::string& errorLog = {}) {
  posix_spawn_file_actions_t own;
  if (!actions) {
    posix_spawn_file_actions_init(&own);
    actions = &own;
  }
  if (!errorLog.empty())
    posix_spawn_file_actions_addopen(actions, STDERR_FILENO, errorLog.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0], actions, nullptr, args.data(), environ) != 0) pid = -1;
  if (actions == &own) posix_spawn_file_actions_destroy(&own);
  return pid;
}

void Stop(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  pid = -1;
}

// Whether the child has ended, leaving it to be reaped.
bool HasEnded(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

// Reaps a child that ended, waiting a moment for one that is ending, and says how it ended
// ("exit status 1", "signal 11"); empty when it still runs.
std::string Reap(pid_t& pid) {
  for (int i = 0; i < 50 && !HasEnded(pid); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  int status = 0;
  if (waitpid(pid, &status, WNOHANG) != pid) return {};
  pid = -1;
  return WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                           : "signal " + std::to_string(WTERMSIG(status));
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::string RunForOutput(const std::vector<std::string>& argv) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  const pid_t pid = Spawn(argv, &actions);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buffer[4096];
  ssize_t n = 0;
  while (pid > 0 && (n = read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, n);
  close(out[0]);
  if (pid > 0) waitpid(pid, nullptr, 0);
  return text;
}

bool XSession::Fail(const std::string& what, pid_t* child, const std::string& log) {
  std::string reason = *child <= 0 ? "could not be run" : Reap(*child);
  if (reason.empty())
    reason = "no answer within " + std::to_string(kXPatience.count() / 1000) + " s";
  std::fprintf(stderr, "XSession: %s did not start (%s); its standard error:\n%s\n", what.c_str(),
               reason.c_str(), ReadText(log).c_str());
  return false;
}

bool XSession::Start() {
  const std::string pattern = (std::filesystem::temp_directory_path() / "xsession-XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!mkdtemp(name.data())) {
    std::perror("XSession: cannot make its folder");
    return false;
  }
  folder_ = name.data();
  const std::string serverLog = folder_ + "/Xvfb.log";
  const std::string managerLog = folder_ + "/openbox.log";
  const std::string started = folder_ + "/started";

  // The server writes its display number to this pipe once it accepts connections.
  int ready[2];
  if (pipe(ready) != 0) return false;
  fcntl(ready[0], F_SETFD, FD_CLOEXEC);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, ready[0]);
  server_ = Spawn({"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", "1280x1024x24",
                   "-nolisten", "tcp", "-dpi", "96"},
                  &actions, serverLog);
  posix_spawn_file_actions_destroy(&actions);
  close(ready[1]);
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + kXPatience;
  bool closed = false;
  while (server_ > 0 && !closed && std::chrono::steady_clock::now() < deadline) {
    pollfd wait{ready[0], POLLIN, 0};
    if (poll(&wait, 1, 100) <= 0) continue;
    char c = 0;
    closed = read(ready[0], &c, 1) != 1 || c == '\n';
    if (!closed) number.push_back(c);
  }
  close(ready[0]);
  if (server_ <= 0 || number.empty()) return Fail("Xvfb", &server_, serverLog);
  display_ = ":" + number;
  setenv("DISPLAY", display_.c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);

  // openbox runs its start-up command once it manages the screen; a window mapped before
  // that can stay unmapped.
  windowManager_ = Spawn({"openbox", "--sm-disable", "--startup", "touch '" + started + "'"},
                         nullptr, managerLog);
  while (windowManager_ > 0 && std::chrono::steady_clock::now() < deadline) {
    if (std::filesystem::exists(started)) return true;
    if (HasEnded(windowManager_)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return Fail("openbox", &windowManager_, managerLog);
}

XSession::~XSession() {
  Stop(windowManager_);
  Stop(server_);
  if (!folder_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
}

}  // namespace Lexiscope::Testing
