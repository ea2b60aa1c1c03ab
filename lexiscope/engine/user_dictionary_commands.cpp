#include "lexiscope/engine/user_dictionary_commands.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/event_log.h"
#include "lexiscope/engine/lookup_commands.h"
#include "lexiscope/engine/resource_facility.h"
#include "lexiscope/engine/translation_engine.h"
#include "lexiscope/engine/url_decode.h"
#include "lexiscope/engine/xml/dom.h"
#include "lexiscope/vocabulary/escape_js.h"
#include "platform/files.h"
#include "platform/locale.h"
#include "platform/paths.h"

namespace Lexiscope {
namespace {

namespace fs = std::filesystem;

constexpr int kOk = 0;
constexpr int kFailed = 31;
constexpr std::u16string_view kNoCurrent = u"No current translator";
constexpr std::u16string_view kRefusedLocation = u"Refused a user dictionary location";
constexpr std::u16string_view kMissingUserDictionary = u"User dictionary file missing: ";
constexpr std::u16string_view kRefusedDeletion =
    u"Refused to delete a dictionary that is not a user dictionary";
// The settings page reloads the profile's dictionaries only after the engine has let go.
std::atomic<std::chrono::milliseconds> theSettingsPause{std::chrono::milliseconds(300)};
// The largest user dictionary the profile manager reads.
constexpr size_t kMaxUserDictionaryBytes = size_t{256} << 20;
constexpr uint32_t kLookupBaseForms = 1;

struct DialogStrings {
  uint32_t title;
  uint32_t filters;
  FileDialogKind kind;
};
constexpr DialogStrings kImportDialog = {119, 120, FileDialogKind::Open};
constexpr DialogStrings kCreateDialog = {117, 118, FileDialogKind::Save};
constexpr DialogStrings kExportDialog = {114, 115, FileDialogKind::Save};

fs::path ToPath(std::u16string_view text) { return fs::path(Ondrix::Utf16ToUtf8(text)); }

void EnsureUserDictionaryFolder() {
  const std::u16string folder = UserDictionaryFolder();
  if (!folder.empty()) Ondrix::EnsureFolder(ToPath(folder), nullptr);
}

// The user's choice, or nothing on cancel; the folder is made first so the dialog opens in it.
// fileName is proposed in the dialog's name field.
std::optional<std::u16string> AskForFile(const DialogStrings& strings,
                                         std::u16string_view fileName = {}) {
  EnsureUserDictionaryFolder();
  FileDialogRequest request;
  request.kind = strings.kind;
  ResourceFacility::Instance().LoadStringResource(strings.title, &request.title);
  ResourceFacility::Instance().LoadStringResource(strings.filters, &request.filters);
  request.filterList = ParseDialogFilters(request.filters);
  request.folder = UserDictionaryFolder();
  if (strings.kind == FileDialogKind::Save) request.defaultExt = u"txt";
  request.fileName = fileName;
  return Shell()->ShowFileDialog(request);
}

void ReopenDicSettings(std::u16string_view profileId) {
  Shell()->RunPageScript(DicSettingsScript(profileId));
}

CTranslator* CurrentTranslator() {
  CTranslator* current = theTranslationEngine ? theTranslationEngine->Current() : nullptr;
  if (!current) ReportErrorEvent(kNoCurrent);
  return current;
}

// Whether two paths name the same file, links and dot segments resolved as far as they exist.
bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code ea;
  std::error_code eb;
  const fs::path ca = fs::weakly_canonical(a, ea);
  const fs::path cb = fs::weakly_canonical(b, eb);
  return !ea && !eb && ca == cb;
}

// A ".txt" file (any case) lying directly in the user dictionary folder, both resolved to
// their real paths; the file itself need not exist yet.
bool IsUserFolderCsv(std::u16string_view location) {
  const std::u16string folder = UserDictionaryFolder();
  const fs::path path = ToPath(location);
  if (folder.empty() || location.size() < 4 || !path.is_absolute() ||
      location.find(u'\0') != std::u16string_view::npos)
    return false;
  if (Ondrix::ToLowerText(location.substr(location.size() - 4)) != u".txt") return false;
  EnsureUserDictionaryFolder();
  std::error_code ec;
  const fs::path parent = fs::canonical(path.parent_path(), ec);
  if (ec) return false;
  const fs::path real = fs::canonical(ToPath(folder), ec);
  return !ec && parent == real;
}

// Whether the profile's description (the current profile's for an empty id) lists a user
// dictionary (one that resources selects) whose attribute has a value that matches.
bool ListsUserDictionary(std::u16string_view profileId, const char* attribute,
                         const std::function<bool(const std::u16string&)>& matches,
                         const char* resources = "/description/resource[@type='user']") {
  CTranslationEngine* engine = theTranslationEngine.get();
  if (!engine) return false;
  const std::u16string id =
      profileId.empty() ? engine->GetCurrentProfileId() : std::u16string(profileId);
  std::u16string description;
  if (engine->GetProfileDescription(id, &description) != kEngineOk) return false;
  Xml::DocPtr doc = Xml::ParseXml(description, nullptr);
  if (!doc) return false;
  for (xmlNode* node : Xml::SelectNodes(doc.get(), nullptr, resources)) {
    std::u16string value;
    if (Xml::GetAttribute(node, attribute, &value) && !value.empty() &&
        value.find(u'\0') == std::u16string::npos && matches(value))
      return true;
  }
  return false;
}

// Whether the profile lists location as a user dictionary; the default user dictionary
// counts, and alone counts with onlyDefault.
bool IsListedUserDictionary(std::u16string_view profileId, std::u16string_view location,
                            bool onlyDefault = false) {
  if (location.empty() || location.find(u'\0') != std::u16string_view::npos) return false;
  const fs::path wanted = ToPath(location);
  return ListsUserDictionary(
      profileId, "name", [&](const std::u16string& name) { return SameFile(ToPath(name), wanted); },
      onlyDefault ? "/description/resource[@type='user' and @default]"
                  : "/description/resource[@type='user']");
}

int Refuse() {
  LogEvent(kRefusedLocation);
  return kFailed;
}

// A listed dictionary whose file is gone is not made anew as an empty one behind the user's
// back: the settings page shows it as missing and says so. The profile's default dictionary,
// listed before its file exists, is made on first use.
bool ReportedMissing(std::u16string_view location, std::u16string_view profileId) {
  std::error_code error;
  if (fs::exists(ToPath(location), error) || IsListedUserDictionary(profileId, location, true))
    return false;
  LogEvent(std::u16string(kMissingUserDictionary) + std::u16string(location));
  ReopenDicSettings(profileId);
  Shell()->RunPageScript(u"View.userDictionaryMissing(\"" + EscapeJsString(location) + u"\");");
  return true;
}

// The reload and the preview lookup that follow a change of the current profile's words.
int ReloadAndLookUp(CCommandProcessor& processor) {
  processor.SwitchProfile(u"current", true);
  return processor.LookupText(GetSelectedText());
}

int Offer(std::u16string_view word, std::u16string_view view, CCommandProcessor& processor) {
  if (word.empty() || !theTranslationEngine) return kOk;
  std::u16string page;
  if (theTranslationEngine->Lookup(view, u"", word, processor.NotExactMatch(), kLookupBaseForms,
                                   u"", u"", &page) == kEngineOk)
    Shell()->Post(WM_SHOWRESULTS, NewTextPayload(page), 0);
  return kOk;
}

int UserWord(CCommandProcessor& processor, const CommandArgs& args) {
  const auto& s = args.segments;
  const size_t n = s.size();
  if (n == 0) return kFailed;
  if (s[0] == u"offer") {
    Shell()->Post(WM_MTDISABLED, nullptr, 0);
    if (n >= 3 && s[1] == u"add") return OfferAddTranslation(UrlDecodeUtf8(s[2]), processor);
    if (n >= 3 && s[1] == u"report") return OfferReportTranslation(UrlDecodeUtf8(s[2]), processor);
    return kFailed;
  }
  if (s[0] == u"add") {
    if (n < 6) return kFailed;
    std::u16string location = UrlDecodeUtf8(s[1]);
    if (location.empty()) {
      if (CreateUserDictionaryFile(&location, u"") != kOk) return kOk;
    } else if (!IsListedUserDictionary(u"", location)) {
      return Refuse();
    }
    if (!theTranslationEngine ||
        theTranslationEngine->AddUserTranslation(location, UrlDecodeUtf8(s[3]), UrlDecodeUtf8(s[4]),
                                                 UrlDecodeUtf8(s[5])) != kEngineOk) {
      // The form stays, with the user's text, and says so; nothing changed to reload.
      Shell()->RunPageScript(std::u16string(kUserWordNotAddedScript));
      return kFailed;
    }
    return ReloadAndLookUp(processor);
  }
  if (s[0] == u"delete") {
    if (n < 5) return kFailed;
    if (DeleteUserTranslation(s[1], UrlDecodeUtf8(s[2]), UrlDecodeUtf8(s[3]),
                              UrlDecodeUtf8(s[4])) != kOk)
      return kFailed;
    return ReloadAndLookUp(processor);
  }
  return kOk;
}

// The natives encode every segment; a profile id that needs no encoding reads the same.
int UserDict(CCommandProcessor& processor, const CommandArgs& args) {
  const auto& s = args.segments;
  const size_t n = s.size();
  if (n < 2) return kFailed;
  const std::u16string& word = s[0];
  if (word == u"create") {
    const std::u16string profileId = UrlDecodeUtf8(s[1]);
    if (n >= 4) {
      const std::u16string location = UrlDecodeUtf8(s[2]);
      if (!IsUserFolderCsv(location)) return Refuse();
      return CreateUserDictionary(location, profileId);
    }
    if (n == 3) {
      std::u16string location;
      return CreateUserDictionaryFile(&location, profileId);
    }
    return kFailed;
  }
  if (word == u"addexisting") {
    if (AddExistingUserDictionary(UrlDecodeUtf8(s[1])) != kOk) return kFailed;
    return processor.SwitchProfile(u"current", true);
  }
  if (n < 3) {
    return kFailed;
  }
  const std::u16string profileId = UrlDecodeUtf8(s[2]);
  if (word == u"editexisting") {
    const std::u16string location = UrlDecodeUtf8(s[1]);
    if (!IsUserFolderCsv(location) || !IsListedUserDictionary(profileId, location)) return Refuse();
    if (ReportedMissing(location, profileId)) return kFailed;
    if (CreateUserDictionary(location, profileId) != kOk) return kFailed;
    return OpenWithShell(location);
  }
  if (word == u"deleteexisting") {
    const std::u16string dicId = UrlDecodeUtf8(s[1]);
    // Only user dictionaries are offered for deletion; the others belong to the installation.
    if (!ListsUserDictionary(profileId, "id",
                             [&](const std::u16string& id) { return id == dicId; })) {
      LogEvent(kRefusedDeletion);
      ReopenDicSettings(profileId);
      return kFailed;
    }
    if (DeleteUserDictionary(profileId, dicId) != kOk) return kFailed;
    return processor.SwitchProfile(u"current", true);
  }
  if (word == u"exportexisting") {
    const std::u16string location = UrlDecodeUtf8(s[1]);
    if (!IsListedUserDictionary(profileId, location)) return Refuse();
    if (ReportedMissing(location, profileId)) return kFailed;
    if (CreateUserDictionary(location, profileId) != kOk) return kFailed;
    return ExportUserDictionary(location);
  }
  return kFailed;
}

}  // namespace

