#include "lexiscope/shell/hotkey/x11_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdlib>

namespace Lexiscope {
namespace {

std::mutex theTrapLock;
int theTrappedError = 0;

int RecordError(Display*, XErrorEvent* event) {
  if (theTrappedError == 0) theTrappedError = event->error_code;
  return 0;
}

constexpr long kSourcePager = 2;

}  // namespace

struct X11ErrorTrap::PreviousHandler {
  XErrorHandler handler;
};

X11ErrorTrap::X11ErrorTrap(Display* display) : lock_(theTrapLock), display_(display) {
  XSync(display_, False);
  theTrappedError = 0;
  previous_ = std::make_unique<PreviousHandler>(PreviousHandler{XSetErrorHandler(RecordError)});
}

X11ErrorTrap::~X11ErrorTrap() {
  XSync(display_, False);
  XSetErrorHandler(previous_->handler);
}

int X11ErrorTrap::Sync() {
  XSync(display_, False);
  return theTrappedError;
}

namespace {

// Runs request on a connection of its own to $DISPLAY with the window, errors trapped; false
// without a display or a window, or when request fails or the server reports an error.
template <class Request>
bool OnWindow(uint64_t windowId, Request request) {
  const char* name = std::getenv("DISPLAY");
  if (windowId == 0 || !name || !*name) return false;
  Display* display = XOpenDisplay(name);
  if (!display) return false;
  bool done = false;
  {
    X11ErrorTrap trap(display);
    done = request(display, static_cast<Window>(windowId), trap) && trap.Sync() == 0;
  }
  XCloseDisplay(display);
  return done;
}

}  // namespace

bool SetX11WindowBackground(uint64_t windowId, bool white) {
  return OnWindow(windowId, [white](Display* display, Window window, X11ErrorTrap&) {
    if (white) {
      XSetWindowBackground(display, window, WhitePixel(display, DefaultScreen(display)));
    } else {
      XSetWindowBackgroundPixmap(display, window, None);
    }
    return true;
  });
}

bool RaiseX11Window(uint64_t windowId) {
  return OnWindow(windowId, [](Display* display, Window window, X11ErrorTrap& trap) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || trap.Sync() != 0) return false;
    XMapRaised(display, window);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = kSourcePager;
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    return true;
  });
}

}  // namespace Lexiscope
