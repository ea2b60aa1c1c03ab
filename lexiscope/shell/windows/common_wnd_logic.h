// What the two browser windows share: sizes by DPI, the icon, the window commands, the
// placement record in the registry, pin and opacity, the creation procedure that puts the
// embedded browser's view into the window, and the close procedure. GUI thread only.
#pragma once

#include <QSize>
#include <QWidget>
#include <string>
#include <string_view>

#include "lexiscope/vocabulary/app_messages.h"

namespace Lexiscope {

class CAppState;
class CLexiscopeApp;

// Window command ids.
constexpr int ID_GENERAL_SETTINGS = 109;
constexpr int ID_PROFILE_SETTINGS = 129;
constexpr int ID_WINDOW_HELP = 32893;

// A pinned window that is not active shows at this opacity (of 255).
constexpr int kInactivePinnedAlpha = 178;

// What each browser window gives the common logic.
struct WindowTraits {
  int kind;                           // kDefaultView or kCompactView
  const char* viewName;               // "default", "compact": ActiveView and the logs
  std::u16string_view placementName;  // registry value of the placement record
  QSize baseSize;                     // creation and minimum size at 96 DPI
  bool (CAppState::*getPinned)() const;
  void (CAppState::*setPinned)(bool);
};

class CCommonWndLogic : public QWidget, public AppMessageHandler {
 public:
  enum class Kind { Default, Compact };

  Kind WindowKind() const;
  int ViewKind() const { return traits_.kind; }
  std::string_view ViewName() const { return traits_.viewName; }
  std::u16string_view PlacementName() const { return traits_.placementName; }

  // The creation procedure; the application object runs it once, right after construction.
  void Create();
  // The address the creation procedure loads into the view.
  const std::u16string& PageAddress() const { return pageAddress_; }

  // WM_TOGGLEPIN, WM_SHOWRESULTS and the messages without effect.
  void HandleAppMessage(UINT message, PostedPayload* payload, LPARAM lParam) override;
  // A window command (WM_COMMAND): now, or later on the GUI thread.
  virtual void OnCommand(int id);
  void PostCommand(int id);

  // WM_TOGGLEPIN: stays-on-top follows the old flag, the flag is inverted.
  void OnTogglePin();
  // Sets or clears stays-on-top on the shown window (no new native window), redraws.
  void SetStaysOnTop(bool onTop);
  bool StaysOnTop() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }
  // The window's pinned flag, read under the settings lock.
  bool IsPinned() const;

  // Writes the placement record (44 bytes) to HKCU; a failure is silent.
  void SaveWindowPlacement();
  // Applies a stored record as the normal geometry; otherwise nothing changes.
  void RestoreWindowPlacement();

  // trunc(float(dpi) / 96 * n) for each side: physical pixels.
  static QSize ScaledSize(QSize base, int dpi);

 protected:
  CCommonWndLogic(CLexiscopeApp& app, const WindowTraits& traits);

  // Step 8 of the creation procedure (the default window's).
  virtual void AfterShow() {}
  // Step 10: the address to load.
  virtual std::u16string TakePageAddress() = 0;
  // Step 14.
  virtual void CreationTail() = 0;
  // WM_SHOWRESULTS with the result HTML.
  virtual void OnResults(const std::u16string& html) = 0;
  // Whether the user's close (title-bar button, Alt+F4) only hides the window, keeping its
  // page for the next show, as Escape does.
  virtual bool HidesOnUserClose() const { return false; }

  void closeEvent(QCloseEvent* event) override;

  // The opacity of a window that stops being active: translucent when pinned.
  void OnDeactivated();
  void SetOpaque() { setWindowOpacity(1.0); }
  void QueueCommand(std::u16string_view command);
  // Shows the new window (step 7), or waits for its page to paint first: shown at once it
  // would show black, then white, before its page. CreationTail's show follows this.
  void ShowCreatedWindow();
  bool ShowPending() const { return showPending_; }
  // Whether a modal dialog of the program is open over this window.
  bool BlockedByModal() const;
  // Logical pixels for a physical size, so that Qt's own scaling is not applied twice.
  QSize ToLogical(QSize physical) const;

  CLexiscopeApp& app_;
  bool skipFirstResults_ = false;

 private:
  WindowTraits traits_;
  std::u16string pageAddress_;
  bool showPending_ = false;
};

}  // namespace Lexiscope