std::u16string UserDictionaryFolder() {
  CAppState* state = TheAppState();
  if (!state) return {};
  const std::u16string documents = state->GetUserDataFolder();
  return documents.empty() ? std::u16string() : documents + u"My Dictionaries/";
}

std::vector<FileDialogFilter> ParseDialogFilters(std::u16string_view text) {
  std::vector<std::u16string_view> parts;
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find(u'\n', at), text.size());
    parts.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  std::vector<FileDialogFilter> filters;
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i + 1].empty()) continue;
    filters.push_back({std::u16string(parts[i]), std::u16string(parts[i + 1])});
  }
  return filters;
}

std::u16string DicSettingsScript(std::u16string_view profileId) {
  return u"Model.DicSettings(\"" + EscapeJsString(profileId) + u"\")";
}

int CreateUserDictionary(std::u16string_view location, std::u16string_view profileId) {
  CTranslationEngine* engine = theTranslationEngine.get();
  int result = kFailed;
  std::u16string dicId;
  if (!engine)
    ReportErrorEvent(kNoCurrent);
  else if (profileId.empty())
    result = engine->CreateUserDictionary(location, &dicId);
  else
    result = engine->CreateUserDictionaryFor(profileId, location, &dicId);
  ReopenDicSettings(profileId);
  return result;
}

