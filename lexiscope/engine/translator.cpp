#include "lexiscope/engine/translator.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <new>
#include <set>
#include <vector>

#include "common/guids.h"
#include "common/handshake.h"
#include "common/log_text.h"
#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/event_log.h"
#include "lexiscope/engine/grammar_view.h"
#include "lexiscope/engine/long_entries.h"
#include "lexiscope/engine/lookup_result.h"
#include "lexiscope/engine/lookup_state.h"
#include "lexiscope/engine/profile_records.h"
#include "lexiscope/engine/registry_settings.h"
#include "lexiscope/engine/shell_services.h"
#include "platform/locale.h"
#include "platform/registry.h"
#include "platform/stop_request.h"

namespace Lexiscope {

namespace {

using Ondrix::BStr;
using Ondrix::ComPtr;

constexpr std::u16string_view kLookupError = u"COM error during lookup";
// A dropped part of a lookup result or description is logged by its start.
constexpr size_t kLoggedPartLength = 100;
constexpr std::u16string_view kAnalyzeError = u"COM error during analyze";
constexpr std::u16string_view kDescriptionError =
    u"COM error while preparing description information";
const std::u16string kFakeDicStateKey = std::u16string(kSettingsKey) + u"\\FakeDicState";
// A default user dictionary that the user deleted is not listed again: 1 per short title.
const std::u16string kDeletedDefaultDicKey = std::u16string(kSettingsKey) + u"\\DeletedDefaultDics";
// The whole profile goes into its title list: each reader's answer is bounded by its own
// titles, not by a count.
constexpr LONG kAllTitles = 0x7FFFFFFF;
constexpr std::u16string_view kDictionariesKey = u"Software\\Ondrix\\Dictionaries\\";
constexpr std::u16string_view kReverseMark = u"*Rev";
// The size of a profile's files from which its title list is exported on a thread of its own:
// sets of some hundred thousand titles, whose export takes seconds.
constexpr uint64_t kBackgroundExportBytes = uint64_t{16} << 20;

std::u16string Decimal(int64_t value) {
  const std::string text = std::to_string(value);
  return std::u16string(text.begin(), text.end());
}

// The decimal value of a language text; 0 when it is not a number.
LCID LanguageId(std::u16string_view text) {
  uint32_t value = 0;
  if (text.empty()) return 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9' || value > 0x0FFFFFFF) return 0;
    value = value * 10 + static_cast<uint32_t>(c - u'0');
  }
  return value;
}

const char16_t* TrueFalse(bool value) { return value ? u"true" : u"false"; }

// What the event log says of a user dictionary that the profile could not load, by reason.
std::u16string_view UnavailableText(std::u16string_view reason) {
  if (reason == u"missing") return u"its file is missing";
  if (reason == u"description-missing") return u"its description file is missing";
  if (reason == u"description-too-large") return u"its description file is larger than 1 MB";
  if (reason == u"description-utf16") return u"its description file is saved as UTF-16";
  if (reason == u"description-bad") return u"its description lacks the id, type or language";
  return u"its words cannot be read";
}

// Each user dictionary that cannot be loaded is logged once for as long as it stays so, and
// again for another reason or after it loaded once more.
void LogUnavailableUserDictionaries(xmlDoc* doc) {
  static std::map<std::u16string, std::u16string> logged;  // file to reason; engine thread
  for (xmlNode* node : Xml::SelectNodes(doc, nullptr, "/description/resource[@type='user']")) {
    std::u16string name;
    std::u16string reason;
    if (!Xml::GetAttribute(node, "name", &name)) continue;
    if (!Xml::GetAttribute(node, "unavailable", &reason) || reason.empty()) {
      logged.erase(name);
      continue;
    }
    auto [at, added] = logged.try_emplace(name, reason);
    if (!added && at->second == reason) continue;
    at->second = reason;
    const std::u16string why(UnavailableText(reason));
    LogEvent(u"User dictionary not loaded, " + why + u": " +
             Ondrix::LogText(name, Ondrix::kMaxLogTextLength - why.size() - 40));
  }
}

// A stopped lookup gives no page, so that its caller posts none.
int Stopped(std::u16string* out) {
  out->clear();
  return kEngineFailed;
}

// The profile's exported titles, for the title list.
class ReaderTitleSource : public TitleSource {
 public:
  explicit ReaderTitleSource(IDictionaryReader2* reader) : reader_(reader) {}
  bool GetTitles(std::u16string* text) override {
    BStr start(u"");
    BStr titles;
    LONG position = 0;
    if (FAILED(reader_->GetTitles(start.Get(), kAllTitles, &position, titles.Put())) ||
        !titles.Get())
      return false;
    *text = titles.Str();
    return true;
  }
  bool GetWindow(std::u16string_view start, int32_t count, std::u16string* text) override {
    BStr titles;
    LONG position = 0;
    if (FAILED(reader_->GetTitles(BStr(start).Get(), count, &position, titles.Put())) ||
        !titles.Get())
      return false;
    *text = titles.Str();
    return true;
  }

