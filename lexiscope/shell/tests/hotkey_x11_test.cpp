// The global hot key as a person uses it, under Xvfb with a window manager: another client
// owns the PRIMARY selection, keys are pressed through XTest, and the page is the recording
// browser. Also raising a minimised window the way a second instance does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/lookup_state.h"
#include "lexiscope/engine/shell_services.h"
#include "lexiscope/engine/testing/event_log_capture.h"
#include "lexiscope/shell/hotkey/app_hot_key.h"
#include "lexiscope/shell/hotkey/x11_display.h"
#include "lexiscope/shell/lexiscope_app.h"
#include "lexiscope/shell/main_frame_post.h"
#include "lexiscope/shell/page_state.h"
#include "lexiscope/shell/testing/fake_browser.h"
#include "lexiscope/shell/tests/gui_fixture.h"
#include "lexiscope/tests/support/x_session.h"
#include "platform/locale.h"
#include "platform/testing/test_support.h"

// Last: Xlib's macros would break the Qt headers.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

extern char** environ;

namespace Lexiscope {
namespace {

using namespace std::chrono_literals;

std::string U8(std::u16string_view s) { return Ondrix::Utf16ToUtf8(s); }

// A child process with its standard output on a pipe; killed and reaped by the destructor.
class Child {
 public:
  explicit Child(const std::vector<std::string>& args) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (std::string& arg : copy) argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    out_ = out[0];
  }
  ~Child() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
  }
  // The first line of its output, or "" after the time-out.
  std::string ReadLine(std::chrono::milliseconds patience = Testing::kXPatience) {
    std::string line;
    const auto end = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < end) {
      pollfd watched{out_, POLLIN, 0};
      if (poll(&watched, 1, 100) <= 0) continue;
      char c;
      if (read(out_, &c, 1) != 1) break;
      if (c == '\n') return line;
      line.push_back(c);
    }
    return line;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
};

bool WaitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds patience = Testing::kXPatience) {
  const auto end = std::chrono::steady_clock::now() + patience;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

void Pump(std::chrono::milliseconds time) {
  WaitFor([] { return false; }, time);
}

// Key presses as the keyboard makes them, through XTest on a connection of the test's own.
class Keyboard {
 public:
  Keyboard() : display_(XOpenDisplay(nullptr)) {}
  ~Keyboard() {
    if (display_) XCloseDisplay(display_);
  }
  // Presses the keys in order and releases them in reverse.
  void Chord(std::initializer_list<KeySym> keys) {
    for (KeySym key : keys) Key(key, true);
    for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) Key(*it, false);
    XSync(display_, False);
  }
  bool NumLockOn() {
    unsigned state = 0;
    XkbGetIndicatorState(display_, XkbUseCoreKbd, &state);
    return (state & 2) != 0;  // Num Lock is the second indicator
  }

 private:
  void Key(KeySym key, bool down) {
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, key), down, CurrentTime);
  }
  Display* display_;
};

// The application with its frame, the hot-key hooks, the settings Ctrl+Shift+T and the
// recording browser.
class HotKeyTest : public ::testing::Test {
 protected:
  HotKeyTest() {
    Testing::GuiFixture::Application();
    SetTheAppState(&state_);
    state_.SetHKEnabled(true);
    state_.SetHKFlags(6);
    state_.SetHKVirtualKey('T');
    state_.SetDefaultLanguage(u"1063");
    thePageState.Update([](PageStateValues& values) { values = PageStateValues(); });
    theLookupState.SetSelection(u"");
    hotKey_ = AppHotKey::Install(app_);
  }
  ~HotKeyTest() override {
    app_.ExitInstance();
    SetTheAppState(nullptr);
    thePageState.Update([](PageStateValues& values) { values = PageStateValues(); });
  }
  void Start() {
    app_.CreateMainFrame();
    QCoreApplication::sendPostedEvents();
  }
  // The settings changed: the frame is told, and handles it now, as its event loop would.
  void UpdateSettings() {
    PostToMainFrame(WM_UPDATEINTERNALVARS, nullptr, 0);
    QCoreApplication::sendPostedEvents();
  }
  // Pressed once the selection is served; true when a new script or selection appears.
  bool PressAndWait(std::initializer_list<KeySym> keys, std::u16string_view selection,
                    std::chrono::milliseconds patience = Testing::kXPatience) {
    const size_t before = browser_.Browser().Scripts().size();
    theLookupState.SetSelection(u"-");
    keyboard_.Chord(keys);
    return WaitFor(
        [&] {
          return browser_.Browser().Scripts().size() > before ||
                 theLookupState.GetSelection() == selection;
        },
        patience);
  }

  Testing::GuiFixture fixture_;
  CAppState state_;
  CLexiscopeApp app_;
  std::shared_ptr<AppHotKey> hotKey_;
  Testing::ScopedFakeBrowser browser_;
  Keyboard keyboard_;
};

