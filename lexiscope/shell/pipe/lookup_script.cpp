#include "lexiscope/shell/pipe/lookup_script.h"

#include <array>
#include <memory>
#include <utility>

#include "lexiscope/engine/app_state.h"
#include "lexiscope/shell/browser_handle.h"
#include "lexiscope/shell/page_state.h"

namespace Lexiscope {
namespace {

struct NamedLanguage {
  std::u16string_view name;
  std::u16string_view id;
};
constexpr std::array<NamedLanguage, 7> kNamedLanguages = {{
    {u"ENGLISH", u"1033"},
    {u"LATVIAN", u"1062"},
    {u"RUSSIAN", u"1049"},
    {u"GERMAN", u"1031"},
    {u"FRENCH", u"1036"},
    {u"ESTONIAN", u"1061"},
    {u"LITHUANIAN", u"1063"},
}};

constexpr std::u16string_view kFallbackLanguage = u"1063";

}  // namespace

std::u16string HandOverScript(std::u16string_view languageId, std::u16string_view escapedText) {
  std::u16string script = u"View.translateText(\"";
  script += languageId;
  script += u"\",\"";
  script += escapedText;
  script += u"\", true);";
  return script;
}

std::u16string PrintDetectedLanguageScript(std::u16string_view name) {
  std::u16string script = u"View.printDetectedLanguage(\"";
  script += name;
  script += u"\");";
  return script;
}

std::optional<std::u16string> LanguageIdOfName(std::u16string_view name, bool withEstonian) {
  if (name == u"ESTONIAN" && !withEstonian) return std::nullopt;
  for (const NamedLanguage& language : kNamedLanguages) {
    if (language.name == name) return std::u16string(language.id);
  }
  return std::nullopt;
}

std::u16string LastSourceLanguageOrDefault(const std::function<std::u16string()>& defaultLanguage) {
  // Read outside the page-state lock: the settings have a lock of their own.
  const std::u16string fallback = defaultLanguage ? defaultLanguage() : AppDefaultLanguage();
  return thePageState.Update([&](PageStateValues& values) {
    if (values.lastSourceLanguage.empty()) values.lastSourceLanguage = fallback;
    return values.lastSourceLanguage;
  });
}

bool DetectLanguageChosen() {
  const CAppState* state = TheAppState();
  return state && state->GetDetectLanguage();
}

std::u16string AppDefaultLanguage() {
  const CAppState* state = TheAppState();
  std::u16string language = state ? state->GetDefaultLanguage() : std::u16string();
  return language.empty() ? std::u16string(kFallbackLanguage) : language;
}

void RunLookupScript(const std::u16string& script, LookupSource source) {
  const int browserlessSlot = source == LookupSource::Pipe ? 3 : 4;
  std::shared_ptr<BrowserHandle> browser = source == LookupSource::Pipe
                                               ? thePageState.RefreshSharedBrowser()
                                               : ClientHandler::GetBrowser();
  if (!browser || !browser->HasMainFrame()) {
    thePageState.SetPendingScript(browserlessSlot, script);
    return;
  }
  if (source == LookupSource::HotKey) {
    thePageState.Update([&](PageStateValues& values) { values.sharedBrowser = browser; });
  }
  if (browser->MainFrameUrl().find(u"settings") != std::u16string::npos) {
    // The page keeps every script until its load ends: run now as well, the lookup would reach
    // the new page twice and send it on to the full page twice.
    browser->Navigate(std::u16string(kDefaultRootAddress));
    thePageState.SetPendingScript(4, script);
    return;
  }
  if (!browser->HasMainFrame()) {
    thePageState.SetPendingScript(browserlessSlot, script);
  } else if (!script.empty()) {
    browser->RunScript(script);
  }
}

}  // namespace Lexiscope
