// The COM interfaces of the dictionary services and the morphology server, in slot order.
// IUnknown's three slots come first, then IDispatch's four, then the methods below.
#pragma once

#include "common/guids.h"
#include "platform/com.h"

// Implemented by every dictionary reader and by a loaded profile.
struct IDictionaryReader2 : IDispatch {
  virtual HRESULT Init(BSTR location, VARIANT_BOOL* success) = 0;
  virtual HRESULT GetDescription(BSTR* description) = 0;
  virtual HRESULT GetTitles(BSTR startsWith, LONG maxCount, LONG* position,
                            BSTR* titlesDelimited) = 0;
  virtual HRESULT Search(BSTR searchFor, LONG maxCount, BSTR* resultsDelimited) = 0;
  virtual HRESULT Lookup(BSTR lookFor, BSTR* result) = 0;
  virtual HRESULT LookupQdic(BSTR lookFor, LONG domain, BSTR* result) = 0;
  virtual HRESULT SetProfileManager(IUnknown* pProfileManager) = 0;
  virtual HRESULT GetSecurityKey(BSTR* securitykey) = 0;
  virtual HRESULT Enable(BSTR encriptedkey, VARIANT_BOOL* success) = 0;
};

// User dictionaries: by dictionary id on the profile manager, by CSV path on the CSV reader.
struct IDictionaryEditor : IDispatch {
  virtual HRESULT CreateNewUserDic(BSTR location, BSTR dicinfoxml, BSTR* dicid,
                                   VARIANT_BOOL* success) = 0;
  virtual HRESULT AddTranslation(BSTR dicid, BSTR word, BSTR translation, BSTR comment,
                                 VARIANT_BOOL* success) = 0;
  virtual HRESULT DeleteTranslation(BSTR dicid, BSTR word, BSTR translation, BSTR comment,
                                    VARIANT_BOOL* success) = 0;
};

struct IDictionaryManager2 : IDispatch {
  virtual HRESULT GetProfiles(BSTR* profiles) = 0;
  // The pointer stays owned by the dictionary manager's cache; no reference for the caller.
  virtual HRESULT GetMorphForLang(ULONG lang, IUnknown** pMorph) = 0;
};

struct IProfileManager2 : IDispatch {
  virtual HRESULT LoadProfile(BSTR name, VARIANT_BOOL* success) = 0;
  virtual HRESULT SetDictionaryState(BSTR id, LONG state) = 0;
  virtual HRESULT SetReverseProfile(IUnknown* reverse) = 0;
  virtual HRESULT LookupEx(BSTR lookFor, ULONG flags, BSTR* result) = 0;
  virtual HRESULT AddExistingDictionary(BSTR path, ULONG dictype, VARIANT_BOOL* success) = 0;
  virtual HRESULT DeleteDictionary(BSTR dicID, VARIANT_BOOL* success) = 0;
  virtual HRESULT SetDictionaryManager(IUnknown* pDictionaryManager) = 0;
  virtual HRESULT ParseQueryString(BSTR lookFor, BSTR* searchItems) = 0;
};

// Default interfaces of the two Vocatree classes; no methods of their own.
struct IOXDictionaryDicManager : IDispatch {};
struct IOXDictionaryProfileManager : IDispatch {};

// The morphology server's dual interface.
struct IMorphology : IDispatch {
  virtual HRESULT Analyze(BSTR intext, BSTR* morphan) = 0;
  virtual HRESULT Init(LONG lang, VARIANT_BOOL* result) = 0;
  virtual HRESULT Terminate() = 0;
  virtual HRESULT Synthesize(BSTR intext, BSTR* outtext) = 0;
  virtual HRESULT GetAllForms(BSTR intext, BSTR* outtext) = 0;
  virtual HRESULT GetAllFormsXML(BSTR intext, BSTR* outxml) = 0;
  virtual HRESULT SynthesizeOtherPOS(BSTR inword, BSTR* outword) = 0;
  virtual HRESULT AnalyzeXML(BSTR intext, BSTR* morphan) = 0;
  virtual HRESULT Analyze2(BSTR intext, LONG* cWordsFound, BSTR* morphan) = 0;
  virtual HRESULT NormalformsForWord(BSTR inword, BSTR* morphan) = 0;
  virtual HRESULT get_ReturnFormat(unsigned char* pVal) = 0;
  virtual HRESULT put_ReturnFormat(unsigned char newVal) = 0;
  virtual HRESULT ParseText(BSTR bstrInText, BSTR* bstrOutResult) = 0;
  virtual HRESULT ConvertTagString2MorphProp(BSTR bstrInTagString, BSTR* bstrMorpProperties) = 0;
  virtual HRESULT ConvertSGramInfo2MorphProp(int64_t pGramInfo, BSTR* bstrMorpProperties) = 0;
  virtual HRESULT GetAllFormsXML2(BSTR intext, BSTR* outtext) = 0;
  virtual HRESULT AnalyzeXML2(BSTR intext, BSTR* outtext) = 0;
};
