// The shell's side of ShellServices: the engine thread's calls, carried to the GUI thread
// through the main frame's queue, or answered from values kept current.
#pragma once

#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <QStringList>
#include <atomic>

#include "lexiscope/engine/shell_services.h"

namespace Lexiscope {

class CLexiscopeApp;
class CMainFrame;

// Starts folder + name (a bare file name) detached, in that folder, with the arguments as they
// are: no shell. False, with an event-log line, when it could not be started.
bool StartSiblingProgram(const std::u16string& folder, const std::u16string& name,
                         const std::vector<std::u16string>& args);

class GuiShellServices : public ShellServices,
                         public std::enable_shared_from_this<GuiShellServices> {
 public:
  explicit GuiShellServices(CLexiscopeApp& app);

  // The frame whose queue carries the queued calls; null drops them from then on.
  void SetFrame(CMainFrame* frame);
  // Shutdown has begun: waiting and later file dialogs answer "cancel" at once.
  void BeginShutdown();
  // Kept current by the browser windows.
  void SetBrowserHasFocus(bool focus) { browserHasFocus_.store(focus); }

  void Post(UINT message, std::unique_ptr<PostedPayload> payload, LPARAM lParam) override;
  void RunPageScript(std::u16string script) override;
  bool HasBrowser() override;
  int ActiveViewKind() override;
  bool BrowserHasFocus() override { return browserHasFocus_.load(); }
  bool HasActiveWindow() override;
  void ShowCompactWindow() override;
  void FocusBrowser() override;
  void SetWaitCursor(bool wait) override;
  void InvalidateActiveWindow() override;
  void ApplyZoomPercent(std::u16string percentText) override;
  void SetClipboardText(std::u16string text) override;
  std::optional<std::u16string> ShowFileDialog(const FileDialogRequest& request) override;
  bool OpenUrl(std::u16string url) override;
  bool OpenDocument(std::u16string path) override;
  bool StartProgram(std::u16string name, std::vector<std::u16string> args) override;
  LCID UiLanguage() override;
  std::u16string GlotterConfigString(std::u16string_view key, int index) override;
  std::u16string CurrentPageText() override;
  void SetCurrentPageText(std::u16string text) override;
  void DeliverSettingsHtml(std::u16string kind, std::u16string html) override;

 private:
  struct DialogWait;
  // False when there is no frame to carry the task.
  bool PostTask(std::function<void()> task);
  std::optional<std::u16string> RunFileDialog(const FileDialogRequest& request);
  // Starts the desktop's opener without waiting for it; the user is told when there is none.
  bool OpenWithDesktop(const std::u16string& target);

  CLexiscopeApp& app_;
  std::mutex lock_;
  CMainFrame* frame_ = nullptr;
  bool shuttingDown_ = false;
  std::list<std::shared_ptr<DialogWait>> waits_;
  std::atomic<bool> browserHasFocus_{false};
  int waitCursorDepth_ = 0;  // GUI thread
};

// Windows filter text ("name\npattern\n" pairs) as Qt name filters ("name (pattern)").
QStringList ToNameFilters(std::u16string_view filters);

}  // namespace Lexiscope
