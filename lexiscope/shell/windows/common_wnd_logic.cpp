#include "lexiscope/shell/windows/common_wnd_logic.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <cmath>

#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/command_processor.h"
#include "lexiscope/engine/lookup_commands.h"
#include "lexiscope/engine/registry_settings.h"
#include "lexiscope/engine/shell_services.h"
#include "lexiscope/shell/lexiscope_app.h"
#include "lexiscope/shell/main_frame.h"
#include "lexiscope/shell/page_state.h"
#include "lexiscope/shell/shell_log.h"
#include "lexiscope/shell/tray_menu.h"
#include "lexiscope/shell/windows/window_placement.h"
#include "lexiscope/vocabulary/posted_payload.h"
#include "lexiscope/vocabulary/url_segment.h"
#include "platform/locale.h"
#include "platform/registry.h"

namespace Lexiscope {
namespace {

constexpr float kBaseDpi = 96.0f;
constexpr int kDefaultDpi = 96;
constexpr std::u16string_view kDetectDirection = u"99999-";
constexpr std::u16string_view kPlacementKey = u"Software\\Ondrix\\Lexiscope\\";
constexpr int kIconSizes[] = {16, 24, 32, 48, 128};

int ScreenDpi() {
  const CAppState* state = TheAppState();
  return state ? state->GetScreenDpi() : kDefaultDpi;
}

// The screens' available areas in physical pixels.
std::vector<PlacementRect> ScreenAreas() {
  std::vector<PlacementRect> areas;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect area = screen->availableGeometry();
    const qreal ratio = screen->devicePixelRatio();
    auto physical = [ratio](int v) { return static_cast<int32_t>(std::lround(v * ratio)); };
    areas.push_back({physical(area.left()), physical(area.top()),
                     physical(area.left() + area.width()), physical(area.top() + area.height())});
  }
  return areas;
}

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : kIconSizes) icon.addPixmap(DrawProgramIcon(kMenuIconId, size).pixmap(size));
  return icon;
}

}  // namespace

CCommonWndLogic::CCommonWndLogic(CLexiscopeApp& app, const WindowTraits& traits)
    : app_(app), traits_(traits) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // Layered and fully opaque from the start.
  setWindowOpacity(1.0);
  const QSize size = ToLogical(ScaledSize(traits_.baseSize, ScreenDpi()));
  setMinimumSize(size);
  resize(size);
  // The tray menu's Exit, also where there is no tray. Queued: the windows close on it.
  auto* quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
  QObject::connect(quit, &QShortcut::activated, this, [this] {
    QTimer::singleShot(0, this, [app = &app_] {
      if (CMainFrame* frame = app->MainFrame())
        frame->OnCommand(ID_APP_EXIT);
      else
        app->QuitEventLoop();
    });
  });
}

CCommonWndLogic::Kind CCommonWndLogic::WindowKind() const {
  return traits_.kind == kCompactView ? Kind::Compact : Kind::Default;
}

QSize CCommonWndLogic::ScaledSize(QSize base, int dpi) {
  const float scale = static_cast<float>(dpi) / kBaseDpi;
  return QSize(static_cast<int>(scale * static_cast<float>(base.width())),
               static_cast<int>(scale * static_cast<float>(base.height())));
}

QSize CCommonWndLogic::ToLogical(QSize physical) const {
  const qreal ratio = devicePixelRatioF();
  if (ratio == 1.0) return physical;
  return QSize(qRound(physical.width() / ratio), qRound(physical.height() / ratio));
}

