// lexiscope: the dictionary browser program.
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QString>
#include <QUrl>

#include "lexiscope/engine/resource_facility.h"
#include "lexiscope/engine/shell_services.h"
#include "lexiscope/shell/browser_window.h"
#include "lexiscope/shell/hotkey/app_hot_key.h"
#include "lexiscope/shell/hotkey/x11_display.h"
#include "lexiscope/shell/lexiscope_app.h"
#include "lexiscope/shell/natives/app_native_host.h"
#include "lexiscope/shell/natives/client_app_extension_handler.h"
#include "lexiscope/shell/pipe/app_pipe.h"
#include "lexiscope/shell/qt_translations.h"
#include "lexiscope/shell/shell_log.h"
#include "lexiscope/shell/web_client.h"
#include "lexiscope/shell/web_engine.h"
#include "platform/paths.h"
#include "platform/resources.h"

int main(int argc, char** argv) {
  using namespace Lexiscope;
  // Qt and the browser keep their sockets in the runtime folder; without XDG_RUNTIME_DIR they
  // get ours (the lock's and the pipe's) rather than warn and make one of their own.
  Ondrix::ExportRuntimeFolder();
  // The program's own strings and menus, behind the engine's.
  ResourceFacility::Instance().AddModuleTable(Ondrix::ModuleResources());
  CLexiscopeApp app;
  SetNativeDispatcher(
      std::make_shared<ClientAppExtensionHandler>(std::make_shared<AppNativeHost>()));
  // The embedded browser, the named pipe and the hot key join start-up here.
  ShellHooks& hooks = app.Hooks();
  hooks.beforeApplication = [] {
    RegisterPageScheme();
    StartReadingProxySettings();
  };
  hooks.initializeBrowser = [&app] {
    InstallQtTranslations(app.UiLanguage());
    AppendLanguageSwitchToChromiumFlags(app.UiLanguage());
    new WebClient(QCoreApplication::instance());
    WebClient::SetLogSink([](const QString& line) { ShellLog(line.toStdString()); });
  };
  hooks.windowCreated = [](CBrowserWindow& window) {
    WebClient::CreateViewIn(&window, window.ViewKind(),
                            QUrl(QString::fromStdU16String(window.PageAddress())));
  };
  hooks.disposeWindow = [](CBrowserWindow& window) { WebClient::DisposeWindow(&window); };
  hooks.windowShownAgain = [](CBrowserWindow& window) { WebClient::ReturnToOwnPages(&window); };
  hooks.showWhenPainted = [](CBrowserWindow& window, std::function<void()> show) {
    // Mapped, the client shows the page's white at once instead of nothing until it paints.
    if (QGuiApplication::platformName() == u"xcb") SetX11WindowBackground(window.winId(), true);
    WebClient::ShowWhenPainted(&window, [&window, show = std::move(show)] {
      show();
      // Shown again later, the window keeps its last picture until it draws, not a white client.
      if (QGuiApplication::platformName() == u"xcb") SetX11WindowBackground(window.winId(), false);
      // Shown late, it asks the window manager for the focus as a pager does: a request of its
      // own could be taken for a theft.
      if (QGuiApplication::platformName() == u"xcb") RaiseX11Window(window.winId());
    });
  };
  hooks.shutdownBrowser = [] {
    // Closed windows go first: their pages must not outlive the profile.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ReleaseBrowserProfile();
  };
  const auto pipe = AppPipe::Install(app, [](uint64_t windowId) { RaiseX11Window(windowId); });
  const auto hotKey = AppHotKey::Install(app);
  const int status = app.Run(argc, argv);
  SetNativeDispatcher(nullptr);
  return status;
}
