// The browser windows as the X server and the window manager see them (Xvfb with openbox),
// read back with xwininfo and xprop, and a screenshot of each.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <filesystem>

#include <chrono>
#include <set>
#include <thread>

#include "lexiscope/shell/tests/browser_window_fixture.h"
#include "lexiscope/tests/support/x_session.h"
#include "platform/testing/test_support.h"

namespace Lexiscope {
namespace {

constexpr int kPatienceMs = static_cast<int>(Testing::kXPatience.count());
// The program's first page: a sanitized web engine starting on a loaded machine.
constexpr int kStartPatienceMs = 3 * kPatienceMs;

std::string WindowId(QWidget* window) { return std::to_string(window->winId()); }

// A numeric line of xwininfo's answer, such as "  Width: 915"; -1 when missing.
int InfoField(const std::string& info, const std::string& field) {
  const std::string label = "  " + field + ": ";
  const size_t at = info.find(label);
  return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + label.size());
}

int WindowInfo(QWidget* window, const std::string& field) {
  return InfoField(Testing::RunForOutput({"xwininfo", "-id", WindowId(window)}), field);
}

size_t ColourCount(const QImage& shot) {
  std::set<QRgb> colours;
  for (int y = 0; y < shot.height(); y += 4) {
    for (int x = 0; x < shot.width(); x += 4) colours.insert(shot.pixel(x, y));
  }
  return colours.size();
}

// Waits until a screenshot of the area shows the page and the window manager's frame drawn,
// more than a blank area; the last one taken is saved under the name.
bool ShowsMoreThanABlankArea(const QRect& area, const std::string& name) {
  QImage shot;
  const bool drawn = Testing::WaitFor(
      [&] {
        shot = QGuiApplication::primaryScreen()
                   ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                   .toImage();
        return !shot.isNull() && ColourCount(shot) > 3;
      },
      kPatienceMs);
  const std::string path = std::string(LEXISCOPE_SCREENSHOT_DIR) + "/" + name + ".png";
  EXPECT_TRUE(shot.save(QString::fromStdString(path))) << path;
  return drawn;
}

// The lexiscope program on the test's X server, with its own registry and folders.
class RunningProgram {
 public:
  explicit RunningProgram(const std::vector<std::string>& args) {
    for (const char* sub : {"reg", "run", "data", "config"}) {
      std::filesystem::create_directories(dir_.Path() / sub);
    }
    std::filesystem::permissions(dir_.Path() / "run", std::filesystem::perms::owner_all);
    pid_ = Ondrix::Testing::StartProgram((Ondrix::Testing::BinDir() / "lexiscope").string(), args,
                                         {{"ONDRIX_REGISTRY_DIR", Path("reg")},
                                          {"XDG_RUNTIME_DIR", Path("run")},
                                          {"XDG_DATA_HOME", Path("data")},
                                          {"XDG_CONFIG_HOME", Path("config")},
                                          {"ONDRIX_SHELL_LOG", Path("shell.log")},
                                          {"ONDRIX_EVENTLOG_FILE", Path("events.log")},
                                          {"ONDRIX_MESSAGEBOX_ANSWER", "ok"}});
  }
  ~RunningProgram() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  std::string Path(const char* name) const { return (dir_.Path() / name).string(); }
  std::string ShellLog() const { return Ondrix::Testing::ReadFileBytes(Path("shell.log")); }
  bool WaitForLine(const std::string& text) const {
    return Testing::WaitFor([&] { return ShellLog().find(text) != std::string::npos; },
                            kStartPatienceMs);
  }
  // SIGTERM, then the exit status; -1 when it did not end in time.
  int Terminate() {
    kill(pid_, SIGTERM);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }

 private:
  Ondrix::Testing::TempDir dir_{"lexiscope-x11", Ondrix::Testing::SocketTempBase()};
  pid_t pid_ = -1;
};

bool StaysAbove(QWidget* window) {
  return Testing::RunForOutput({"xprop", "-id", WindowId(window), "_NET_WM_STATE"})
             .find("_NET_WM_STATE_ABOVE") != std::string::npos;
}

class WindowX11Test : public ::testing::Test, protected Testing::BrowserWindowFixture {
 protected:
  static bool Exposed(QWidget* window) {
    return Testing::WaitFor(
        [window] { return window->windowHandle() && window->windowHandle()->isExposed(); },
        kPatienceMs);
  }
};

TEST_F(WindowX11Test, TheWindowsOpenAtTheirSizesOnTheXServer) {
  ASSERT_EQ(std::string(qgetenv("QT_QPA_PLATFORM")), "xcb");
  struct Case {
    int kind;
    int width;
    int height;
  };
  for (const Case& c : {Case{kDefaultView, 915, 508}, Case{kCompactView, 550, 280}}) {
    CBrowserWindow* window = OpenLoaded(c.kind);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Exposed(window));
    EXPECT_EQ(WindowInfo(window, "Width"), c.width) << c.kind;
    EXPECT_EQ(WindowInfo(window, "Height"), c.height) << c.kind;
  }
}

