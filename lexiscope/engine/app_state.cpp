#include "lexiscope/engine/app_state.h"

#include <atomic>
#include <utility>

#include "lexiscope/engine/event_log.h"
#include "lexiscope/engine/registry_settings.h"
#include "lexiscope/engine/shell_services.h"
#include "platform/locale.h"
#include "platform/paths.h"
#include "platform/registry.h"

namespace Lexiscope {

// The fields in the order of the settings table, then the additions.
struct CAppState::Values {
  bool launchOnStartUp = true;
  bool hkEnabled = true;
  bool autoTransl = true;
  bool saveHistory = true;
  int32_t hkFlags = 6;
  int32_t hkVirtualKey = 84;
  bool defaultViewPinned = false;
  bool compactViewPinned = true;
  std::u16string defaultLanguage;
  std::u16string defaultProfile;
  bool ieContextMenu = false;
  bool wordAddin = false;
  bool outlookAddin = false;
  bool showNextResults = false;
  std::u16string activeView;
  double compactViewZoom = 0.0;
  double defaultViewZoom = 0.0;
  std::u16string mtServiceUrl;
  int32_t mtEnabled = 0;
  int32_t fontSize = 70;
  int32_t screenDpi = 96;
  std::u16string productName;
  std::u16string productType;
  std::u16string qdrUrl;
  std::u16string reportUrl;
  std::u16string programFolder;
  std::u16string userDataFolder;
  std::u16string localDataFolder;
  std::u16string productSaasId;
  std::u16string resourceLibraryName = u"LexiscopeRes.txt";
  std::u16string contextServiceUrl;
  std::u16string languageApiUrl;
  std::u16string ocrApiUrl;
  std::u16string mtPageUrl;
  std::u16string switcherKey;
  std::u16string osName;
  std::u16string documentStatus;
  std::u16string ocrStatus;
  std::u16string mtSystems;
  std::u16string onlineDictionarySystems;
  std::u16string holidayDate;
  std::u16string holidayNames;
  std::u16string outlookVersion;
  int32_t ieVersion = 0;
  bool contextEnabled = true;
  bool onlDicEnabled = true;
  bool appSpellCheck = false;
  bool wordTemplates = false;
  bool documentTranslation = false;
  std::u16string zoomScale;

