#include <new>

#include "vocatree/dictionary_registry.h"
#include "vocatree/managers.h"

namespace {

constexpr const char16_t* kMorphologyProgId = u"Flexana.Morphology";
// Init reports success as 1, not as VARIANT_TRUE.
constexpr VARIANT_BOOL kMorphologyReady = 1;
// Lemmas of homonyms come numbered.
constexpr unsigned char kMorphologyReturnFormat = 16;

}  // namespace

HRESULT COXDictionaryDicManager::GetProfiles(BSTR* profiles) {
  if (!profiles) return E_INVALIDARG;
  try {
    BSTR xml = Ondrix::AllocBstr(GetProfilesXml());
    if (!xml) return E_OUTOFMEMORY;
    *profiles = xml;
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

HRESULT COXDictionaryDicManager::GetMorphForLang(ULONG lang, IUnknown** morph) {
  if (!morph) return E_INVALIDARG;
  try {
    if (const auto cached = morphologies_.find(lang); cached != morphologies_.end()) {
      *morph = cached->second.Get();
      return S_OK;
    }
    CLSID clsid;
    HRESULT hr = CLSIDFromProgID(kMorphologyProgId, &clsid);
    if (FAILED(hr)) return hr;
    Ondrix::ComPtr<IMorphology> morphology;
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IMorphology,
                          morphology.PutVoid());
    if (FAILED(hr)) return hr;
    if (!morphology) return E_NOINTERFACE;
    VARIANT_BOOL ready = 0;
    hr = morphology->Init(static_cast<LONG>(lang), &ready);
    if (FAILED(hr)) return hr;
    // A language without an engine: nothing is kept, and the next call tries again.
    if (ready != kMorphologyReady) return S_OK;
    hr = morphology->put_ReturnFormat(kMorphologyReturnFormat);
    if (FAILED(hr)) return hr;
    IMorphology* kept = morphologies_.emplace(lang, std::move(morphology)).first->second.Get();
    *morph = kept;
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;
  }
}
