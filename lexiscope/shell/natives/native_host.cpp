#include "lexiscope/shell/natives/native_host.h"

#include "lexiscope/shell/natives/settings_dialog.h"

namespace Lexiscope {

void NativeHost::InjectSettingsHtml() { CSettingsDialog::OfProcess().InjectSettingsHtml(); }

void NativeHost::InjectDictionarySettingsHtml(const std::u16string& profile) {
  CSettingsDialog::OfProcess().InjectDictionarySettingsHtml(profile);
}

}  // namespace Lexiscope
