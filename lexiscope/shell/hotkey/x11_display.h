// Small X11 helpers of the shell: trapping protocol errors, and raising a window of another
// process (the second instance raises the running one's window).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

// Xlib's macros clash with Qt's names, so its header stays out of this one.
typedef struct _XDisplay Display;

namespace Lexiscope {

// While alive, X protocol errors are recorded instead of ending the process. One trap at a
// time in the process; the previous handler comes back after.
class X11ErrorTrap {
 public:
  explicit X11ErrorTrap(Display* display);
  ~X11ErrorTrap();
  X11ErrorTrap(const X11ErrorTrap&) = delete;
  X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

  // Waits for the server to handle every request so far; the first error's code, or 0.
  int Sync();

 private:
  struct PreviousHandler;
  std::unique_lock<std::mutex> lock_;
  Display* display_;
  std::unique_ptr<PreviousHandler> previous_;
};

// Gives the window (of this process) a white background that the X server paints itself from
// the moment it is mapped, before the program draws anything: the colour of our pages. With
// white false, the server paints nothing, and what the window showed when it was hidden stays
// until the program draws. False without a display or for an unknown window.
bool SetX11WindowBackground(uint64_t windowId, bool white);

// Restores and raises the window: XMapRaised, then a _NET_ACTIVE_WINDOW request (source
// indication 2, a pager) to the root window. Nothing without an X11 display ($DISPLAY), and
// nothing when the id is no window. True when the requests were made without an error.
bool RaiseX11Window(uint64_t windowId);

}  // namespace Lexiscope
