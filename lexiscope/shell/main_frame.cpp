#include "lexiscope/shell/main_frame.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <cstdio>
#include <string>

#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/autostart.h"
#include "lexiscope/engine/event_log.h"
#include "lexiscope/engine/profile_records.h"
#include "lexiscope/shell/lexiscope_app.h"
#include "lexiscope/shell/qt_text.h"
#include "lexiscope/shell/shell_log.h"
#include "lexiscope/shell/startup_steps.h"
#include "lexiscope/shell/tray_menu.h"
#include "platform/locale.h"

namespace Lexiscope {
namespace {

const QEvent::Type kRoutedMessageEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
const QEvent::Type kTaskEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

constexpr uint32_t kTrayTipString = 116;

// A posted WM_APP message; a message never delivered frees its payload with the event.
struct RoutedMessageEvent : QEvent {
  RoutedMessageEvent(UINT m, std::unique_ptr<PostedPayload> p, LPARAM l)
      : QEvent(kRoutedMessageEvent), message(m), payload(std::move(p)), lParam(l) {}
  UINT message;
  std::unique_ptr<PostedPayload> payload;
  LPARAM lParam;
};

struct TaskEvent : QEvent {
  explicit TaskEvent(std::function<void()> t) : QEvent(kTaskEvent), task(std::move(t)) {}
  std::function<void()> task;
};

std::string MessageNumber(UINT message) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04X", message);
  return text;
}

// "message 0x8007 text <first 200 characters>"; the kinds are text, list, shared and none.
void LogRoutedMessage(UINT message, const PostedPayload* payload) {
  if (!ShellLogEnabled()) return;
  std::u16string kind = u"none";
  std::u16string text;
  if (payload && payload->text) {
    kind = u"text";
    text = *payload->text;
  } else if (payload && payload->list) {
    kind = u"list";
    for (const std::u16string& item : *payload->list) {
      if (!text.empty()) text += u',';
      text += item;
    }
  } else if (payload && payload->shared) {
    kind = u"shared";
  }
  ShellLog(Ondrix::Utf8ToUtf16("message " + MessageNumber(message) + " ") + kind + u" " +
           std::u16string(LogExcerpt(text)));
}

}  // namespace

class CMainFrame::Receiver : public MainFrameReceiver {
 public:
  explicit Receiver(CMainFrame* frame) : frame_(frame) {}
  void Receive(UINT message, std::unique_ptr<PostedPayload> payload, LPARAM lParam) override {
    QCoreApplication::postEvent(frame_,
                                new RoutedMessageEvent(message, std::move(payload), lParam));
  }

 private:
  CMainFrame* frame_;
};

void MarkEnabledProfiles(const std::vector<std::u16string>& ids) {
  theProfileList.SetMachineTranslationFlags(ids);
}

CMainFrame::CMainFrame(CLexiscopeApp& app) : app_(app) {}

CMainFrame::~CMainFrame() {
  if (receiver_) SetMainFrameReceiver(nullptr);
  RemoveTrayIcon();
}

void CMainFrame::Create() {
  receiver_ = std::make_shared<Receiver>(this);
  SetMainFrameReceiver(receiver_);
  app_.Hooks().registerHotKey();
  AddTrayIcon();
}

void CMainFrame::PostTask(std::function<void()> task) {
  QCoreApplication::postEvent(this, new TaskEvent(std::move(task)));
}

bool CMainFrame::event(QEvent* event) {
  if (event->type() == kRoutedMessageEvent) {
    auto* routed = static_cast<RoutedMessageEvent*>(event);
    Dispatch(routed->message, std::move(routed->payload), routed->lParam);
    return true;
  }
  if (event->type() == kTaskEvent) {
    std::function<void()> task = std::move(static_cast<TaskEvent*>(event)->task);
    if (task) task();
    return true;
  }
  return QObject::event(event);
}

