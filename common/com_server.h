// Support for the in-process COM servers: reference-counted objects with a QueryInterface
// table, class factories, the module's object count, and registration into the classes view.
#pragma once

#include <atomic>
#include <new>
#include <span>
#include <string>
#include <type_traits>

#include "common/interfaces.h"
#include "platform/com.h"

namespace Ondrix {

// The interface id of an interface type.
template <class I>
const IID& IidOf();
#define ONDRIX_DECLARE_IID(I, iid) \
  template <>                      \
  inline const IID& IidOf<I>() {   \
    return iid;                    \
  }
ONDRIX_DECLARE_IID(IUnknown, IID_IUnknown)
ONDRIX_DECLARE_IID(IDispatch, IID_IDispatch)
ONDRIX_DECLARE_IID(ISupportErrorInfo, IID_ISupportErrorInfo)
ONDRIX_DECLARE_IID(IDictionaryReader2, IID_IDictionaryReader2)
ONDRIX_DECLARE_IID(IDictionaryEditor, IID_IDictionaryEditor)
ONDRIX_DECLARE_IID(IDictionaryManager2, IID_IDictionaryManager2)
ONDRIX_DECLARE_IID(IProfileManager2, IID_IProfileManager2)
ONDRIX_DECLARE_IID(IOXDictionaryDicManager, IID_IOXDictionaryDicManager)
ONDRIX_DECLARE_IID(IOXDictionaryProfileManager, IID_IOXDictionaryProfileManager)
ONDRIX_DECLARE_IID(IMorphology, IID_IMorphology)

// Objects and locks outstanding in this library (each server library has its own count).
void ModuleAddRef();
void ModuleRelease();
bool ModuleCanUnload();

// Implements IUnknown and the IDispatch stubs once for a class that implements Default and
// Others, in that order for QueryInterface; IUnknown and IDispatch answer with Default.
// Late binding is not used: every IDispatch method answers E_NOTIMPL.
template <class Default, class... Others>
class ComClass : public Default, public Others... {
 public:
  ComClass() { ModuleAddRef(); }
  virtual ~ComClass() { ModuleRelease(); }
  ComClass(const ComClass&) = delete;
  ComClass& operator=(const ComClass&) = delete;

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (riid == IID_IUnknown || (riid == IID_IDispatch && std::is_base_of_v<IDispatch, Default>)) {
      *ppv = static_cast<Default*>(this);
    } else if (riid == IidOf<Default>()) {
      *ppv = static_cast<Default*>(this);
    } else {
      [[maybe_unused]] const bool found = (TryInterface<Others>(riid, ppv) || ...);
    }
    if (!*ppv) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    const ULONG r = --refs_;
    if (r == 0) delete this;
    return r;
  }

  HRESULT GetTypeInfoCount(UINT* pctinfo) {
    if (pctinfo) *pctinfo = 0;
    return E_NOTIMPL;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) {
    if (ppTInfo) *ppTInfo = nullptr;
    return E_NOTIMPL;
  }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
    return E_NOTIMPL;
  }

 private:
  template <class I>
  bool TryInterface(REFIID riid, void** ppv) {
    if (riid != IidOf<I>()) return false;
    *ppv = static_cast<I*>(this);
    return true;
  }

  std::atomic<ULONG> refs_{0};
};

// Creates T (default-constructible, derived from ComClass) and asks it for riid.
template <class T>
HRESULT CreateComObject(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  T* object = nullptr;
  try {
    object = new T;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
  object->AddRef();
  const HRESULT hr = object->QueryInterface(riid, ppv);
  object->Release();
  return hr;
}

// Runs the body of a COM method so that no exception leaves it.
template <class Body>
HRESULT GuardedComCall(Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

// One creatable class of a server: its id and how to make an instance.
struct ClassEntry {
  const CLSID* clsid;
  HRESULT (*create)(REFIID riid, void** ppv);
};

// DllGetClassObject over a module's class table; CLASS_E_CLASSNOTAVAILABLE for others.
HRESULT GetClassObject(std::span<const ClassEntry> classes, REFCLSID rclsid, REFIID riid,
                       void** ppv);

// What registration writes for one class under the classes root.
struct ClassRegistration {
  const CLSID* clsid;
  const char16_t* description;  // default value of the CLSID and ProgID keys
  const char16_t* progId;
  const char16_t* versionIndependentProgId;
  const char16_t* typeLib;  // the TypeLib subkey's value as the module states it
  bool appIdValue;          // the CLSID key carries an AppID value
};

// A server module's identity and classes.
struct ServerModule {
  const GUID* appId;
  const char16_t* appIdName;
  const char16_t* moduleKey;  // AppID\<moduleKey> with value AppID
  const GUID* libId;          // null: the module registers no type library
  const char16_t* typeLibHelp;
  std::span<const ClassRegistration> classes;
};

// Registers the module into the classes view (HKCU\Software\Classes under a
// ClassesRootOverride). libraryPath is the full path written to InprocServer32.
HRESULT RegisterServer(const ServerModule& module, const std::u16string& libraryPath);
// Removes what RegisterServer wrote except the AppID and CLSID parents; keys already
// missing are not an error.
HRESULT UnregisterServer(const ServerModule& module);
// DllInstall: cmdLine "user" (any case, whole text) registers per user; a failed install is
// rolled back by unregistering.
HRESULT InstallServer(const ServerModule& module, const std::u16string& libraryPath, bool install,
                      const char16_t* cmdLine);

// The full path of the shared library that holds the given address (pass a function of the
// library itself), UTF-16; empty when it cannot be found.
std::u16string LibraryPathOf(const void* addressInLibrary);

}  // namespace Ondrix
