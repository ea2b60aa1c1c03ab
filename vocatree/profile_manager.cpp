#include "vocatree/managers.h"

// Not built yet: every method answers E_NOTIMPL.
HRESULT COXDictionaryProfileManager::Init(BSTR, VARIANT_BOOL*) { return E_NOTIMPL; }
HRESULT COXDictionaryProfileManager::GetDescription(BSTR*) { return E_NOTIMPL; }
HRESULT COXDictionaryProfileManager::GetTitles(BSTR, LONG, LONG*, BSTR*) { return E_NOTIMPL; }
HRESULT COXDictionaryProfileManager::Search(BSTR, LONG, BSTR*) { return E_NOTIMPL; }
HRESULT COXDictionaryProfileManager::Lookup(BSTR, BSTR*) { return E_NOTIMPL; }
HRESULT COXDictionaryProfileManager::LookupQdic(BSTR, LONG, BSTR*) { return E_NOTIMPL; }
HRESULT COXDictionaryProfileManager::SetProfileManager(IUnknown*) { return E_NOTIMPL; }
HRESULT COXDictionaryProfileManager::GetSecurityKey(BSTR*) { return E_NOTIMPL; }
HRESULT COXDictionaryProfileManager::Enable(BSTR, VARIANT_BOOL*) { return E_NOTIMPL; }
HRESULT COXDictionaryProfileManager::LoadProfile(BSTR, VARIANT_BOOL*) { return E_NOTIMPL; }
HRESULT COXDictionaryProfileManager::SetDictionaryState(BSTR, LONG) { return E_NOTIMPL; }
HRESULT COXDictionaryProfileManager::SetReverseProfile(IUnknown*) { return E_NOTIMPL; }
HRESULT COXDictionaryProfileManager::LookupEx(BSTR, ULONG, BSTR*) { return E_NOTIMPL; }
HRESULT COXDictionaryProfileManager::AddExistingDictionary(BSTR, ULONG, VARIANT_BOOL*) {
  return E_NOTIMPL;
}
HRESULT COXDictionaryProfileManager::DeleteDictionary(BSTR, VARIANT_BOOL*) { return E_NOTIMPL; }
HRESULT COXDictionaryProfileManager::SetDictionaryManager(IUnknown*) { return E_NOTIMPL; }
HRESULT COXDictionaryProfileManager::ParseQueryString(BSTR, BSTR*) { return E_NOTIMPL; }
HRESULT COXDictionaryProfileManager::CreateNewUserDic(BSTR, BSTR, BSTR*, VARIANT_BOOL*) {
  return E_NOTIMPL;
}
HRESULT COXDictionaryProfileManager::AddTranslation(BSTR, BSTR, BSTR, BSTR, VARIANT_BOOL*) {
  return E_NOTIMPL;
}
HRESULT COXDictionaryProfileManager::DeleteTranslation(BSTR, BSTR, BSTR, BSTR, VARIANT_BOOL*) {
  return E_NOTIMPL;
}
