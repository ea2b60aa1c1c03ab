// A ShellServices for tests and tools: records every call that has an effect, in order, as
// one JSON line each, and answers queries with settable values. Keeps the search text as the
// shell's page state would. Install it with ScopedRecordingShell.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lexiscope/engine/shell_services.h"

namespace Lexiscope::Testing {

// Lines, for example:
//   {"post":32775,"text":"<p>…</p>","lParam":0}   ("list":[…] or "shared":true for those
//                                                   payloads, nothing for an empty one)
//   {"script":"View.translateText(…);"}   {"open":"https://…"}   {"document":"/path"}
//   {"start":["tonguewheel","/re:123"]}    {"clipboard":"…"}   {"zoom":"120"}
//   {"dialog":{"kind":"open","title":…,"filters":…,"folder":…,"defaultExt":…}}
//   {"showCompactWindow":true}   {"focusBrowser":true}   {"waitCursor":true}
//   {"invalidate":true}   {"pageText":"…"}   {"settingsHtml":{"kind":…,"html":…}}
class RecordingShell : public ShellServices {
 public:
  void Post(UINT message, std::unique_ptr<PostedPayload> payload, LPARAM lParam) override;
  void RunPageScript(std::u16string script) override;
  bool HasBrowser() override;
  int ActiveViewKind() override;
  bool BrowserHasFocus() override;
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

  // Settable answers.
  void SetActiveViewKind(int kind);
  void SetHasBrowser(bool has);
  void SetBrowserHasFocus(bool has);
  void SetHasActiveWindow(bool has);
  void SetUiLanguage(LCID lcid);
  void SetGlotterConfigString(std::u16string key, int index, std::u16string value);
  // The answers of the next dialogs, in order (nothing = cancel); cancel when none is queued.
  void QueueDialogAnswer(std::optional<std::u16string> answer);
  // Called with each line as it is recorded, on the calling thread.
  void SetObserver(std::function<void(const std::string& line)> observer);

  // The recorded lines (UTF-8 JSON), in call order.
  std::vector<std::string> Lines() const;
  void ClearLines();

 private:
  void Record(std::string line);

  mutable std::mutex lock_;
  std::vector<std::string> lines_;
  std::function<void(const std::string&)> observer_;
  int activeViewKind_ = kNoActiveView;
  bool hasBrowser_ = false;
  bool browserHasFocus_ = false;
  bool hasActiveWindow_ = false;
  LCID uiLanguage_ = 1033;
  std::map<std::pair<std::u16string, int>, std::u16string> glotterStrings_;
  std::deque<std::optional<std::u16string>> dialogAnswers_;
  std::u16string pageText_;
};

// Installs a RecordingShell for the object's lifetime, then removes it.
class ScopedRecordingShell {
 public:
  ScopedRecordingShell();
  ~ScopedRecordingShell();
  ScopedRecordingShell(const ScopedRecordingShell&) = delete;
  ScopedRecordingShell& operator=(const ScopedRecordingShell&) = delete;
  RecordingShell& operator*() { return *shell_; }
  RecordingShell* operator->() { return shell_.get(); }

 private:
  std::shared_ptr<RecordingShell> shell_;
};

}  // namespace Lexiscope::Testing
