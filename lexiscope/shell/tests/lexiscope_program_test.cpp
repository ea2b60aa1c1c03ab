// The lexiscope program as a person starts it: real processes on the offscreen platform, seen
// through the shell log, the event log and the registry.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "lexiscope/shell/pipe/pipe_client.h"
#include "lexiscope/shell/pipe/pipe_handler.h"
#include "lexiscope/shell/pipe/pipe_message.h"
#include "lexiscope/shell/pipe/pipe_server.h"
#include "lexiscope/shell/single_instance.h"
#include "platform/locale.h"
#include "platform/paths.h"
#include "platform/testing/scratch.h"
#include "platform/testing/test_support.h"

namespace Lexiscope {
namespace {

using namespace std::chrono_literals;
using Ondrix::Testing::BinDir;
using Ondrix::Testing::ReadFileBytes;
using Ondrix::Testing::TempDir;

// A sanitized program's start and end on a crowded machine.
constexpr auto kPatience = 120s;

// One user's world: registry, runtime, data and config folders, and the two logs.
class UserWorld {
 public:
  UserWorld() {
    for (const char* sub : {"reg", "run", "data", "config"}) {
      std::filesystem::create_directories(dir_.Path() / sub);
    }
    std::filesystem::permissions(dir_.Path() / "run", std::filesystem::perms::owner_all);
  }
  std::filesystem::path Path(const char* name) const { return dir_.Path() / name; }
  std::string ShellLog() const { return ReadFileBytes(Path("shell.log")); }
  std::string EventLog() const { return ReadFileBytes(Path("events.log")); }

  Ondrix::Testing::Environment Environment() const {
    return {{"ONDRIX_REGISTRY_DIR", Path("reg")},
            {"XDG_RUNTIME_DIR", Path("run")},
            {"XDG_DATA_HOME", Path("data")},
            {"XDG_CONFIG_HOME", Path("config")},
            {"ONDRIX_SHELL_LOG", Path("shell.log")},
            {"ONDRIX_EVENTLOG_FILE", Path("events.log")},
            {"ONDRIX_MESSAGEBOX_ANSWER", "ok"},
            {"QT_QPA_PLATFORM", "offscreen"},
            // The browser's sandbox cannot start as root, which test machines often are.
            {"QTWEBENGINE_DISABLE_SANDBOX", "1"}};
  }

  // Runs tools/reg against this registry.
  int Reg(std::vector<std::string> args, std::string* output = nullptr) const {
    return Ondrix::Testing::RunProgram("reg", args, output, {{"ONDRIX_REGISTRY_DIR", Path("reg")}});
  }
  void SetDword(const std::string& name, int value) const {
    ASSERT_EQ(Reg({"add", "HKCU\\Software\\Ondrix\\Lexiscope", "/v", name, "/t", "REG_DWORD", "/d",
                   std::to_string(value), "/f"}),
              0);
  }
  void SetText(const std::string& key, const std::string& name, const std::string& value) const {
    ASSERT_EQ(Reg({"add", key, "/v", name, "/t", "REG_SZ", "/d", value, "/f"}), 0);
  }
  bool HasKey(const std::string& key) const {
    std::string output;
    return Reg({"query", key}, &output) == 0;
  }

