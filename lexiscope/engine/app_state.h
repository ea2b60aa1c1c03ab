// The browser program's one settings and application-state object, shared by the GUI, the
// renderer and the engine threads under one reentrant settings lock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace Lexiscope {

class CAppState;

// The built-in address of the machine-translation service (a reserved domain, so that no
// real host is ever contacted); a valid signed "MTServiceUrl" replaces it.
inline constexpr std::u16string_view kBuiltInMTServiceUrl = u"https://mt.ondrix.invalid";

// The settings document's banner feed: there is no banner service for this program.
inline constexpr std::u16string_view kBannerUrl = u"";
// The event-log entry of a save that could not write every setting.
inline constexpr std::u16string_view kSettingsNotSavedEvent =
    u"Settings not saved: the registry could not be written; the next save tries again";

// The Office, Internet Explorer and browser integration steps of Load and Save. The default
// does nothing; the integration supplies the real one.
class IntegrationState {
 public:
  virtual ~IntegrationState() = default;
  // Load's first steps: versions (outside the settings lock), then the integration flags.
  virtual void Load(CAppState& state) {}
  // Save's first step, under the settings lock; false when a write that counts failed.
  virtual bool Save(CAppState& state) { return true; }
};

// Every getter copies and every setter copies, each under the settings lock. A setter that
// changes a value also sets the settings-changed flag. Nothing is posted and no shell call is
// made while the lock is held, except that SetZoomScale applies the zoom after leaving it.
class CAppState {
 public:
  // Initial values, then Load (over the current settings store).
  explicit CAppState(std::shared_ptr<IntegrationState> integration = nullptr);
  ~CAppState();
  CAppState(const CAppState&) = delete;
  CAppState& operator=(const CAppState&) = delete;

  // The settings lock, for a compound step (it is reentrant: the operations may be called
  // while it is held). Never make a shell call while holding it.
  std::unique_lock<std::recursive_mutex> LockSettings() const;

  // Writes every setting to HKCU, whatever the settings-changed flag says, then clears it.
  // True when every write succeeded; after a failure the remaining writes are still made, the
  // event log gets kSettingsNotSavedEvent and the flag stays set.
  bool Save();

  // Program, documents and local-data folders, each ending in "/"; the local-data folder is
  // created. Always 0.
  int InitFolders();
  // Points the program folder elsewhere (tests, tools); a "/" is appended when missing.
  void SetProgramFolder(std::u16string folder);
  std::u16string GetProgramFolder() const;
  std::u16string GetUserDataFolder() const;
  std::u16string GetLocalDataFolder() const;

  std::u16string GetProductName() const;
  void SetProductName(std::u16string v);
  std::u16string GetProductType() const;
  void SetProductType(std::u16string v);
  std::u16string GetDefaultLanguage() const;
  void SetDefaultLanguage(std::u16string v);
  std::u16string GetDefaultProfile() const;
  void SetDefaultProfile(std::u16string v);
  std::u16string GetQdrUrl() const;
  void SetQdrUrl(std::u16string v);
  std::u16string GetReportUrl() const;
  std::u16string GetResourceLibraryName() const;
  std::u16string GetActiveView() const;
  void SetActiveView(std::u16string v);
  bool IsMTEnabled() const;
  int32_t GetScreenDpi() const;
  // The shell sets the DPI once the screen is known; 96 until then.
  void SetScreenDpi(int32_t dpi);
  // Computed once per run: the built-in address, or a valid signed "MTServiceUrl".
  std::u16string GetMTServiceUrl();
  // The address as computed so far: empty until GetMTServiceUrl has run once.
  std::u16string GetCachedMTServiceUrl() const;
  std::u16string GetZoomScale() const;
  // Stores the text, leaves the lock, then has the shell apply the zoom.
  void SetZoomScale(std::u16string text);
  bool GetLaunchOnStartUp() const;
  void SetLaunchOnStartUp(bool v);
  // Splits at "+": "Ctrl" 2, "Alt" 1, "Shift" 4 (any case); any other part makes the key its
  // first character's code (0 for an empty part), a later key replacing an earlier one.
  void SetHotKeyFromText(std::u16string_view text);
  std::u16string GetMTSystems() const;
  void SetMTSystems(std::u16string v);
  std::u16string GetOnlineDictionarySystems() const;
  void SetOnlineDictionarySystems(std::u16string v);
  std::u16string GetOCRStatus() const;
  void SetOCRStatus(std::u16string v);
  std::u16string GetDocumentStatus() const;
  void SetDocumentStatus(std::u16string v);
  std::u16string GetHolidayDate() const;
  std::u16string GetHolidayNames() const;
  void SetHolidays(std::u16string date, std::u16string names);
  std::u16string GetSwitcherKey() const;
  void SetSwitcherKey(std::u16string v);
  std::u16string GetProductSaasId() const;
  void SetProductSaasId(std::u16string v);
  // The "SERVICE" addresses 1 to 4 of the switcher library.
  std::u16string GetContextServiceUrl() const;
  void SetContextServiceUrl(std::u16string v);
  std::u16string GetLanguageApiUrl() const;
  void SetLanguageApiUrl(std::u16string v);
  std::u16string GetMTPageUrl() const;
  void SetMTPageUrl(std::u16string v);
  std::u16string GetOCRApiUrl() const;
  void SetOCRApiUrl(std::u16string v);
  std::u16string GetOSName() const;
  void SetOSName(std::u16string v);