 private:
  IDictionaryReader2* reader_;
};

// The profile's titles from a profile manager of its own, for an export on another thread than
// the translator's: made, used and released on that thread.
class OwnProfileTitleSource : public TitleSource {
 public:
  explicit OwnProfileTitleSource(std::u16string_view id) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ComPtr<IUnknown> object;
    ComPtr<IProfileManager2> manager;
    VARIANT_BOOL loaded = VARIANT_FALSE;
    if (SUCCEEDED(CoCreateInstance(CLSID_OXDictionaryProfileManager, nullptr, CLSCTX_ALL,
                                   IID_IUnknown, object.PutVoid())) &&
        object && SUCCEEDED(object.As(IID_IProfileManager2, &manager)) && manager &&
        SUCCEEDED(object.As(IID_IDictionaryReader2, &reader_)) && reader_ &&
        manager->LoadProfile(BStr(id).Get(), &loaded) == S_OK && loaded == VARIANT_TRUE) {
      Ondrix::PassHandshake(reader_.Get());
      manager_ = std::move(manager);
    } else {
      reader_.Reset();
    }
  }
  ~OwnProfileTitleSource() override {
    reader_.Reset();
    manager_.Reset();
    CoUninitialize();
  }
  OwnProfileTitleSource(const OwnProfileTitleSource&) = delete;
  OwnProfileTitleSource& operator=(const OwnProfileTitleSource&) = delete;

  bool GetTitles(std::u16string* text) override {
    return reader_ && ReaderTitleSource(reader_.Get()).GetTitles(text);
  }
  bool GetWindow(std::u16string_view start, int32_t count, std::u16string* text) override {
    return reader_ && ReaderTitleSource(reader_.Get()).GetWindow(start, count, text);
  }

 private:
  ComPtr<IProfileManager2> manager_;
  ComPtr<IDictionaryReader2> reader_;
};

// The files a profile's dictionaries are read from, as their registry records name them (both
// hives, each dictionary once): a file set's index and data files, or a user dictionary.
std::vector<std::filesystem::path> ProfileDataFiles(std::u16string_view profileId) {
  const std::u16string profileKey = std::u16string(kDictionariesKey) + std::u16string(profileId);
  std::set<std::u16string> ids;
  for (Ondrix::RegRoot hive : {Ondrix::RegRoot::LocalMachine, Ondrix::RegRoot::CurrentUser}) {
    Ondrix::RegKey key;
    std::vector<std::u16string> names;
    if (Ondrix::RegKey::Open(hive, profileKey, Ondrix::RegAccess::Read, &key) == 0 &&
        key.SubKeyNames(&names) == 0)
      ids.insert(names.begin(), names.end());
  }
  std::vector<std::filesystem::path> files;
  for (const std::u16string& id : ids) {
    std::u16string url;
    if (ReadRegistryStringUserFirst(profileKey + u"\\" + id, u"URL", &url) != kRegistryOk ||
        url.empty())
      continue;
    if (url.size() > kReverseMark.size() && url.ends_with(kReverseMark))
      url.resize(url.size() - kReverseMark.size());
    const std::string base = Ondrix::Utf16ToUtf8(url);
    for (const char* extension : {"", ".oxidx", ".oxrev", ".oxdic"})
      files.emplace_back(base + extension);
  }
  return files;
}

}  // namespace