int CreateUserDictionaryFile(std::u16string* location, std::u16string_view profileId) {
  const std::optional<std::u16string> chosen = AskForFile(kCreateDialog);
  if (!chosen) return kFailed;
  *location = *chosen;
  CTranslationEngine* engine = theTranslationEngine.get();
  if (!engine) {
    ReportErrorEvent(kNoCurrent);
    return kFailed;
  }
  std::u16string dicId;
  if (profileId.empty()) return engine->CreateUserDictionary(*location, &dicId);
  const int result = engine->CreateUserDictionaryFor(profileId, *location, &dicId);
  if (Shell()->HasBrowser()) {
    std::this_thread::sleep_for(theSettingsPause.load());
    ReopenDicSettings(profileId);
  }
  return result;
}

int AddExistingUserDictionary(std::u16string_view profileId) {
  const std::optional<std::u16string> chosen = AskForFile(kImportDialog);
  if (!chosen) return kOk;
  int result = kFailed;
  std::u16string refusal;
  if (!profileId.empty()) {
    if (theTranslationEngine)
      result = theTranslationEngine->AddExistingDictionary(profileId, *chosen, &refusal);
    else
      ReportErrorEvent(kNoCurrent);
  } else if (CTranslator* current = CurrentTranslator()) {
    result = current->AddExistingDictionary(*chosen, &refusal);
  }
  ReopenDicSettings(profileId);
  // A file that was not taken is never passed over in silence: the page says why.
  if (result == kOk && !refusal.empty()) {
    LogEvent(u"Could not add existing user dictionary (" + refusal + u"): " + *chosen);
    Shell()->RunPageScript(u"View.userDictionaryNotAdded(\"" + EscapeJsString(*chosen) + u"\", \"" +
                           EscapeJsString(refusal) + u"\");");
    return kFailed;
  }
  return result;
}

