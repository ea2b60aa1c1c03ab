// The page tests of the browser windows: the application object without start-up, whose
// windows hold real views with real pages, over an isolated registry.
#pragma once

#include <QCoreApplication>
#include <QUrl>
#include <QVariant>

#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/command_processor.h"
#include "lexiscope/engine/shell_services.h"
#include "lexiscope/shell/client_view.h"
#include "lexiscope/shell/lexiscope_app.h"
#include "lexiscope/shell/page_state.h"
#include "lexiscope/shell/web_client.h"
#include "lexiscope/tests/support/page_test.h"
#include "platform/testing/scratch.h"

namespace Lexiscope::Testing {

class BrowserWindowFixture {
 public:
  BrowserWindowFixture() {
    SetTheAppState(&state_);
    state_.SetCurrentProfile(u"1063-1033");
    state_.SetCompactViewPinned(false);
    state_.SetDefaultViewPinned(false);
    state_.SetShowNextResults(true);
    state_.SetScreenDpi(96);
    app_.Hooks().windowCreated = [](CBrowserWindow& window) {
      WebClient::CreateViewIn(&window, window.ViewKind(),
                              QUrl(QString::fromStdU16String(window.PageAddress())));
    };
    app_.Hooks().disposeWindow = [](CBrowserWindow& window) { WebClient::DisposeWindow(&window); };
    app_.CreateMainFrame();
  }
  ~BrowserWindowFixture() {
    app_.ExitInstance();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TheCommandProcessor().TakeQueuedCommands();
    thePageState.TakePendingWork();
    SetTheAppState(nullptr);
  }

  // Opens the window and waits until its page has loaded; null on time-out.
  CBrowserWindow* OpenLoaded(int kind) {
    kind == kCompactView ? app_.ShowCompactWindow() : app_.ShowDefaultWindow();
    CBrowserWindow* window = kind == kCompactView ? app_.CompactWindow() : app_.DefaultWindow();
    if (!window) return nullptr;
    ClientView* view = window->findChild<ClientView*>();
    if (!view) return nullptr;
    // Scripts run before the first load ends would keep the bridge out of the page.
    const QUrl address = QUrl(QString::fromStdU16String(window->PageAddress()));
    return WaitForLoadEnd(view->page(), address) ? window : nullptr;
  }
  static ClientView* ViewOf(CBrowserWindow* window) { return window->findChild<ClientView*>(); }

 protected:
  Ondrix::Testing::ScopedRegistry registry_;
  CAppState state_;
  CLexiscopeApp app_;
};

}  // namespace Lexiscope::Testing