 private:
  TempDir dir_{"lexiscope-program", Ondrix::Testing::SocketTempBase()};
};

class Program {
 public:
  // extra: variables of this start only, over the world's. output: a file for its standard
  // output and error, which are the test's own otherwise.
  Program(const UserWorld& world, const std::vector<std::string>& args,
          const Ondrix::Testing::Environment& extra = {},
          const std::filesystem::path& output = {}) {
    Ondrix::Testing::Environment environment = world.Environment();
    for (const auto& [name, value] : extra) environment[name] = value;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!output.empty()) {
      posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                       O_WRONLY | O_CREAT | O_TRUNC, 0600);
      posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    pid_ = Ondrix::Testing::StartProgram((BinDir() / "lexiscope").string(), args, environment,
                                         &actions);
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Program() {
    if (pid_ > 0 && !status_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  // The exit status, or -1 when it did not end in time (it is then killed).
  int Wait(std::chrono::milliseconds patience = kPatience) {
    const auto end = std::chrono::steady_clock::now() + patience;
    while (!status_ && pid_ > 0) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      } else if (std::chrono::steady_clock::now() > end) {
        return -1;
      } else {
        std::this_thread::sleep_for(20ms);
      }
    }
    return status_.value_or(-1);
  }
  bool Running() { return !status_ && Wait(0ms) == -1; }
  void Terminate() { kill(pid_, SIGTERM); }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

bool WaitForLine(const UserWorld& world, const std::string& text) {
  const auto end = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < end) {
    if (world.ShellLog().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(LexiscopeProgram, TheCommandLineChoosesTheFirstWindow) {
  struct Case {
    std::vector<std::string> args;
    const char* activeView;  // ActiveView setting, or null
    const char* shown;       // the window line, or null for none
  } cases[] = {
      {{"silent", "compact"}, nullptr, "window shown compact 550x280 Ondrixo Deskaras\n"},
      {{"silent", "dictionary", "compact"}, nullptr, "window shown default 915x508 Ondrixo"},
      {{"compact"}, "compact", "window shown compact 550x280"},
      {{"compact"}, "default", "window shown default 915x508"},
      {{"silent"}, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    UserWorld world;
    if (c.activeView)
      world.SetText("HKCU\\Software\\Ondrix\\Lexiscope", "ActiveView", c.activeView);
    Program program(world, c.args);
    // The engine's first message is posted once the engine is ready, before the first window.
    ASSERT_TRUE(WaitForLine(world, "message 0x801D")) << c.args[0] << "\n" << world.ShellLog();
    if (c.shown) {
      EXPECT_TRUE(WaitForLine(world, c.shown)) << c.args.size() << "\n" << world.ShellLog();
    } else {
      std::this_thread::sleep_for(500ms);
    }
    EXPECT_TRUE(program.Running());
    program.Terminate();
    EXPECT_EQ(program.Wait(), 0);
    const std::string log = world.ShellLog();
    EXPECT_EQ(Count(log, "window shown"), c.shown ? 1 : 0) << log;
    EXPECT_EQ(Count(log, "system tray unavailable"), 1) << log;
  }
}

TEST(LexiscopeProgram, WithTheSampleRegistrationTheEngineStartsCleanly) {
  UserWorld world;
  std::string output;
  const int setup = Ondrix::Testing::RunProgram(
      (Ondrix::Testing::SourceDir() / "scripts" / "setup-user").string(), {BinDir().string()},
      &output, {{"ONDRIX_REGISTRY_DIR", world.Path("reg")}});
  ASSERT_EQ(setup, 0) << output;
  world.SetText("HKCU\\Software\\Ondrix\\Lexiscope", "DefaultProfile", "1062-1033");
  Program program(world, {"silent", "dictionary"});
  ASSERT_TRUE(WaitForLine(world, "window shown default 915x508")) << world.ShellLog();
  // The window's view loads its page from the program's page server.
  EXPECT_TRUE(WaitForLine(world, "load end lexiscope://default/")) << world.ShellLog();
  program.Terminate();
  EXPECT_EQ(program.Wait(), 0);
  // The servers answered: the missing hot key and tray are all the event log has to say.
  EXPECT_EQ(world.EventLog(),
            "Ondrix Dictionary\t4\t0xC0020001\tglobal hot key unavailable\n"
            "Ondrix Dictionary\t4\t0xC0020001\tsystem tray unavailable\n");
}

TEST(LexiscopeProgram, TheLatvianInterfaceTakesTitleFromItsPack) {
  UserWorld world;
  const auto conf = world.Path("glotter.conf");
  std::ofstream(conf) << "language\t1062\nproduct-name\tDeskaras\n";
  Program program(world, {"silent", "dictionary"}, {{"ONDRIX_GLOTTER_CONF", conf}});
  EXPECT_TRUE(WaitForLine(world,
                          "window shown default 915x508 Ondrixo Deskaras v\xC4\x81rdn\xC4\xAB"
                          "ca\n"))
      << world.ShellLog();
  program.Terminate();
  EXPECT_EQ(program.Wait(), 0);
}

TEST(LexiscopeProgram, StartedAtLogonWithoutTheSettingEndsBeforeAnythingExists) {
  UserWorld world;
  world.SetDword("LaunchOnStartUp", 0);
  Program program(world, {"/startup", "compact"});
  EXPECT_EQ(program.Wait(), 1);
  // No window, no main frame (its tray report), and no engine thread (its reports).
  EXPECT_EQ(world.ShellLog(), "");
  EXPECT_EQ(world.EventLog(), "");
}

TEST(LexiscopeProgram, StartedAtLogonWithTheSettingRunsWithoutAWindow) {
  UserWorld world;
  world.SetDword("LaunchOnStartUp", 1);
  Program program(world, {"startup", "silent", "compact"});
  ASSERT_TRUE(WaitForLine(world, "message 0x801D")) << world.ShellLog();
  std::this_thread::sleep_for(300ms);
  program.Terminate();
  EXPECT_EQ(program.Wait(), 0);
  EXPECT_EQ(Count(world.ShellLog(), "window shown"), 0) << world.ShellLog();
}

TEST(LexiscopeProgram, TwoQuickStartsLeaveOneProcess) {
  UserWorld world;
  Program first(world, {"silent"});
  Program second(world, {"silent"});
  // Whichever lost the lock hands over and ends with status 0 at once; the other keeps running.
  const auto end = std::chrono::steady_clock::now() + kPatience;
  while (first.Running() && second.Running() && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(20ms);
  }
  Program& ended = first.Running() ? second : first;
  Program& running = first.Running() ? first : second;
  EXPECT_EQ(ended.Wait(), 0);
  EXPECT_TRUE(running.Running());
  // A third start while the first runs ends the same way.
  Program third(world, {"silent", "compact"});
  EXPECT_EQ(third.Wait(), 0);
  running.Terminate();
  EXPECT_EQ(running.Wait(), 0);
}

TEST(LexiscopeProgram, TerminationSavesTheSettingsAndTheHistory) {
  UserWorld world;
  // A history entry in slot 05 only: saving rewrites it as 00 and removes 05.
  const std::string entry = "HKCU\\Software\\Ondrix\\Lexiscope\\History\\05";
  for (const char* name : {"Word", "Profile", "View", "ShortProfile"}) {
    world.SetText(entry, name, std::string("v-") + name);
  }
  Program program(world, {"silent", "compact"});
  ASSERT_TRUE(WaitForLine(world, "window shown compact")) << world.ShellLog();
  program.Terminate();
  EXPECT_EQ(program.Wait(), 0);
  EXPECT_TRUE(WaitForLine(world, "window closed compact 550x280"));
  EXPECT_TRUE(world.HasKey("HKCU\\Software\\Ondrix\\Lexiscope\\History\\00"));
  EXPECT_FALSE(world.HasKey(entry));
  std::string output;
  EXPECT_EQ(
      world.Reg({"query", "HKCU\\Software\\Ondrix\\Lexiscope", "/v", "LaunchOnStartUp"}, &output),
      0)
      << output;
}

std::string SocketPath(const UserWorld& world) {
  return world.Path("run") / ("odkcompipe-" + std::string(getpwuid(geteuid())->pw_name));
}

bool WaitForFile(const std::filesystem::path& path) {
  const auto end = std::chrono::steady_clock::now() + kPatience;
  while (!std::filesystem::exists(path)) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

// pipesend against the program's socket, retried until the server listens.
int SendToProgram(const UserWorld& world, const std::vector<std::string>& messages,
                  std::string* output) {
  std::vector<std::string> args = {"--socket", SocketPath(world)};
  args.insert(args.end(), messages.begin(), messages.end());
  const auto end = std::chrono::steady_clock::now() + kPatience;
  int status = 1;
  while (status == 1 && std::chrono::steady_clock::now() < end) {
    status = Ondrix::Testing::RunProgram("pipesend", args, output);
    if (status == 1) std::this_thread::sleep_for(100ms);
  }
  return status;
}

TEST(LexiscopeProgram, TheSocketOpensThePreviousViewAndAnswersWithItsWindow) {
  UserWorld world;
  Program program(world, {"silent"});
  std::string output;
  ASSERT_EQ(SendToProgram(world, {"oxdic://null/", "oxdic://null/"}, &output), 0) << output;
  // Two replies on one connection, both the window that opened before the first.
  const size_t newline = output.find('\n');
  ASSERT_NE(newline, std::string::npos) << output;
  const std::string id = output.substr(0, newline);
  EXPECT_GT(std::stoull(id), 0u) << output;
  EXPECT_EQ(output, id + "\n" + id + "\n");
  EXPECT_EQ(Count(world.ShellLog(), "window shown default"), 1) << world.ShellLog();
  program.Terminate();
  EXPECT_EQ(program.Wait(), 0);
  EXPECT_EQ(Count(world.EventLog(), "global hot key unavailable"), 1) << world.EventLog();
}

// One instance per user whatever each start's temporary folder: without XDG_RUNTIME_DIR (empty
// counts as unset) both starts meet in the user's folder of the system's temporary folder,
// here under the base the tests name in its place. Neither start warns about the variable.
TEST(LexiscopeProgram, ASecondStartBringsTheRunningWindowForward) {
  const std::string runtimeFolderName = "ondrix-" + std::to_string(getuid());
  struct Row {
    const char* what;
    bool withoutRuntimeVariable;
  } rows[] = {{"one environment", false}, {"another TMPDIR, no XDG_RUNTIME_DIR", true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    UserWorld world;
    Ondrix::Testing::Environment first, second;
    std::filesystem::path socket = SocketPath(world);
    if (row.withoutRuntimeVariable) {
      const std::filesystem::path base = world.Path("base");
      std::filesystem::create_directories(base);
      using Start = std::pair<Ondrix::Testing::Environment*, const char*>;
      for (const auto& [environment, temp] : {Start{&first, "tmp-a"}, Start{&second, "tmp-b"}}) {
        std::filesystem::create_directories(world.Path(temp));
        *environment = {{"XDG_RUNTIME_DIR", ""},
                        {Ondrix::kTestRuntimeBaseVariable, base},
                        {"TMPDIR", world.Path(temp)}};
      }
      socket = base / runtimeFolderName / socket.filename();
    }
    Program running(world, {"silent"}, first, world.Path("first.out"));
    // The socket is the last thing the first instance makes; it shows no window until then.
    ASSERT_TRUE(WaitForFile(socket));
    EXPECT_EQ(Count(world.ShellLog(), "window shown"), 0) << world.ShellLog();
    Program secondStart(world, {"compact"}, second, world.Path("second.out"));
    EXPECT_EQ(secondStart.Wait(), 0);
    EXPECT_TRUE(running.Running());
    EXPECT_EQ(Count(world.ShellLog(), "window shown default"), 1) << world.ShellLog();
    running.Terminate();
    EXPECT_EQ(running.Wait(), 0);
    for (const char* output : {"first.out", "second.out"}) {
      const std::string text = ReadFileBytes(world.Path(output));
      EXPECT_EQ(text.find("XDG_RUNTIME_DIR"), std::string::npos) << output << ":\n" << text;
    }
    for (const char* temp : {"tmp-a", "tmp-b"}) {
      EXPECT_FALSE(std::filesystem::exists(world.Path(temp) / runtimeFolderName)) << temp;
    }
  }
}

// A runtime folder that is not the user's own private one is refused, whether the program made
// it in the temporary folder or XDG_RUNTIME_DIR names it: the start says which folder, why and
// what to do, on its output and (having no terminal here) in a box, and ends instead of running
// as one more instance.
TEST(LexiscopeProgram, ARefusedRuntimeFolderIsToldAndNothingStarts) {
  namespace fs = std::filesystem;
  struct Row {
    const char* what;
    bool named;  // by XDG_RUNTIME_DIR, else the fallback in the base folder
    std::function<void(const fs::path& folder, const fs::path& elsewhere)> make;
    const char* reason;
  };
  const auto ofMode = [](mode_t mode) {
    return [mode](const fs::path& folder, const fs::path&) {
      fs::create_directories(folder);
      ASSERT_EQ(chmod(folder.c_str(), mode), 0);
    };
  };
  const Row rows[] = {
      {"a link", false,
       [](const fs::path& folder, const fs::path& elsewhere) {
         fs::create_directory_symlink(elsewhere, folder);
       },
       "it is a symbolic link, not a folder"},
      {"a file", false, [](const fs::path& folder, const fs::path&) { std::ofstream(folder) << 1; },
       "it is not a folder"},
      {"open to everyone", false, ofMode(0777), "other users may use it (mode 0777, not 0700)"},
      {"XDG_RUNTIME_DIR open to others", true, ofMode(0755),
       "other users may use it (mode 0755, not 0700)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    UserWorld world;
    const fs::path base = world.Path("base");
    const fs::path elsewhere = world.Path("elsewhere");
    fs::create_directories(base);
    fs::create_directories(elsewhere);
    fs::permissions(elsewhere, fs::perms::owner_all);
    const fs::path folder =
        row.named ? world.Path("shared-run") : base / ("ondrix-" + std::to_string(getuid()));
    row.make(folder, elsewhere);
    Program start(world, {},
                  {{"XDG_RUNTIME_DIR", row.named ? folder.string() : ""},
                   {Ondrix::kTestRuntimeBaseVariable, base}},
                  world.Path("start.out"));
    EXPECT_EQ(start.Wait(), 1);
    const std::string told =
        RefusedRuntimeFolderText("refusing " + folder.string() + ": " + row.reason);
    const std::string output = ReadFileBytes(world.Path("start.out"));
    EXPECT_NE(output.find(told), std::string::npos) << output;
    EXPECT_NE(told.find("chmod 700"), std::string::npos);
    EXPECT_EQ(Count(world.ShellLog(), "message box\t"), 1) << world.ShellLog();
    EXPECT_NE(world.ShellLog().find(told.substr(0, 60)), std::string::npos) << world.ShellLog();
    EXPECT_EQ(Count(world.ShellLog(), "window shown"), 0) << world.ShellLog();
    EXPECT_FALSE(fs::exists(elsewhere / fs::path(SocketPath(world)).filename()));
  }
}

// `make run` while the program runs: the start script says that it hands over, not that it
// starts, and the running window comes forward.
TEST(LexiscopeProgram, TheStartScriptSaysWhenItOnlyHandsOver) {
  UserWorld world;
  Program running(world, {"silent"});
  ASSERT_TRUE(WaitForFile(SocketPath(world)));
  std::string output;
  const std::string script =
      (Ondrix::Testing::SourceDir() / "scripts" / "start-lexiscope").string();
  EXPECT_EQ(Ondrix::Testing::RunProgram(script, {BinDir().string()}, &output, world.Environment()),
            0)
      << output;
  EXPECT_NE(output.find("running already"), std::string::npos) << output;
  EXPECT_EQ(output.find("Starting"), std::string::npos) << output;
  EXPECT_TRUE(running.Running());
  EXPECT_TRUE(WaitForLine(world, "window shown default")) << world.ShellLog();
  running.Terminate();
  EXPECT_EQ(running.Wait(), 0);
}

// The desktop's proxy settings come from a gsettings child; one that has not answered yet does
// not hold up the first window.
TEST(LexiscopeProgram, TheWindowDoesNotWaitForTheDesktopsProxySettings) {
  UserWorld world;
  const std::filesystem::path bin = world.Path("bin");
  std::filesystem::create_directories(bin);
  const std::filesystem::path asked = world.Path("gsettings-asked");
  const std::filesystem::path release = world.Path("gsettings-released");
  {
    std::ofstream script(bin / "gsettings");
    script << "#!/bin/sh\n: > '" << asked.string() << "'\n"
           << "i=0; while [ ! -e '" << release.string() << "' ] && [ $i -lt 2400 ]; do "
           << "sleep 0.05; i=$((i+1)); done\necho \"'none'\"\n";
  }
  std::filesystem::permissions(bin / "gsettings", std::filesystem::perms::owner_all);
  const char* path = std::getenv("PATH");
  Program program(world, {"silent", "dictionary"},
                  {{"PATH", bin.string() + ":" + (path ? path : "/usr/bin:/bin")}});
  EXPECT_TRUE(WaitForLine(world, "window shown default")) << world.ShellLog();
  EXPECT_TRUE(std::filesystem::exists(asked));
  EXPECT_TRUE(WaitForLine(world, "load end lexiscope://default/")) << world.ShellLog();
  std::ofstream(release) << "";
  EXPECT_TRUE(program.Running());
  program.Terminate();
  EXPECT_EQ(program.Wait(), 0);
  EXPECT_EQ(Count(world.EventLog(), "proxy settings were not read in time"), 1) << world.EventLog();
}

TEST(LexiscopeProgram, AClientLeftConnectedDoesNotHoldUpTheEnd) {
  UserWorld world;
  Program program(world, {"silent", "compact"});
  std::string output;
  ASSERT_EQ(SendToProgram(world, {"oxdic://null/"}, &output), 0) << output;
  PipeConnection client = PipeConnection::Connect(SocketPath(world));
  ASSERT_TRUE(client.IsOpen());
  ASSERT_TRUE(client.Send(u"oxdic://null/").has_value());
  // Every complete message renews the connection's read time-out, so a client that goes on
  // sending would keep a server that waits for its connections from ever ending: no time
  // limit, however loaded the machine, tells the two apart.
  std::atomic<bool> done{false};
  std::thread chatter([&] {
    while (!done && client.Send(u"oxdic://null/").has_value()) std::this_thread::sleep_for(50ms);
  });
  program.Terminate();
  EXPECT_EQ(program.Wait(), 0);
  done = true;
  chatter.join();
  EXPECT_FALSE(client.Send(u"oxdic://null/").has_value());
}

// A connection to the program's socket, retried until the server listens.
PipeConnection ConnectToProgram(const UserWorld& world) {
  const auto end = std::chrono::steady_clock::now() + kPatience;
  for (;;) {
    PipeConnection connection = PipeConnection::Connect(SocketPath(world));
    if (connection.IsOpen() || std::chrono::steady_clock::now() > end) return connection;
    std::this_thread::sleep_for(50ms);
  }
}

// The next reply on a connection whose message was sent by hand.
std::optional<std::u16string> ReadReply(const PipeConnection& connection) {
  pollfd watched{connection.Fd(), POLLIN, 0};
  if (poll(&watched, 1, static_cast<int>(std::chrono::milliseconds(kPatience).count())) != 1)
    return std::nullopt;
  std::string buffer(kMaxPipeMessageBytes, '\0');
  const ssize_t received = recv(connection.Fd(), buffer.data(), buffer.size(), 0);
  if (received <= 0) return std::nullopt;
  return DecodePipeMessage(reinterpret_cast<const uint8_t*>(buffer.data()),
                           static_cast<size_t>(received));
}

TEST(LexiscopeProgram, AFloodOfShowWindowMessagesLeavesThePipeAnswering) {
  UserWorld world;
  Program program(world, {"silent"});
  std::string output;
  ASSERT_EQ(SendToProgram(world, {"oxdic://null/"}, &output), 0) << output;
  // 600 connections at once from one process, more than its share of the server's slots, none
  // waiting for its reply.
  const std::string showWindow = EncodePipeMessage(kShowWindowMessage);
  std::vector<PipeConnection> flood;
  for (int i = 0; i < 600; ++i) {
    flood.push_back(ConnectToProgram(world));
    ASSERT_TRUE(flood.back().IsOpen()) << i;
    // Past the process's share the server closes the connection, which this send may meet.
    send(flood.back().Fd(), showWindow.data(), showWindow.size(), MSG_NOSIGNAL);
  }
  // A lookup handed over meanwhile is answered.
  std::thread lookup([&] {
    EXPECT_EQ(SendToProgram(world, {"oxdic://translatewordwithdetect/house/"}, &output), 0)
        << output;
  });
  // Each connection is answered or closed, never left hanging; the process is served at least
  // its share.
  int answered = 0;
  for (PipeConnection& connection : flood) {
    if (const auto reply = ReadReply(connection); reply && ParseWindowId(*reply) != 0) ++answered;
    connection = PipeConnection();
  }
  lookup.join();
  EXPECT_GE(answered, static_cast<int>(PipeServerOptions{}.maxConnectionsPerPeer));
  EXPECT_GT(ParseWindowId(Ondrix::Utf8ToUtf16(output.substr(0, output.find('\n')))), 0u) << output;
  EXPECT_EQ(Count(world.ShellLog(), "window shown default"), 1) << world.ShellLog();
  program.Terminate();
  EXPECT_EQ(program.Wait(), 0);
}

TEST(LexiscopeProgram, IdleClientsHoldingEverySlotDoNotBlockASecondStart) {
  UserWorld world;
  Program first(world, {"silent"});
  // Connected ahead of the second start, so they hold all 255 slots, and never say anything.
  std::vector<PipeConnection> idle;
  for (int i = 0; i < 255; ++i) {
    idle.push_back(ConnectToProgram(world));
    ASSERT_TRUE(idle.back().IsOpen()) << i;
  }
  Program second(world, {"compact"});
  EXPECT_EQ(second.Wait(), 0);
  // Served, not given up on: its message opened the window before the reply.
  EXPECT_EQ(Count(world.ShellLog(), "window shown default"), 1) << world.ShellLog();
  EXPECT_TRUE(first.Running());
  first.Terminate();
  EXPECT_EQ(first.Wait(), 0);
}

TEST(LexiscopeProgram, ASecondStartWaitingOnItsExchangeEndsOnSigterm) {
  UserWorld world;
  // The running instance: the lock held here, and a server that never replies.
  const InstanceNames names = MakeInstanceNames(CurrentUserName());
  const std::filesystem::path lockPath = world.Path("run") / (names.lock + ".lock");
  const int lock = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
  class Stuck : public PipeMessageHandler {
   public:
    std::u16string BuildReply(const std::atomic<bool>& stopping) override {
      asked.store(true);
      while (!stopping.load()) std::this_thread::sleep_for(10ms);
      return u"0";
    }
    void Handle(std::u16string_view) override {}
    std::atomic<bool> asked{false};
  };
  auto handler = std::make_shared<Stuck>();
  PipeServerOptions options;
  options.socketPath = SocketPath(world);
  options.handler = handler;
  PipeServer server(std::move(options));
  ASSERT_TRUE(server.Start());

  Program second(world, {});
  const auto end = std::chrono::steady_clock::now() + kPatience;
  while (!handler->asked.load() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(20ms);
  ASSERT_TRUE(handler->asked.load());
  second.Terminate();
  EXPECT_EQ(second.Wait(), 128 + SIGTERM);
  server.Stop();
  close(lock);
}

}  // namespace
}  // namespace Lexiscope
