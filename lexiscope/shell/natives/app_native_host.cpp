#include "lexiscope/shell/natives/app_native_host.h"

#include "lexiscope/shell/browser_window.h"
#include "lexiscope/shell/lexiscope_app.h"

namespace Lexiscope {

void AppNativeHost::ShowDefaultWindow() {
  if (CLexiscopeApp* app = CLexiscopeApp::Instance()) app->ShowDefaultWindow();
}

void AppNativeHost::ShowCompactWindow() {
  if (CLexiscopeApp* app = CLexiscopeApp::Instance()) app->ShowCompactWindow();
}

bool AppNativeHost::DefaultWindowExists() {
  CLexiscopeApp* app = CLexiscopeApp::Instance();
  return app && app->DefaultWindow();
}

void AppNativeHost::SetWindowOnTop(BrowserWindowKind kind, bool onTop) {
  CLexiscopeApp* app = CLexiscopeApp::Instance();
  if (!app) return;
  CBrowserWindow* window =
      kind == BrowserWindowKind::Compact ? app->CompactWindow() : app->DefaultWindow();
  if (!window) return;
  window->SetStaysOnTop(onTop);
  window->show();
}

}  // namespace Lexiscope
