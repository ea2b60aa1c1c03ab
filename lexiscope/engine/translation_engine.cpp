#include "lexiscope/engine/translation_engine.h"

#include <algorithm>

#include "lexiscope/engine/event_log.h"
#include "lexiscope/engine/profile_records.h"
#include "lexiscope/engine/shell_services.h"
#include "lexiscope/engine/title_list.h"
#include "lexiscope/engine/xml/dom.h"

namespace Lexiscope {

std::unique_ptr<CTranslationEngine> theTranslationEngine;

namespace {

constexpr std::u16string_view kNoCurrent = u"No current translator";
constexpr std::u16string_view kBackgroundFailed = u"Failed to perform a background lookup";

int Fatal(std::u16string_view text) {
  ReportErrorEvent(text);
  return kEngineFailed;
}

int Logged(std::u16string_view text) {
  LogEvent(text);
  return kEngineFailed;
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The decimal value of a language text; 0 when it is not a number.
int32_t LanguageNumber(std::u16string_view text) {
  if (text.empty() || text.size() > 9) return 0;
  int32_t value = 0;
  for (char16_t c : text) {
    if (!IsDigit(c)) return 0;
    value = value * 10 + (c - u'0');
  }
  return value;
}

std::u16string Decimal(int64_t value) {
  const std::string text = std::to_string(value);
  return std::u16string(text.begin(), text.end());
}

// The text and "short" attribute of the first element found by path, then by fallback.
xmlNode* FindTitleElement(xmlDoc* doc, xmlNode* profile, const char* path, const char* fallback,
                          const Xml::XPathVariables& variables) {
  std::vector<xmlNode*> found = Xml::SelectNodes(doc, profile, path, variables);
  if (found.empty()) found = Xml::SelectNodes(doc, profile, fallback);
  return found.empty() ? nullptr : found.front();
}

}  // namespace

bool DecodeSwitcherAlphabet(std::u16string_view text, std::u16string* out) {
  std::u16string decoded;
  for (size_t i = 0; i < text.size();) {
    if (text[i] != u'&') {
      decoded += text[i++];
      continue;
    }
    if (i + 5 >= text.size() || text[i + 1] != u'#' || !IsDigit(text[i + 2]) ||
        !IsDigit(text[i + 3]) || !IsDigit(text[i + 4]) || text[i + 5] != u';')
      return false;
    decoded += static_cast<char16_t>((text[i + 2] - u'0') * 100 + (text[i + 3] - u'0') * 10 +
                                     (text[i + 4] - u'0'));
    i += 6;
  }
  *out = std::move(decoded);
  return true;
}

CTranslationEngine::CTranslationEngine() = default;

CTranslationEngine::~CTranslationEngine() {
  current_ = nullptr;
  translators_.clear();
  dictionaryManager_.Reset();
}

void CTranslationEngine::FillAlphabetMap() {
  for (int32_t key : BuiltInAlphabetKeys()) alphabets_[key] = std::u16string(BuiltInAlphabet(key));
}

int CTranslationEngine::Init() {
  const std::u16string ui = Decimal(Shell()->UiLanguage());
  FillAlphabetMap();
  std::u16string fatal;
  if (!LoadPageFragments(&fragments_, &fatal)) return Fatal(fatal);
  Ondrix::ComPtr<IDictionaryManager2> manager;
  if (FAILED(CoCreateInstance(CLSID_OXDictionaryDicManager, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IDictionaryManager2, manager.PutVoid())) ||
      !manager)
    return Fatal(u"Dictionary manager is unavailable");
  Ondrix::BStr profiles;
  if (FAILED(manager->GetProfiles(profiles.Put())) || !profiles.Get())
    return Fatal(u"Profiles information is invalid");
  dictionaryManager_ = std::move(manager);
  profileListText_ = profiles.Str();
  return ParseProfiles(ui);
}

std::u16string CTranslationEngine::AlphabetFor(int32_t lcid, bool askSwitcher) {
  if (askSwitcher && alphabets_.find(lcid) == alphabets_.end()) {
    const std::u16string answer = Shell()->GlotterConfigString(u"Keyboard", lcid);
    std::u16string decoded;
    if (!answer.empty() && DecodeSwitcherAlphabet(answer, &decoded) && decoded.size() % 2 == 0)
      alphabets_[lcid] = std::move(decoded);
  }
  auto found = alphabets_.find(lcid);
  if (found == alphabets_.end()) found = alphabets_.find(0);
  return found == alphabets_.end() ? std::u16string() : found->second;
}

int CTranslationEngine::ParseProfiles(std::u16string_view ui) {
  Xml::DocPtr doc = Xml::ParseXml(profileListText_, nullptr);
  if (!doc) return Fatal(u"Could not load profile list information");
  const std::vector<xmlNode*> profiles = Xml::SelectNodes(doc.get(), nullptr, "/profiles/profile");
  const Xml::XPathVariables variables = {{"ui", std::u16string(ui)}};
  for (xmlNode* profile : profiles) {
    std::u16string id;
    std::u16string from;
    std::u16string to;
    if (!Xml::GetAttribute(profile, "id", &id))
      return Fatal(u"Could not select profile id attribute");
    if (!Xml::GetAttribute(profile, "from", &from))
      return Fatal(u"Could not select profile from attribute");
    if (!Xml::GetAttribute(profile, "to", &to))
      return Fatal(u"Could not select profile to attribute");

    std::u16string title = u"Missing title";
    std::u16string shortTitle = u"?\?-?\?";
    if (xmlNode* element =
            FindTitleElement(doc.get(), profile, "title[@lang=$ui or string-length(@lang)=0]",
                             "title[@lang='1033']", variables)) {
      title = Xml::NodeText(element);
      if (!Xml::GetAttribute(element, "short", &shortTitle)) {
        shortTitle = u"?\?-?\?";
        LogEvent(u"Could not select profile short title attribute");
      }
    } else {
      LogEvent(u"Could not select profile title attribute");
    }
    std::u16string lowerTitle = u"missing title";
    if (xmlNode* element =
            FindTitleElement(doc.get(), profile, "lowertitle[@lang=$ui or string-length(@lang)=0]",
                             "lowertitle[@lang='1033']", variables))
      lowerTitle = Xml::NodeText(element);
    else
      LogEvent(u"Could not select profile lowertitle attribute");

    std::u16string alphabet = AlphabetFor(LanguageNumber(from), true);
    translators_.push_back(std::make_unique<CTranslator>(
        std::move(id), std::move(from), std::move(to), std::move(title), std::move(shortTitle),
        std::move(lowerTitle), std::move(alphabet), dictionaryManager_.Get()));
    if (!current_) current_ = translators_.back().get();
  }
  return kEngineOk;
}

CTranslator* CTranslationEngine::FindFirst(std::u16string_view id) const {
  for (const auto& t : translators_)
    if (t->Id() == id) return t.get();
  return nullptr;
}

CTranslator* CTranslationEngine::FindLast(std::u16string_view id) const {
  for (auto it = translators_.rbegin(); it != translators_.rend(); ++it)
    if ((*it)->Id() == id) return it->get();
  return nullptr;
}

CTranslator* CTranslationEngine::RequireCurrent() const {
  if (!current_) ReportErrorEvent(kNoCurrent);
  return current_;
}

int CTranslationEngine::SetTranslator(std::u16string_view id) {
  CTranslator* found = FindFirst(id);
  if (!found) return Logged(u"Failed to set the new translator");
  current_ = found;
  return kEngineOk;
}

int CTranslationEngine::AppendTranslationDirection(std::u16string_view id, std::u16string_view from,
                                                   std::u16string_view to,
                                                   std::u16string_view title,
                                                   std::u16string_view shortTitle) {
  if (!dictionaryManager_) return kEngineOk;
  const std::u16string alphabet = AlphabetFor(LanguageNumber(from), false);
  translators_.push_back(std::make_unique<CTranslator>(
      std::u16string(id), std::u16string(from), std::u16string(to), std::u16string(title),
      std::u16string(shortTitle), std::u16string(title), alphabet, dictionaryManager_.Get()));
  CTranslator* added = translators_.back().get();
  if (!current_) current_ = added;
  ProfileRecord record;
  record.translator = added;
  record.id = id;
  record.lowerTitle = title;
  record.title = title;
  record.usageCount = 500;
  record.source = from;
  record.target = to;
  theProfileList.Append(std::move(record));
  return kEngineOk;
}

std::u16string CTranslationEngine::GetCurrentProfileId() const {
  return current_ ? current_->Id() : std::u16string();
}

std::u16string CTranslationEngine::GetCurrentShortTitle() const {
  return current_ ? current_->ShortTitle() : std::u16string();
}

std::u16string CTranslationEngine::GetCurrentSourceLanguage() const {
  return current_ ? current_->Source() : std::u16string();
}

int CTranslationEngine::GetReverseDirection(std::u16string* out) {
  CTranslator* current = RequireCurrent();
  if (!current) return kEngineFailed;
  *out = current->ReverseDirection();
  return kEngineOk;
}

int CTranslationEngine::GetReverseDirectionOf(std::u16string_view id, std::u16string* out) {
  CTranslator* found = FindLast(id);
  if (!found) return Logged(kBackgroundFailed);
  *out = found->ReverseDirection();
  return kEngineOk;
}

int CTranslationEngine::Lookup(std::u16string_view view, std::u16string_view phrase,
                               std::u16string_view word, bool autocomplete, uint32_t flags,
                               std::u16string_view baseForm, std::u16string_view partOfSpeech,
                               std::u16string* out) {
  CTranslator* current = RequireCurrent();
  if (!current) return kEngineFailed;
  if (view == u"gram") {
    if (!grammarTemplate_ && LoadGrammarXsl() != kEngineOk) return kEngineFailed;
    return current->Analyze(out, grammarTemplate_.get(), word, dictionaryManager_.Get(), baseForm,
                            partOfSpeech);
  }
  if (!translationTemplate_ && LoadTranslationXsl() != kEngineOk) return kEngineFailed;
  int kind = kLookupPlain;
  if (view == u"addtrans")
    kind = kLookupAddUserWord;
  else if (view == u"reporttrans")
    kind = kLookupReportTranslation;
  else if (view == u"search")
    kind = kLookupSearch;
  return current->Lookup(out, phrase, word, translationTemplate_.get(), autocomplete, flags, kind,
                         dictionaryManager_.Get());
}

int CTranslationEngine::TransformOnlineResult(std::u16string_view text, std::u16string* out) {
  CTranslator* current = RequireCurrent();
  if (!current) return kEngineFailed;
  return current->TransformOnlineResult(text, translationTemplate_.get(), out);
}

int CTranslationEngine::GetSuggestions(std::u16string_view word, int32_t maxCount,
                                       std::u16string* out) {
  CTranslator* current = RequireCurrent();
  if (!current) return kEngineFailed;
  return current->Search(word, maxCount, out);
}

int CTranslationEngine::GetAutocomplete(std::u16string_view word, int32_t* index,
                                        std::u16string* result) {
  CTranslator* current = RequireCurrent();
  if (!current) return kEngineFailed;
  bool found = false;
  return current->Autocomplete(word, static_cast<int32_t>(word.size()), index, result, &found);
}

int CTranslationEngine::BackgroundLookup(std::u16string_view id, std::u16string_view word,
                                         bool* hasEntry, uint32_t flags) {
  CTranslator* found = FindLast(id);
  if (!found) return Logged(kBackgroundFailed);
  std::u16string result;
  const int rc = found->Lookup(&result, u"", word, nullptr, false, flags, kLookupPlain);
  // Several base forms with entries come as links, without the entries themselves.
  *hasEntry = result.find(u"<entry") != std::u16string::npos ||
              result.find(u"type=\"baseform\"") != std::u16string::npos;
  return rc;
}

int CTranslationEngine::GetProfileDescription(std::u16string_view id, std::u16string* out) {
  CTranslator* found = FindFirst(id);
  if (!found) return Logged(u"Could not retrieve profile description");
  return found->GetDescription(out);
}

int CTranslationEngine::AddUserTranslation(std::u16string_view path, std::u16string_view word,
                                           std::u16string_view translation,
                                           std::u16string_view comment) {
  CTranslator* current = RequireCurrent();
  if (!current) return kEngineFailed;
  std::u16string dicId;
  if (current->CreateUserDictionary(path, &dicId) != kEngineOk) return kEngineFailed;
  return current->AddTranslation(dicId, word, translation, comment);
}

int CTranslationEngine::CreateUserDictionary(std::u16string_view path, std::u16string* dicId) {
  CTranslator* current = RequireCurrent();
  if (!current) return kEngineFailed;
  return current->CreateUserDictionary(path, dicId);
}

int CTranslationEngine::CreateUserDictionaryFor(std::u16string_view id, std::u16string_view path,
                                                std::u16string* dicId) {
  CTranslator* found = FindFirst(id);
  if (!found) return Logged(u"Could not create a user dictionary");
  return found->CreateUserDictionary(path, dicId);
}

int CTranslationEngine::AddExistingDictionary(std::u16string_view id, std::u16string_view path,
                                              std::u16string* refusal) {
  CTranslator* found = FindFirst(id);
  if (!found) return Logged(u"Could not add existing user dictionary");
  return found->AddExistingDictionary(path, refusal);
}

int CTranslationEngine::DeleteDictionary(std::u16string_view id, std::u16string_view dicId) {
  CTranslator* found = FindFirst(id);
  if (!found) return Logged(u"Could not delete user dictionary");
  return found->DeleteDictionary(dicId);
}

int CTranslationEngine::SetDictionaryState(std::u16string_view dicId, int32_t state) {
  CTranslator* current = RequireCurrent();
  if (!current) return kEngineFailed;
  return current->SetDictionaryState(dicId, state);
}

int CTranslationEngine::LoadPage(uint32_t pageId, Xml::StylesheetPtr* slot) {
  // The pages use the fragments' texts, so an engine that skipped Init loads them here.
  std::u16string fatal;
  if (fragments_.language.empty() && !LoadPageFragments(&fragments_, &fatal)) return Fatal(fatal);
  Xml::StylesheetError error;
  Xml::StylesheetPtr sheet = LoadPageStylesheet(pageId, fragments_, &error);
  if (!sheet) return Fatal(error.fatalText.empty() ? PageLoadFailureText(pageId) : error.fatalText);
  *slot = std::move(sheet);
  return kEngineOk;
}

int CTranslationEngine::LoadTranslationXsl() {
  return LoadPage(kTranslationPageXsl, &translationTemplate_);
}

int CTranslationEngine::LoadGrammarXsl() { return LoadPage(kGrammarPageXsl, &grammarTemplate_); }

int CTranslationEngine::LoadOptionsXsl() { return LoadPage(kOptionsPageXsl, &optionsTemplate_); }

}  // namespace Lexiscope