std::unique_ptr<TitleSource> NewProfileTitleSource(std::u16string_view profileId) {
  return std::make_unique<OwnProfileTitleSource>(profileId);
}

CTranslator::CTranslator(std::u16string id, std::u16string source, std::u16string target,
                         std::u16string title, std::u16string shortTitle, std::u16string lowerTitle,
                         std::u16string alphabet, IDictionaryManager2* dictionaryManager)
    : dictionaryManager_(dictionaryManager),
      id_(std::move(id)),
      source_(std::move(source)),
      target_(std::move(target)),
      title_(std::move(title)),
      lowerTitle_(std::move(lowerTitle)),
      shortTitle_(std::move(shortTitle)),
      alphabet_(std::move(alphabet)) {
  titleList_.MarkStale();
  usageCount_ = ReadProfileUsage(id_);
}

CTranslator::~CTranslator() {
  if (initialised_) WriteProfileUsage(id_, usageCount_);
}

int CTranslator::Init() {
  if (initialised_) return kEngineOk;
  try {
    ComPtr<IUnknown> object;
    const HRESULT created = CoCreateInstance(CLSID_OXDictionaryProfileManager, nullptr, CLSCTX_ALL,
                                             IID_IUnknown, object.PutVoid());
    ComPtr<IProfileManager2> manager;
    ComPtr<IDictionaryReader2> reader;
    ComPtr<IDictionaryEditor> editor;
    VARIANT_BOOL loaded = VARIANT_FALSE;
    const bool connected =
        SUCCEEDED(created) && object && SUCCEEDED(object.As(IID_IProfileManager2, &manager)) &&
        manager && SUCCEEDED(object.As(IID_IDictionaryReader2, &reader)) && reader &&
        SUCCEEDED(object.As(IID_IDictionaryEditor, &editor)) && editor &&
        SUCCEEDED(manager->SetDictionaryManager(dictionaryManager_)) &&
        manager->LoadProfile(BStr(id_).Get(), &loaded) == S_OK && loaded == VARIANT_TRUE;
    if (!connected) {
      ReportErrorEvent(u"COM error while initializing translator");
      return kEngineFailed;
    }
    // A refused answer leaves the translator connected: the protected calls then fail.
    Ondrix::PassHandshake(reader.Get());
    profileManager_ = std::move(manager);
    reader_ = std::move(reader);
    editor_ = std::move(editor);
    initialised_ = true;
    return kEngineOk;
  } catch (const std::bad_alloc&) {
    return kEngineFailed;
  }
}

bool CTranslator::EnsureInitialised() {
  if (initialised_) return true;
  if (Init() == kEngineOk) return true;
  ReportErrorEvent(u"Translator initialization failed");
  return false;
}

void CTranslator::DictionariesChanged() {
  titleList_.MarkStale();
  description_.reset();
}

void CTranslator::AppendDescription(xmlDoc* doc, xmlNode* parent) {
  if (!description_) {
    std::u16string text;
    GetDescription(&text);
  }
  xmlNode* root = description_ ? xmlDocGetRootElement(description_.get()) : nullptr;
  if (!root) return;
  if (xmlNode* copy = xmlDocCopyNode(root, doc, 1)) {
    if (!xmlAddChild(parent, copy)) xmlFreeNode(copy);
  }
}

