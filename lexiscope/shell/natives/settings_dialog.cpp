#include "lexiscope/shell/natives/settings_dialog.h"

#include "lexiscope/engine/command_processor.h"
#include "lexiscope/shell/natives/native_call.h"
#include "lexiscope/shell/page_state.h"
#include "lexiscope/vocabulary/escape_js.h"

namespace Lexiscope {

CSettingsDialog CSettingsDialog::OfProcess() {
  return CSettingsDialog(TheCommandProcessor(), thePageState);
}

void CSettingsDialog::Queue(std::u16string command) {
  processor_.QueueCommand(u"oxdic://" + command);
}

void CSettingsDialog::ShowSettingsPage(std::u16string_view profile) {
  const std::shared_ptr<BrowserHandle> browser = page_.RefreshSharedBrowser();
  if (browser && browser->HasMainFrame())
    browser->Navigate(std::u16string(kDefaultHostRoot) + u"dict.settings.html");
  if (profile.empty() || profile == u"default") {
    InjectSettingsHtml();
  } else {
    page_.SetPendingScript(1, u"Model.DicSettings(\"" + EscapeJsString(profile) + u"\");");
  }
}

void CSettingsDialog::InjectSettingsHtml() { Queue(u"settingshtml/general/"); }

void CSettingsDialog::InjectDictionarySettingsHtml(std::u16string_view profile) {
  Queue(u"settingshtml/dict/" + std::u16string(profile) + u"/");
}

void CSettingsDialog::ChangeDictionaryState(std::u16string_view profile, std::u16string_view id,
                                            bool enabled) {
  Queue(u"changedictionarystate/" + std::u16string(id) + (enabled ? u"/enable/" : u"/disable/") +
        std::u16string(profile) + u"/");
}

void CSettingsDialog::DeliverSettingsHtml(std::u16string_view /*kind*/, std::u16string_view html) {
  std::u16string script = u"View.injectHTMLContent(\"" + EscapeJsString(html) + u"\");";
  const std::shared_ptr<BrowserHandle> browser = page_.RefreshSharedBrowser();
  // The page keeps the script until its document has loaded: a copy kept for the load end as
  // well would render the section twice and undo what the user did in it meanwhile.
  if (browser && browser->HasMainFrame()) browser->RunScript(std::move(script));
}

}  // namespace Lexiscope