TEST_F(WindowX11Test, StaysAboveFollowsThePin) {
  state_.SetCompactViewPinned(true);
  CBrowserWindow* window = OpenLoaded(kCompactView);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(Exposed(window));
  EXPECT_TRUE(Testing::WaitFor([window] { return StaysAbove(window); }, kPatienceMs));
  window->HandleAppMessage(WM_TOGGLEPIN, nullptr, 0);
  EXPECT_FALSE(state_.GetCompactViewPinned());
  EXPECT_TRUE(Testing::WaitFor([window] { return !StaysAbove(window); }, kPatienceMs));
  window->HandleAppMessage(WM_TOGGLEPIN, nullptr, 0);
  EXPECT_TRUE(Testing::WaitFor([window] { return StaysAbove(window); }, kPatienceMs));
  EXPECT_TRUE(window->isVisible());

  CBrowserWindow* fresh = OpenLoaded(kDefaultView);
  ASSERT_NE(fresh, nullptr);
  ASSERT_TRUE(Exposed(fresh));
  Testing::Pump(300);
  EXPECT_FALSE(StaysAbove(fresh));
}

// The window with the keyboard focus, its page's view among its widgets, as Qt's widgets see it.
bool HasTheKeyboard(CBrowserWindow* window) {
  const QWidget* focus = QApplication::focusWidget();
  return QApplication::activeWindow() == window && focus && window->isAncestorOf(focus);
}

// Hidden and at once shown again (the hot key right after Escape, or on a busy event loop), the
// window takes the keyboard back when the window manager gives it the focus.
TEST_F(WindowX11Test, AWindowHiddenAndShownAgainAtOnceHasTheKeyboardBack) {
  for (int kind : {kCompactView, kDefaultView}) {
    CBrowserWindow* window = OpenLoaded(kind);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Exposed(window));
    ASSERT_TRUE(Testing::WaitFor([window] { return HasTheKeyboard(window); }, kPatienceMs))
        << window->ViewName();
    for (int round = 0; round < 3; ++round) {
      window->hide();
      kind == kCompactView ? app_.ShowCompactWindow() : app_.ShowDefaultWindow();
      ASSERT_TRUE(Testing::WaitFor([window] { return HasTheKeyboard(window); }, kPatienceMs))
          << window->ViewName() << " round " << round;
    }
  }
}

TEST_F(WindowX11Test, ScreenshotsOfBothWindows) {
  for (int kind : {kDefaultView, kCompactView}) {
    CBrowserWindow* window = OpenLoaded(kind);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Exposed(window));
    EXPECT_TRUE(ShowsMoreThanABlankArea(window->frameGeometry(),
                                        "window-" + std::string(window->ViewName())))
        << window->ViewName();
  }
}

TEST(WindowX11Program, TheProgramsCompactWindowOnTheXServer) {
  RunningProgram program({"silent", "compact"});
  ASSERT_TRUE(program.WaitForLine("load end lexiscope://compact/")) << program.ShellLog();
  // "window shown compact 550x280 <title>"
  const std::string log = program.ShellLog();
  const std::string shown = "window shown compact 550x280 ";
  const size_t at = log.find(shown);
  ASSERT_NE(at, std::string::npos) << log;
  const std::string title = log.substr(at + shown.size(), log.find('\n', at) - at - shown.size());
  // Mapped, and kept above as CompactViewPinned is on by default. Looked up by name each
  // time: a window may be re-created while it opens.
  std::string info;
  std::string state;
  ASSERT_TRUE(Testing::WaitFor(
      [&] {
        info = Testing::RunForOutput({"xwininfo", "-name", title});
        const size_t id = info.find("Window id: ");
        if (info.find("IsViewable") == std::string::npos || id == std::string::npos) return false;
        const std::string windowId = info.substr(id + 11, info.find(' ', id + 11) - id - 11);
        state = Testing::RunForOutput({"xprop", "-id", windowId, "_NET_WM_STATE"});
        return state.find("_NET_WM_STATE_ABOVE") != std::string::npos;
      },
      kPatienceMs))
      << title << "\n"
      << info << state;
  EXPECT_EQ(InfoField(info, "Width"), 550);
  EXPECT_EQ(InfoField(info, "Height"), 280);
  const QRect client(InfoField(info, "Absolute upper-left X"),
                     InfoField(info, "Absolute upper-left Y"), 550, 280);
  // The client area alone: the window manager's frame must not pass for a drawn page.
  EXPECT_TRUE(ShowsMoreThanABlankArea(client, "program-compact"));

  EXPECT_EQ(program.Terminate(), 0);
  // Closing at shutdown kept the placement.
  std::string output;
  Ondrix::Testing::RunProgram(
      "reg", {"query", "HKCU\\Software\\Ondrix\\Lexiscope", "/v", "CompactWndPlacement"}, &output,
      {{"ONDRIX_REGISTRY_DIR", program.Path("reg")}});
  EXPECT_NE(output.find("REG_BINARY    2C000000"), std::string::npos) << output;
}

}  // namespace
}  // namespace Lexiscope