TEST_F(HotKeyTest, TheSelectionIsLookedUpInThePreviousViewAlsoWithNumLockOn) {
  Child owner({(Ondrix::Testing::BinDir() / "x11_helper").string(), "primary", "māja"});
  ASSERT_EQ(owner.ReadLine(), "ready");
  Start();
  ASSERT_TRUE(hotKey_->Registered());
  EXPECT_EQ(app_.DefaultWindow(), nullptr);

  ASSERT_TRUE(PressAndWait({XK_Control_L, XK_Shift_L, XK_t}, u"māja"));
  ASSERT_TRUE(WaitFor([&] { return !browser_.Browser().Scripts().empty(); }));
  EXPECT_EQ(U8(browser_.Browser().Scripts().back()),
            "View.translateText(\"1063\",\"māja\", true);");
  EXPECT_EQ(U8(theLookupState.GetSelection()), "māja");
  EXPECT_EQ(U8(thePageState.CurrentPageText()), "māja");
  ASSERT_NE(app_.DefaultWindow(), nullptr);
  EXPECT_EQ(app_.GetActiveViewKind(), kDefaultView);
  EXPECT_TRUE(WaitFor([&] { return app_.DefaultWindow()->isActiveWindow(); }));

  keyboard_.Chord({XK_Num_Lock});
  ASSERT_TRUE(keyboard_.NumLockOn());
  EXPECT_TRUE(PressAndWait({XK_Control_L, XK_Shift_L, XK_t}, u"māja"));
  EXPECT_EQ(browser_.Browser().Scripts().size(), 2u);
  keyboard_.Chord({XK_Num_Lock});

  // What a person sees: the default window opened over the desktop.
  Pump(300ms);
  const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
  shot.save(
      QString::fromStdString((Ondrix::Testing::BinDir() / "hotkey_x11_test_window.png").string()));
}

TEST_F(HotKeyTest, ALongTextInAnotherLanguageRunsNoScriptButBecomesTheSelection) {
  const std::string polish = "Dzień dobry, jak się dzisiaj masz? Idę do sklepu kupić chleb.";
  Child owner({(Ondrix::Testing::BinDir() / "x11_helper").string(), "primary", polish});
  ASSERT_EQ(owner.ReadLine(), "ready");
  Start();
  ASSERT_TRUE(PressAndWait({XK_Control_L, XK_Shift_L, XK_t}, Ondrix::Utf8ToUtf16(polish)));
  Pump(200ms);
  EXPECT_TRUE(browser_.Browser().Scripts().empty());
  EXPECT_EQ(U8(theLookupState.GetSelection()), polish);
  EXPECT_NE(app_.DefaultWindow(), nullptr);
}

TEST_F(HotKeyTest, ACombinationTakenByAnotherClientLeavesTheFlagClear) {
  Testing::ScopedEventLogCapture log;
  Child holder({(Ondrix::Testing::BinDir() / "x11_helper").string(), "grab", "6", "T"});
  ASSERT_EQ(holder.ReadLine(), "ready");
  Start();
  EXPECT_TRUE(WaitFor([&] {
    for (const std::u16string& entry : log.Entries()) {
      if (U8(entry).find("could not be registered") != std::string::npos) return true;
    }
    return false;
  }));
  EXPECT_FALSE(hotKey_->Registered());
  // Another combination is still free.
  state_.SetHKVirtualKey('D');
  UpdateSettings();
  EXPECT_TRUE(hotKey_->Registered());
}

TEST_F(HotKeyTest, AfterTheSettingChangesTheNewKeyFiresAndTheOldOneDoesNot) {
  Child owner({(Ondrix::Testing::BinDir() / "x11_helper").string(), "primary", "namas"});
  ASSERT_EQ(owner.ReadLine(), "ready");
  Start();
  state_.SetHKVirtualKey('D');
  UpdateSettings();
  ASSERT_TRUE(hotKey_->Registered());

  EXPECT_FALSE(PressAndWait({XK_Control_L, XK_Shift_L, XK_t}, u"namas", 1s));
  EXPECT_TRUE(browser_.Browser().Scripts().empty());
  EXPECT_TRUE(PressAndWait({XK_Control_L, XK_Shift_L, XK_d}, u"namas"));
  EXPECT_EQ(browser_.Browser().Scripts(),
            std::vector<std::u16string>{u"View.translateText(\"1063\",\"namas\", true);"});
  // Switched off, nothing is grabbed.
  state_.SetHKEnabled(false);
  UpdateSettings();
  EXPECT_FALSE(hotKey_->Registered());
}

TEST(RaiseX11Window, AMinimisedWindowIsRestoredAndRaised) {
  Testing::GuiFixture::Application();
  QWidget window;
  window.resize(300, 200);
  window.show();
  ASSERT_TRUE(WaitFor([&] { return window.isVisible() && window.windowHandle()->isExposed(); }));
  // Seen as the X server sees it: an iconified window is unmapped by the window manager.
  Display* display = XOpenDisplay(nullptr);
  const auto viewable = [&] {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window.winId(), &attributes) &&
           attributes.map_state == IsViewable;
  };
  window.showMinimized();
  ASSERT_TRUE(WaitFor([&] { return !viewable(); }));
  EXPECT_TRUE(RaiseX11Window(window.winId()));
  EXPECT_TRUE(WaitFor(viewable));
  XCloseDisplay(display);
  // An id that is no window is ignored.
  EXPECT_FALSE(RaiseX11Window(0x7ffffff));
}

}  // namespace
}  // namespace Lexiscope

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  bool listing = false;
  for (int i = 1; i < argc; ++i) listing = listing || std::strstr(argv[i], "list_tests");
  Lexiscope::Testing::XSession session;
  if (!listing && !session.Start()) return 1;
  return RUN_ALL_TESTS();
}