int CTranslator::Lookup(std::u16string* out, std::u16string_view phrase, std::u16string_view word,
                        const Xml::Stylesheet* sheet, bool autocomplete, uint32_t flags, int kind,
                        IDictionaryManager2* morphologySource) {
  if (!EnsureInitialised()) return kEngineFailed;
  try {
    std::u16string cleaned(word);
    std::erase_if(cleaned, [](char16_t c) { return c == u'\r' || c == u'\n'; });
    BStr result;
    const HRESULT hr = profileManager_->LookupEx(BStr(cleaned).Get(), flags, result.Put());
    // A newer lookup or quitting took over (command_processor.h): nothing of this one is shown,
    // here or after the parse and the transform, which look at the request as they go.
    if (Ondrix::StopRequested()) return Stopped(out);
    theLastLookupHadEntries =
        result.Get() && result.View().find(u"<entry resource_id=") != std::u16string_view::npos;
    if (FAILED(hr) || !result.Get()) {
      LogEvent(kLookupError);
      return kEngineOk;
    }
    // Our profile manager's document: a part of it that does not parse goes alone, and the
    // entries are cut to what the page can show.
    std::vector<std::u16string> dropped;
    Xml::DocPtr doc = ParseLookupResult(result.View(), &dropped);
    if (Ondrix::StopRequested()) return Stopped(out);
    for (const std::u16string& part : dropped)
      LogEvent(u"Lookup result part not shown, not well-formed: " +
               Ondrix::LogText(part, kLoggedPartLength));
    std::vector<xmlNode*> entries;
    if (doc) entries = Xml::SelectNodes(doc.get(), nullptr, "/entries");
    if (entries.empty()) {
      out->clear();
      LogEvent(kLookupError);
      return kEngineOk;
    }
    xmlNode* root = entries.front();
    // What is too long to render in good time is cut; the page says so.
    ShortenLongEntries(root);
    Xml::SetAttribute(root, "uilang", Decimal(Shell()->UiLanguage()));
    Xml::SetAttribute(root, "short", shortTitle_);
    if (autocomplete) Xml::SetAttribute(root, "autocomplete", u"true");
    if (kind == kLookupAddUserWord) Xml::SetAttribute(root, "adduserword", u"true");
    if (kind == kLookupReportTranslation) Xml::SetAttribute(root, "reporttrans", u"true");
    if (kind == kLookupSearch) Xml::SetAttribute(root, "search", u"true");
    CAppState* state = TheAppState();
    Xml::SetAttribute(root, "qdrurl", state ? state->GetQdrUrl() : std::u16string());
    Xml::SetAttribute(root, "hasspeaker", TrueFalse(hasSpeaker_));
    if (morphologySource && (kind == kLookupPlain || kind == kLookupSearch))
      Xml::SetAttribute(root, "wordforms", TrueFalse(HasWordForms(cleaned, morphologySource)));
    AppendDescription(doc.get(), root);

    if (!sheet) {
      *out = Xml::SerializeRoot(doc.get());
      return kEngineOk;
    }
    const Xml::TransformParams params = {
        {"ReportUrl", state ? state->GetReportUrl() : std::u16string()},
        {"queryPhrase", std::u16string(phrase)},
        {"mtServiceURL", state ? state->GetMTServiceUrl() : std::u16string()},
        {"isOnline", TrueFalse(IsMachineTranslationSystem(id_))},
        {"compact", TrueFalse(Shell()->ActiveViewKind() == kCompactView)},
        {"mt-enabled", TrueFalse(state && state->IsMTEnabled())},
        {"OnlDicEnabled", TrueFalse(state && state->GetOnlDicEnabled())},
    };
    std::string error;
    if (!Xml::Transform(*sheet, doc.get(), params, out, &error)) {
      if (Ondrix::StopRequested()) return Stopped(out);
      LogEvent(kLookupError);
    }
    return kEngineOk;
  } catch (const std::bad_alloc&) {
    out->clear();
    LogEvent(kLookupError);
    return kEngineOk;
  }
}

int CTranslator::TransformOnlineResult(std::u16string_view text, const Xml::Stylesheet* sheet,
                                       std::u16string* out) {
  if (!EnsureInitialised()) return kEngineFailed;
  try {
    Xml::DocPtr doc = Xml::ParseXml(text, nullptr);
    std::vector<xmlNode*> entries;
    if (doc) entries = Xml::SelectNodes(doc.get(), nullptr, "/entries");
    if (entries.empty()) {
      out->clear();
      LogEvent(kLookupError);
      return kEngineOk;
    }
    xmlNode* root = entries.front();
    Xml::SetAttribute(root, "uilang", Decimal(Shell()->UiLanguage()));
    Xml::SetAttribute(root, "short", shortTitle_);
    Xml::SetAttribute(root, "from", source_);
    Xml::SetAttribute(root, "to", target_);
    AppendDescription(doc.get(), root);
    if (!sheet) {
      *out = Xml::SerializeRoot(doc.get());
      return kEngineOk;
    }
    const Xml::TransformParams params = {
        {"isOnline", u"true"}, {"compact", u"false"}, {"isOnlDicResult", u"true"}};
    std::string error;
    if (!Xml::Transform(*sheet, doc.get(), params, out, &error)) LogEvent(kLookupError);
    return kEngineOk;
  } catch (const std::bad_alloc&) {
    out->clear();
    LogEvent(kLookupError);
    return kEngineOk;
  }
}

