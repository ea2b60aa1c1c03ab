// The engine layer's only way to the browser shell. Start-up installs the shell's
// implementation before the application state or the engine thread use it; tests install
// RecordingShell (lexiscope/engine/testing/).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lexiscope/vocabulary/app_messages.h"
#include "lexiscope/vocabulary/posted_payload.h"
#include "platform/wintypes.h"

namespace Lexiscope {

enum class FileDialogKind { Open, Save };

struct FileDialogFilter {
  std::u16string description;
  std::u16string patterns;  // separated by ";", such as "*.txt;*a.udc"
};

struct FileDialogRequest {
  FileDialogKind kind = FileDialogKind::Open;
  std::u16string title;
  std::u16string filters;  // the resource text: description and patterns, each ended by LF
  std::u16string folder;
  std::u16string defaultExt;
  std::vector<FileDialogFilter> filterList;  // the filters as pairs
  std::u16string fileName;                   // proposed in the name field; empty proposes none
};

// Active browser window kinds.
constexpr int kNoActiveView = 0;
constexpr int kCompactView = 1;
constexpr int kDefaultView = 2;

// Every method may be called from the engine thread and returns without waiting for the GUI
// thread, except ShowFileDialog. Post and RunPageScript travel through one queue to the GUI
// thread, so they arrive in the order they were issued.
class ShellServices {
 public:
  virtual ~ShellServices() = default;

  // A WM_APP message to the main frame; the payload's ownership goes with it.
  virtual void Post(UINT message, std::unique_ptr<PostedPayload> payload, LPARAM lParam) = 0;
  // Runs a script in the main frame of the current browser (refreshing the held browser);
  // nothing when there is no browser or main frame.
  virtual void RunPageScript(std::u16string script) = 0;

  // Values the shell keeps current.
  virtual bool HasBrowser() = 0;
  virtual int ActiveViewKind() = 0;  // kNoActiveView, kCompactView or kDefaultView
  virtual bool BrowserHasFocus() = 0;
  virtual bool HasActiveWindow() = 0;

  // Queued to the GUI thread.
  virtual void ShowCompactWindow() = 0;
  virtual void FocusBrowser() = 0;
  virtual void SetWaitCursor(bool wait) = 0;
  virtual void InvalidateActiveWindow() = 0;
  // Applies the zoom setting to the current browser, when there is one.
  virtual void ApplyZoomPercent(std::u16string percentText) = 0;
  virtual void SetClipboardText(std::u16string text) = 0;

  // Waits for the user's answer on the GUI thread: the chosen path, or nothing on cancel.
  virtual std::optional<std::u16string> ShowFileDialog(const FileDialogRequest& request) = 0;

  // False when the address, document or program could not be opened or started.
  virtual bool OpenUrl(std::u16string url) = 0;
  virtual bool OpenDocument(std::u16string path) = 0;
  // A sibling program of the program folder, with an argument vector (never a shell).
  virtual bool StartProgram(std::u16string name, std::vector<std::u16string> args) = 0;

  virtual LCID UiLanguage() = 0;
  // The keyboard-language switcher's configuration string; empty when it has none.
  virtual std::u16string GlotterConfigString(std::u16string_view key, int index) = 0;

  // The search text: the text last handed over for lookup (plain, decoded).
  virtual std::u16string CurrentPageText() = 0;
  virtual void SetCurrentPageText(std::u16string text) = 0;

  // A settings page document made by the engine, for the settings window.
  virtual void DeliverSettingsHtml(std::u16string kind, std::u16string html) = 0;
};

// The installed implementation; one that does nothing (and cancels dialogs) when none is.
std::shared_ptr<ShellServices> Shell();
// Installs the implementation (null removes it).
void SetShellServices(std::shared_ptr<ShellServices> shell);

}  // namespace Lexiscope
