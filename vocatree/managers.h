// The two classes of Vocatree: the dictionary manager and the profile manager.
#pragma once

#include <map>

#include "common/com_server.h"
#include "platform/com_ptr.h"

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
};
