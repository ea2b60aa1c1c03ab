// The natives' host in the program: the browser windows as Qt widgets, reached through the
// application object's window operations.
#pragma once

#include <functional>

#include "lexiscope/shell/natives/native_host.h"

class QWidget;

namespace Lexiscope {

class WidgetNativeHost : public NativeHost {
 public:
  // How the host reaches the windows; an empty function counts as no window.
  struct Windows {
    std::function<void()> showDefault;
    std::function<void()> showCompact;
    std::function<QWidget*()> defaultWindow;
    std::function<QWidget*()> compactWindow;
  };
  explicit WidgetNativeHost(Windows windows) : windows_(std::move(windows)) {}
  // The windows of the application object (CLexiscopeApp::Instance()) at the time of each call.
  static Windows OfApplication();

  void ShowDefaultWindow() override;
  void ShowCompactWindow() override;
  bool DefaultWindowExists() override;
  // Stays-on-top is _NET_WM_STATE_ABOVE on X11; changing the flag hides the window, so it is
  // shown again.
  void SetWindowOnTop(BrowserWindowKind kind, bool onTop) override;
  // A warning box; owned by the application's active window when asked.
  MessageBoxAnswer AskUser(const std::u16string& caption, const std::u16string& text,
                           MessageBoxButtons buttons, bool owned) override;
  // Waited for in a nested event loop, so the windows still paint: 60 s at most, 100 MB at
  // most, redirects only to http or https, and an HTTP error status counts as a failure.
  std::optional<std::string> Download(const std::u16string& url) override;
  // xdg-open with the target as its one argument.
  int OpenWithDesktop(const std::u16string& target) override;
  bool StartBrowser(const std::u16string& program, const std::u16string& url) override;

 private:
  Windows windows_;
};

}  // namespace Lexiscope