  std::u16string currentProfile;
  std::u16string mtProfile;
  bool detectLanguage = false;
  bool settingsChanged = false;
  std::u16string resourcePageUrl352;
  std::u16string resourcePageUrl447;
  std::u16string resourcePageUrl485;
  std::u16string resourcePageUrl487;
};

namespace {

std::u16string WithSlash(std::u16string folder) {
  if (!folder.empty() && folder.back() != u'/') folder += u'/';
  return folder;
}

std::u16string FolderText(const std::filesystem::path& folder) {
  return folder.empty() ? std::u16string() : WithSlash(Ondrix::Utf8ToUtf16(folder.string()));
}

std::atomic<CAppState*>& Installed() {
  static std::atomic<CAppState*> state{nullptr};
  return state;
}

}  // namespace

CAppState* TheAppState() { return Installed().load(); }
void SetTheAppState(CAppState* state) { Installed().store(state); }

CAppState::CAppState(std::shared_ptr<IntegrationState> integration)
    : values_(std::make_unique<Values>()),
      integration_(integration ? std::move(integration) : std::make_shared<IntegrationState>()) {
  Load();
}

CAppState::~CAppState() = default;

std::unique_lock<std::recursive_mutex> CAppState::LockSettings() const {
  return std::unique_lock(lock_);
}

template <class T>
T CAppState::Get(T Values::*field) const {
  std::lock_guard guard(lock_);
  return values_.get()->*field;
}

template <class T>
void CAppState::Set(T Values::*field, T value) {
  std::lock_guard guard(lock_);
  T& stored = values_.get()->*field;
  if (stored == value) return;
  std::swap(stored, value);
  values_->settingsChanged = true;
}

void CAppState::Load() {
  integration_->Load(*this);
  std::lock_guard guard(lock_);
  Values& v = *values_;
  const std::u16string_view key = kSettingsKey;
  if (ReadRegistryStringUserFirst(key, u"ZoomScale", &v.zoomScale) != kRegistryOk)
    v.zoomScale.assign(1, u'0');  // (a literal here trips a false -Wrestrict in GCC 12)
  ReadSettingFlag(u"LaunchOnStartUp", &v.launchOnStartUp);
  ReadSettingFlag(u"AutoTransl", &v.autoTransl);
  ReadSettingFlag(u"SaveHistory", &v.saveHistory);
  ReadSettingFlag(u"HK_Enabled", &v.hkEnabled);
  ReadSettingFlag(u"OnlDic_Enabled", &v.onlDicEnabled);
  ReadSettingNumber(u"HK_Flags", &v.hkFlags);
  ReadSettingNumber(u"HK_VirtualKey", &v.hkVirtualKey);
  ReadSettingNumber(u"FontSize", &v.fontSize);
  ReadRegistryStringUserFirst(key, u"ActiveView", &v.activeView);
  ReadSettingFlag(u"CompactViewPinned", &v.compactViewPinned);
  ReadSettingFlag(u"DefaultViewPinned", &v.defaultViewPinned);
  ReadSettingNumber(u"MTEnabled", &v.mtEnabled);
  ReadSettingFlag(u"DetectLanguage", &v.detectLanguage);
  v.reportUrl = ReadSignedRegistryString(u"Report");
  v.compactViewZoom = 0.0;
  v.defaultViewZoom = 0.0;
}

bool CAppState::Save() {
  std::lock_guard guard(lock_);
  // One commit for all the writes instead of one each: Save runs on the GUI thread.
  Ondrix::RegTransaction transaction(Ondrix::RegRoot::CurrentUser);
  bool ok = integration_->Save(*this);
  const Values& v = *values_;
  const std::u16string_view key = kSettingsKey;
  auto text = [&](std::u16string_view name, const std::u16string& value) {
    if (WriteRegistryString(key, name, value) != kRegistryOk) ok = false;
  };
  auto number = [&](std::u16string_view name, DWORD value) {
    if (WriteRegistryDword(key, name, value) != kRegistryOk) ok = false;
  };
  text(u"ZoomScale", v.zoomScale);
  number(u"LaunchOnStartUp", v.launchOnStartUp);
  number(u"AutoTransl", v.autoTransl);
  number(u"SaveHistory", v.saveHistory);
  number(u"HK_Enabled", v.hkEnabled);
  number(u"OnlDic_Enabled", v.onlDicEnabled);
  number(u"HK_Flags", static_cast<DWORD>(v.hkFlags));
  number(u"HK_VirtualKey", static_cast<DWORD>(v.hkVirtualKey));
  text(u"ActiveView", v.activeView);
  number(u"CompactViewPinned", v.compactViewPinned);
  number(u"DefaultViewPinned", v.defaultViewPinned);
  number(u"FontSize", static_cast<DWORD>(v.fontSize));
  number(u"MTEnabled", static_cast<DWORD>(v.mtEnabled));
  number(u"DetectLanguage", v.detectLanguage);
  if (transaction.Status() == ERROR_SUCCESS && transaction.Commit() != ERROR_SUCCESS) ok = false;
  // A failed save (a full disk, a registry that cannot be written) keeps the settings marked
  // as changed: the next save writes them all again.
  values_->settingsChanged = !ok;
  if (!ok) LogEvent(kSettingsNotSavedEvent);
  return ok;
}

int CAppState::InitFolders() {
  std::lock_guard guard(lock_);
  Values& v = *values_;
  v.programFolder.clear();
  v.userDataFolder.clear();
  v.localDataFolder.clear();
  v.userDataFolder = FolderText(Ondrix::DocumentsFolder());
  const std::filesystem::path local = Ondrix::LocalDataFolder();
  if (!local.empty()) {
    const std::filesystem::path folder = local / "Lexiscope";
    Ondrix::EnsureFolder(folder, nullptr);  // a folder that cannot be made is not fatal here
    v.localDataFolder = FolderText(folder);
  }
  v.programFolder = FolderText(Ondrix::ProgramFolder());
  return 0;
}

void CAppState::SetProgramFolder(std::u16string folder) {
  Set(&Values::programFolder, WithSlash(std::move(folder)));
}

std::u16string CAppState::GetMTServiceUrl() {
  std::lock_guard guard(lock_);
  if (values_->mtServiceUrl.empty()) {
    values_->mtServiceUrl = kBuiltInMTServiceUrl;
    std::u16string signedUrl = ReadSignedRegistryString(u"MTServiceUrl");
    if (!signedUrl.empty()) values_->mtServiceUrl = std::move(signedUrl);
  }
  return values_->mtServiceUrl;
}

void CAppState::SetZoomScale(std::u16string text) {
  Set(&Values::zoomScale, text);
  Shell()->ApplyZoomPercent(std::move(text));  // after the lock is released
}

void CAppState::SetHotKeyFromText(std::u16string_view text) {
  int32_t modifiers = 0;
  int32_t key = 0;
  size_t start = 0;
  while (true) {
    const size_t plus = text.find(u'+', start);
    const std::u16string_view part = text.substr(
        start, plus == std::u16string_view::npos ? std::u16string_view::npos : plus - start);
    const std::u16string lower = Ondrix::ToLowerText(part);
    if (lower == u"ctrl") {
      modifiers += 2;
    } else if (lower == u"alt") {
      modifiers += 1;
    } else if (lower == u"shift") {
      modifiers += 4;
    } else {
      key = part.empty() ? 0 : part[0];
    }
    if (plus == std::u16string_view::npos) break;
    start = plus + 1;
  }
  std::lock_guard guard(lock_);
  Set(&Values::hkFlags, modifiers);
  Set(&Values::hkVirtualKey, key);
}

void CAppState::SetHolidays(std::u16string date, std::u16string names) {
  std::lock_guard guard(lock_);
  Set(&Values::holidayDate, std::move(date));
  Set(&Values::holidayNames, std::move(names));
}

void CAppState::SetScreenDpi(int32_t dpi) { Set(&Values::screenDpi, dpi); }
bool CAppState::IsMTEnabled() const { return Get(&Values::mtEnabled) != 0; }
bool CAppState::GetSettingsChanged() const { return Get(&Values::settingsChanged); }
void CAppState::SetSettingsChanged(bool v) {
  std::lock_guard guard(lock_);
  values_->settingsChanged = v;
}

// The resource pack has no pages on Linux: each address is the empty text.
std::u16string CAppState::StoreResourcePageUrl(std::u16string Values::*field) {
  std::lock_guard guard(lock_);
  (values_.get()->*field).clear();
  return values_.get()->*field;
}
std::u16string CAppState::GetResourcePageUrl352() {
  return StoreResourcePageUrl(&Values::resourcePageUrl352);
}
std::u16string CAppState::GetResourcePageUrl447() {
  return StoreResourcePageUrl(&Values::resourcePageUrl447);
}
std::u16string CAppState::GetResourcePageUrl485() {
  return StoreResourcePageUrl(&Values::resourcePageUrl485);
}
std::u16string CAppState::GetResourcePageUrl487() {
  return StoreResourcePageUrl(&Values::resourcePageUrl487);
}

// Plain locked accessors.
#define LEXISCOPE_GETTER(Type, Name, field) \
  Type CAppState::Name() const { return Get(&Values::field); }
#define LEXISCOPE_SETTER(Type, Name, field) \
  void CAppState::Name(Type v) { Set(&Values::field, std::move(v)); }
#define LEXISCOPE_ACCESSORS(Type, GetName, SetName, field) \
  LEXISCOPE_GETTER(Type, GetName, field)                   \
  LEXISCOPE_SETTER(Type, SetName, field)

LEXISCOPE_GETTER(std::u16string, GetUserDataFolder, userDataFolder)
LEXISCOPE_GETTER(std::u16string, GetLocalDataFolder, localDataFolder)
LEXISCOPE_GETTER(std::u16string, GetProgramFolder, programFolder)
LEXISCOPE_GETTER(std::u16string, GetReportUrl, reportUrl)
LEXISCOPE_GETTER(std::u16string, GetResourceLibraryName, resourceLibraryName)
LEXISCOPE_GETTER(int32_t, GetScreenDpi, screenDpi)
LEXISCOPE_GETTER(std::u16string, GetZoomScale, zoomScale)
LEXISCOPE_GETTER(std::u16string, GetCachedMTServiceUrl, mtServiceUrl)
LEXISCOPE_GETTER(std::u16string, GetHolidayDate, holidayDate)
LEXISCOPE_GETTER(std::u16string, GetHolidayNames, holidayNames)
LEXISCOPE_ACCESSORS(std::u16string, GetProductName, SetProductName, productName)
LEXISCOPE_ACCESSORS(std::u16string, GetProductType, SetProductType, productType)
LEXISCOPE_ACCESSORS(std::u16string, GetDefaultLanguage, SetDefaultLanguage, defaultLanguage)
LEXISCOPE_ACCESSORS(std::u16string, GetDefaultProfile, SetDefaultProfile, defaultProfile)
LEXISCOPE_ACCESSORS(std::u16string, GetQdrUrl, SetQdrUrl, qdrUrl)
LEXISCOPE_ACCESSORS(std::u16string, GetActiveView, SetActiveView, activeView)
LEXISCOPE_ACCESSORS(bool, GetLaunchOnStartUp, SetLaunchOnStartUp, launchOnStartUp)
LEXISCOPE_ACCESSORS(std::u16string, GetMTSystems, SetMTSystems, mtSystems)
LEXISCOPE_ACCESSORS(std::u16string, GetOnlineDictionarySystems, SetOnlineDictionarySystems,
                    onlineDictionarySystems)
LEXISCOPE_ACCESSORS(std::u16string, GetOCRStatus, SetOCRStatus, ocrStatus)
LEXISCOPE_ACCESSORS(std::u16string, GetDocumentStatus, SetDocumentStatus, documentStatus)
LEXISCOPE_ACCESSORS(std::u16string, GetSwitcherKey, SetSwitcherKey, switcherKey)
LEXISCOPE_ACCESSORS(std::u16string, GetProductSaasId, SetProductSaasId, productSaasId)
LEXISCOPE_ACCESSORS(std::u16string, GetContextServiceUrl, SetContextServiceUrl, contextServiceUrl)
LEXISCOPE_ACCESSORS(std::u16string, GetLanguageApiUrl, SetLanguageApiUrl, languageApiUrl)
LEXISCOPE_ACCESSORS(std::u16string, GetMTPageUrl, SetMTPageUrl, mtPageUrl)
LEXISCOPE_ACCESSORS(std::u16string, GetOCRApiUrl, SetOCRApiUrl, ocrApiUrl)
LEXISCOPE_ACCESSORS(std::u16string, GetOSName, SetOSName, osName)
LEXISCOPE_ACCESSORS(bool, GetIEContextMenu, StoreIEContextMenu, ieContextMenu)
LEXISCOPE_ACCESSORS(bool, GetWordAddinEnabled, StoreWordAddinEnabled, wordAddin)
LEXISCOPE_ACCESSORS(bool, GetOutlookAddinEnabled, StoreOutlookAddinEnabled, outlookAddin)
LEXISCOPE_ACCESSORS(std::u16string, GetOutlookVersion, StoreOutlookVersion, outlookVersion)
LEXISCOPE_ACCESSORS(int32_t, GetIEVersion, StoreIEVersion, ieVersion)
LEXISCOPE_ACCESSORS(bool, GetHKEnabled, SetHKEnabled, hkEnabled)
LEXISCOPE_ACCESSORS(bool, GetAutoTransl, SetAutoTransl, autoTransl)
LEXISCOPE_ACCESSORS(bool, GetSaveHistory, SetSaveHistory, saveHistory)
LEXISCOPE_ACCESSORS(int32_t, GetHKFlags, SetHKFlags, hkFlags)
LEXISCOPE_ACCESSORS(int32_t, GetHKVirtualKey, SetHKVirtualKey, hkVirtualKey)
LEXISCOPE_ACCESSORS(bool, GetDefaultViewPinned, SetDefaultViewPinned, defaultViewPinned)
LEXISCOPE_ACCESSORS(bool, GetCompactViewPinned, SetCompactViewPinned, compactViewPinned)
LEXISCOPE_ACCESSORS(bool, GetShowNextResults, SetShowNextResults, showNextResults)
LEXISCOPE_ACCESSORS(double, GetCompactViewZoom, SetCompactViewZoom, compactViewZoom)
LEXISCOPE_ACCESSORS(double, GetDefaultViewZoom, SetDefaultViewZoom, defaultViewZoom)
LEXISCOPE_ACCESSORS(int32_t, GetMTEnabled, SetMTEnabled, mtEnabled)
LEXISCOPE_ACCESSORS(int32_t, GetFontSize, SetFontSize, fontSize)
LEXISCOPE_ACCESSORS(bool, GetContextEnabled, SetContextEnabled, contextEnabled)
LEXISCOPE_ACCESSORS(bool, GetDetectLanguage, SetDetectLanguage, detectLanguage)
LEXISCOPE_ACCESSORS(bool, GetOnlDicEnabled, SetOnlDicEnabled, onlDicEnabled)
LEXISCOPE_ACCESSORS(bool, GetAppSpellCheck, SetAppSpellCheck, appSpellCheck)
LEXISCOPE_ACCESSORS(bool, GetWordTemplates, SetWordTemplates, wordTemplates)
LEXISCOPE_ACCESSORS(bool, GetDocumentTranslation, SetDocumentTranslation, documentTranslation)
LEXISCOPE_ACCESSORS(std::u16string, GetCurrentProfile, SetCurrentProfile, currentProfile)
LEXISCOPE_ACCESSORS(std::u16string, GetMTProfile, SetMTProfile, mtProfile)

#undef LEXISCOPE_ACCESSORS
#undef LEXISCOPE_SETTER
#undef LEXISCOPE_GETTER

}  // namespace Lexiscope