int CTranslator::Search(std::u16string_view word, int32_t maxCount, std::u16string* out) {
  if (!EnsureInitialised()) return kEngineFailed;
  BStr result;
  if (FAILED(reader_->Search(BStr(word).Get(), maxCount, result.Put())) || !result.Get()) {
    LogEvent(u"COM error while searching");
    return kEngineOk;
  }
  *out = result.Str();
  return kEngineOk;
}

namespace {

// The morphology of a language from the manager's cache, which keeps the only reference; a
// language without an engine gives none.
ComPtr<IMorphology> MorphologyFor(IDictionaryManager2* manager, LCID language) {
  IUnknown* cached = nullptr;
  ComPtr<IMorphology> morphology;
  if (manager && SUCCEEDED(manager->GetMorphForLang(language, &cached)) && cached)
    cached->QueryInterface(IID_IMorphology, morphology.PutVoid());
  return morphology;
}

// The languages to ask after the source language for a word it does not know: those of the
// installed profiles, in their order. A morphology reads a word through its language's code
// page, so a word of another alphabet reaches it with '?' for its letters and is never known.
std::vector<LCID> OtherAnalysisLanguages(LCID source) {
  std::vector<LCID> languages;
  for (const ProfileRecord& record : theProfileList.Snapshot()) {
    const LCID language = LanguageId(record.source);
    if (language != 0 && language != source &&
        std::find(languages.begin(), languages.end(), language) == languages.end())
      languages.push_back(language);
  }
  return languages;
}

}  // namespace

bool CTranslator::HasWordForms(std::u16string_view word, IDictionaryManager2* manager) {
  const LCID language = LanguageId(source_);
  const ComPtr<IMorphology> morphology =
      word.empty() ? ComPtr<IMorphology>() : MorphologyFor(manager, language);
  BStr analysisText;
  if (!morphology || FAILED(morphology->AnalyzeXML2(BStr(word).Get(), analysisText.Put())))
    return false;
  const Xml::DocPtr doc = Xml::ParseXml(analysisText.View(), nullptr);
  return doc && HasKnownAnalysis(doc.get(), Decimal(language));
}