  // Switch the integrations (integration.cpp); registry write failures are ignored.
  void SetWordAddinEnabled(bool enabled);
  void SetOutlookAddinEnabled(bool enabled);
  // Only with Internet Explorer 8 to 10; otherwise nothing changes.
  void SetIEContextMenu(bool enabled);

  // The documents for the pages (settings_documents.cpp). The JSON one also records that the
  // page has asked: the show-next-results flag, and "{}" or "[]" for empty statuses and
  // systems.
  std::u16string GetGeneralSettingsXml() const;
  std::u16string GetSettingsJson();

  // The integration's state (stored here; switching it is the integration's business).
  bool GetIEContextMenu() const;
  void StoreIEContextMenu(bool v);
  bool GetWordAddinEnabled() const;
  void StoreWordAddinEnabled(bool v);
  bool GetOutlookAddinEnabled() const;
  void StoreOutlookAddinEnabled(bool v);
  std::u16string GetOutlookVersion() const;
  void StoreOutlookVersion(std::u16string v);
  int32_t GetIEVersion() const;
  void StoreIEVersion(int32_t v);

  // Settings without a named operation.
  bool GetHKEnabled() const;
  void SetHKEnabled(bool v);
  bool GetAutoTransl() const;
  void SetAutoTransl(bool v);
  bool GetSaveHistory() const;
  void SetSaveHistory(bool v);
  int32_t GetHKFlags() const;
  void SetHKFlags(int32_t v);
  int32_t GetHKVirtualKey() const;
  void SetHKVirtualKey(int32_t v);
  bool GetDefaultViewPinned() const;
  void SetDefaultViewPinned(bool v);
  bool GetCompactViewPinned() const;
  void SetCompactViewPinned(bool v);
  bool GetShowNextResults() const;
  void SetShowNextResults(bool v);
  double GetCompactViewZoom() const;
  void SetCompactViewZoom(double v);
  double GetDefaultViewZoom() const;
  void SetDefaultViewZoom(double v);
  int32_t GetMTEnabled() const;
  void SetMTEnabled(int32_t v);
  int32_t GetFontSize() const;
  void SetFontSize(int32_t v);
  bool GetContextEnabled() const;
  void SetContextEnabled(bool v);
  bool GetOnlDicEnabled() const;
  void SetOnlDicEnabled(bool v);
  bool GetAppSpellCheck() const;
  void SetAppSpellCheck(bool v);
  bool GetWordTemplates() const;
  void SetWordTemplates(bool v);
  bool GetDocumentTranslation() const;
  void SetDocumentTranslation(bool v);

  // The direction of the current profile, and the last current profile that machine
  // translation can serve.
  std::u16string GetCurrentProfile() const;
  void SetCurrentProfile(std::u16string v);
  std::u16string GetMTProfile() const;
  void SetMTProfile(std::u16string v);
  // "Detect language" chosen as the source of the dictionary pages: kept across windows, pages,
  // hand-overs and starts, while the current profile is the one the last text was found in.
  bool GetDetectLanguage() const;
  void SetDetectLanguage(bool v);

  bool GetSettingsChanged() const;
  void SetSettingsChanged(bool v);

  // Each works out the address of its page of the resource pack; the pack has no pages on
  // Linux, so each stores the empty text.
  std::u16string GetResourcePageUrl352();
  std::u16string GetResourcePageUrl447();
  std::u16string GetResourcePageUrl485();
  std::u16string GetResourcePageUrl487();

 private:
  struct Values;
  // Reads the settings from the registry (user first); absent values keep their defaults.
  // Only the constructor calls it.
  void Load();
  template <class T>
  T Get(T Values::*field) const;
  template <class T>
  void Set(T Values::*field, T value);
  std::u16string StoreResourcePageUrl(std::u16string Values::*field);

  mutable std::recursive_mutex lock_;
  std::unique_ptr<Values> values_;
  std::shared_ptr<IntegrationState> integration_;
};

// The program's one state object, installed by start-up (null before and after).
CAppState* TheAppState();
void SetTheAppState(CAppState* state);

}  // namespace Lexiscope
