// The page and window natives: they move the default window between its pages, hand a lookup
// to the page about to load, open the settings views and pin a browser window on top.
#include <algorithm>
#include <vector>

#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/command_processor.h"
#include "lexiscope/engine/profile_records.h"
#include "lexiscope/shell/natives/native_host.h"
#include "lexiscope/shell/natives/natives.h"
#include "lexiscope/shell/page_state.h"
#include "lexiscope/vocabulary/escape_js.h"
#include "lexiscope/vocabulary/url_segment.h"

namespace Lexiscope {
namespace {

// The default profile is the shell's own plain text: encoded before it becomes a segment. A
// profile this installation lacks is not asked for.
void QueueDefaultProfileSwitch(NativeCall& call, const std::u16string& profile) {
  const std::vector<ProfileRecord> records = theProfileList.Snapshot();
  if (std::none_of(records.begin(), records.end(),
                   [&](const ProfileRecord& record) { return record.id == profile; }))
    return;
  QueueSwitchProfile(call, PercentEncodeSegment(profile));
}

// The toggle of a window's pinned flag: it is decided and written under the settings lock,
// and the window follows outside it.
void TogglePin(NativeCall& call, BrowserWindowKind kind, bool (CAppState::*get)() const,
               void (CAppState::*set)(bool)) {
  CAppState* state = call.State();
  if (!state) return;
  bool wasPinned;
  {
    auto lock = state->LockSettings();
    wasPinned = (state->*get)();
  }
  {
    auto lock = state->LockSettings();
    if (!wasPinned && (state->*get)()) return;  // pinned meanwhile by another thread
    (state->*set)(!wasPinned);
    state->SetSettingsChanged(true);
  }
  call.Host().SetWindowOnTop(kind, !wasPinned);
}

// Puts the current direction aside and shows one of the pages that work on the default
// profile.
NativeResult ShowDefaultProfilePage(NativeCall& call, std::u16string_view pageName) {
  // With "Detect language" chosen, the way back detects again: the current direction is only
  // the last text's.
  const bool detect = call.State() && call.State()->GetDetectLanguage();
  call.Page().SetSavedDirection(detect ? std::u16string(kDetectDirection)
                                       : call.Page().CurrentDirection());
  QueueDefaultProfileSwitch(call, call.DefaultProfile());
  call.Navigate(pageName);
  return {};
}

// CurrentPageText := the plain text; CurrentDirection := direction; the script carries the
// text as the page sent it.
std::u16string HandOverLookup(NativeCall& call, const std::u16string& direction,
                              const std::u16string& pageText) {
  call.Page().SetCurrentPageText(PercentDecode(pageText));
  call.Page().SetCurrentDirection(direction);
  return TranslateTextScript(direction, pageText);
}

}  // namespace

namespace Natives {

NativeResult pinApplication(NativeCall& call) {
  TogglePin(call, BrowserWindowKind::Compact, &CAppState::GetCompactViewPinned,
            &CAppState::SetCompactViewPinned);
  return {};
}

NativeResult pinApplicationDefault(NativeCall& call) {
  TogglePin(call, BrowserWindowKind::Default, &CAppState::GetDefaultViewPinned,
            &CAppState::SetDefaultViewPinned);
  return {};
}

NativeResult GeneralSettings(NativeCall& call) {
  call.Host().InjectSettingsHtml();
  return {};
}

NativeResult DicSettings(NativeCall& call) {
  const std::u16string direction = call.TextOr(0);
  call.Page().SetCurrentDirection(direction);
  call.Host().InjectDictionarySettingsHtml(direction);
  return {};
}

NativeResult openSettings(NativeCall& call) {
  const std::u16string current = call.Page().CurrentDirection();
  if (current == kDetectDirection || current == u"-99999") {
    const std::u16string profile = call.DefaultProfile();
    call.Page().SetCurrentDirection(profile);
    QueueDefaultProfileSwitch(call, profile);
  }
  call.Navigate(u"dict.settings.html");
  const std::u16string* text = call.Text(0);
  if (call.IsUndefined(0) || (text && text->empty())) {
    call.Host().InjectSettingsHtml();
  } else if (!text) {
    call.Keep(1, u"Model.DicSettings(\"\");");
  } else if (*text == u"undefined") {
    call.Keep(1, u"Model.GeneralSettings();");
  } else if (*text == u"addin") {
    call.Keep(1, u"View.categoryChange('addin');");
  } else {
    call.Keep(1, u"Model.DicSettings(\"" + EscapeJsString(*text) + u"\");");
  }
  return {};
}

NativeResult DicSettingsCheckBoxes(NativeCall&) { return {}; }

NativeResult OpenHelp(NativeCall& call) {
  call.Queue(u"openhelp/");
  return {};
}

NativeResult BackFromSettings(NativeCall& call) {
  call.Navigate(u"");
  return {};
}

NativeResult showTranslatorPage(NativeCall& call) {
  if (call.Count() < 2) return {};
  // A lookup ends forms mode. The service pages name no direction: the one put aside when
  // they opened comes back, else the current profile stays.
  SwitchView(u"default", call.Processor());
  std::u16string direction = call.TextOr(0);
  if (direction.empty()) direction = RestoreSavedDirection(call);
  if (direction.empty() && call.State()) direction = call.State()->GetCurrentProfile();
  const std::u16string text = call.TextOr(1);
  call.Navigate(u"dict.full.html");
  call.Keep(1, HandOverLookup(call, direction, text));
  call.SetCurrentProfile(direction);
  return {};
}

NativeResult showWelcomePage(NativeCall& call) {
  SwitchView(u"default", call.Processor());
  std::u16string direction;
  std::u16string text;
  if (call.Count() >= 2 && call.NonEmptyText(0)) {
    direction = *call.NonEmptyText(0);
    const std::u16string saved = RestoreSavedDirection(call);
    if (!saved.empty()) direction = saved;
    if (const std::u16string* given = call.NonEmptyText(1)) text = *given;
  }
  if (!call.HasFrame()) return {};
  call.Navigate(u"");
  call.Keep(1, HandOverLookup(call, direction, text));
  call.SetCurrentProfile(direction);
  return {};
}

NativeResult showMachineTranslatorPage(NativeCall& call) {
  SwitchView(u"default", call.Processor());
  const std::u16string direction = call.TextOr(0);
  const std::u16string text = call.TextOr(1);
  if (const std::optional<bool> documents = call.Boolean(2); documents && call.State()) {
    auto lock = call.State()->LockSettings();
    call.State()->SetDocumentTranslation(*documents);
  }
  call.Keep(5, HandOverLookup(call, direction, text));
  call.Navigate(u"dict.mt.html");
  return {};
}

NativeResult showOcrPage(NativeCall& call) {
  QueueSwitchProfile(call, call.TextOr(0));
  call.Navigate(u"dict.ocr.html");
  return {};
}

NativeResult showTemplatePage(NativeCall& call) {
  call.Navigate(u"dict.templates.html");
  return {};
}

NativeResult showInvolvePage(NativeCall& call) {
  call.Navigate(u"dict.involve.html");
  return {};
}

NativeResult showGrammarPage(NativeCall& call) {
  return ShowDefaultProfilePage(call, u"dict.grammar.html");
}

NativeResult showSynonymPage(NativeCall& call) {
  return ShowDefaultProfilePage(call, u"dict.synonyms.html");
}

NativeResult showReferencePage(NativeCall& call) {
  return ShowDefaultProfilePage(call, u"dict.reference.html");
}

}  // namespace Natives
}  // namespace Lexiscope