int CTranslator::Analyze(std::u16string* out, const Xml::Stylesheet* sheet,
                         std::u16string_view word, IDictionaryManager2* manager,
                         std::u16string_view baseForm, std::u16string_view partOfSpeech) {
  if (!EnsureInitialised()) return kEngineFailed;
  try {
    LCID language = LanguageId(source_);
    ComPtr<IMorphology> morphology = MorphologyFor(manager, language);
    Xml::DocPtr doc;
    if (morphology) {
      BStr analysisText;
      if (FAILED(morphology->AnalyzeXML2(BStr(word).Get(), analysisText.Put()))) {
        LogEvent(kAnalyzeError);
        return kEngineOk;
      }
      doc = Xml::ParseXml(analysisText.View(), nullptr);
    }
    if (!doc || !HasKnownAnalysis(doc.get(), Decimal(language))) {
      // The word is not the source language's: the forms come from the language that knows
      // it, else the word stands as it was typed, its own unknown form.
      Xml::DocPtr known;
      for (const LCID other : OtherAnalysisLanguages(language)) {
        ComPtr<IMorphology> candidate = MorphologyFor(manager, other);
        BStr analysisText;
        if (!candidate || FAILED(candidate->AnalyzeXML2(BStr(word).Get(), analysisText.Put())))
          continue;
        known = Xml::ParseXml(analysisText.View(), nullptr);
        if (known && HasKnownAnalysis(known.get(), Decimal(other))) {
          language = other;
          morphology = std::move(candidate);
          break;
        }
        known.reset();
      }
      doc = std::move(known);
      if (!doc) morphology.Reset();
    }
    const std::u16string lcid = Decimal(language);
    if (!morphology) {
      doc = BuildUnknownWordDocument(lcid, word);
    } else {
      AnalysisChoice choice;
      if (doc && ChooseAnalysis(doc.get(), lcid, baseForm, partOfSpeech, &choice)) {
        xmlNode* analyses = FindAnalyses(doc.get(), lcid);
        if (!analyses) {
          LogEvent(kAnalyzeError);
          return kEngineOk;
        }
        if (HoldsChosenForms(doc.get(), choice)) {
          MarkSelectedAnalysis(doc.get(), choice);
        } else {
          BStr formsText;
          if (FAILED(morphology->GetAllFormsXML2(BStr(choice.baseForm + u" " + choice.pos).Get(),
                                                 formsText.Put()))) {
            LogEvent(kAnalyzeError);
            return kEngineOk;
          }
          doc = CombineWordForms(analyses, formsText.View(), choice);
        }
      }
    }
    if (!doc || !sheet) return kEngineOk;
    const std::vector<xmlNode*> roots = Xml::SelectNodes(doc.get(), nullptr, "/document");
    if (roots.empty()) {
      out->clear();
      LogEvent(kLookupError);
      return kEngineOk;
    }
    Xml::SetAttribute(roots.front(), "uilang", Decimal(Shell()->UiLanguage()));
    Xml::SetAttribute(roots.front(), "hasspeaker", TrueFalse(hasSpeaker_));
    std::u16string page;
    std::string error;
    if (Xml::Transform(*sheet, doc.get(), {}, &page, &error)) *out = std::move(page);
    return kEngineOk;
  } catch (const std::bad_alloc&) {
    LogEvent(kAnalyzeError);
    return kEngineOk;
  }
}

int CTranslator::GetDescription(std::u16string* out) {
  if (!EnsureInitialised()) return kEngineFailed;
  try {
    BStr text;
    if (FAILED(reader_->GetDescription(text.Put())) || !text.Get()) {
      LogEvent(kDescriptionError);
      return kEngineOk;
    }
    // A reader's description that does not parse goes alone; the others keep their names.
    std::vector<std::u16string> dropped;
    Xml::DocPtr doc = ParseLeavingOutBrokenParts(text.View(), u"description", &dropped);
    for (const std::u16string& part : dropped)
      LogEvent(u"Description part not shown, not well-formed: " +
               Ondrix::LogText(part, kLoggedPartLength));
    if (!doc) {
      LogEvent(kDescriptionError);
      return kEngineOk;
    }
    // Another set of dictionaries (one back or gone) makes the title list stale.
    if (text.View() != descriptionText_) {
      if (!descriptionText_.empty()) titleList_.MarkStale();
      descriptionText_ = text.View();
    }
    LogUnavailableUserDictionaries(doc.get());
    const std::u16string path = DefaultUserDictionaryPath();
    const Xml::XPathVariables variables = {{"path", path}};
    Xml::XPathObjectPtr found = Xml::EvalXPath(
        doc.get(), nullptr, "/description/resource[@type='user' and @name=$path]", variables);
    if (!found) {
      LogEvent(kDescriptionError);
      return kEngineOk;
    }
    const bool listed = found->nodesetval && found->nodesetval->nodeNr > 0;
    DWORD deleted = 0;
    defaultUserDictionaryAdded_ = false;
    if (!listed &&
        (ReadRegistryDwordUserFirst(kDeletedDefaultDicKey, shortTitle_, &deleted) != kRegistryOk ||
         deleted == 0)) {
      defaultUserDictionaryAdded_ = true;
      DWORD enabled = 1;
      if (ReadRegistryDwordUserFirst(kFakeDicStateKey, shortTitle_, &enabled) != kRegistryOk)
        enabled = 1;
      for (xmlNode* description : Xml::SelectNodes(doc.get(), nullptr, "/description")) {
        xmlNode* resource = Xml::AppendElement(description, "resource");
        Xml::SetAttribute(resource, "id", shortTitle_);
        Xml::SetAttribute(resource, "type", u"user");
        Xml::SetAttribute(resource, "name", path);
        // Listed before its file exists: the file is made on first use.
        Xml::SetAttribute(resource, "default", u"1");
        Xml::SetText(Xml::AppendElement(resource, "title"), shortTitle_);
      }
      for (xmlNode* states : Xml::SelectNodes(doc.get(), nullptr, "/description/states")) {
        xmlNode* resource = Xml::AppendElement(states, "resource");
        Xml::SetAttribute(resource, "id", shortTitle_);
        Xml::SetAttribute(resource, "enabled", enabled ? u"1" : u"0");
      }
    }
    *out = Xml::SerializeRoot(doc.get());
    description_ = std::move(doc);
    return kEngineOk;
  } catch (const std::bad_alloc&) {
    LogEvent(kDescriptionError);
    return kEngineOk;
  }
}

