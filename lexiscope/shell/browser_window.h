// The two browser windows, the default (full) window and the compact window, as bare
// top-level windows; the embedded browser puts its view into them, and the common window
// logic gives them their behaviour.
#pragma once

#include <QWidget>
#include <string_view>

#include "lexiscope/shell/app_messages.h"
#include "lexiscope/shell/posted_payload.h"

namespace Lexiscope {

// What the main frame hands the WM_APP messages to: the active window, then itself. Called on
// the GUI thread; the payload (may be null) stays owned by the caller.
class AppMessageHandler {
 public:
  virtual ~AppMessageHandler() = default;
  virtual void HandleAppMessage(UINT message, PostedPayload* payload, LPARAM lParam) = 0;
};

class CLexiscopeApp;

class CBrowserWindow : public QWidget, public AppMessageHandler {
 public:
  enum class Kind { Default, Compact };

  CBrowserWindow(CLexiscopeApp& app, Kind kind);
  Kind WindowKind() const { return kind_; }
  // "default" or "compact", as the logs and the settings name the views.
  std::string_view ViewName() const;

  // Puts the embedded browser's view into the window, filling it.
  void SetView(QWidget* view);

  void HandleAppMessage(UINT message, PostedPayload* payload, LPARAM lParam) override;
  // A window command (WM_COMMAND), carried out later on the GUI thread.
  void PostCommand(int id);
  virtual void OnCommand(int id);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  CLexiscopeApp& app_;
  Kind kind_;
};

class CDefaultWindow : public CBrowserWindow {
 public:
  explicit CDefaultWindow(CLexiscopeApp& app) : CBrowserWindow(app, Kind::Default) {}
};

class CCompactWindow : public CBrowserWindow {
 public:
  explicit CCompactWindow(CLexiscopeApp& app) : CBrowserWindow(app, Kind::Compact) {}
};

}  // namespace Lexiscope
