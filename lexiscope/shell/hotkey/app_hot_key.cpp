#include "lexiscope/shell/hotkey/app_hot_key.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <string>

#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/event_log.h"
#include "lexiscope/engine/shell_services.h"
#include "lexiscope/shell/hotkey/hotkey_lookup.h"
#include "lexiscope/shell/hotkey/x11_display.h"
#include "lexiscope/shell/lexiscope_app.h"
#include "lexiscope/shell/main_frame.h"
#include "lexiscope/shell/shell_log.h"
#include "platform/locale.h"

namespace Lexiscope {

std::shared_ptr<AppHotKey> AppHotKey::Install(CLexiscopeApp& app) {
  std::shared_ptr<AppHotKey> hotKey(new AppHotKey(app));
  ShellHooks& hooks = app.Hooks();
  hooks.registerHotKey = [hotKey] { hotKey->Register(); };
  hooks.unregisterHotKey = [hotKey] { hotKey->Unregister(); };
  return hotKey;
}

AppHotKey::~AppHotKey() { delete hotKey_.data(); }

void AppHotKey::Register() {
  if (!created_) {
    created_ = true;
    // A child of the application: its display connection closes before the application ends.
    hotKey_ = new GlobalHotKey([this](int modifiers, int key) { OnHotKey(modifiers, key); },
                               QCoreApplication::instance());
    if (!hotKey_->Available()) {
      LogEvent(u"global hot key unavailable");
      ShellLog("global hot key unavailable");
    }
  }
  if (!hotKey_ || !hotKey_->Available()) return;
  hotKey_->Unregister();
  const CAppState* state = TheAppState();
  if (!state || !state->GetHKEnabled()) return;
  const int modifiers = state->GetHKFlags();
  const int key = state->GetHKVirtualKey();
  const bool registered = hotKey_->Register(modifiers, key);
  ShellLog("hot key " + std::to_string(modifiers) + " " + std::to_string(key) +
           (registered ? " registered" : " not registered"));
  if (!registered) {
    LogEvent(u"The global hot key (modifiers " + Ondrix::Utf8ToUtf16(std::to_string(modifiers)) +
             u", key " + Ondrix::Utf8ToUtf16(std::to_string(key)) +
             u") could not be registered: another program holds it");
  }
}

void AppHotKey::Unregister() {
  if (hotKey_) hotKey_->Unregister();
}

void AppHotKey::OnHotKey(int modifiers, int virtualKey) {
  const CAppState* state = TheAppState();
  if (!state || !state->GetHKEnabled() || modifiers != state->GetHKFlags() ||
      virtualKey != state->GetHKVirtualKey()) {
    return;
  }
  // The user's selection in any program; the clipboard is left alone.
  const QClipboard* clipboard = QGuiApplication::clipboard();
  std::u16string text =
      clipboard ? clipboard->text(QClipboard::Selection).toStdU16String() : std::u16string();
  ShellLog(u"hot key pressed " + std::u16string(LogExcerpt(text)));
  if (CMainFrame* frame = app_.MainFrame()) {
    frame->OnCommand(ID_OPEN_PREVIOUS_VIEW);
  } else {
    app_.OpenPreviousView();
  }
  CBrowserWindow* window = app_.GetActiveViewKind() == kCompactView   ? app_.CompactWindow()
                           : app_.GetActiveViewKind() == kDefaultView ? app_.DefaultWindow()
                                                                      : nullptr;
  if (window) {
    window->raise();
    window->activateWindow();
    // The key came on a connection of our own, so the window manager may take Qt's request
    // for a focus theft; a pager's request is always honoured.
    if (hotKey_ && hotKey_->Available()) RaiseX11Window(window->winId());
  }
  RunHotKeyLookup(std::move(text));
}

}  // namespace Lexiscope