int CTranslator::CreateUserDictionary(std::u16string_view location, std::u16string* id) {
  if (!EnsureInitialised()) return kEngineFailed;
  // The new dictionary has no titles yet, but the description lists it.
  description_.reset();
  BStr created;
  VARIANT_BOOL success = VARIANT_FALSE;
  if (FAILED(editor_->CreateNewUserDic(BStr(location).Get(), BStr(u"").Get(), created.Put(),
                                       &success)) ||
      success != VARIANT_TRUE) {
    LogEvent(u"COM error while creating user dictionary");
    id->clear();
    return kEngineOk;
  }
  *id = created.Str();
  return kEngineOk;
}

int CTranslator::AddTranslation(std::u16string_view dicId, std::u16string_view word,
                                std::u16string_view translation, std::u16string_view comment) {
  if (!EnsureInitialised()) return kEngineFailed;
  DictionariesChanged();
  VARIANT_BOOL success = VARIANT_FALSE;
  if (FAILED(editor_->AddTranslation(BStr(dicId).Get(), BStr(word).Get(), BStr(translation).Get(),
                                     BStr(comment).Get(), &success)) ||
      success != VARIANT_TRUE) {
    LogEvent(u"COM error while adding new translation");
    // The caller tells the user: the word is not in the dictionary.
    return kEngineFailed;
  }
  return kEngineOk;
}

int CTranslator::DeleteTranslation(std::u16string_view dicId, std::u16string_view word,
                                   std::u16string_view translation, std::u16string_view comment) {
  if (!EnsureInitialised()) return kEngineFailed;
  DictionariesChanged();
  VARIANT_BOOL success = VARIANT_FALSE;
  if (FAILED(editor_->DeleteTranslation(BStr(dicId).Get(), BStr(word).Get(),
                                        BStr(translation).Get(), BStr(comment).Get(), &success)) ||
      success != VARIANT_TRUE)
    LogEvent(u"COM error while deleting translation");
  return kEngineOk;
}

int CTranslator::AddExistingDictionary(std::u16string_view path, std::u16string* refusal) {
  refusal->clear();
  if (!EnsureInitialised()) return kEngineFailed;
  DictionariesChanged();
  VARIANT_BOOL success = VARIANT_FALSE;
  profileManager_->AddExistingDictionary(BStr(path).Get(), 0, &success);
  // The profile manager leaves why it refused as the thread's error info.
  std::u16string why = Ondrix::TakeErrorDescription();
  if (success != VARIANT_TRUE) *refusal = why.empty() ? u"failed" : std::move(why);
  return kEngineOk;
}

std::u16string CTranslator::DefaultUserDictionaryPath() const {
  CAppState* state = TheAppState();
  return (state ? state->GetUserDataFolder() : std::u16string()) + u"My Dictionaries/" +
         shortTitle_ + u".txt";
}

bool CTranslator::IsDefaultUserDictionary(std::u16string_view dicId) {
  if (!description_) {
    std::u16string text;
    GetDescription(&text);
  }
  if (!description_) return false;
  const Xml::XPathVariables variables = {{"id", std::u16string(dicId)},
                                         {"path", DefaultUserDictionaryPath()}};
  Xml::XPathObjectPtr found =
      Xml::EvalXPath(description_.get(), nullptr,
                     "/description/resource[@type='user' and @id=$id and @name=$path]", variables);
  return found && found->nodesetval && found->nodesetval->nodeNr > 0;
}

