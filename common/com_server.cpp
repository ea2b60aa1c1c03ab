#include "common/com_server.h"

#include <dlfcn.h>

#include <optional>
#include <string_view>

#include "platform/locale.h"
#include "platform/registry.h"

namespace Ondrix {

namespace {

std::atomic<long> gModuleCount{0};

class ClassFactory final : public IClassFactory {
 public:
  explicit ClassFactory(HRESULT (*create)(REFIID, void**)) : create_(create) { ModuleAddRef(); }
  ~ClassFactory() { ModuleRelease(); }

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
      *ppv = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    const ULONG r = --refs_;
    if (r == 0) delete this;
    return r;
  }

  HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // Nobody in the system aggregates these classes.
    if (outer) return CLASS_E_NOAGGREGATION;
    return create_(riid, ppv);
  }
  HRESULT LockServer(BOOL lock) override {
    if (lock)
      ModuleAddRef();
    else
      ModuleRelease();
    return S_OK;
  }

 private:
  HRESULT (*create_)(REFIID, void**);
  std::atomic<ULONG> refs_{0};
};

HRESULT FromWin32(LONG e) { return e == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(e); }

// Creates path under the classes root and sets its default value (when given).
LONG CreateWithDefault(const std::u16string& path, const char16_t* defaultValue, RegKey* key) {
  LONG e = RegKey::Create(RegRoot::ClassesRoot, path, key);
  if (e == ERROR_SUCCESS && defaultValue) e = key->SetString(u"", defaultValue);
  return e;
}

LONG WriteClass(const ClassRegistration& c, const ServerModule& m, const std::u16string& path) {
  const std::u16string clsid = GuidToString(*c.clsid);
  RegKey key, sub;
  LONG e;
  // Versioned ProgID, then the version-independent one pointing at it.
  if ((e = CreateWithDefault(c.progId, c.description, &key))) return e;
  if ((e = key.CreateSub(u"CLSID", &sub)) || (e = sub.SetString(u"", clsid))) return e;
  if ((e = CreateWithDefault(c.versionIndependentProgId, c.description, &key))) return e;
  if ((e = key.CreateSub(u"CLSID", &sub)) || (e = sub.SetString(u"", clsid))) return e;
  if ((e = key.CreateSub(u"CurVer", &sub)) || (e = sub.SetString(u"", c.progId))) return e;

  if ((e = CreateWithDefault(u"CLSID\\" + clsid, c.description, &key))) return e;
  if (c.appIdValue && (e = key.SetString(u"AppID", GuidToString(*m.appId)))) return e;
  if ((e = key.CreateSub(u"ProgID", &sub)) || (e = sub.SetString(u"", c.progId))) return e;
  if ((e = key.CreateSub(u"VersionIndependentProgID", &sub)) ||
      (e = sub.SetString(u"", c.versionIndependentProgId)))
    return e;
  if ((e = key.CreateSub(u"Programmable", &sub))) return e;
  if ((e = key.CreateSub(u"InprocServer32", &sub)) || (e = sub.SetString(u"", path)) ||
      (e = sub.SetString(u"ThreadingModel", u"Apartment")))
    return e;
  if ((e = key.CreateSub(u"TypeLib", &sub)) || (e = sub.SetString(u"", c.typeLib))) return e;
  return ERROR_SUCCESS;
}

std::u16string FolderOf(const std::u16string& path) {
  const size_t slash = path.rfind(u'/');
  return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
}

LONG WriteModule(const ServerModule& m, const std::u16string& path) {
  const std::u16string appId = GuidToString(*m.appId);
  RegKey key, sub;
  LONG e;
  if ((e = CreateWithDefault(u"AppID\\" + appId, m.appIdName, &key))) return e;
  if ((e = CreateWithDefault(u"AppID\\" + std::u16string(m.moduleKey), nullptr, &key)) ||
      (e = key.SetString(u"AppID", appId)))
    return e;
  for (const ClassRegistration& c : m.classes)
    if ((e = WriteClass(c, m, path))) return e;
  if (!m.libId) return ERROR_SUCCESS;
  // The type library's entry; nothing in the system binds late, so it only records the file.
  const std::u16string lib = u"TypeLib\\" + GuidToString(*m.libId) + u"\\1.0";
  if ((e = CreateWithDefault(lib, m.typeLibHelp, &key))) return e;
  if ((e = key.CreateSub(u"FLAGS", &sub)) || (e = sub.SetString(u"", u"0"))) return e;
  if ((e = key.CreateSub(u"HELPDIR", &sub)) || (e = sub.SetString(u"", FolderOf(path)))) return e;
  if ((e = key.CreateSub(u"0\\linux64", &sub)) || (e = sub.SetString(u"", path))) return e;
  return ERROR_SUCCESS;
}

