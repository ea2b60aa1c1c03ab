// The global hot key on X11: a passive grab of one key combination on the root window,
// through a display connection of our own that a QSocketNotifier reads.
#pragma once

#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdint>
#include <functional>

typedef struct _XDisplay Display;

namespace Lexiscope {

// The modifier bits of the hot-key setting HK_Flags.
constexpr int MOD_ALT = 1;
constexpr int MOD_CONTROL = 2;
constexpr int MOD_SHIFT = 4;

// The X11 modifier mask of HK_Flags: Mod1 for MOD_ALT, Control, Shift; other bits are ignored.
unsigned X11ModifierMask(int modifiers);
// The Latin-1 keysym of a hot-key code, which is the character's code of an upper-case letter
// or a digit: the lower-case letter's or the digit's keysym. 0 for any other code.
unsigned long KeySymOfVirtualKey(int virtualKey);

class GlobalHotKey : public QObject {
 public:
  // pressed gets the combination as it was registered.
  using Pressed = std::function<void(int modifiers, int virtualKey)>;

  explicit GlobalHotKey(Pressed pressed, QObject* parent = nullptr);
  ~GlobalHotKey() override;

  // Whether the program runs on an X11 display (the xcb platform) and a connection of our own
  // to it could be opened.
  bool Available() const { return display_ != nullptr; }

  // Drops the earlier grab, then grabs the combination with every state of Caps Lock and
  // Num Lock. False when it is taken by another client (BadAccess), the key has no key code,
  // or there is no display; nothing is left grabbed then.
  bool Register(int modifiers, int virtualKey);
  void Unregister();
  bool Registered() const { return registered_; }

 private:
  void ReadEvents();
  bool Grab(bool grab);
  bool KeyIsDown() const;

  Pressed pressed_;
  Display* display_ = nullptr;
  QPointer<QSocketNotifier> notifier_;
  bool registered_ = false;
  int modifiers_ = 0;
  int virtualKey_ = 0;
  int keyCode_ = 0;
  unsigned mask_ = 0;
  // The grabbed key is down: its repeats are ignored until it is released.
  bool held_ = false;
  QTimer releaseWatch_;
};

}  // namespace Lexiscope
