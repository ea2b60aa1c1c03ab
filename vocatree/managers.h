// The two classes of Vocatree: the dictionary manager and the profile manager.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/com_server.h"
#include "common/handshake.h"
#include "platform/com_ptr.h"
#include "platform/registry.h"
#include "vocatree/dictionary_registry.h"
#include "vocatree/speller_client.h"

class COXDictionaryDicManager
    : public Ondrix::ComClass<IOXDictionaryDicManager, IDictionaryManager2> {
 public:
  HRESULT GetProfiles(BSTR* profiles) override;
  // Hands out the cached morphology of lang without a reference for the caller.
  HRESULT GetMorphForLang(ULONG lang, IUnknown** morph) override;

 private:
  // One initialised morphology object per language id, each held once; never shrinks.
  std::map<ULONG, Ondrix::ComPtr<IMorphology>> morphologies_;
};

class COXDictionaryProfileManager
    : public Ondrix::ComClass<IOXDictionaryProfileManager, IDictionaryReader2, IProfileManager2,
                              IDictionaryEditor> {
 public:
  // IDictionaryReader2 over the loaded profile.
  HRESULT Init(BSTR location, VARIANT_BOOL* success) override;
  HRESULT GetDescription(BSTR* description) override;
  HRESULT GetTitles(BSTR startsWith, LONG maxCount, LONG* position, BSTR* titles) override;
  HRESULT Search(BSTR searchFor, LONG maxCount, BSTR* results) override;
  HRESULT Lookup(BSTR lookFor, BSTR* result) override;
  HRESULT LookupQdic(BSTR lookFor, LONG domain, BSTR* result) override;
  HRESULT SetProfileManager(IUnknown* profileManager) override;
  HRESULT GetSecurityKey(BSTR* key) override;
  HRESULT Enable(BSTR answer, VARIANT_BOOL* success) override;

  // IProfileManager2.
  HRESULT LoadProfile(BSTR name, VARIANT_BOOL* success) override;
  HRESULT SetDictionaryState(BSTR id, LONG state) override;
  HRESULT SetReverseProfile(IUnknown* reverse) override;
  HRESULT LookupEx(BSTR lookFor, ULONG flags, BSTR* result) override;
  HRESULT AddExistingDictionary(BSTR path, ULONG dictype, VARIANT_BOOL* success) override;
  HRESULT DeleteDictionary(BSTR dicID, VARIANT_BOOL* success) override;
  HRESULT SetDictionaryManager(IUnknown* dictionaryManager) override;
  HRESULT ParseQueryString(BSTR lookFor, BSTR* searchItems) override;

  // IDictionaryEditor for user dictionaries, by dictionary id.
  HRESULT CreateNewUserDic(BSTR location, BSTR dicinfoxml, BSTR* dicid,
                           VARIANT_BOOL* success) override;
  HRESULT AddTranslation(BSTR dicid, BSTR word, BSTR translation, BSTR comment,
                         VARIANT_BOOL* success) override;
  HRESULT DeleteTranslation(BSTR dicid, BSTR word, BSTR translation, BSTR comment,
                            VARIANT_BOOL* success) override;

  ~COXDictionaryProfileManager() override;

  // The base forms of word by the morphology of the source language, ordered by code units:
  // {} for an empty word, {word} when there is no morphology or it finds nothing.
  std::set<std::u16string> GetBaseForms(const std::u16string& word);

  // The URL of dictionary id of the loaded profile, the current user's value winning over the
  // machine's; empty when there is none or id is no valid dictionary id.
  std::u16string GetDictionaryURL(std::u16string_view id) const;

  // Whether an enabled dictionary of the profile, forward or reverse, has entries for word.
  bool HasEntries(const std::u16string& word);

  // One dictionary of the loaded profile.
  struct LoadedDictionary {
    Ondrix::ComPtr<IDictionaryReader2> reader;
    CDictionaryRegKey key;
    DWORD type = 0;  // one of Vocatree::kDictionaryType* (vocatree/profile_text.h)
    bool reverse = false;
  };

 private:
  void ReleaseDictionaries();
  // Creates, authenticates and initialises the reader of one dictionary; false leaves it out.
  bool LoadDictionary(const CDictionaryRegKey& key);
  std::u16string DescriptionDocument() const;

  // User dictionaries (profile_user_dictionaries.cpp).
  // "source-target" of the loaded language ids: the profile key that user dictionaries go to.
  std::u16string ProfileKeyName() const;
  bool CreateUserDictionary(std::u16string_view location, std::u16string_view dicinfoxml,
                            std::u16string* id);
  bool ImportCsvDictionary(const std::filesystem::path& file);
  bool ImportWordList(const std::filesystem::path& file);
  bool UnregisterUserDictionary(std::u16string_view id);
  // Drops the first loaded dictionary with the id and rebuilds the profile description.
  void UnloadDictionary(std::u16string_view id);
  bool AddLoadedUserDictionary(Ondrix::ComPtr<IDictionaryReader2> reader, const std::u16string& id);
  // Asks the dictionary manager for the source language's morphology, once it is found.
  void ObtainMorphology();
  // One LookupEx call (vocatree/profile_lookup.cpp).
  class LookupRun;
  // The reverse check of a lookup (vocatree/profile_lookup.cpp).
  bool OppositeProfileKnows(std::u16string_view query);
  // Loads the opposite profile's manager unless the one kept is current; its reader is null
  // when it could not be loaded.
  IDictionaryReader2* OppositeReader();
  // The opposite profile's manager, kept for the reverse check while the registry stamp it was
  // loaded under holds; null manager and reader when it could not be loaded.
  struct OppositeProfile {
    Ondrix::ComPtr<IProfileManager2> manager;
    Ondrix::ComPtr<IDictionaryReader2> reader;
    std::u16string name;
    Ondrix::RegistryStamp stamp;
  };
  std::optional<OppositeProfile> opposite_;
  // The LookupHashPrefix setting, read once per loaded profile; none when it is not set.
  const std::optional<std::u16string>& HashPrefix();

  // A user dictionary of the profile that its reader could not load: listed with the reason,
  // and loaded again once its files change.
  struct UnavailableDictionary {
    CDictionaryRegKey key;
    std::u16string reason;  // one of the kUnavailable* texts (profile_user_dictionaries.cpp)
    std::string files;      // the state of its two files when it was last tried
  };
  // Keeps the user dictionary of key, which did not load, as unavailable.
  void NoteUnavailable(const CDictionaryRegKey& key);
  // Loads again the unavailable user dictionaries whose files changed since they were tried.
  void RetryUnavailable();
  // Tries the unavailable dictionary at index now; true when it loaded (it is then gone from
  // the list), otherwise its reason is brought up to date.
  bool LoadUnavailable(size_t index);
  // The stand-in descriptions of the unavailable user dictionaries.
  std::u16string UnavailableDescriptions() const;

  std::vector<LoadedDictionary> dictionaries_;
  std::vector<UnavailableDictionary> unavailable_;
  std::u16string profileDescription_;
  std::u16string profileName_;
  DWORD sourceLanguage_ = 0;
  DWORD targetLanguage_ = 0;
  // Query text to its search items; never emptied, kept across LoadProfile.
  std::unordered_map<std::u16string, std::u16string> queryItemCache_;
  Ondrix::ComPtr<IMorphology> morphology_;
  bool morphologyObtained_ = false;
  bool spellerObtained_ = false;  // set by the lookup that starts the speller
  std::optional<std::u16string> hashPrefix_;
  bool hashPrefixRead_ = false;
  // Both kept without a reference: their owners keep them alive.
  IUnknown* reverseProfile_ = nullptr;
  IUnknown* dictionaryManager_ = nullptr;
  std::unique_ptr<CSpellerSession> spellerSession_;
  CSpellerLibrary spellerLibrary_;
  // The security key and the enabled flag of the handshake.
  Ondrix::ReaderHandshake handshake_;
};