void CMainFrame::Dispatch(UINT message, std::unique_ptr<PostedPayload> payload, LPARAM lParam) {
  LogRoutedMessage(message, payload.get());
  if (!IsRoutedMessage(message)) return;
  AppMessageHandler* active = app_.ActiveWindow();
  if (active && active != this) active->HandleAppMessage(message, payload.get(), lParam);
  HandleAppMessage(message, payload.get(), lParam);
  payload.reset();
}

void CMainFrame::HandleAppMessage(UINT message, PostedPayload* payload, LPARAM) {
  switch (message) {
    case WM_OPENSETTINGS:
      app_.Hooks().openSettings(payload && payload->text ? *payload->text : std::u16string());
      break;
    case WM_MTSYSTEMSREADY:
      if (payload && payload->list) MarkEnabledProfiles(*payload->list);
      break;
    case WM_UPDATEINTERNALVARS:
      app_.Hooks().registerHotKey();
      break;
    default:
      break;
  }
}

void CMainFrame::OnOpenPreviousView() { app_.OpenPreviousView(); }

void CMainFrame::OnCommand(int id) {
  switch (id) {
    case ID_FILE_CLOSE:
      app_.QuitEventLoop();
      break;
    case ID_SHOW_DICTIONARY:
      app_.ShowDefaultWindow();
      break;
    case ID_OPEN_PREVIOUS_VIEW:
      OnOpenPreviousView();
      break;
    case ID_APP_EXIT:
      OnClose();
      break;
    case ID_TOGGLE_LAUNCH_ON_START: {
      CAppState& state = *TheAppState();
      bool on;
      {
        auto lock = state.LockSettings();
        on = !state.GetLaunchOnStartUp();
        state.SetLaunchOnStartUp(on);
      }
      ApplyLaunchOnStartUp(on);
      break;
    }
    case ID_SHOW_SETTINGS:
      app_.ShowDefaultWindow();
      if (CBrowserWindow* window = app_.DefaultWindow()) window->PostCommand(ID_WINDOW_SETTINGS);
      break;
    case ID_SHOW_QUICK_VIEW:
      app_.ShowCompactWindow();
      break;
    case ID_HELP:
      if (app_.GetActiveViewKind() != 0) app_.QueueCommand(u"oxdic://openhelp/");
      break;
    default:
      break;
  }
}

void CMainFrame::OnClose() {
  app_.CloseBrowserWindows();
  if (QApplication::activeModalWidget()) return;
  RemoveTrayIcon();
  app_.Hooks().unregisterHotKey();
  app_.QuitEventLoop();
}

void CMainFrame::AddTrayIcon() {
  if (tray_) return;
  if (!QSystemTrayIcon::isSystemTrayAvailable()) {
    static bool reported = false;
    if (!reported) {
      reported = true;
      LogEvent(u"system tray unavailable");
      ShellLog("system tray unavailable");
    }
    return;
  }
  const CAppState& state = *TheAppState();
  tray_ =
      new QSystemTrayIcon(DrawProgramIcon(kTrayIconId, TrayIconSize(state.GetScreenDpi())), this);
  tray_->setToolTip(ToQString(TrayToolTip(LoadString(kTrayTipString), state.GetProductName())));
  tray_->setContextMenu(&trayMenu_);
  QObject::connect(&trayMenu_, &QMenu::aboutToShow, this, [this] { RebuildTrayMenu(); });
  QObject::connect(tray_, &QSystemTrayIcon::activated, this,
                   [this](QSystemTrayIcon::ActivationReason reason) {
                     if (reason == QSystemTrayIcon::Trigger) OnCommand(ID_OPEN_PREVIOUS_VIEW);
                   });
  RebuildTrayMenu();
  tray_->show();
}

void CMainFrame::RemoveTrayIcon() {
  if (!tray_) return;
  tray_->hide();
  delete tray_;
}

void CMainFrame::RebuildTrayMenu() {
  std::vector<MenuItem> items;
  ResourceFacility::Instance().LoadMenuResource(kTrayMenuId, &items);
  FillTrayMenu(trayMenu_, items, TheAppState()->GetLaunchOnStartUp(),
               [this](int id) { OnCommand(id); });
}

}  // namespace Lexiscope
