// The browser program's process-wide page state: what the natives, the browser windows, the
// hot key and the pipe hand over to the next page load, and what the page last chose.
#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "lexiscope/shell/browser_handle.h"

namespace Lexiscope {

// The work that the load end of the next page carries out, in this order: close the windows
// whose flags are set, load pageUrl when not empty, run the non-empty scripts in order.
struct PendingWork {
  bool closeDefault = false;
  bool closeCompact = false;
  std::u16string pageUrl;
  std::array<std::u16string, 5> scripts;  // PendingScript1 to PendingScript5
};

// Every field of the page state.
struct PageStateValues {
  PendingWork pending;
  std::shared_ptr<BrowserHandle> sharedBrowser;
  std::u16string currentDirection;
  std::u16string savedDirection;
  std::u16string lastSourceLanguage;
  std::u16string currentPageText;  // plain text (decoded), the search text of the engine
  bool forceFoundOnce = false;
  double zoomPercent = 0.0;
};

// One store under one mutex; every accessor copies whole values, so a reader sees either the
// old or the new value of a field, never a mixture. Any thread.
class PageState {
 public:
  std::u16string PendingPageUrl() const;
  void SetPendingPageUrl(std::u16string url);
  // number is 1 to 5; other numbers read as empty and are not stored.
  std::u16string PendingScript(int number) const;
  void SetPendingScript(int number, std::u16string script);
  void SetCloseDefaultOnLoad(bool close);
  void SetCloseCompactOnLoad(bool close);
  // Returns the close flags, the pending address and the five scripts, and empties them, in
  // one step: each piece of pending work is taken exactly once.
  PendingWork TakePendingWork();

  std::shared_ptr<BrowserHandle> SharedBrowser() const {
    return Get(&PageStateValues::sharedBrowser);
  }
  // SharedBrowser := ClientHandler::GetBrowser(); returns the new value.
  std::shared_ptr<BrowserHandle> RefreshSharedBrowser();

  std::u16string CurrentDirection() const { return Get(&PageStateValues::currentDirection); }
  void SetCurrentDirection(std::u16string v) { Set(&PageStateValues::currentDirection, v); }
  std::u16string SavedDirection() const { return Get(&PageStateValues::savedDirection); }
  void SetSavedDirection(std::u16string v) { Set(&PageStateValues::savedDirection, v); }
  std::u16string LastSourceLanguage() const { return Get(&PageStateValues::lastSourceLanguage); }
  void SetLastSourceLanguage(std::u16string v) { Set(&PageStateValues::lastSourceLanguage, v); }
  std::u16string CurrentPageText() const { return Get(&PageStateValues::currentPageText); }
  void SetCurrentPageText(std::u16string v) { Set(&PageStateValues::currentPageText, v); }
  bool ForceFoundOnce() const { return Get(&PageStateValues::forceFoundOnce); }
  void SetForceFoundOnce(bool v) { Set(&PageStateValues::forceFoundOnce, v); }
  double ZoomPercent() const { return Get(&PageStateValues::zoomPercent); }
  void SetZoomPercent(double v) { Set(&PageStateValues::zoomPercent, v); }

  // Runs a compound step under the lock, such as "restore SavedDirection and clear it", and
  // returns what it returns. The step must not call back into the page state.
  template <class Step>
  auto Update(Step&& step) {
    std::lock_guard guard(lock_);
    return std::forward<Step>(step)(values_);
  }

 private:
  template <class T>
  T Get(T PageStateValues::*field) const {
    std::lock_guard guard(lock_);
    return values_.*field;
  }
  template <class T>
  void Set(T PageStateValues::*field, T& value) {
    std::lock_guard guard(lock_);
    std::swap(values_.*field, value);  // the old value is freed outside the lock
  }

  mutable std::mutex lock_;
  PageStateValues values_;
};

// The one page state of the process.
extern PageState thePageState;

}  // namespace Lexiscope
