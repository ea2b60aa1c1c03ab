#include "lexiscope/shell/natives/native_host.h"

#include "lexiscope/shell/natives/desktop_opener.h"

#include "lexiscope/engine/shell_services.h"
#include "lexiscope/shell/natives/settings_dialog.h"

namespace Lexiscope {

void NativeHost::InjectSettingsHtml() { CSettingsDialog::OfProcess().InjectSettingsHtml(); }

void NativeHost::InjectDictionarySettingsHtml(const std::u16string& profile) {
  CSettingsDialog::OfProcess().InjectDictionarySettingsHtml(profile);
}

MessageBoxAnswer NativeHost::AskUser(const std::u16string& /*caption*/,
                                     const std::u16string& /*text*/, MessageBoxButtons buttons,
                                     bool /*owned*/) {
  return buttons == MessageBoxButtons::YesNo ? MessageBoxAnswer::No : MessageBoxAnswer::Ok;
}

std::optional<std::string> NativeHost::Download(const std::u16string& /*url*/) {
  return std::nullopt;
}

int NativeHost::OpenWithDesktop(const std::u16string& target, OpenerError /*onError*/) {
  const bool opened = !target.empty() && target.front() == u'/' ? Shell()->OpenDocument(target)
                                                                : Shell()->OpenUrl(target);
  return opened ? 0 : kOpenerNotStarted;
}

bool NativeHost::StartBrowser(const std::u16string& /*program*/, const std::u16string& /*url*/) {
  return false;
}

}  // namespace Lexiscope
