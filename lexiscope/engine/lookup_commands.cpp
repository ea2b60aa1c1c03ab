#include "lexiscope/engine/lookup_commands.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/event_log.h"
#include "lexiscope/engine/lookup_state.h"
#include "lexiscope/engine/profile_records.h"
#include "lexiscope/engine/registry_settings.h"
#include "lexiscope/engine/shell_services.h"
#include "lexiscope/engine/translation_engine.h"
#include "lexiscope/engine/translation_history.h"
#include "lexiscope/engine/url_decode.h"
#include "platform/locale.h"

namespace Lexiscope {
namespace {

constexpr int kOk = 0;
constexpr int kFailed = 31;
constexpr int32_t kSearchLimit = 500;
constexpr uint32_t kLookupBaseForms = 1;
constexpr uint32_t kLookupBaseFormsAndSuggestions = 3;
constexpr int32_t kLookupMinMTWords = 3;
constexpr int32_t kCompactSearchMinMTWords = 2;
constexpr std::u16string_view kNoCurrent = u"No current translator";
const std::u16string kAlphabetButtonsKey = std::u16string(kSettingsKey) + u"\\UseAlphabetBtns";

void Post(UINT message, LPARAM lParam = 0) { Shell()->Post(message, nullptr, lParam); }
void PostText(UINT message, std::u16string_view text, LPARAM lParam = 0) {
  Shell()->Post(message, NewTextPayload(text), lParam);
}

// The engine, or null after reporting that no translator is current.
CTranslationEngine* Engine() {
  CTranslationEngine* engine = theTranslationEngine.get();
  if (!engine || !engine->Current()) {
    ReportErrorEvent(kNoCurrent);
    return nullptr;
  }
  return engine;
}

CTranslator* CurrentTranslator() {
  CTranslationEngine* engine = Engine();
  return engine ? engine->Current() : nullptr;
}

void AddHistory(std::u16string_view word, std::u16string_view view) {
  CTranslationHistory* history = TheTranslationHistory();
  if (!history || !theTranslationEngine) return;
  history->AddEntry(std::u16string(word), theTranslationEngine->GetCurrentProfileId(),
                    theTranslationEngine->GetCurrentShortTitle(), std::u16string(view));
}

// Equal under the per-code-point lower-case mapping, unit for unit.
bool SameIgnoringCase(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && Ondrix::ToLowerText(a) == Ondrix::ToLowerText(b);
}

// The search reply holds title and score fields, TAB-separated: the titles, each ended by
// U+0000, and two more U+0000 at the end.
std::u16string SearchTitleList(std::u16string_view reply) {
  std::u16string list;
  size_t at = 0;
  const auto skipField = [&] {
    const size_t tab = reply.find(u'\t', at);
    at = tab == std::u16string_view::npos ? reply.size() : tab + 1;
  };
  while (reply.size() - at >= 2) {
    const size_t tab = reply.find(u'\t', at);
    list += reply.substr(at, tab == std::u16string_view::npos ? reply.npos : tab - at);
    list += u'\0';
    skipField();
    skipField();
  }
  list += u'\0';
  list += u'\0';
  return list;
}

// Shows the wait cursor for the object's lifetime.
class WaitCursor {
 public:
  WaitCursor() { Shell()->SetWaitCursor(true); }
  ~WaitCursor() { Shell()->SetWaitCursor(false); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// "exact" 0, "autocomplete" 1; false for anything else.
bool LookupModeOf(std::u16string_view word, uint8_t* mode) {
  if (word == u"exact") {
    *mode = kLookupExact;
    return true;
  }
  if (word == u"autocomplete") {
    *mode = kLookupAutocomplete;
    return true;
  }
  return false;
}

int ProcessSelection(CCommandProcessor& processor, const CommandArgs&) {
  const std::u16string selection = GetSelectedText();
  switch (processor.CurrentView()) {
    case ViewName::Default:
    case ViewName::Gram:
      return processor.LookupText(selection);
    case ViewName::Search:
      return processor.SearchText(selection);
  }
  return kFailed;
}

int ProcessSelectionEx(CCommandProcessor& processor, const CommandArgs& args) {
  const auto& s = args.segments;
  if (processor.CurrentView() != ViewName::Gram) return processor.SearchText(GetSelectedText());
  if (s.size() >= 2) return processor.GetWordFormsFor(UrlDecodeUtf8(s[0]), UrlDecodeUtf8(s[1]));
  return processor.GetWordForms(GetSelectedText());
}

int TranslateWord(CCommandProcessor& processor, const CommandArgs& args) {
  const auto& s = args.segments;
  const std::u16string word = UrlDecodeUtf8(s[2]);
  theLookupState.SetSelection(word);
  if (const int rc = processor.SwitchProfile(s[1], false); rc != kOk) return rc;
  uint8_t mode = kLookupAutocomplete;
  if (!LookupModeOf(s[0], &mode)) {
    LogEvent(u"Invalid translation command");
    return kFailed;
  }
  theLookupState.SetLookupMode(mode);
  SetSearchText(word);
  SwitchView(u"default", processor);
  return processor.LookupText(word);
}

int AnalyzeWord(CCommandProcessor& processor, const CommandArgs& args) {
  const auto& s = args.segments;
  if (const int rc = processor.SwitchProfile(s[1], false); rc != kOk) return rc;
  uint8_t mode = kLookupAutocomplete;
  if (!LookupModeOf(s[0], &mode)) {
    LogEvent(u"Invalid analyze command");
    return kFailed;
  }
  theLookupState.SetLookupMode(mode);
  const std::u16string word = UrlDecodeUtf8(s[2]);
  if (s.size() >= 4) {
    SwitchView(u"gram", processor);
    return processor.GetWordFormsFor(word, UrlDecodeUtf8(s[3]));
  }
  SetSearchText(word);
  SwitchView(u"gram", processor);
  return processor.LookupText(word);
}

}  // namespace

std::u16string TrimSelection(std::u16string_view text) {
  const size_t first = text.find_first_not_of(u" \t\n\r");
  const size_t last = text.find_last_not_of(u" \t\n\r\\");
  if (first == std::u16string_view::npos || last == std::u16string_view::npos)
    return std::u16string(text);
  return std::u16string(text.substr(first, last - first + 1));
}

std::u16string GetSelectedText() {
  std::u16string text = TrimSelection(theLookupState.GetSelection());
  std::replace(text.begin(), text.end(), u'\\', u' ');
  return text;
}

void SetSearchText(std::u16string_view text) {
  std::u16string trimmed = TrimSelection(text);
  Shell()->SetCurrentPageText(trimmed);
  PostText(WM_SETSELECTIONTEXT, trimmed, 1);
  Post(WM_REFRESHVIEW);
}

int PostTitleList() {
  CTranslationEngine* engine = theTranslationEngine.get();
  CTranslator* current = engine ? engine->Current() : nullptr;
  if (!current) return kOk;
  // Before the first profile switch the translator has no list yet.
  current->LoadTitleList(false);
  Shell()->Post(
      WM_TITLELISTREADY,
      NewSharedPayload(std::const_pointer_cast<CAutocompleteData>(current->Titles().Current())), 0);
  return kOk;
}

void TitleListCheck() {
  if (theLookupState.IsTitleListLoaded()) return;
  PostTitleList();
  theLookupState.SetTitleListLoaded(true);
}

int ReloadAutocomplete() {
  CTranslator* current = CurrentTranslator();
  if (!current) return kFailed;
  int32_t index = 0;
  std::u16string title;
  bool found = false;
  if (current->Autocomplete(u"", 0, &index, &title, &found) != kEngineOk) {
    LogEvent(u"Autocomplete failed");
    return kFailed;
  }
  Post(WM_LOOKUPSTATE, index);
  return kOk;
}

int SetScreenKeyboardState(std::u16string_view state) {
  CTranslator* current = CurrentTranslator();
  if (!current) return kFailed;
  PostText(WM_KEYBOARDLAYOUT, current->Alphabet());
  PostText(WM_SCREENKEYBOARDSTATE, state);
  return kOk;
}

int CCommandProcessor::SwitchProfile(std::u16string_view name, bool reload) {
  WaitCursor waitCursor;
  CTranslationEngine* engine = Engine();
  if (!engine) return kFailed;
  std::u16string reverse;
  if (engine->GetReverseDirection(&reverse) != kEngineOk) return kFailed;
  const std::u16string previous = engine->GetCurrentProfileId();
  std::u16string id(name);
  if (name == u"reverse") id = reverse;
  if (name == u"current") id = previous;

  if (engine->SetTranslator(id) != kEngineOk) {
    LogEvent(u"Unable to switch to profile: " + id);
    return kFailed;
  }
  CTranslator* current = engine->Current();
  const std::u16string newReverse = current->ReverseDirection();
  const bool rebuild = reload || current->IsTitleListStale();
  if (!rebuild && id == previous) return kOk;

  Post(WM_PROFILESWITCHSTATE, id != newReverse ? 1 : 0);
  // Without a valid cache the list is exported meanwhile: the first keys do not wait for it.
  current->StartTitleList(rebuild);
  theLookupState.SetTitleListLoaded(false);
  WriteRegistryString(kSettingsKey, u"DefaultProfile", id);
  if (CAppState* state = TheAppState()) {
    const std::vector<ProfileRecord> records = theProfileList.Snapshot();
    const bool machineTranslatable = std::any_of(
        records.begin(), records.end(),
        [&](const ProfileRecord& record) { return record.machineTranslation && record.id == id; });
    auto lock = state->LockSettings();
    state->SetCurrentProfile(id);
    if (machineTranslatable) state->SetMTProfile(id);
  }
  Post(WM_PROFILECHANGED);
  Post(WM_PROFILESWITCHED);

  DWORD useAlphabet = 0;
  const bool enabled =
      ReadRegistryDwordUserFirst(kAlphabetButtonsKey, id, &useAlphabet) == kRegistryOk &&
      useAlphabet != 0;
  SetScreenKeyboardState(enabled ? u"enable" : u"disable");
  if (Shell()->HasActiveWindow()) Shell()->InvalidateActiveWindow();
  Post(WM_REFRESHVIEW);
  return kOk;
}

int CCommandProcessor::LookupText(std::u16string_view text) {
  TitleListCheck();
  theLookupState.SetMinMTWordCount(kLookupMinMTWords);
  CTranslationEngine* engine = Engine();
  if (!engine) return kFailed;
  CTranslator* current = engine->Current();
  int32_t index = 0;
  std::u16string title;
  bool found = false;
  // Without a title list nothing would match and the empty title would be looked up.
  if (current->LoadTitleList(false) != kEngineOk ||
      current->Autocomplete(text, static_cast<int32_t>(text.size()), &index, &title, &found) !=
          kEngineOk) {
    LogEvent(u"Lookup failed");
    return kFailed;
  }
  if (theLookupState.GetLookupMode() == kLookupExact) {
    theLookupState.SetLookupMode(kLookupAutocomplete);
    title = text;
  }
  SetNotExactMatch(!SameIgnoringCase(text, title));
  Post(WM_LOOKUPSTATE, index);

  const std::u16string view = GetCurrentView();
  CAppState* state = TheAppState();
  if (!text.empty() && (!state || state->GetAutoTransl())) {
    AddHistory(title, view);
    std::u16string page;
    if (engine->Lookup(view, text, title, NotExactMatch(), kLookupBaseForms, u"", u"", &page) ==
        kEngineOk)
      PostText(WM_SHOWRESULTS, page);
  }
  if (CurrentView() == ViewName::Gram) LastWordFormsTitle() = title;
  return kOk;
}

int CCommandProcessor::SearchText(std::u16string_view text) {
  if (text.empty()) return kOk;
  theLookupState.SetTitleListLoaded(false);
  std::u16string& work = WorkBuffer();
  work.clear();
  if (CurrentView() != ViewName::Search) {
    if (Shell()->ActiveViewKind() == kCompactView) {
      theLookupState.SetMinMTWordCount(kCompactSearchMinMTWords);
      Post(WM_MTNOTAPPLICABLE);
    }
    SetView(ViewName::Search);
    CTranslator* current = CurrentTranslator();
    if (!current) return kFailed;
    if (current->Search(text, kSearchLimit, &work) != kEngineOk) {
      LogEvent(u"Search failed");
      return kFailed;
    }
    PostText(WM_SEARCHRESULTS, SearchTitleList(work));
  }
  const std::u16string view = GetCurrentView();
  AddHistory(text, view);
  Post(WM_REFRESHVIEW);
  work.clear();
  CTranslationEngine* engine = Engine();
  if (!engine) return kFailed;
  if (engine->Lookup(view, u"", text, false, kLookupBaseFormsAndSuggestions, u"", u"", &work) ==
      kEngineOk)
    PostText(WM_SHOWRESULTS, work);
  return kOk;
}

int CCommandProcessor::GetWordFormsFor(std::u16string_view word, std::u16string_view partOfSpeech) {
  TitleListCheck();
  const std::u16string view = GetCurrentView();
  AddHistory(word, view);
  Post(WM_REFRESHVIEW);
  CTranslationEngine* engine = Engine();
  std::u16string page;
  if (!engine || engine->Lookup(view, u"", LastWordFormsTitle(), NotExactMatch(), kLookupBaseForms,
                                word, partOfSpeech, &page) != kEngineOk) {
    LogEvent(u"Word forms retrieval failed");
    return kFailed;
  }
  PostText(WM_SHOWRESULTS, page);
  return kOk;
}

int CCommandProcessor::GetWordForms(std::u16string_view text) {
  TitleListCheck();
  if (CurrentView() == ViewName::Gram) LastWordFormsTitle() = text;
  if (text.empty()) return kOk;
  const std::u16string view = GetCurrentView();
  AddHistory(text, view);
  Post(WM_REFRESHVIEW);
  CTranslationEngine* engine = Engine();
  std::u16string page;
  if (!engine || engine->Lookup(view, u"", text, NotExactMatch(), kLookupBaseForms, u"", u"",
                                &page) != kEngineOk) {
    LogEvent(u"Word forms retrieval failed");
    return kFailed;
  }
  PostText(WM_SHOWRESULTS, page);
  return kOk;
}

void FillLookupSlots(CommandHandlers& handlers) {
  const auto slot = [&](Command command) -> CommandSlot& {
    return handlers[static_cast<size_t>(command)];
  };
  slot(Command::SwitchProfile) = [](CCommandProcessor& processor, const CommandArgs& args) {
    return processor.SwitchProfile(args.segments[0], args.flag);
  };
  slot(Command::ProcessSelection) = ProcessSelection;
  slot(Command::ProcessSelectionEx) = ProcessSelectionEx;
  slot(Command::TranslateWord) = TranslateWord;
  slot(Command::TranslateSelection) = [](CCommandProcessor& processor, const CommandArgs&) {
    SwitchView(u"default", processor);
    const int rc = processor.LookupText(GetSelectedText());
    // After the results, if any: whatever came, the look-up is over.
    Post(WM_SELECTIONLOOKUPENDED);
    return rc;
  };
  slot(Command::SearchSelection) = [](CCommandProcessor& processor, const CommandArgs&) {
    return processor.SearchText(GetSelectedText());
  };
  slot(Command::AnalyzeWord) = AnalyzeWord;
  slot(Command::AnalyzeSelection) = [](CCommandProcessor& processor, const CommandArgs&) {
    SwitchView(u"gram", processor);
    return processor.LookupText(GetSelectedText());
  };
  slot(Command::GetFormsSelection) = [](CCommandProcessor& processor, const CommandArgs&) {
    return processor.GetWordForms(GetSelectedText());
  };
  slot(Command::LoadTitleList) = [](CCommandProcessor&, const CommandArgs&) {
    TitleListCheck();
    return kOk;
  };
  slot(Command::ReloadToa) = [](CCommandProcessor&, const CommandArgs&) {
    return ReloadAutocomplete();
  };
  slot(Command::SetScrKeyboardState) = [](CCommandProcessor&, const CommandArgs& args) {
    return SetScreenKeyboardState(args.segments[0]);
  };
}

}  // namespace Lexiscope
