// The reply to every pipe message: the previous view is opened when the default window is not
// the active one, and the active window's X11 id is handed back.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace Lexiscope {

// What the reply needs of the windows. The state is read from copies that the GUI thread
// keeps current, so a connection thread never touches a widget.
class PipeWindows {
 public:
  virtual ~PipeWindows() = default;
  // kDefaultView, kCompactView or kNoActiveView (no browser window is open).
  virtual int ActiveViewKind() const = 0;
  // The active browser window's X11 window id, 0 when there is none.
  virtual uint64_t ActiveWindowId() const = 0;
  // Opens the previous view on the GUI thread, then calls done there (it may never be called
  // when the program is closing).
  virtual void OpenPreviousView(std::function<void()> done) = 0;
};

// Waits for the previous view and then for a window, each in at most 100 steps of 100 ms that
// also watch stopping; the id in decimal, or "0".
std::u16string BuildPipeReply(PipeWindows& windows, const std::atomic<bool>& stopping);

}  // namespace Lexiscope
