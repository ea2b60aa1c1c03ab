// e2e-xhelper: the X11 end-to-end group's hands on the display.
//   e2e-xhelper primary TEXT  owns the PRIMARY selection with TEXT (UTF-8) as another program
//                             would; prints "owned" once it holds it, serves it until killed
//                             or until another owner takes it
//   e2e-xhelper keys KEY...   presses the keys (keysym names, e.g. Control_L Shift_L t) in
//                             order and releases them in reverse, through XTest
// Exit status 0 on success, 1 with one line on stderr on failure, 2 on bad usage.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

int Fail(const char* what) {
  std::fprintf(stderr, "e2e-xhelper: %s\n", what);
  return 1;
}

void Answer(Display* display, const XSelectionRequestEvent& request, Atom property) {
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.display = request.display;
  reply.xselection.requestor = request.requestor;
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  reply.xselection.property = property;
  reply.xselection.time = request.time;
  XSendEvent(display, request.requestor, False, NoEventMask, &reply);
  XFlush(display);
}

int OwnPrimary(Display* display, const std::string& text) {
  const Window window =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  const Atom targets = XInternAtom(display, "TARGETS", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  const Atom plainUtf8 = XInternAtom(display, "text/plain;charset=utf-8", False);
  XSetSelectionOwner(display, XA_PRIMARY, window, CurrentTime);
  if (XGetSelectionOwner(display, XA_PRIMARY) != window) return Fail("cannot own PRIMARY");
  std::printf("owned\n");
  std::fflush(stdout);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == SelectionClear) return 0;
    if (event.type != SelectionRequest) continue;
    const XSelectionRequestEvent& request = event.xselectionrequest;
    // Old clients name no property: the target's name serves.
    const Atom property = request.property == None ? request.target : request.property;
    if (request.target == targets) {
      const Atom offered[] = {targets, utf8, plainUtf8};
      XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(offered), 3);
      Answer(display, request, property);
    } else if (request.target == utf8 || request.target == plainUtf8) {
      XChangeProperty(display, request.requestor, property, request.target, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(text.data()),
                      static_cast<int>(text.size()));
      Answer(display, request, property);
    } else {
      Answer(display, request, None);
    }
  }
}

int PressKeys(Display* display, const std::vector<std::string>& names) {
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display, &event, &error, &major, &minor))
    return Fail("the display has no XTest");
  std::vector<KeyCode> codes;
  for (const std::string& name : names) {
    const KeySym sym = XStringToKeysym(name.c_str());
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
    if (code == 0) return Fail(("no key for " + name).c_str());
    codes.push_back(code);
  }
  for (KeyCode code : codes) XTestFakeKeyEvent(display, code, True, CurrentTime);
  for (auto it = codes.rbegin(); it != codes.rend(); ++it)
    XTestFakeKeyEvent(display, *it, False, CurrentTime);
  XSync(display, False);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || (std::strcmp(argv[1], "primary") != 0 && std::strcmp(argv[1], "keys") != 0)) {
    std::fprintf(stderr, "usage: e2e-xhelper primary TEXT | e2e-xhelper keys KEY...\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) return Fail("cannot open the display");
  int status = 0;
  if (std::strcmp(argv[1], "primary") == 0) {
    status = OwnPrimary(display, argv[2]);
  } else {
    status = PressKeys(display, std::vector<std::string>(argv + 2, argv + argc));
  }
  XCloseDisplay(display);
  return status;
}
