#include "lexiscope/engine/page_assist_commands.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/event_log.h"
#include "lexiscope/engine/lookup_commands.h"
#include "lexiscope/engine/lookup_state.h"
#include "lexiscope/engine/mt_commands.h"
#include "lexiscope/engine/profile_records.h"
#include "lexiscope/engine/shell_services.h"
#include "lexiscope/engine/translation_engine.h"
#include "lexiscope/engine/url_decode.h"
#include "lexiscope/vocabulary/escape_js.h"
#include "lexiscope/vocabulary/language_detector.h"
#include "lexiscope/vocabulary/url_segment.h"

namespace Lexiscope {
namespace {

constexpr int kOk = 0;
constexpr int kFailed = 31;
constexpr std::u16string_view kSuggestionEnd = u"!-!";
constexpr int32_t kDetectMinMTWords = 2;
// Base forms too: an inflected word ("mājai") belongs to the language whose morphology leads it
// to a title ("māja").
constexpr uint32_t kDetectLookupFlags = 1;

constexpr std::array<std::pair<std::u16string_view, std::u16string_view>, 7> kDetectedLanguages = {{
    {u"ENGLISH", u"1033"},
    {u"LATVIAN", u"1062"},
    {u"RUSSIAN", u"1049"},
    {u"GERMAN", u"1031"},
    {u"ESTONIAN", u"1061"},
    {u"LITHUANIAN", u"1063"},
    {u"FRENCH", u"1036"},
}};

CTranslationEngine* Engine() {
  if (!theTranslationEngine) ReportErrorEvent(u"No current translator");
  return theTranslationEngine.get();
}

// The selection trim, then every backslash made a space, as the selection is read.
std::u16string CleanText(std::u16string_view text) {
  std::u16string clean = TrimSelection(text);
  for (char16_t& c : clean) {
    if (c == u'\\') c = u' ';
  }
  return clean;
}

bool IsMachineTranslationProfile(std::u16string_view id) {
  for (const ProfileRecord& record : theProfileList.Snapshot()) {
    if (record.id == id && record.machineTranslation) return true;
  }
  return false;
}

int DispatchTranslateWord(CCommandProcessor& processor, std::u16string_view profile,
                          std::u16string_view text) {
  processor.ProcessCommand(std::u16string(kCommandScheme) + u"translateword/autocomplete/" +
                           std::u16string(profile) + u"/" + PercentEncodeSegment(text));
  return kOk;
}

int GetAutocomplete(const CommandArgs& args) {
  CTranslationEngine* engine = Engine();
  if (!engine) return kFailed;
  int32_t index = 0;
  std::u16string title;
  if (engine->GetAutocomplete(UrlDecodeUtf8(args.segments[0]), &index, &title) != kEngineOk) {
    return kFailed;
  }
  Shell()->RunPageScript(u"View.autocompleteRetrived(\"" + EscapeJsString(title) + u"\");");
  return kOk;
}

int GetSuggestions() {
  std::u16string answer;
  int result = kFailed;
  if (CTranslationEngine* engine = Engine()) {
    result = engine->GetSuggestions(Shell()->CurrentPageText(), kMaxSuggestions, &answer);
  }
  SuggestionsText.Set(FormatSuggestions(answer));
  return result;
}

int TransformOnlDicResult(const CommandArgs& args) {
  CTranslationEngine* engine = Engine();
  if (!engine) return kFailed;
  std::u16string html;
  if (engine->TransformOnlineResult(UrlDecodeUtf8(args.text), &html) != kEngineOk) return kFailed;
  if (Shell()->HasBrowser()) {
    Shell()->RunPageScript(u"View.OnlDicTransformedStringRetrieved(\"" + EscapeJsString(html) +
                           u"\", \"" + EscapeJsString(GetSelectedText()) + u"\");");
  }
  return kOk;
}

int ProcessSelectionExPlugin(CCommandProcessor& processor) {
  std::u16string text = GetSelectedText();
  if (processor.CurrentView() == ViewName::Gram) return processor.GetWordForms(text);
  if (!Shell()->HasBrowser()) return processor.SearchText(text);
  // Only a line end or NUL that a copy added is dropped; the text itself stays whole.
  if (!text.empty() && (text.back() == u'\0' || text.back() == u'\n' || text.back() == u'\r')) {
    text.pop_back();
  }
  const std::u16string id = LanguageIdForDetectedName(LanguageDetector(text).name());
  // The page decodes its text argument, so the text travels encoded.
  Shell()->RunPageScript(u"View.translateText(\"" + EscapeJsString(id) + u"\",\"" +
                         EscapeJsString(PercentEncodeSegment(text)) + u"\");");
  return kOk;
}

// Whether a text is the one being looked up, read as the selection is read.
bool IsCurrentLookup(std::u16string_view text) {
  std::u16string asRead(text);
  std::replace(asRead.begin(), asRead.end(), u'/', u' ');
  return CleanText(asRead) == CleanText(theLookupState.GetSelection());
}

// The profiles to try for a text whose language the detector could not tell: the current
// one, its reverse, then the others in the list's order.
std::vector<std::u16string> DetectionCandidates(CTranslationEngine& engine) {
  std::vector<std::u16string> ids;
  const auto add = [&ids](const std::u16string& id) {
    if (!id.empty() && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  };
  const std::u16string current = engine.GetCurrentProfileId();
  add(current);
  std::u16string reverse;
  if (!current.empty() && engine.GetReverseDirectionOf(current, &reverse) == kEngineOk) {
    add(reverse);
  }
  for (const ProfileRecord& record : theProfileList.Snapshot()) add(record.id);
  return ids;
}

// A text the detector could not place (a single word, mostly) takes the language of the first
// installed profile whose dictionaries have an entry for it or for one of its base forms: that
// profile becomes current and the page shows its source language and takes its direction.
// Without one the page shows the detector's name, as before.
int DetectByDictionaries(CCommandProcessor& processor, std::u16string_view name,
                         std::u16string_view text) {
  CTranslationEngine* engine = Engine();
  if (!engine) return kFailed;
  // The user has looked up another text since this one was queued: its answer would take the
  // page and the profile away from the newer lookup.
  if (!IsCurrentLookup(text)) return kOk;
  std::u16string found;
  if (!text.empty()) {
    for (const std::u16string& id : DetectionCandidates(*engine)) {
      bool hasEntry = false;
      if (engine->BackgroundLookup(id, text, &hasEntry, kDetectLookupFlags) == kEngineOk &&
          hasEntry) {
        found = id;
        break;
      }
    }
  }
  const size_t dash = found.find(u'-');
  if (dash == std::u16string::npos || processor.SwitchProfile(found, true) != kOk) {
    Shell()->RunPageScript(u"View.printDetectedLanguage(\"" + EscapeJsString(name) + u"\");");
    return kOk;
  }
  Shell()->RunPageScript(u"View.printDetectedLanguage(\"" + EscapeJsString(found.substr(0, dash)) +
                         u"\",\"" + EscapeJsString(found) + u"\");");
  return kOk;
}

}  // namespace

std::u16string FormatSuggestions(std::u16string_view answer) {
  if (answer.empty()) answer = u" ";
  std::u16string out;
  std::u16string_view previous;
  bool havePrevious = false;
  size_t position = 0;
  size_t at = 0;
  while (at <= answer.size()) {
    size_t tab = answer.find(u'\t', at);
    if (tab == std::u16string_view::npos) tab = answer.size();
    const std::u16string_view piece = answer.substr(at, tab - at);
    at = tab + 1;
    if (piece.empty()) continue;
    if (position++ % 2 != 0) continue;
    if (havePrevious && piece == previous) continue;
    out.append(piece);
    out.append(kSuggestionEnd);
    previous = piece;
    havePrevious = true;
  }
  return out;
}

std::u16string LanguageIdForDetectedName(std::u16string_view name) {
  for (const auto& [detected, id] : kDetectedLanguages) {
    if (detected == name) return std::u16string(id);
  }
  const CAppState* state = TheAppState();
  return state ? state->GetDefaultLanguage() : std::u16string();
}

int TranslateWordWithDetect(CCommandProcessor& processor, std::u16string_view text) {
  CTranslationEngine* engine = Engine();
  if (!engine) return kFailed;
  const std::u16string profile = engine->GetCurrentProfileId();
  if (CountWords(text) > kMaxLookupWords && Shell()->ActiveViewKind() != kCompactView) {
    theLookupState.SetSelection(std::u16string(text));
    if (IsMachineTranslationProfile(profile)) {
      processor.ProcessCommand(std::u16string(kCommandScheme) +
                               u"translateviatexttranslator/keep_profile");
    } else {
      SetSearchText(text);
      processor.SearchText(text);
    }
    return kOk;
  }
  theLookupState.SetMinMTWordCount(kDetectMinMTWords);
  bool found = false;
  if (engine->BackgroundLookup(profile, text, &found) != kEngineOk) return kFailed;
  if (found) return DispatchTranslateWord(processor, profile, text);
  std::u16string reverse;
  bool foundReverse = false;
  if (engine->GetReverseDirectionOf(profile, &reverse) != kEngineOk ||
      engine->BackgroundLookup(reverse, text, &foundReverse) != kEngineOk) {
    return kFailed;
  }
  return DispatchTranslateWord(processor, foundReverse ? reverse : profile, text);
}

void FillPageAssistSlots(CommandHandlers& handlers) {
  const auto slot = [&handlers](Command command) -> CommandSlot& {
    return handlers[static_cast<size_t>(command)];
  };
  slot(Command::GetAutocomplete) = [](CCommandProcessor&, const CommandArgs& args) {
    return GetAutocomplete(args);
  };
  slot(Command::GetSuggestions) = [](CCommandProcessor&, const CommandArgs&) {
    return GetSuggestions();
  };
  slot(Command::TransformOnlDicResult) = [](CCommandProcessor&, const CommandArgs& args) {
    return TransformOnlDicResult(args);
  };
  slot(Command::ProcessSelectionExPlugin) = [](CCommandProcessor& processor, const CommandArgs&) {
    return ProcessSelectionExPlugin(processor);
  };
  slot(Command::DetectByDictionaries) = [](CCommandProcessor& processor, const CommandArgs& args) {
    return DetectByDictionaries(processor, UrlDecodeUtf8(args.segments[0]),
                                CleanText(UrlDecodeUtf8(args.segments[1])));
  };
  slot(Command::TranslateWordWithDetect) = [](CCommandProcessor& processor,
                                              const CommandArgs& args) {
    return TranslateWordWithDetect(processor, CleanText(UrlDecodeUtf8(args.segments[0])));
  };
}

}  // namespace Lexiscope