void CCommonWndLogic::Create() {
  CAppState* state = TheAppState();
  // 1. A QWidget's creation cannot fail.
  // 2.
  skipFirstResults_ = true;
  // 3.
  if (state) {
    auto lock = state->LockSettings();
    state->SetActiveView(Ondrix::Utf8ToUtf16(traits_.viewName));
    state->SetSettingsChanged(true);
  }
  // 4.
  app_.SetActiveWindow(this);
  // 5.
  setWindowIcon(ProgramIcon());
  // 6.
  RestoreWindowPlacement();
  // 8.
  AfterShow();
  // 9. One client handler serves every browser from start-up on.
  // 10. The embedded browser puts its view in (web security stays on). Before the window is
  // shown: a view added to a shown window makes Qt replace its native window for the GL
  // surface, and the window would blink.
  pageAddress_ = TakePageAddress();
  app_.Hooks().windowCreated(*this);
  // 7.
  ShowCreatedWindow();
  // 11.
  thePageState.RefreshSharedBrowser();
  // 12.
  if (IsPinned()) {
    if (state) {
      auto lock = state->LockSettings();
      state->SetSettingsChanged(true);
    }
    SetStaysOnTop(true);
  }
  // 13.
  const std::u16string profile = state ? state->GetCurrentProfile() : std::u16string();
  if (profile != kDetectDirection) {
    QueueCommand(u"oxdic://switchprofile/" + PercentEncodeSegment(profile) + u"/reload/");
    QueueCommand(u"oxdic://translateselection/");
  }
  // The results skipped are those of that look-up. With nothing to look up none come, and the
  // user's own first look-up would be the one lost.
  if (profile == kDetectDirection || GetSelectedText().empty() ||
      (state && !state->GetAutoTransl()))
    skipFirstResults_ = false;
  // 14.
  CreationTail();
}

void CCommonWndLogic::HandleAppMessage(UINT message, PostedPayload* payload, LPARAM) {
  switch (message) {
    case WM_TOGGLEPIN:
      OnTogglePin();
      break;
    case WM_SHOWRESULTS:
      OnResults(payload && payload->text ? *payload->text : std::u16string());
      break;
    case WM_SELECTIONLOOKUPENDED:
      // A creation look-up that failed brought nothing to skip.
      skipFirstResults_ = false;
      break;
    default:
      // WM_SETSELECTIONTEXT, WM_APP+22 and the frame's messages: nothing here.
      break;
  }
}

void CCommonWndLogic::OnCommand(int id) {
  switch (id) {
    case ID_GENERAL_SETTINGS:
      QueueCommand(u"oxdic://opensettings/default/");
      break;
    case ID_PROFILE_SETTINGS: {
      const CAppState* state = TheAppState();
      const std::u16string profile = state ? state->GetCurrentProfile() : std::u16string();
      QueueCommand(u"oxdic://opensettings/" + PercentEncodeSegment(profile) + u"/");
      break;
    }
    case ID_WINDOW_HELP:
      QueueCommand(u"oxdic://openhelp/");
      break;
    default:
      break;
  }
}

void CCommonWndLogic::PostCommand(int id) {
  QTimer::singleShot(0, this, [this, id] { OnCommand(id); });
}

bool CCommonWndLogic::IsPinned() const {
  const CAppState* state = TheAppState();
  return state && (state->*traits_.getPinned)();
}

void CCommonWndLogic::SetStaysOnTop(bool onTop) {
  Qt::WindowFlags flags = windowFlags();
  flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
  if (QWindow* handle = windowHandle()) {
    // Told to the shown window directly: QWidget::setWindowFlags would hide it and make a
    // new native window under the embedded browser.
    overrideWindowFlags(flags);
    handle->setFlags(flags);
  } else {
    setWindowFlags(flags);
  }
  // An unpinned window is always opaque, also when it is unpinned while inactive.
  if (!onTop) SetOpaque();
  update();
}

void CCommonWndLogic::OnTogglePin() {
  CAppState* state = TheAppState();
  if (!state) return;
  const bool wasPinned = IsPinned();
  update();
  SetStaysOnTop(!wasPinned);
  auto lock = state->LockSettings();
  (state->*traits_.setPinned)(!wasPinned);
  state->SetSettingsChanged(true);
}

void CCommonWndLogic::OnDeactivated() {
  if (!IsPinned()) return;
  setWindowOpacity(kInactivePinnedAlpha / 255.0);
  update();
}

void CCommonWndLogic::QueueCommand(std::u16string_view command) {
  TheCommandProcessor().QueueCommand(command);
}

