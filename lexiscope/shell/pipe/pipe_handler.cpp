#include "lexiscope/shell/pipe/pipe_handler.h"

#include <optional>

#include "lexiscope/shell/page_state.h"
#include "lexiscope/shell/pipe/lookup_script.h"
#include "lexiscope/vocabulary/escape_js.h"
#include "lexiscope/vocabulary/language_detector.h"

namespace Lexiscope {
namespace {

// The detected name goes to the page at once, or waits for the next load.
void PrintDetectedLanguage(const std::u16string& name) {
  const std::u16string script = PrintDetectedLanguageScript(name);
  std::shared_ptr<BrowserHandle> browser = thePageState.RefreshSharedBrowser();
  if (browser && browser->HasMainFrame()) {
    browser->RunScript(script);
  } else {
    thePageState.SetPendingScript(3, script);
  }
}

}  // namespace

void HandlePipeMessage(std::u16string_view text, const PipeMessageActions& actions) {
  // The prefix alone has no closing "/" to remove; it is taken as the show-window form.
  if (text == kShowWindowMessage || text == kDetectPrefix) {
    if (actions.showWindow) actions.showWindow();
    return;
  }
  std::u16string script;
  if (text.starts_with(kDetectPrefix)) {
    // The prefix goes once; the user's text keeps any copy of it. Then the closing "/".
    std::u16string plain(text.substr(kDetectPrefix.size()));
    plain.pop_back();
    const std::u16string escaped = EscapeJsString(plain);
    if (DetectLanguageChosen()) {
      RunLookupScript(HandOverScript(kDetectLanguageId, escaped), LookupSource::Pipe);
      return;
    }
    const LanguageDetector detector(plain);
    const std::u16string name = detector.name();
    std::optional<std::u16string> id;
    if (plain.size() > kShortTextLength) id = LanguageIdOfName(name, false);
    if (id) {
      script = HandOverScript(*id, escaped);
    } else {
      script = HandOverScript(LastSourceLanguageOrDefault(actions.defaultLanguage), escaped);
      if (plain.size() > kShortTextLength) PrintDetectedLanguage(name);
    }
  }
  RunLookupScript(script, LookupSource::Pipe);
}

}  // namespace Lexiscope
