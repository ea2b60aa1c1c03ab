// The hidden main frame: it owns the tray icon and its menu, carries out the program's
// commands, and routes the engine layer's WM_APP messages to the active browser window before
// handling them itself. It is never shown and has no task-bar entry.
#pragma once

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>
#include <memory>

#include "lexiscope/shell/browser_window.h"
#include "lexiscope/shell/main_frame_post.h"

namespace Lexiscope {

class CLexiscopeApp;

// Command ids of the frame.
constexpr int ID_FILE_CLOSE = 57602;
constexpr int ID_SHOW_DICTIONARY = 32771;
constexpr int ID_OPEN_PREVIOUS_VIEW = 32956;
constexpr int ID_APP_EXIT = 32772;
constexpr int ID_TOGGLE_LAUNCH_ON_START = 32821;
constexpr int ID_SHOW_SETTINGS = 32895;
constexpr int ID_SHOW_QUICK_VIEW = 32900;
constexpr int ID_HELP = 32893;
// The default window's command that opens its settings.
constexpr int ID_WINDOW_SETTINGS = 109;

class CMainFrame : public QObject, public AppMessageHandler {
 public:
  explicit CMainFrame(CLexiscopeApp& app);
  // Stops receiving: later posts are dropped (and their payloads freed).
  ~CMainFrame() override;

  // WM_CREATE: starts receiving the posted messages, registers the hot key and adds the tray
  // icon.
  void Create();

  // One routed message: the active window first (when it is not the frame), then the frame;
  // the payload is freed when this returns.
  void Dispatch(UINT message, std::unique_ptr<PostedPayload> payload, LPARAM lParam);
  // The frame's own handling.
  void HandleAppMessage(UINT message, PostedPayload* payload, LPARAM lParam) override;

  // WM_COMMAND.
  void OnCommand(int id);
  void OnOpenPreviousView();
  // WM_CLOSE: closes the browser windows; while no modal dialog is open also removes the tray
  // icon, unregisters the hot key and ends the event loop.
  void OnClose();

  // Any thread: runs the task on the GUI thread in the order of the frame's other messages.
  void PostTask(std::function<void()> task);

  void AddTrayIcon();
  void RemoveTrayIcon();
  // The tray menu as it is built when it opens (tests read it).
  QMenu& TrayMenu() { return trayMenu_; }
  void RebuildTrayMenu();

 protected:
  bool event(QEvent* event) override;

 private:
  class Receiver;

  CLexiscopeApp& app_;
  std::shared_ptr<Receiver> receiver_;
  QPointer<QSystemTrayIcon> tray_;
  QMenu trayMenu_;
};

// Sets the machine-translation flag of the first profile record with each id of the list.
void MarkEnabledProfiles(const std::vector<std::u16string>& ids);

}  // namespace Lexiscope