int DeleteUserDictionary(std::u16string_view profileId, std::u16string_view dicId) {
  int result = kFailed;
  if (!profileId.empty()) {
    if (theTranslationEngine)
      result = theTranslationEngine->DeleteDictionary(profileId, dicId);
    else
      ReportErrorEvent(kNoCurrent);
  } else if (CTranslator* current = CurrentTranslator()) {
    result = current->DeleteDictionary(dicId);
  }
  std::this_thread::sleep_for(theSettingsPause.load());
  ReopenDicSettings(profileId);
  return result;
}

int ExportUserDictionary(std::u16string_view location) {
  // The dictionary's own name is proposed; the page says where it went, or that it did not.
  const std::optional<std::u16string> chosen =
      AskForFile(kExportDialog, Ondrix::Utf8ToUtf16(ToPath(location).filename().string()));
  if (!chosen) return kOk;
  const std::u16string told = EscapeJsString(*chosen);
  std::string bytes;
  if (location.find(u'\0') != std::u16string_view::npos ||
      chosen->find(u'\0') != std::u16string::npos ||
      !Ondrix::ReadWholeFile(ToPath(location), kMaxUserDictionaryBytes, &bytes, nullptr) ||
      (!SameFile(ToPath(location), ToPath(*chosen)) &&
       !Ondrix::ReplaceFileAtomically(ToPath(*chosen), bytes, nullptr))) {
    LogEvent(u"Could not export user dictionary");
    Shell()->RunPageScript(u"View.userDictionaryExported(\"" + told + u"\", false);");
    return kFailed;
  }
  Shell()->RunPageScript(u"View.userDictionaryExported(\"" + told + u"\", true);");
  return kOk;
}

int OpenWithShell(std::u16string_view location) {
  return Shell()->OpenDocument(std::u16string(location)) ? kOk : kFailed;
}

int DeleteUserTranslation(std::u16string_view dicId, std::u16string_view word,
                          std::u16string_view translation, std::u16string_view comment) {
  CTranslator* current = CurrentTranslator();
  if (!current) return kFailed;
  return current->DeleteTranslation(dicId, word, translation, comment);
}

int OfferAddTranslation(std::u16string_view word, CCommandProcessor& processor) {
  return Offer(word, u"addtrans", processor);
}

int OfferReportTranslation(std::u16string_view word, CCommandProcessor& processor) {
  return Offer(word, u"reporttrans", processor);
}

void SetDicSettingsPause(std::chrono::milliseconds pause) { theSettingsPause.store(pause); }

void FillUserDictionarySlots(CommandHandlers& handlers) {
  handlers[static_cast<size_t>(Command::UserWord)] = UserWord;
  handlers[static_cast<size_t>(Command::UserDict)] = UserDict;
}

}  // namespace Lexiscope
