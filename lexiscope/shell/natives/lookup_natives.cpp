// The lookup natives: the page reports the direction and the text to look up, asks for word
// forms, completions and speech, and hands online material to the engine.
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "lexiscope/engine/command_processor.h"
#include "lexiscope/engine/event_log.h"
#include "lexiscope/engine/lookup_state.h"
#include "lexiscope/engine/profile_records.h"
#include "lexiscope/shell/natives/native_host.h"
#include "lexiscope/shell/natives/natives.h"
#include "lexiscope/shell/page_state.h"
#include "lexiscope/vocabulary/escape_js.h"
#include "lexiscope/vocabulary/language_detector.h"
#include "lexiscope/vocabulary/url_segment.h"

namespace Lexiscope {
namespace {

struct DetectedLanguage {
  std::u16string_view name;
  std::u16string_view direction;
  std::u16string_view id;
};

// Compared exactly, in this order.
constexpr std::array<DetectedLanguage, 7> kDetectedLanguages = {{
    {u"ENGLISH", u"1033-1063", u"1033"},
    {u"LATVIAN", u"1062-1033", u"1062"},
    {u"RUSSIAN", u"1049-1062", u"1049"},
    {u"GERMAN", u"1031-1062", u"1031"},
    {u"ESTONIAN", u"1061-1062", u"1061"},
    {u"LITHUANIAN", u"1063-1062", u"1063"},
    {u"FRENCH", u"1036-1062", u"1036"},
}};

constexpr std::array<std::pair<std::u16string_view, std::u16string_view>, 3> kMonolingualForms = {{
    {u"106262-", u"1062-1062"},
    {u"106363-", u"1063-1063"},
    {u"103333-", u"1033-1033"},
}};

// The direction of a detected language: the table's when that profile is installed, else the
// first installed profile from that language; empty when the engine's profiles are known and
// none is from that language. Before the engine has published its profiles, the table's.
std::u16string InstalledDirectionFor(const DetectedLanguage& language) {
  const std::vector<ProfileRecord> records = theProfileList.Snapshot();
  for (const ProfileRecord& record : records) {
    if (record.id == language.direction) return record.id;
  }
  for (const ProfileRecord& record : records) {
    if (record.source == language.id) return record.id;
  }
  return records.empty() ? std::u16string(language.direction) : std::u16string();
}

// The direction a monolingual form stands for; any other direction as it is.
std::u16string MonolingualForm(const std::u16string& direction) {
  for (const auto& [form, monolingual] : kMonolingualForms)
    if (direction == form) return std::u16string(monolingual);
  return direction;
}

// Whether the engine has a profile of the direction; the detect direction always passes, and
// so does any before the engine has published its profiles.
bool IsInstalledDirection(const std::u16string& direction) {
  if (direction == kDetectDirection) return true;
  const std::vector<ProfileRecord> records = theProfileList.Snapshot();
  return records.empty() ||
         std::any_of(records.begin(), records.end(),
                     [&](const ProfileRecord& record) { return record.id == direction; });
}

// The selection and CurrentPageText take the plain text of a page's (encoded) text.
void SetLookupText(NativeCall& call, std::u16string_view pageText) {
  std::u16string plain = PercentDecode(pageText);
  theLookupState.SetSelection(plain);
  call.Page().SetCurrentPageText(std::move(plain));
}

// The pending translation of a view native: CurrentPageText goes back in the page's form.
void KeepTranslation(NativeCall& call) {
  const std::u16string direction = call.Page().CurrentDirection();
  call.Keep(1, TranslateTextScript(direction, PercentEncodeSegment(call.Page().CurrentPageText())));
}

// CurrentPageText of a view native: the page's text kept plain, "" without one.
void SetViewText(NativeCall& call, const std::u16string* text) {
  call.Page().SetCurrentPageText(text ? PercentDecode(*text) : std::u16string());
}

NativeResult QueueWithText(NativeCall& call, std::u16string_view command, std::u16string_view end) {
  const std::u16string* text = call.NonEmptyText(0);
  if (!text) return {};
  call.Queue(std::u16string(command) + *text + std::u16string(end));
  return {};
}

// The whole current direction goes with the text; the engine takes the language from it.
NativeResult Pronounce(NativeCall& call) {
  return QueueWithText(call, u"speech/" + call.Page().CurrentDirection() + u"/", u"");
}

}  // namespace

namespace Natives {

NativeResult getTranslations(NativeCall& call) {
  if (call.Count() < 2) return {};
  PageState& page = call.Page();
  const std::u16string* direction = call.NonEmptyText(0);
  const std::u16string* text = call.Text(1);
  const bool named = direction && call.NonEmptyText(1);
  if (named && !IsInstalledDirection(MonolingualForm(*direction))) {
    // Looked up in the current profile instead, it would answer for another direction.
    LogEvent(u"Lookup not made: no dictionary direction " + *direction);
    return {};
  }
  if (named) page.SetCurrentDirection(*direction);
  std::u16string current = page.CurrentDirection();
  if (const std::u16string monolingual = MonolingualForm(current); monolingual != current) {
    current = monolingual;
    page.SetCurrentDirection(current);
    call.SetCurrentProfile(current);
  }
  if (current != kDetectDirection) call.SetCurrentProfile(current);
  // A lookup that names its direction is made in it, as after a choice in the direction
  // lists; the engine's profile may be another page's or the last hand-over's.
  if (named && current != kDetectDirection)
    call.Queue(u"switchprofile/" + PercentEncodeSegment(current) + u"/");

  // Before the detection: the engine drops a queued detection whose text is no longer this.
  if (text) SetLookupText(call, *text);
  if (current == kDetectDirection && text) {
    const std::u16string plain = PercentDecode(*text);
    const std::u16string name = LanguageDetector(plain).name();
    const DetectedLanguage* detected = nullptr;
    for (const DetectedLanguage& language : kDetectedLanguages) {
      if (name == language.name) {
        detected = &language;
        break;
      }
    }
    if (detected) {
      current = InstalledDirectionFor(*detected);
      const std::u16string id = EscapeJsString(detected->id);
      if (current.empty()) {
        // Looked up in the current profile, the text would be answered, filed in the history
        // and offered for adding under another language's direction.
        call.RunNow(u"View.printDetectedLanguage(\"" + id + u"\");");
        call.RunNow(u"View.noDictionaryFor(\"" + id + u"\");");
        return {};
      }
      page.SetCurrentDirection(current);
      call.SetCurrentProfile(current);
      call.RunNow(u"View.printDetectedLanguage(\"" + id + u"\");");
      QueueSwitchProfile(call, current);
    } else {
      // A single word gives the detector too little: the installed dictionaries decide, on
      // the engine thread, before the lookup queued below.
      call.Queue(u"detectbydictionaries/" + PercentEncodeSegment(name) + u"/" +
                 PercentEncodeSegment(plain) + u"/");
    }
  }
  if (call.Host().DefaultWindowExists()) call.Queue(u"getsuggestions/");
  call.Queue(u"processselectionex/");
  return {};
}

NativeResult getTranslationsDefault(NativeCall&) { return {}; }

NativeResult openFullView(NativeCall& call) {
  PageState& page = call.Page();
  const std::u16string* direction = call.NonEmptyText(0);
  if (call.Count() >= 2 && direction) page.SetCurrentDirection(*direction);
  if (const std::u16string* text = call.NonEmptyText(1)) SetViewText(call, text);
  if (!page.CurrentPageText().empty()) {
    page.SetPendingPageUrl(std::u16string(kDefaultHostRoot) + u"dict.full.html");
  }
  call.Host().ShowDefaultWindow();
  page.SetCloseCompactOnLoad(true);
  KeepTranslation(call);
  return {};
}

NativeResult openCompactView(NativeCall& call) {
  PageState& page = call.Page();
  const std::u16string* direction = call.NonEmptyText(0);
  if (call.Count() >= 2 && direction) {
    page.SetCurrentDirection(*direction);
    // The direction put aside by a grammar, synonym or reference page wins.
    RestoreSavedDirection(call);
    const std::u16string current = page.CurrentDirection();
    if (current != kDetectDirection) call.SetCurrentProfile(current);
    SetViewText(call, call.Text(1));
  }
  call.Host().ShowCompactWindow();
  page.SetCloseDefaultOnLoad(true);
  KeepTranslation(call);
  return {};
}

NativeResult pronounceText(NativeCall& call) { return Pronounce(call); }
NativeResult pronounceTextDefault(NativeCall& call) { return Pronounce(call); }

NativeResult getInflection(NativeCall& call) {
  if (call.Count() < 2) return {};
  if (const std::u16string* direction = call.NonEmptyText(0)) {
    call.Page().SetCurrentDirection(*direction);
  }
  if (call.Count() != 3) return {};
  const std::u16string text = call.TextOr(1);
  const std::u16string pos = call.TextOr(2);
  SetLookupText(call, text);
  if (pos.empty()) {
    call.Queue(u"processselectionex/");
  } else {
    call.Queue(u"processselectionex/" + text + u"/" + pos + u"/");
  }
  return {};
}

NativeResult switchPreviewProfile(NativeCall& call) {
  if (const std::u16string* type = call.NonEmptyText(0)) SwitchView(*type, call.Processor());
  return {};
}

NativeResult setInputLanguage(NativeCall& call) {
  if (call.Count() == 0) return {};
  const std::u16string* language = call.NonEmptyText(0);
  if (language) {
    call.Page().SetLastSourceLanguage(*language == u"99999" ? call.DefaultLanguage() : *language);
  }
  const std::u16string from = language ? *language : std::u16string();
  const std::u16string* pair = call.NonEmptyText(1);
  const std::u16string to = pair ? *pair : std::u16string();
  if (from == u"99999") return {};
  const std::u16string direction = from + u"-" + to;
  call.Page().SetCurrentDirection(direction);
  if (to.empty()) return {};
  call.SetCurrentProfile(direction);
  QueueSwitchProfile(call, direction);
  call.Queue(u"checkcanspeak/" + from + u"/");
  return {};
}

NativeResult getAutocomplete(NativeCall& call) {
  return QueueWithText(call, u"getautocomplete/", u"/");
}

NativeResult transformOnlDicResult(NativeCall& call) {
  return QueueWithText(call, u"transformOnlDicResult/", u"");
}

NativeResult appendTranslationDirection(NativeCall& call) {
  if (call.Count() != 5) return {};
  std::u16string command = u"appendTranslationDirection";
  for (size_t k = 0; k < 5; ++k) command += u"/" + call.TextOr(k);
  call.Queue(command);
  return {};
}

}  // namespace Natives
}  // namespace Lexiscope
