// What the natives need of the program beyond the page state, the engine queue and the
// settings object: the browser windows and the settings page driver. The dispatcher reaches
// them only through this interface, so it builds without a window system.
#pragma once

#include <string>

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

  // The settings page driver: the general settings, or a profile's dictionary settings, put
  // into the settings page (CSettingsDialog of the process).
  virtual void InjectSettingsHtml();
  virtual void InjectDictionarySettingsHtml(const std::u16string& profile);
};

}  // namespace Lexiscope
