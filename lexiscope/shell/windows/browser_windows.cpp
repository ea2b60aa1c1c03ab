#include "lexiscope/shell/windows/browser_windows.h"

#include "lexiscope/engine/shell_services.h"
#include "lexiscope/shell/lexiscope_app.h"
#include "lexiscope/shell/shell_log.h"

namespace Lexiscope::BrowserWindows {
namespace {

CBrowserWindow* Window(int kind) {
  CLexiscopeApp* app = CLexiscopeApp::Instance();
  if (!app) return nullptr;
  if (kind == kDefaultView) return app->DefaultWindow();
  if (kind == kCompactView) return app->CompactWindow();
  return nullptr;
}

}  // namespace

void ShowDefault() {
  if (CLexiscopeApp* app = CLexiscopeApp::Instance()) app->ShowDefaultWindow();
}

void ShowCompact() {
  if (CLexiscopeApp* app = CLexiscopeApp::Instance()) app->ShowCompactWindow();
}

bool IsOpen(int kind) { return Window(kind) != nullptr; }

void ApplyPin(int kind, bool pinned) {
  if (CBrowserWindow* window = Window(kind)) window->SetStaysOnTop(pinned);
}

void Hide(int kind) {
  if (CBrowserWindow* window = Window(kind)) {
    window->hide();
    ShellLog("window hidden " + std::string(window->ViewName()));
  }
}

void TogglePin(int kind) {
  if (CBrowserWindow* window = Window(kind)) window->OnTogglePin();
}

void Close(int kind) {
  if (CBrowserWindow* window = Window(kind)) window->close();
}

}  // namespace Lexiscope::BrowserWindows