int CTranslator::DeleteDictionary(std::u16string_view dicId) {
  if (!EnsureInitialised()) return kEngineFailed;
  // Deleted, the default dictionary goes from the list: it is not offered anew as one to be
  // made on first use.
  if (IsDefaultUserDictionary(dicId)) WriteRegistryDword(kDeletedDefaultDicKey, shortTitle_, 1);
  DictionariesChanged();
  VARIANT_BOOL success = VARIANT_FALSE;
  profileManager_->DeleteDictionary(BStr(dicId).Get(), &success);
  return kEngineOk;
}

int CTranslator::SetDictionaryState(std::u16string_view dicId, int32_t state) {
  if (!EnsureInitialised()) return kEngineFailed;
  DictionariesChanged();
  if (defaultUserDictionaryAdded_ && dicId == shortTitle_) {
    WriteRegistryDword(kFakeDicStateKey, shortTitle_, static_cast<DWORD>(state));
    return kEngineOk;
  }
  if (FAILED(profileManager_->SetDictionaryState(BStr(dicId).Get(), state)))
    LogEvent(u"Could not set dictionary state");
  return kEngineOk;
}

TitleListInputs CTranslator::TitleInputs(TitleSource* source) {
  TitleListInputs inputs;
  inputs.source = source;
  inputs.lcid = LanguageId(source_);
  inputs.alphabet = alphabet_;
  inputs.profileId = id_;
  if (CAppState* state = TheAppState())
    inputs.localDataFolder = Ondrix::Utf16ToUtf8(state->GetLocalDataFolder());
  if (source) {
    // The key changes with the description and with every file the profile's dictionaries
    // are read from, so that a valid cache can serve from the first start on.
    std::u16string description;
    GetDescription(&description);
    std::vector<std::filesystem::path> files = ProfileDataFiles(id_);
    if (Xml::DocPtr doc = Xml::ParseXml(description, nullptr)) {
      for (xmlNode* node :
           Xml::SelectNodes(doc.get(), nullptr, "/description/resource[@type='user']")) {
        std::u16string name;
        if (Xml::GetAttribute(node, "name", &name)) files.emplace_back(Ondrix::Utf16ToUtf8(name));
      }
    }
    inputs.validityKey = TitleListValidityKey(description, files);
  }
  return inputs;
}

int CTranslator::LoadTitleList(bool force) {
  // An export under way counts as a list: its key need not be made again at every lookup.
  if (!force && (titleList_.Current() || titleList_.IsExporting())) return kEngineOk;
  if (!EnsureInitialised()) return kEngineFailed;
  ReaderTitleSource source(reader_.Get());
  titleList_.Load(force, TitleInputs(&source));
  return kEngineOk;
}

int CTranslator::StartTitleList(bool force) {
  if (!force && (titleList_.Current() || titleList_.IsExporting())) return kEngineOk;
  if (!EnsureInitialised()) return kEngineFailed;
  ReaderTitleSource source(reader_.Get());
  TitleListInputs inputs = TitleInputs(&source);
  // A small profile is exported at once: a second profile manager would cost more than it saves.
  uint64_t bytes = 0;
  for (const std::filesystem::path& file : ProfileDataFiles(id_)) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(file, error);
    if (!error) bytes += size;
  }
  if (bytes >= kBackgroundExportBytes)
    inputs.exportSource = [id = id_] { return NewProfileTitleSource(id); };
  titleList_.Start(force, inputs);
  return kEngineOk;
}

int CTranslator::Autocomplete(std::u16string_view word, int32_t prefixLength, int32_t* index,
                              std::u16string* result, bool* found) {
  if (!EnsureInitialised()) return kEngineFailed;
  // While the list is first exported, proposals come from the profile's own title windows.
  ReaderTitleSource windows(reader_.Get());
  TitleListInputs inputs = TitleInputs(nullptr);
  inputs.source = &windows;
  titleList_.Autocomplete(inputs, word, prefixLength, index, result, found);
  return kEngineOk;
}

}  // namespace Lexiscope
