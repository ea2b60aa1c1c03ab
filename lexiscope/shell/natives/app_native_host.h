// The natives' host in the program: the browser windows of the application object.
#pragma once

#include <memory>

#include "lexiscope/shell/natives/native_host.h"

class QObject;

namespace Lexiscope {

// Reaches the windows through BrowserWindows; without an application object there are none.
class AppNativeHost : public NativeHost {
 public:
  AppNativeHost();
  ~AppNativeHost() override;

  void ShowDefaultWindow() override;
  void ShowCompactWindow() override;
  bool DefaultWindowExists() override;
  // Stays-on-top is _NET_WM_STATE_ABOVE on X11.
  void SetWindowOnTop(BrowserWindowKind kind, bool onTop) override;
  void HideWindow(BrowserWindowKind kind) override;
  // A warning box; owned by the application's active window when asked.
  MessageBoxAnswer AskUser(const std::u16string& caption, const std::u16string& text,
                           MessageBoxButtons buttons, bool owned) override;
  // Waited for in a nested event loop, so the windows still paint: 60 s at most, 100 MB at
  // most, redirects only to http or https, and an HTTP error status counts as a failure.
  std::optional<std::string> Download(const std::u16string& url) override;
  // xdg-open with the target as its one argument, started detached and watched from a
  // thread of its own.
  int OpenWithDesktop(const std::u16string& target, OpenerError onError) override;
  bool StartBrowser(const std::u16string& program, const std::u16string& url) override;

 private:
  struct OpenerReports;
  // The GUI thread's receiver of the openers' error exits, and the watchers' way to it.
  std::unique_ptr<QObject> receiver_;
  std::shared_ptr<OpenerReports> reports_;
};

}  // namespace Lexiscope
