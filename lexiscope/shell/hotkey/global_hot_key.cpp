#include "lexiscope/shell/hotkey/global_hot_key.h"

#include <QGuiApplication>
#include <array>

#include "lexiscope/shell/hotkey/x11_display.h"

// Last: Xlib's macros would break the Qt headers.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace Lexiscope {
namespace {

// Caps Lock and Num Lock must not matter, so each grab is made in all four of their states.
constexpr std::array<unsigned, 4> kLockStates = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};
constexpr unsigned kComparedModifiers = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;
constexpr int kReleaseWatchMs = 50;

}  // namespace

unsigned X11ModifierMask(int modifiers) {
  unsigned mask = 0;
  if (modifiers & MOD_ALT) mask |= Mod1Mask;
  if (modifiers & MOD_CONTROL) mask |= ControlMask;
  if (modifiers & MOD_SHIFT) mask |= ShiftMask;
  return mask;
}

unsigned long KeySymOfVirtualKey(int virtualKey) {
  if (virtualKey >= 'A' && virtualKey <= 'Z') return XK_a + (virtualKey - 'A');
  if (virtualKey >= '0' && virtualKey <= '9') return XK_0 + (virtualKey - '0');
  return 0;
}

GlobalHotKey::GlobalHotKey(Pressed pressed, QObject* parent)
    : QObject(parent), pressed_(std::move(pressed)) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  display_ = XOpenDisplay(nullptr);
  if (!display_) return;
  // A held key then repeats as presses alone, without a release between them, so that its
  // repeats can be told from new presses.
  Bool detectable = False;
  XkbSetDetectableAutoRepeat(display_, True, &detectable);
  notifier_ = new QSocketNotifier(ConnectionNumber(display_), QSocketNotifier::Read, this);
  QObject::connect(notifier_, &QSocketNotifier::activated, this, [this] { ReadEvents(); });
  releaseWatch_.setInterval(kReleaseWatchMs);
  QObject::connect(&releaseWatch_, &QTimer::timeout, this, [this] {
    if (registered_ && held_ && KeyIsDown()) return;
    held_ = false;
    releaseWatch_.stop();
  });
}

GlobalHotKey::~GlobalHotKey() {
  if (!display_) return;
  Unregister();
  delete notifier_.data();
  XCloseDisplay(display_);
}

bool GlobalHotKey::Grab(bool grab) {
  const Window root = DefaultRootWindow(display_);
  X11ErrorTrap trap(display_);
  for (unsigned locks : kLockStates) {
    if (grab) {
      XGrabKey(display_, keyCode_, mask_ | locks, root, False, GrabModeAsync, GrabModeAsync);
    } else {
      XUngrabKey(display_, keyCode_, mask_ | locks, root);
    }
  }
  return trap.Sync() == 0;
}

bool GlobalHotKey::Register(int modifiers, int virtualKey) {
  Unregister();
  if (!display_) return false;
  const unsigned long keySym = KeySymOfVirtualKey(virtualKey);
  keyCode_ = keySym ? XKeysymToKeycode(display_, keySym) : 0;
  if (keyCode_ == 0) return false;
  mask_ = X11ModifierMask(modifiers);
  modifiers_ = modifiers;
  virtualKey_ = virtualKey;
  if (!Grab(true)) {
    // Part of the four grabs may have succeeded; none of them is wanted now.
    Grab(false);
    return false;
  }
  registered_ = true;
  // A key held now (one just typed into the settings page's hot-key box) counts as pressed
  // already: its repeats are no hot-key presses. Its release may come before any repeat has
  // activated the grab, and then it is not reported to us, so it is watched for.
  held_ = KeyIsDown();
  if (held_) releaseWatch_.start();
  return true;
}

bool GlobalHotKey::KeyIsDown() const {
  char keys[32] = {};
  XQueryKeymap(display_, keys);
  return (keys[keyCode_ / 8] >> (keyCode_ % 8)) & 1;
}

void GlobalHotKey::Unregister() {
  releaseWatch_.stop();
  held_ = false;
  if (!registered_ || !display_) return;
  registered_ = false;
  Grab(false);
}

void GlobalHotKey::ReadEvents() {
  while (display_ && XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    if ((event.type != KeyPress && event.type != KeyRelease) || !registered_) continue;
    if (static_cast<int>(event.xkey.keycode) != keyCode_) continue;
    if (event.type == KeyRelease) {
      held_ = false;
      continue;
    }
    // A repeat of the held key is not pressed again.
    if (held_) continue;
    held_ = true;
    if ((event.xkey.state & kComparedModifiers) == mask_) pressed_(modifiers_, virtualKey_);
  }
}

}  // namespace Lexiscope
