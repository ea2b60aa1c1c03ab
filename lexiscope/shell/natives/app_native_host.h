// The natives' host in the program: the browser windows of the application object.
#pragma once

#include "lexiscope/shell/natives/native_host.h"

namespace Lexiscope {

// Reaches the windows through BrowserWindows; without an application object there are none.
class AppNativeHost : public NativeHost {
 public:
  void ShowDefaultWindow() override;
  void ShowCompactWindow() override;
  bool DefaultWindowExists() override;
  // Stays-on-top is _NET_WM_STATE_ABOVE on X11.
  void SetWindowOnTop(BrowserWindowKind kind, bool onTop) override;
};

}  // namespace Lexiscope