// Deletes a subtree of the classes root; a missing key is fine.
LONG DeleteIfPresent(std::u16string_view path) {
  RegKey root;
  LONG e = RegKey::Open(RegRoot::ClassesRoot, u"", RegAccess::Write, &root);
  if (e != ERROR_SUCCESS) return e;
  e = root.DeleteTree(path);
  return e == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : e;
}

LONG RemoveModule(const ServerModule& m) {
  LONG e;
  for (const ClassRegistration& c : m.classes) {
    if ((e = DeleteIfPresent(c.progId))) return e;
    if ((e = DeleteIfPresent(c.versionIndependentProgId))) return e;
    if ((e = DeleteIfPresent(u"CLSID\\" + GuidToString(*c.clsid)))) return e;
  }
  if (m.libId && (e = DeleteIfPresent(u"TypeLib\\" + GuidToString(*m.libId)))) return e;
  if ((e = DeleteIfPresent(u"AppID\\" + GuidToString(*m.appId)))) return e;
  return DeleteIfPresent(u"AppID\\" + std::u16string(m.moduleKey));
}

bool IsUserCommandLine(const char16_t* cmdLine) {
  if (!cmdLine) return false;
  static constexpr std::u16string_view kUser = u"user";
  size_t i = 0;
  for (; cmdLine[i]; ++i) {
    if (i >= kUser.size()) return false;
    char16_t c = cmdLine[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != kUser[i]) return false;
  }
  return i == kUser.size();
}

}  // namespace

void ModuleAddRef() { ++gModuleCount; }
void ModuleRelease() { --gModuleCount; }
bool ModuleCanUnload() { return gModuleCount.load() == 0; }

HRESULT GetClassObject(std::span<const ClassEntry> classes, REFCLSID rclsid, REFIID riid,
                       void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  for (const ClassEntry& entry : classes) {
    if (*entry.clsid != rclsid) continue;
    ClassFactory* factory = new (std::nothrow) ClassFactory(entry.create);
    if (!factory) return E_OUTOFMEMORY;
    factory->AddRef();
    const HRESULT hr = factory->QueryInterface(riid, ppv);
    factory->Release();
    return hr;
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT RegisterServer(const ServerModule& module, const std::u16string& libraryPath) {
  try {
    if (libraryPath.empty() || libraryPath[0] != u'/') return E_UNEXPECTED;
    RegTransaction transaction(RegRoot::ClassesRoot);
    if (transaction.Status() != ERROR_SUCCESS) return FromWin32(transaction.Status());
    if (LONG e = WriteModule(module, libraryPath)) return FromWin32(e);
    return FromWin32(transaction.Commit());
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

HRESULT UnregisterServer(const ServerModule& module) {
  try {
    RegTransaction transaction(RegRoot::ClassesRoot);
    if (transaction.Status() != ERROR_SUCCESS) return FromWin32(transaction.Status());
    if (LONG e = RemoveModule(module)) return FromWin32(e);
    return FromWin32(transaction.Commit());
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

HRESULT InstallServer(const ServerModule& module, const std::u16string& libraryPath, bool install,
                      const char16_t* cmdLine) {
  std::optional<ClassesRootOverride> perUser;
  if (IsUserCommandLine(cmdLine)) perUser.emplace();
  if (!install) return UnregisterServer(module);
  const HRESULT hr = RegisterServer(module, libraryPath);
  if (FAILED(hr)) UnregisterServer(module);
  return hr;
}

std::u16string LibraryPathOf(const void* addressInLibrary) {
  Dl_info info{};
  if (!dladdr(addressInLibrary, &info) || !info.dli_fname) return {};
  return Utf8ToUtf16(info.dli_fname);
}

}  // namespace Ondrix
