// The settings natives: one setting changed at a time by the settings page, a profile's
// dictionaries switched, and the settings, history and name-day documents read.
#include "common/json_text.h"
#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/autostart.h"
#include "lexiscope/engine/integration.h"
#include "lexiscope/engine/name_days.h"
#include "lexiscope/engine/registry_settings.h"
#include "lexiscope/engine/shell_services.h"
#include "lexiscope/engine/translation_history.h"
#include "lexiscope/shell/natives/natives.h"
#include "lexiscope/shell/natives/settings_dialog.h"
#include "platform/locale.h"

namespace Lexiscope::Natives {
namespace {

// Keys a page must keep: never taken as the global hot key.
bool IsReservedHotKey(std::u16string_view key) {
  for (std::u16string_view reserved :
       {u"Ctrl+V", u"Ctrl+X", u"Ctrl+C", u"Ctrl+Z", u"Ctrl+S", u"Ctrl+A", u"Ctrl+P"})
    if (key == reserved) return true;
  return false;
}

void ChangeHotKey(NativeCall& call, CAppState& state, std::u16string_view key) {
  if (IsReservedHotKey(key)) return;
  state.SetHotKeyFromText(key);
  // Grabbed again in place by "updateinternalvars": no new instance, the page stays.
  state.Save();
  call.Queue(u"updateinternalvars/");
}

// The general settings, first match in order; names the table does not hold do nothing.
void ChangeGeneralSetting(NativeCall& call, CAppState& state, std::u16string_view name, bool flag) {
  const std::u16string* text = call.Text(1);
  if (name == u"systems") {
    if (text) state.SetMTSystems(*text);
  } else if (name == u"OnlDicEnabled") {
    state.SetOnlDicEnabled(flag);
    state.Save();
  } else if (name == u"OnlDicSystems") {
    if (text) state.SetOnlineDictionarySystems(*text);
  } else if (name == u"uilanguage") {
    // Taken at the next start, when the language pack and the pages' texts are chosen; the
    // page sends the language's decimal id.
    bool digits = text && !text->empty() && text->size() <= 5;
    uint32_t language = 0;
    for (size_t i = 0; digits && i < text->size(); ++i) {
      const char16_t c = (*text)[i];
      digits = c >= u'0' && c <= u'9';
      language = language * 10 + static_cast<uint32_t>(c - u'0');
    }
    if (digits && IsInterfaceLanguage(language))
      WriteRegistryDword(kSettingsKey, kUiLanguageValue, language);
  } else if (name == u"launchonstart") {
    state.SetLaunchOnStartUp(flag);
    ApplyLaunchOnStartUp(flag);
    state.Save();
  } else if (name == u"wordtemplates") {
    state.SetWordTemplates(flag);
    InstallWordTemplates(state);
    state.Save();
  } else if (name == u"zoom") {
    if (!text) return;
    state.SetZoomScale(*text);
    state.Save();
  } else if (name == u"hotkeyenabled") {
    state.SetHKEnabled(flag);
    state.Save();
  } else if (name == u"appspellcheck") {
    state.SetAppSpellCheck(flag);
    state.Save();
  } else if (name == u"hotkey") {
    ChangeHotKey(call, state, text ? std::u16string_view(*text) : std::u16string_view());
  } else if (name == u"autotranslate") {
    state.SetAutoTransl(flag);
    state.GetSettingsJson();  // for its effect on ShowNextResults
    state.Save();
  } else if (name == u"savehistory") {
    state.SetSaveHistory(flag);
    state.Save();
  } else if (name == u"detectlanguage") {
    // The dictionary pages' choice of "Detect language" as the source; saved at once, for the
    // next start.
    if (state.GetDetectLanguage() == flag) return;
    state.SetDetectLanguage(flag);
    state.Save();
  } else if (name == u"context") {
    state.SetContextEnabled(flag);
    state.Save();
  } else if (name == u"Outlook") {
    state.SetOutlookAddinEnabled(flag);
  } else if (name == u"Word") {
    state.SetWordAddinEnabled(flag);
  } else if (name == u"IE") {
    state.SetIEContextMenu(flag);
  }
}

}  // namespace

NativeResult changeSetting(NativeCall& call) {
  const std::u16string* name = call.Text(0);
  if (!name) return {};
  const bool flag = call.Boolean(1).value_or(false);
  std::u16string scope;
  if (call.Number(2) == -1.0) {
    scope = u"-1";
  } else if (const std::u16string* text = call.Text(2)) {
    scope = *text;
  }
  if (scope == u"-1") {
    if (CAppState* state = call.State()) ChangeGeneralSetting(call, *state, *name, flag);
  } else if (!scope.empty()) {
    // An empty scope matches no profile: nothing to switch.
    CSettingsDialog(call.Processor(), call.Page()).ChangeDictionaryState(scope, *name, flag);
  }
  return {};
}

NativeResult getDictionarySettings(NativeCall& call) {
  CAppState* state = call.State();
  if (!state) return {};
  return state->GetSettingsJson();
}

NativeResult getTranslationHistory(NativeCall&) {
  CTranslationHistory* history = TheTranslationHistory();
  if (!history) return {};
  return history->GetJson();
}

NativeResult setDocumentStatus(NativeCall& call) {
  if (CAppState* state = call.State()) state->SetDocumentStatus(call.TextOr(0));
  return {};
}

NativeResult setOCRStatus(NativeCall& call) {
  if (CAppState* state = call.State()) state->SetOCRStatus(call.TextOr(0));
  return {};
}

NativeResult reloadHolidays(NativeCall& call) {
  CAppState* state = call.State();
  if (!state) return {};
  GetNameDays(*state);
  std::u16string result = u"\"Holidays\":{\"date\":";
  Ondrix::AppendJsonQuoted(&result, state->GetHolidayDate());
  result += u",\"nameDay\":";
  Ondrix::AppendJsonQuoted(&result, state->GetHolidayNames());
  result += u"}";
  return result;
}

}  // namespace Lexiscope::Natives
