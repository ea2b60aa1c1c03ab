// The COM runtime stand-in: BSTR layout, GUID text, error info, apartments and in-process
// activation through the classes view of the registry.

#include "platform/com.h"

#include <dlfcn.h>
#include <uuid/uuid.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "platform/locale.h"
#include "platform/registry.h"

extern "C" {
const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IErrorInfo = {
    0x1CF2B120, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
const IID IID_ICreateErrorInfo = {
    0x22F03340, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
const IID IID_ISupportErrorInfo = {
    0xDF0B3D60, 0x548F, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
}

namespace {

// ---- BSTR -------------------------------------------------------------------------------

// The byte count is a 32-bit prefix; anything longer cannot be represented.
constexpr size_t kMaxBstrBytes = 0x7FFFFFF0;

BSTR AllocBstrBytes(const void* src, size_t bytes) {
  if (bytes > kMaxBstrBytes) return nullptr;
  // Prefix, payload and a two-byte terminator; rounded so an odd byte length still ends in a
  // whole U+0000.
  auto* block = static_cast<unsigned char*>(std::malloc(sizeof(uint32_t) + bytes + 2 + 1));
  if (!block) return nullptr;
  const uint32_t count = static_cast<uint32_t>(bytes);
  std::memcpy(block, &count, sizeof count);
  unsigned char* payload = block + sizeof(uint32_t);
  if (src)
    std::memcpy(payload, src, bytes);
  else
    std::memset(payload, 0, bytes);
  payload[bytes] = payload[bytes + 1] = payload[bytes + 2] = 0;
  return reinterpret_cast<BSTR>(payload);
}

uint32_t BstrBytes(BSTR b) {
  uint32_t count;
  std::memcpy(&count, reinterpret_cast<const unsigned char*>(b) - sizeof(uint32_t), sizeof count);
  return count;
}

// ---- Error info -------------------------------------------------------------------------

class ErrorInfo final : public IErrorInfo, public ICreateErrorInfo {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IErrorInfo) {
      *ppv = static_cast<IErrorInfo*>(this);
    } else if (riid == IID_ICreateErrorInfo) {
      *ppv = static_cast<ICreateErrorInfo*>(this);
    } else {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    ULONG r = --refs_;
    if (r == 0) delete this;
    return r;
  }

  HRESULT GetGUID(GUID* p) override { return p ? (*p = guid_, S_OK) : E_INVALIDARG; }
  HRESULT GetSource(BSTR* p) override { return Out(source_, p); }
  HRESULT GetDescription(BSTR* p) override { return Out(description_, p); }
  HRESULT GetHelpFile(BSTR* p) override { return Out(helpFile_, p); }
  HRESULT GetHelpContext(DWORD* p) override { return p ? (*p = helpContext_, S_OK) : E_INVALIDARG; }

  HRESULT SetGUID(REFGUID g) override { return guid_ = g, S_OK; }
  HRESULT SetSource(LPOLESTR s) override { return Set(&source_, s); }
  HRESULT SetDescription(LPOLESTR s) override { return Set(&description_, s); }
  HRESULT SetHelpFile(LPOLESTR s) override { return Set(&helpFile_, s); }
  HRESULT SetHelpContext(DWORD c) override { return helpContext_ = c, S_OK; }

 private:
  static HRESULT Out(const std::u16string& s, BSTR* p) {
    if (!p) return E_INVALIDARG;
    *p = SysAllocStringLen(s.data(), static_cast<UINT>(s.size()));
    return *p || s.empty() ? S_OK : E_OUTOFMEMORY;
  }
  static HRESULT Set(std::u16string* field, LPOLESTR s) {
    try {
      field->assign(s ? s : u"");
      return S_OK;
    } catch (...) {
      return E_OUTOFMEMORY;
    }
  }

  std::atomic<ULONG> refs_{1};
  GUID guid_ = GUID_NULL;
  std::u16string source_, description_, helpFile_;
  DWORD helpContext_ = 0;
};

// The thread's error info: one reference held here.
struct ThreadErrorSlot {
  IErrorInfo* info = nullptr;
  ~ThreadErrorSlot() {
    if (info) info->Release();
  }
};
thread_local ThreadErrorSlot tErrorSlot;

// ---- Apartments and loaded servers ------------------------------------------------------

thread_local int tApartmentInits = 0;

using GetClassObjectFn = HRESULT (*)(REFCLSID, REFIID, void**);
using CanUnloadNowFn = HRESULT (*)();

struct LoadedServer {
  void* handle = nullptr;
  GetClassObjectFn getClassObject = nullptr;
  CanUnloadNowFn canUnloadNow = nullptr;
};

std::mutex gServersLock;
// By full path, so that every class of one library shares one handle.
std::map<std::string, LoadedServer>& Servers() {
  static auto* servers = new std::map<std::string, LoadedServer>;
  return *servers;
}

// Finds the server library of a class in the classes view: CLSID\{...}\InprocServer32.
HRESULT ServerPathOf(REFCLSID clsid, std::string* path) {
  Ondrix::RegKey key;
  const std::u16string sub = u"CLSID\\" + Ondrix::GuidToString(clsid) + u"\\InprocServer32";
  if (Ondrix::RegKey::Open(Ondrix::RegRoot::ClassesRoot, sub, Ondrix::RegAccess::Read, &key) !=
      ERROR_SUCCESS)
    return REGDB_E_CLASSNOTREG;
  std::u16string value;
  if (key.QueryString(u"", &value) != ERROR_SUCCESS || value.empty()) return REGDB_E_CLASSNOTREG;
  *path = Ondrix::Utf16ToUtf8(value);
  // Servers are loaded by full path only, never by bare name or from the current folder.
  if (path->empty() || (*path)[0] != '/') return CO_E_DLLNOTFOUND;
  return S_OK;
}

HRESULT LoadServer(const std::string& path, LoadedServer* out) {
  std::lock_guard lock(gServersLock);
  auto& servers = Servers();
  if (auto it = servers.find(path); it != servers.end()) {
    *out = it->second;
    return S_OK;
  }
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return CO_E_DLLNOTFOUND;
  LoadedServer server;
  server.handle = handle;
  server.getClassObject = reinterpret_cast<GetClassObjectFn>(dlsym(handle, "DllGetClassObject"));
  server.canUnloadNow = reinterpret_cast<CanUnloadNowFn>(dlsym(handle, "DllCanUnloadNow"));
  if (!server.getClassObject) {
    dlclose(handle);
    return CO_E_ERRORINDLL;
  }
  servers.emplace(path, server);
  *out = server;
  return S_OK;
}

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

bool ParseHex(std::u16string_view s, size_t pos, size_t digits, uint64_t* out) {
  uint64_t v = 0;
  for (size_t i = 0; i < digits; ++i) {
    const int h = HexValue(s[pos + i]);
    if (h < 0) return false;
    v = (v << 4) | static_cast<uint64_t>(h);
  }
  *out = v;
  return true;
}

}  // namespace

// ---- Exports ------------------------------------------------------------------------------

extern "C" {

BSTR SysAllocString(const OLECHAR* psz) {
  if (!psz) return nullptr;
  size_t n = 0;
  while (psz[n]) ++n;
  return AllocBstrBytes(psz, n * sizeof(OLECHAR));
}

BSTR SysAllocStringLen(const OLECHAR* pch, UINT cch) {
  if (static_cast<size_t>(cch) > kMaxBstrBytes / sizeof(OLECHAR)) return nullptr;
  return AllocBstrBytes(pch, static_cast<size_t>(cch) * sizeof(OLECHAR));
}

BSTR SysAllocStringByteLen(const char* psz, UINT len) { return AllocBstrBytes(psz, len); }

UINT SysStringLen(BSTR bstr) { return bstr ? BstrBytes(bstr) / sizeof(OLECHAR) : 0; }

UINT SysStringByteLen(BSTR bstr) { return bstr ? BstrBytes(bstr) : 0; }

void SysFreeString(BSTR bstr) {
  if (bstr) std::free(reinterpret_cast<unsigned char*>(bstr) - sizeof(uint32_t));
}

HRESULT CoInitializeEx(void*, DWORD) { return tApartmentInits++ == 0 ? S_OK : S_FALSE; }

HRESULT CoInitialize(void* reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }

void CoUninitialize() {
  if (tApartmentInits > 0) --tApartmentInits;
}

HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, void*, REFIID riid, void** ppv) {
  try {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (tApartmentInits == 0) return CO_E_NOTINITIALIZED;
    if (!(dwClsContext & (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER)))
      return REGDB_E_CLASSNOTREG;
    std::string path;
    if (HRESULT hr = ServerPathOf(rclsid, &path); FAILED(hr)) return hr;
    LoadedServer server;
    if (HRESULT hr = LoadServer(path, &server); FAILED(hr)) return hr;
    return server.getClassObject(rclsid, riid, ppv);
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* pUnkOuter, DWORD dwClsContext, REFIID riid,
                         void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  IClassFactory* factory = nullptr;
  HRESULT hr = CoGetClassObject(rclsid, dwClsContext, nullptr, IID_IClassFactory,
                                reinterpret_cast<void**>(&factory));
  if (FAILED(hr)) return hr;
  hr = factory->CreateInstance(pUnkOuter, riid, ppv);
  factory->Release();
  return hr;
}

void CoFreeUnusedLibraries() {
  std::lock_guard lock(gServersLock);
  auto& servers = Servers();
  for (auto it = servers.begin(); it != servers.end();) {
    if (it->second.canUnloadNow && it->second.canUnloadNow() == S_OK) {
      dlclose(it->second.handle);
      it = servers.erase(it);
    } else {
      ++it;
    }
  }
}

HRESULT CoCreateGuid(GUID* pguid) {
  if (!pguid) return E_INVALIDARG;
  uuid_t raw;
  uuid_generate_random(raw);
  // uuid_t is big-endian text order; GUID keeps the first three fields as numbers.
  pguid->Data1 =
      (uint32_t{raw[0]} << 24) | (uint32_t{raw[1]} << 16) | (uint32_t{raw[2]} << 8) | raw[3];
  pguid->Data2 = static_cast<uint16_t>((raw[4] << 8) | raw[5]);
  pguid->Data3 = static_cast<uint16_t>((raw[6] << 8) | raw[7]);
  std::memcpy(pguid->Data4, raw + 8, 8);
  return S_OK;
}

HRESULT CLSIDFromString(LPCOLESTR lpsz, CLSID* pclsid) {
  if (!lpsz || !pclsid) return E_INVALIDARG;
  size_t n = 0;
  while (n <= kGuidTextLength && lpsz[n]) ++n;
  return Ondrix::ParseGuid(std::u16string_view(lpsz, n), pclsid) ? S_OK : CO_E_CLASSSTRING;
}

HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, CLSID* pclsid) {
  try {
    if (!lpszProgID || !pclsid) return E_INVALIDARG;
    Ondrix::RegKey key;
    if (Ondrix::RegKey::Open(Ondrix::RegRoot::ClassesRoot, std::u16string(lpszProgID) + u"\\CLSID",
                             Ondrix::RegAccess::Read, &key) != ERROR_SUCCESS)
      return CO_E_CLASSSTRING;
    std::u16string text;
    if (key.QueryString(u"", &text) != ERROR_SUCCESS) return CO_E_CLASSSTRING;
    return Ondrix::ParseGuid(text, pclsid) ? S_OK : CO_E_CLASSSTRING;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

int StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax) {
  if (!lpsz || cchMax < static_cast<int>(kGuidTextLength + 1)) return 0;
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  OLECHAR* p = lpsz;
  auto put = [&p](uint64_t v, int digits) {
    for (int i = digits - 1; i >= 0; --i) *p++ = kHex[(v >> (4 * i)) & 0xF];
  };
  *p++ = u'{';
  put(rguid.Data1, 8);
  *p++ = u'-';
  put(rguid.Data2, 4);
  *p++ = u'-';
  put(rguid.Data3, 4);
  *p++ = u'-';
  put(rguid.Data4[0], 2);
  put(rguid.Data4[1], 2);
  *p++ = u'-';
  for (int i = 2; i < 8; ++i) put(rguid.Data4[i], 2);
  *p++ = u'}';
  *p = 0;
  return static_cast<int>(kGuidTextLength + 1);
}

HRESULT SetErrorInfo(ULONG, IErrorInfo* perrinfo) {
  if (perrinfo) perrinfo->AddRef();
  if (tErrorSlot.info) tErrorSlot.info->Release();
  tErrorSlot.info = perrinfo;
  return S_OK;
}

HRESULT GetErrorInfo(ULONG, IErrorInfo** pperrinfo) {
  if (!pperrinfo) return E_INVALIDARG;
  // Hands the thread's reference over and clears the slot, as Windows does.
  *pperrinfo = tErrorSlot.info;
  tErrorSlot.info = nullptr;
  return *pperrinfo ? S_OK : S_FALSE;
}

HRESULT CreateErrorInfo(ICreateErrorInfo** pperrinfo) {
  if (!pperrinfo) return E_INVALIDARG;
  auto* info = new (std::nothrow) ErrorInfo;
  if (!info) return E_OUTOFMEMORY;
  *pperrinfo = info;
  return S_OK;
}

}  // extern "C"

namespace Ondrix {

bool ParseGuid(std::u16string_view s, GUID* out) {
  // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}
  if (s.size() != kGuidTextLength || s[0] != u'{' || s[37] != u'}' || s[9] != u'-' ||
      s[14] != u'-' || s[19] != u'-' || s[24] != u'-')
    return false;
  uint64_t d1, d2, d3, b;
  if (!ParseHex(s, 1, 8, &d1) || !ParseHex(s, 10, 4, &d2) || !ParseHex(s, 15, 4, &d3)) return false;
  GUID g;
  g.Data1 = static_cast<uint32_t>(d1);
  g.Data2 = static_cast<uint16_t>(d2);
  g.Data3 = static_cast<uint16_t>(d3);
  static constexpr size_t kBytePos[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (int i = 0; i < 8; ++i) {
    if (!ParseHex(s, kBytePos[i], 2, &b)) return false;
    g.Data4[i] = static_cast<uint8_t>(b);
  }
  *out = g;
  return true;
}

std::u16string GuidToString(const GUID& guid) {
  OLECHAR buf[kGuidTextLength + 1];
  StringFromGUID2(guid, buf, static_cast<int>(kGuidTextLength + 1));
  return std::u16string(buf, kGuidTextLength);
}

std::u16string NewGuidString() {
  GUID g;
  CoCreateGuid(&g);
  return GuidToString(g);
}

HRESULT ReportComError(const std::u16string& description, REFIID iid) {
  ICreateErrorInfo* create = nullptr;
  if (SUCCEEDED(CreateErrorInfo(&create))) {
    create->SetGUID(iid);
    create->SetDescription(const_cast<LPOLESTR>(description.c_str()));
    IErrorInfo* info = nullptr;
    if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
      SetErrorInfo(0, info);
      info->Release();
    }
    create->Release();
  }
  return E_FAIL;
}

std::u16string TakeErrorDescription() {
  IErrorInfo* info = nullptr;
  if (GetErrorInfo(0, &info) != S_OK || !info) return {};
  BSTR d = nullptr;
  std::u16string text;
  if (SUCCEEDED(info->GetDescription(&d)) && d) text.assign(d, SysStringLen(d));
  SysFreeString(d);
  info->Release();
  return text;
}

}  // namespace Ondrix