void CCommonWndLogic::SaveWindowPlacement() {
  QRect normal = normalGeometry();
  if (normal.isEmpty()) normal = geometry();
  const qreal ratio = devicePixelRatioF();
  auto physical = [ratio](int v) { return static_cast<int32_t>(std::lround(v * ratio)); };
  WindowPlacement placement;
  placement.showCmd = isMinimized()   ? SW_SHOWMINIMIZED
                      : isMaximized() ? SW_SHOWMAXIMIZED
                                      : SW_SHOWNORMAL;
  if (isMinimized() && windowState().testFlag(Qt::WindowMaximized)) {
    placement.flags = WPF_RESTORETOMAXIMIZED;
  }
  placement.normal = {physical(normal.left()), physical(normal.top()),
                      physical(normal.left() + normal.width()),
                      physical(normal.top() + normal.height())};
  const PlacementBytes bytes = SerializePlacement(placement);

  Ondrix::RegKey key;
  if (Ondrix::RegKey::Create(Ondrix::RegRoot::CurrentUser, kPlacementKey, &key) != ERROR_SUCCESS) {
    return;
  }
  key.SetValue(traits_.placementName, Ondrix::REG_BINARY, bytes.data(), bytes.size());
}

void CCommonWndLogic::RestoreWindowPlacement() {
  WindowPlacementBytes stored;
  if (ReadWindowPlacement(traits_.placementName, &stored) != kRegistryOk) return;
  PlacementBytes bytes;
  std::copy(stored.begin(), stored.end(), bytes.begin());
  const std::optional<PlacementRect> rect = RestoredRect(ParsePlacement(bytes), ScreenAreas());
  if (!rect) return;
  const qreal ratio = devicePixelRatioF();
  auto logical = [ratio](int64_t v) { return static_cast<int>(std::lround(v / ratio)); };
  setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
  setGeometry(logical(rect->left), logical(rect->top), logical(rect->Width()),
              logical(rect->Height()));
}

void CCommonWndLogic::ShowCreatedWindow() {
  auto show = [self = QPointer<CCommonWndLogic>(this)] {
    if (!self || !self->showPending_) return;
    self->showPending_ = false;
    self->showNormal();
    self->raise();
    self->activateWindow();
    self->update();
    ShellLog("window visible " + std::string(self->ViewName()));
  };
  showPending_ = true;
  if (app_.Hooks().showWhenPainted) {
    app_.Hooks().showWhenPainted(*this, show);
  } else {
    show();
  }
}

bool CCommonWndLogic::BlockedByModal() const {
  const QWidget* modal = QApplication::activeModalWidget();
  if (!modal || modal == this) return false;
  if (modal->windowModality() == Qt::ApplicationModal) return true;
  const QWidget* parent = modal->parentWidget();
  return parent && parent->window() == this;
}

void CCommonWndLogic::closeEvent(QCloseEvent* event) {
  // 1. A modal dialog of the program is open over the window: it stays, nothing is saved.
  if (BlockedByModal()) {
    event->ignore();
    return;
  }
  // 2. A page that never chose a direction leaves the profile as it is.
  if (CAppState* state = TheAppState()) {
    const std::u16string direction = thePageState.CurrentDirection();
    if (!direction.empty()) {
      auto lock = state->LockSettings();
      state->SetCurrentProfile(direction);
    }
  }
  // 3.
  SaveWindowPlacement();
  // A close from the window manager is the user's; one of the program's own (the other
  // window shown, quit) is not.
  if (event->spontaneous() && HidesOnUserClose()) {
    event->ignore();
    hide();
    // 4. Not active while hidden: the next show, a hand-over's among them, opens it again.
    app_.OnBrowserWindowHidden(*this);
    ShellLog("window hidden " + std::string(ViewName()));
    return;
  }
  // 4.
  event->accept();
  app_.OnBrowserWindowClosed(*this);
  // 5. Deleted now, or after the native call of its page that closed it.
  app_.Hooks().disposeWindow(*this);
}

}  // namespace Lexiscope
