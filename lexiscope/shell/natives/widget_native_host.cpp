#include "lexiscope/shell/natives/widget_native_host.h"

#include <QWidget>

#include "lexiscope/shell/lexiscope_app.h"

namespace Lexiscope {

WidgetNativeHost::Windows WidgetNativeHost::OfApplication() {
  Windows windows;
  windows.showDefault = [] {
    if (CLexiscopeApp* app = CLexiscopeApp::Instance()) app->ShowDefaultWindow();
  };
  windows.showCompact = [] {
    if (CLexiscopeApp* app = CLexiscopeApp::Instance()) app->ShowCompactWindow();
  };
  windows.defaultWindow = []() -> QWidget* {
    CLexiscopeApp* app = CLexiscopeApp::Instance();
    return app ? app->DefaultWindow() : nullptr;
  };
  windows.compactWindow = []() -> QWidget* {
    CLexiscopeApp* app = CLexiscopeApp::Instance();
    return app ? app->CompactWindow() : nullptr;
  };
  return windows;
}

void WidgetNativeHost::ShowDefaultWindow() {
  if (windows_.showDefault) windows_.showDefault();
}

void WidgetNativeHost::ShowCompactWindow() {
  if (windows_.showCompact) windows_.showCompact();
}

bool WidgetNativeHost::DefaultWindowExists() {
  return windows_.defaultWindow && windows_.defaultWindow() != nullptr;
}

void WidgetNativeHost::SetWindowOnTop(BrowserWindowKind kind, bool onTop) {
  const auto& find =
      kind == BrowserWindowKind::Compact ? windows_.compactWindow : windows_.defaultWindow;
  QWidget* window = find ? find() : nullptr;
  if (!window) return;
  window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
  window->show();
  window->update();
}

}  // namespace Lexiscope
