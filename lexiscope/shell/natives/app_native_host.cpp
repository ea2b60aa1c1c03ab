#include "lexiscope/shell/natives/app_native_host.h"

#include "lexiscope/engine/shell_services.h"
#include "lexiscope/shell/windows/browser_windows.h"

namespace Lexiscope {
namespace {

int ViewKindOf(BrowserWindowKind kind) {
  return kind == BrowserWindowKind::Compact ? kCompactView : kDefaultView;
}

}  // namespace

void AppNativeHost::ShowDefaultWindow() { BrowserWindows::ShowDefault(); }

void AppNativeHost::ShowCompactWindow() { BrowserWindows::ShowCompact(); }

bool AppNativeHost::DefaultWindowExists() { return BrowserWindows::IsOpen(kDefaultView); }

void AppNativeHost::SetWindowOnTop(BrowserWindowKind kind, bool onTop) {
  BrowserWindows::ApplyPin(ViewKindOf(kind), onTop);
}

}  // namespace Lexiscope
