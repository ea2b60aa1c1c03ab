#include "lexiscope/shell/hotkey/hotkey_lookup.h"

#include <algorithm>
#include <optional>

#include "lexiscope/engine/lookup_state.h"
#include "lexiscope/shell/page_state.h"
#include "lexiscope/shell/pipe/lookup_script.h"
#include "lexiscope/vocabulary/escape_js.h"
#include "lexiscope/vocabulary/language_detector.h"

namespace Lexiscope {

void RunHotKeyLookup(std::u16string text) {
  std::replace(text.begin(), text.end(), u'/', u' ');
  const std::u16string escaped = EscapeJsString(text);
  std::u16string script;
  if (DetectLanguageChosen()) {
    script = HandOverScript(kDetectLanguageId, escaped);
  } else if (text.size() <= kShortTextLength) {
    script = HandOverScript(LastSourceLanguageOrDefault(nullptr), escaped);
  } else if (const std::optional<std::u16string> id =
                 LanguageIdOfName(LanguageDetector(text).name(), true)) {
    script = HandOverScript(*id, escaped);
  }
  RunLookupScript(script, LookupSource::HotKey);
  theLookupState.SetSelection(text);
  thePageState.SetCurrentPageText(std::move(text));
}

}  // namespace Lexiscope
