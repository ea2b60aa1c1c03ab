// Joins the global hot key to the program: registration from the settings when the main frame
// is created and on WM_APP+29, the hot-key lookup, and the release at close.
#pragma once

#include <QPointer>
#include <memory>

#include "lexiscope/shell/hotkey/global_hot_key.h"

namespace Lexiscope {

class CLexiscopeApp;

class AppHotKey {
 public:
  // Fills the registerHotKey and unregisterHotKey hooks of the application.
  static std::shared_ptr<AppHotKey> Install(CLexiscopeApp& app);
  ~AppHotKey();

  // The registered flag: the combination is ours now.
  bool Registered() const { return hotKey_ && hotKey_->Registered(); }

  // Drops the earlier grab; grabs HK_Flags and HK_VirtualKey when HK_Enabled is on. Without an
  // X11 display the event log says once that the hot key is unavailable.
  void Register();
  void Unregister();

  // The hot key was pressed with this registered combination.
  void OnHotKey(int modifiers, int virtualKey);

 private:
  explicit AppHotKey(CLexiscopeApp& app) : app_(app) {}

  CLexiscopeApp& app_;
  QPointer<GlobalHotKey> hotKey_;
  bool created_ = false;
};

}  // namespace Lexiscope
