#include "lexiscope/engine/shell_services.h"

#include <mutex>
#include <utility>

namespace Lexiscope {
namespace {

// Before start-up installs the shell (and in tools without one), calls go nowhere.
class NoShell : public ShellServices {
 public:
  void Post(UINT, std::unique_ptr<PostedPayload>, LPARAM) override {}
  void RunPageScript(std::u16string) override {}
  bool HasBrowser() override { return false; }
  int ActiveViewKind() override { return kNoActiveView; }
  bool BrowserHasFocus() override { return false; }
  bool HasActiveWindow() override { return false; }
  void ShowCompactWindow() override {}
  void FocusBrowser() override {}
  void SetWaitCursor(bool) override {}
  void InvalidateActiveWindow() override {}
  void ApplyZoomPercent(std::u16string) override {}
  void SetClipboardText(std::u16string) override {}
  std::optional<std::u16string> ShowFileDialog(const FileDialogRequest&) override {
    return std::nullopt;
  }
  bool OpenUrl(std::u16string) override { return false; }
  bool OpenDocument(std::u16string) override { return false; }
  bool StartProgram(std::u16string, std::vector<std::u16string>) override { return false; }
  LCID UiLanguage() override { return 1033; }
  std::u16string GlotterConfigString(std::u16string_view, int) override { return {}; }
  std::u16string CurrentPageText() override { return {}; }
  void SetCurrentPageText(std::u16string) override {}
  void DeliverSettingsHtml(std::u16string, std::u16string) override {}
};

struct Installed {
  std::mutex lock;
  std::shared_ptr<ShellServices> shell;
};

Installed& TheInstalled() {
  static Installed installed;
  return installed;
}

}  // namespace

std::shared_ptr<ShellServices> Shell() {
  {
    std::lock_guard guard(TheInstalled().lock);
    if (TheInstalled().shell) return TheInstalled().shell;
  }
  static const std::shared_ptr<ShellServices> none = std::make_shared<NoShell>();
  return none;
}

void SetShellServices(std::shared_ptr<ShellServices> shell) {
  std::shared_ptr<ShellServices> previous;
  std::lock_guard guard(TheInstalled().lock);
  previous = std::exchange(TheInstalled().shell, std::move(shell));
}

}  // namespace Lexiscope
