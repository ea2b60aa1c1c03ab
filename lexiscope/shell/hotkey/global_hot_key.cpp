#include "lexiscope/shell/hotkey/global_hot_key.h"

#include <QGuiApplication>
#include <array>

#include "lexiscope/shell/hotkey/x11_display.h"

// Last: Xlib's macros would break the Qt headers.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace Lexiscope {
namespace {

// Caps Lock and Num Lock must not matter, so each grab is made in all four of their states.
constexpr std::array<unsigned, 4> kLockStates = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};
constexpr unsigned kComparedModifiers = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;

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
  notifier_ = new QSocketNotifier(ConnectionNumber(display_), QSocketNotifier::Read, this);
  QObject::connect(notifier_, &QSocketNotifier::activated, this, [this] { ReadEvents(); });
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
  return true;
}

void GlobalHotKey::Unregister() {
  if (!registered_ || !display_) return;
  registered_ = false;
  Grab(false);
}

void GlobalHotKey::ReadEvents() {
  while (display_ && XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    if (event.type != KeyPress || !registered_) continue;
    if (static_cast<int>(event.xkey.keycode) == keyCode_ &&
        (event.xkey.state & kComparedModifiers) == mask_) {
      pressed_(modifiers_, virtualKey_);
    }
  }
}

}  // namespace Lexiscope
