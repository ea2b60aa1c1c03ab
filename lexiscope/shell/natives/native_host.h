// What the natives need of the program beyond the page state, the engine queue and the
// settings object: the browser windows and the settings page driver. The dispatcher reaches
// them only through this interface, so it builds without a window system.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "lexiscope/shell/message_box.h"

namespace Lexiscope {

enum class BrowserWindowKind { Default, Compact };

// Called on the GUI thread, inside the native call. The defaults do nothing (no windows).
class NativeHost {
 public:
  virtual ~NativeHost() = default;

  // CLexiscopeApp::ShowDefaultWindow and ShowCompactWindow.
  virtual void ShowDefaultWindow() {}
  virtual void ShowCompactWindow() {}
  // Whether the default window exists (has a window handle).
  virtual bool DefaultWindowExists() { return false; }
  // Sets or clears stays-on-top on that window, shows it again and redraws it; nothing when
  // the window does not exist.
  virtual void SetWindowOnTop(BrowserWindowKind /*kind*/, bool /*onTop*/) {}
  // Hides the window of that kind, after the current native call has returned.
  virtual void HideWindow(BrowserWindowKind /*kind*/) {}

  // The settings page driver: the general settings, or a profile's dictionary settings, put
  // into the settings page (CSettingsDialog of the process).
  virtual void InjectSettingsHtml();
  virtual void InjectDictionarySettingsHtml(const std::u16string& profile);

  // A message box, owned by the active window when owned is true; blocks until answered. The
  // default answers No (or OK) without showing anything.
  virtual MessageBoxAnswer AskUser(const std::u16string& caption, const std::u16string& text,
                                   MessageBoxButtons buttons, bool owned);
  // The body of an http or https address, or nothing when the download failed (the default).
  virtual std::optional<std::string> Download(const std::u16string& url);
  // Opens a document or an address with the desktop's opener as one argument, without
  // waiting for it (it may run the opened application in the foreground): kOpenerNotStarted
  // or kOpenerTargetTooLong when it was not started, else 0. The opener's own error exit (1 to 4)
  // later on reaches onError with its status, on the GUI thread and while this host lives. The
  // default hands the target to ShellServices and answers 0 or kOpenerNotStarted.
  using OpenerError = std::function<void(int status)>;
  virtual int OpenWithDesktop(const std::u16string& target, OpenerError onError = {});
  // Starts a browser program (an absolute path) with the address as its only argument.
  virtual bool StartBrowser(const std::u16string& program, const std::u16string& url);
};

}  // namespace Lexiscope
