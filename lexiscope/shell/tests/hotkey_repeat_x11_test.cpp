// The global hot key and the keyboard's autorepeat, under Xvfb: keys pressed through XTest on
// a connection of the test's own, the grab on the hot key's own connection.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "lexiscope/shell/hotkey/global_hot_key.h"
#include "lexiscope/tests/support/page_test.h"
#include "lexiscope/tests/support/x_session.h"

// Last: Xlib's macros would break the Qt headers.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace Lexiscope {
namespace {

using Testing::WaitFor;

class Keyboard {
 public:
  Keyboard() : display_(XOpenDisplay(nullptr)) {}
  ~Keyboard() {
    if (display_) XCloseDisplay(display_);
  }
  bool Open() const { return display_ != nullptr; }
  ::Display* Connection() const { return display_; }
  bool IsDown(KeySym key) {
    char keys[32] = {};
    XQueryKeymap(display_, keys);
    const KeyCode code = XKeysymToKeycode(display_, key);
    return (keys[code / 8] >> (code % 8)) & 1;
  }
  // A press of a key that is down already is what the keyboard's autorepeat sends.
  void Down(KeySym key) { Send(key, true); }
  void Up(KeySym key) { Send(key, false); }

 private:
  void Send(KeySym key, bool down) {
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, key), down, CurrentTime);
    XSync(display_, False);
  }
  ::Display* display_;
};

constexpr int kPatienceMs = static_cast<int>(Testing::kXPatience.count());

// Holds the keys down for the keyboard's repeat delay and a few repeats, with the events
// handled meanwhile, as a person holding a key does.
void HoldForRepeats(Display* display) {
  unsigned delay = 660, interval = 40;
  XkbGetAutoRepeatRate(display, XkbUseCoreKbd, &delay, &interval);
  Testing::Pump(static_cast<int>(delay + 6 * interval));
}

// The hot key Shift+Ctrl+<key>, grabbed while the keys are held down as they are when they
// have just been typed into the settings page's hot-key box; presses are counted.
class GlobalHotKeyRepeat : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(hotKey_.Available());
    ASSERT_TRUE(keyboard_.Open());
  }
  void TearDown() override {
    keyboard_.Up(XK_Control_L);
    keyboard_.Up(XK_Shift_L);
  }
  void GrabWhileHeld(KeySym key, int virtualKey) {
    keyboard_.Down(XK_Shift_L);
    keyboard_.Down(XK_Control_L);
    keyboard_.Down(key);
    ASSERT_TRUE(hotKey_.Register(MOD_SHIFT | MOD_CONTROL, virtualKey));
  }

  int fired_ = 0;
  GlobalHotKey hotKey_{[this](int modifiers, int) {
    EXPECT_EQ(modifiers, MOD_SHIFT | MOD_CONTROL);
    ++fired_;
  }};
  Keyboard keyboard_;
};

// Its repeats look up nothing. After its release a new press fires once, however long the key
// is then held.
TEST_F(GlobalHotKeyRepeat, OnlyNewPressesFire) {
  GrabWhileHeld(XK_y, 'Y');
  HoldForRepeats(keyboard_.Connection());
  keyboard_.Up(XK_y);
  EXPECT_EQ(fired_, 0);
  ASSERT_TRUE(WaitFor([&] { return !keyboard_.IsDown(XK_y); }, kPatienceMs));
  HoldForRepeats(keyboard_.Connection());

  keyboard_.Down(XK_y);
  ASSERT_TRUE(WaitFor([&] { return fired_ == 1; }, kPatienceMs)) << fired_;
  HoldForRepeats(keyboard_.Connection());
  keyboard_.Up(XK_y);
  EXPECT_EQ(fired_, 1);
}

// The key may be released before any repeat reaches the grab, so that the release is never
// reported to it; the next press still fires.
TEST_F(GlobalHotKeyRepeat, AKeyReleasedUnseenDoesNotBlockTheNextPress) {
  GrabWhileHeld(XK_u, 'U');
  keyboard_.Up(XK_u);
  ASSERT_TRUE(WaitFor(
      [&] {
        keyboard_.Down(XK_u);
        keyboard_.Up(XK_u);
        Testing::Pump(50);
        return fired_ > 0;
      },
      kPatienceMs));
}

}  // namespace
}  // namespace Lexiscope
