// x11_helper primary TEXT | grab MODIFIERS KEY | maps | frames WINDOW RRGGBB
// A second X client for the hot-key tests: owns the PRIMARY selection with TEXT (UTF-8) and
// serves it, or holds a grab of the combination (hot-key modifier bits, upper-case key) so
// that nobody else gets it; or, for the window tests, reports the top-level windows' life:
// "map <window> <pid>" (the _NET_WM_PID, 0 without one), "unmap <window>", "destroy <window>"
// (menus and other override-redirect windows left out); or reads what a window shows, again and
// again, and prints "frame <pixels of colour RRGGBB> <dark pixels>" whenever those counts
// change, "hidden" when it is unmapped (its first frame shown again is printed in any case).
// Prints "ready" once in place, then serves until it is killed.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

// Once the server has taken our requests.
void SayReady(Display* display) {
  XSync(display, False);
  std::puts("ready");
  std::fflush(stdout);
}

int ServePrimary(Display* display, const std::string& text) {
  const Window window =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  const Atom targets = XInternAtom(display, "TARGETS", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  XSetSelectionOwner(display, XA_PRIMARY, window, CurrentTime);
  if (XGetSelectionOwner(display, XA_PRIMARY) != window) return 1;
  SayReady(display);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == SelectionClear) return 0;
    if (event.type != SelectionRequest) continue;
    const XSelectionRequestEvent& request = event.xselectionrequest;
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    reply.property = request.property ? request.property : request.target;
    if (request.target == targets) {
      const Atom offered[] = {targets, utf8};
      XChangeProperty(display, request.requestor, reply.property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(offered), 2);
    } else if (request.target == utf8) {
      XChangeProperty(display, request.requestor, reply.property, utf8, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(text.data()),
                      static_cast<int>(text.size()));
    } else {
      reply.property = None;
    }
    XSendEvent(display, request.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
    XFlush(display);
  }
}

int HoldGrab(Display* display, int modifiers, int key) {
  unsigned mask = 0;
  if (modifiers & 1) mask |= Mod1Mask;
  if (modifiers & 2) mask |= ControlMask;
  if (modifiers & 4) mask |= ShiftMask;
  const KeyCode code = XKeysymToKeycode(display, XK_a + (key - 'A'));
  for (unsigned locks :
       {0u, unsigned(LockMask), unsigned(Mod2Mask), unsigned(LockMask | Mod2Mask)}) {
    XGrabKey(display, code, mask | locks, DefaultRootWindow(display), False, GrabModeAsync,
             GrabModeAsync);
  }
  SayReady(display);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
  }
}

long WindowPid(Display* display, Window window) {
  const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long pid = 0;
  if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                         &after, &data) == Success &&
      data && format == 32 && count == 1) {
    pid = *reinterpret_cast<long*>(data);
  }
  if (data) XFree(data);
  return pid;
}

int WatchMaps(Display* display) {
  // A window may be gone by the time its pid is read.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  SayReady(display);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapNotify && !event.xmap.override_redirect) {
      std::printf("map %lu %ld\n", event.xmap.window, WindowPid(display, event.xmap.window));
    } else if (event.type == UnmapNotify) {
      std::printf("unmap %lu\n", event.xunmap.window);
    } else if (event.type == DestroyNotify) {
      std::printf("destroy %lu\n", event.xdestroywindow.window);
    }
    std::fflush(stdout);
  }
}

// Dark: the text of a page, not its backgrounds, borders or pictures' light parts.
bool IsDark(unsigned long pixel) {
  return ((pixel >> 16) & 0xFF) < 90 && ((pixel >> 8) & 0xFF) < 90 && (pixel & 0xFF) < 90;
}

int WatchFrames(Display* display, Window window, unsigned long colour) {
  // A window unmapped between two requests has nothing to read for a while.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  long lastMarked = -1, lastDark = -1;
  bool told = false;
  bool shown = true;
  for (;;) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return 1;
    XImage* image = attributes.map_state != IsViewable
                        ? nullptr
                        : XGetImage(display, window, 0, 0, attributes.width, attributes.height,
                                    AllPlanes, ZPixmap);
    if (!image) {
      if (shown) {
        std::puts("hidden");
        std::fflush(stdout);
        lastMarked = lastDark = -1;
        shown = false;
      }
      usleep(500);
      continue;
    }
    shown = true;
    long marked = 0, dark = 0;
    for (int y = 0; y < image->height; ++y) {
      for (int x = 0; x < image->width; ++x) {
        const unsigned long pixel = XGetPixel(image, x, y) & 0xFFFFFF;
        if (pixel == colour) ++marked;
        if (IsDark(pixel)) ++dark;
      }
    }
    XDestroyImage(image);
    if (marked != lastMarked || dark != lastDark) {
      std::printf("frame %ld %ld\n", marked, dark);
      std::fflush(stdout);
      lastMarked = marked;
      lastDark = dark;
    }
    if (!told) {
      std::puts("ready");
      std::fflush(stdout);
      told = true;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 1;
  if (argc == 3 && std::strcmp(argv[1], "primary") == 0) return ServePrimary(display, argv[2]);
  if (argc == 4 && std::strcmp(argv[1], "grab") == 0) {
    return HoldGrab(display, std::atoi(argv[2]), argv[3][0]);
  }
  if (argc == 2 && std::strcmp(argv[1], "maps") == 0) return WatchMaps(display);
  if (argc == 4 && std::strcmp(argv[1], "frames") == 0) {
    return WatchFrames(display, std::strtoul(argv[2], nullptr, 0),
                       std::strtoul(argv[3], nullptr, 16));
  }
  std::fputs("usage: x11_helper primary TEXT | grab MODIFIERS KEY | maps | frames WINDOW RRGGBB\n",
             stderr);
  return 1;
}
