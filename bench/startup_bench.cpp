// Start-up of the dictionary browser to its first usable window: the lexiscope beside this
// program, started as a user starts it on the sample setup (offscreen), timed from the start to
// the first page load end in its shell log. Each iteration is one launch; p50 over launches.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_support.h"
#include "platform/paths.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Ondrix::Bench::Fail;

constexpr int kLaunches = 15;
constexpr auto kPatience = std::chrono::seconds(60);
constexpr auto kPoll = std::chrono::microseconds(500);
constexpr std::string_view kFirstLoadEnd = "load end ";
constexpr std::string_view kWindowShown = "window shown ";

// A process started with the given arguments and environment, output discarded.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  std::vector<std::string> argText = args;
  std::vector<std::string> envText = env;
  std::vector<char*> argv, envp;
  for (std::string& arg : argText) argv.push_back(arg.data());
  argv.push_back(nullptr);
  for (std::string& entry : envText) envp.push_back(entry.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = -1;
  const int spawned =
      posix_spawn(&child, argText[0].c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) Fail("cannot start " + args[0]);
  return child;
}

// The exit status of child, waiting at most the patience (then it is killed and that fails).
int WaitForExit(pid_t child) {
  const auto end = Clock::now() + kPatience;
  for (;;) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (Clock::now() > end) {
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
      Fail("the program did not end in time");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A user of their own: registry, folders and logs in a scratch folder, the sample servers,
// keys and profiles registered by the setup script, and the headless environment.
struct SampleUser {
  SampleUser() {
    const fs::path root = folder.Path();
    for (const char* sub : {"reg", "run", "data", "config", "documents"}) {
      fs::create_directories(root / sub);
    }
    fs::permissions(root / "run", fs::perms::owner_all, fs::perm_options::replace);
    shellLog = root / "shell.log";
    env = {"HOME=" + root.string(), "PATH=/usr/local/bin:/usr/bin:/bin", "LANG=C.UTF-8",
           "ONDRIX_REGISTRY_DIR=" + (root / "reg").string(),
           "XDG_RUNTIME_DIR=" + (root / "run").string(),
           "XDG_DATA_HOME=" + (root / "data").string(),
           "XDG_CONFIG_HOME=" + (root / "config").string(),
           "XDG_DOCUMENTS_DIR=" + (root / "documents").string(),
           "ONDRIX_SHELL_LOG=" + shellLog.string(),
           "ONDRIX_EVENTLOG_FILE=" + (root / "events.log").string(), "QT_QPA_PLATFORM=offscreen",
           // The browser's sandbox cannot start as root.
           "QTWEBENGINE_DISABLE_SANDBOX=1"};
    const fs::path bin = Ondrix::ProgramFolder();
    program = (bin / "lexiscope").string();
    if (WaitForExit(Spawn({"/bin/bash", ONDRIX_SETUP_USER_SCRIPT, bin.string()}, env)) != 0)
      Fail("scripts/setup-user failed");
  }

  // One launch: microseconds from the start to the window and to the first page load end.
  struct Times {
    double window = 0, loadEnd = 0;
  };
  Times Launch() {
    fs::remove(shellLog);
    const auto start = Clock::now();
    const pid_t child = Spawn({program}, env);
    const auto end = start + kPatience;
    const auto since = [&start] {
      return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    };
    Times times;
    for (;;) {
      const std::string log = ReadAll(shellLog);
      if (times.window == 0 && log.find(kWindowShown) != std::string::npos) times.window = since();
      if (log.find(kFirstLoadEnd) != std::string::npos) break;
      int status = 0;
      if (waitpid(child, &status, WNOHANG) == child)
        Fail("the program ended before its first page");
      if (Clock::now() > end) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        Fail("no page load end within the patience; the shell log holds:\n" + log);
      }
      std::this_thread::sleep_for(kPoll);
    }
    times.loadEnd = since();
    kill(child, SIGTERM);
    if (WaitForExit(child) != 0) Fail("the program did not end cleanly on SIGTERM");
    return times;
  }

  Ondrix::Bench::ScratchFolder folder{"bench-startup"};
  fs::path shellLog;
  std::string program;
  std::vector<std::string> env;
};

// The time is the page load end; window_p50_us tells how much of it came before the window.
void BM_StartToFirstPageLoadEnd(benchmark::State& state) {
  SampleUser user;
  std::vector<double> loadEnds, windows;
  for (auto _ : state) {
    const SampleUser::Times times = user.Launch();
    loadEnds.push_back(times.loadEnd);
    windows.push_back(times.window);
    state.SetIterationTime(times.loadEnd / 1e6);
  }
  state.counters["window_p50_us"] = Ondrix::Bench::Summarize(windows).p50;
  Ondrix::Bench::ReportCallTimes(state, std::move(loadEnds));
}
BENCHMARK(BM_StartToFirstPageLoadEnd)
    ->Iterations(kLaunches)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
