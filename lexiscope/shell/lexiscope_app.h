// The browser program's application object: start-up in its fixed order, the event loop,
// the two browser windows and the hidden main frame, and the orderly shutdown.
#pragma once

#include <QPointer>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lexiscope/shell/browser_window.h"
#include "lexiscope/shell/command_line.h"
#include "lexiscope/shell/glotter_binding.h"
#include "lexiscope/shell/single_instance.h"
#include "platform/com.h"

class QApplication;

namespace Ondrix {
class ManualResetEvent;
}

namespace Lexiscope {

class CAppState;
class CMainFrame;
class CTranslationHistory;
class EngineFactory;
class EngineThread;
class GuiShellServices;

// Where later parts of the shell join start-up and shutdown; every hook may stay empty.
struct ShellHooks {
  // The embedded browser: its URL scheme and Chromium switches, just before QApplication.
  std::function<void()> beforeApplication;
  // The embedded browser's initialisation (start-up steps 27 and 28).
  std::function<void()> initializeBrowser;
  // A browser window is being created (step 10 of its creation): the embedded browser puts
  // its view in, loading CBrowserWindow::PageAddress.
  std::function<void(CBrowserWindow&)> windowCreated;
  // A browser window has closed: delete it, or hide it and delete it after the native call
  // of its page that closed it.
  std::function<void(CBrowserWindow&)> disposeWindow;
  // A browser window is shown again: its page comes back if its main frame shows another.
  std::function<void(CBrowserWindow&)> windowShownAgain;
  // A new browser window is ready to show: show() runs once its page has painted (or now).
  std::function<void(CBrowserWindow&, std::function<void()> show)> showWhenPainted;
  // Shutdown, after the windows are closed: views and pages, then the web-engine profile.
  std::function<void()> shutdownBrowser;

  // The named pipe: hand over to the running instance; start and stop the server.
  std::function<void()> activateRunningInstance;
  std::function<void()> startPipeServer;
  std::function<void()> stopPipeServer;
  // The global hot key: register from the current settings (again), unregister.
  std::function<void()> registerHotKey;
  std::function<void()> unregisterHotKey;

  // The settings driver, with the profile of WM_APP+12.
  std::function<void(const std::u16string& profile)> openSettings;
};

// Test seams; the program uses the defaults.
struct StartupSeams {
  // The GUI thread's COM initialisation (step 10).
  std::function<HRESULT()> coInitialize;
  // What the engine thread runs; the translation engine by default.
  std::shared_ptr<EngineFactory> engineFactory;
};

class CLexiscopeApp {
 public:
  explicit CLexiscopeApp(StartupSeams seams = {});
  ~CLexiscopeApp();
  CLexiscopeApp(const CLexiscopeApp&) = delete;
  CLexiscopeApp& operator=(const CLexiscopeApp&) = delete;

  // The one application object (null when none exists).
  static CLexiscopeApp* Instance();

  ShellHooks& Hooks() { return hooks_; }

  // InitInstance, the event loop while it succeeded and a main frame exists, then
  // ExitInstance. The process's exit status: 1 when start-up failed, else 0 (also after a
  // hand-over to the running instance, or a quit asked for during start-up).
  int Run(int& argc, char** argv);
  bool InitInstance(int& argc, char** argv);
  int ExitInstance();

  // The orderly end from any signal handler's notifier: the frame's close.
  void RequestClose();
  void QuitEventLoop();

  void ShowDefaultWindow();
  void ShowCompactWindow();
  // The compact window when the setting ActiveView is "compact", else the default window.
  void OpenPreviousView();
  // Closes the compact window, then the default window.
  void CloseBrowserWindows();
  void OnBrowserWindowClosed(CBrowserWindow& window);
  // A window hidden by the user's close, its page kept: the main frame becomes active.
  void OnBrowserWindowHidden(CBrowserWindow& window);
  CBrowserWindow* DefaultWindow() const;
  CBrowserWindow* CompactWindow() const;
  // The browser window of the active view, or null. GUI thread.
  CBrowserWindow* ActiveBrowserWindow() const;

  // The explicit active window: the frame, a browser window, or null. GUI thread.
  AppMessageHandler* ActiveWindow() const { return activeWindow_; }
  void SetActiveWindow(AppMessageHandler* window);
  // 1 compact, 2 default, 0 otherwise. Any thread.
  int GetActiveViewKind() const { return activeViewKind_.load(); }
  bool HasActiveWindow() const { return hasActiveWindow_.load(); }
  // The active browser window's X11 window id (winId), 0 for none. Any thread.
  uint64_t ActiveWindowId() const { return activeWindowId_.load(); }

  // Creates the hidden main frame when there is none, and makes it the active window.
  bool CreateMainFrame();
  CMainFrame* MainFrame() const { return frame_.get(); }

  LCID UiLanguage() const { return uiLanguage_.load(); }
  const GlotterBinding& Binding() const { return binding_; }
  const std::u16string& WindowTitle() const { return windowTitle_; }
  const std::vector<std::string>& CommandLineOptions() const { return options_; }
  bool StartupFlag() const { return startupFlag_; }
  bool EngineStarted() const { return engineThread_ != nullptr; }

  // Queues a command URL for the engine thread.
  void QueueCommand(std::u16string_view command);

 private:
  bool StartEngineAndWait();
  void OpenFirstWindow();
  template <class Window>
  void ShowBrowserWindow(QPointer<Window>& window, CBrowserWindow* other);

  StartupSeams seams_;
  ShellHooks hooks_;
  std::unique_ptr<CTranslationHistory> history_;
  std::unique_ptr<CAppState> appState_;
  std::shared_ptr<GuiShellServices> services_;
  InstanceNames names_;
  SingleInstanceLock instanceLock_;
  std::vector<std::string> options_;
  bool startupFlag_ = false;
  std::unique_ptr<Ondrix::ManualResetEvent> engineReady_;
  std::unique_ptr<QApplication> application_;
  GlotterBinding binding_;
  std::atomic<LCID> uiLanguage_{kDefaultUiLanguage};
  std::u16string windowTitle_;
  std::unique_ptr<EngineThread> engineThread_;
  std::unique_ptr<CMainFrame> frame_;
  QPointer<CDefaultWindow> defaultWindow_;
  QPointer<CCompactWindow> compactWindow_;
  AppMessageHandler* activeWindow_ = nullptr;
  std::atomic<int> activeViewKind_{0};
  std::atomic<bool> hasActiveWindow_{false};
  std::atomic<uint64_t> activeWindowId_{0};
  bool quitRequested_ = false;
  // A second start that handed over to the running instance did what it was asked.
  bool handedOver_ = false;
};

}  // namespace Lexiscope
