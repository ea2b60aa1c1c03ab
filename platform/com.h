// The COM runtime stand-in: GUIDs, the base interfaces, BSTRs, error info, apartments and
// in-process class activation through the registry. The functions keep their Windows names
// and C linkage so that every server and client in the process shares one runtime.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/export.h"
#include "platform/wintypes.h"

struct GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
};
using IID = GUID;
using CLSID = GUID;
using REFIID = const IID&;
using REFCLSID = const CLSID&;
using REFGUID = const GUID&;

inline bool operator==(const GUID& a, const GUID& b) {
  return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}
inline bool IsEqualGUID(REFGUID a, REFGUID b) { return a == b; }

constexpr GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

// Opaque automation types: no late binding is used, so they are only ever passed as pointers.
struct ITypeInfo;
struct DISPPARAMS;
struct VARIANT;
struct EXCEPINFO;

// Interfaces are abstract classes of pure virtual methods in slot order, without a virtual
// destructor or data members, so that the vtable is the COM slot table.
struct IUnknown {
  virtual HRESULT QueryInterface(REFIID riid, void** ppv) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
};

struct IDispatch : IUnknown {
  virtual HRESULT GetTypeInfoCount(UINT* pctinfo) = 0;
  virtual HRESULT GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) = 0;
  virtual HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                                DISPID* rgDispId) = 0;
  virtual HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags,
                         DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                         UINT* puArgErr) = 0;
};

struct IClassFactory : IUnknown {
  virtual HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) = 0;
  virtual HRESULT LockServer(BOOL fLock) = 0;
};

struct IErrorInfo : IUnknown {
  virtual HRESULT GetGUID(GUID* pGUID) = 0;
  virtual HRESULT GetSource(BSTR* pBstrSource) = 0;
  virtual HRESULT GetDescription(BSTR* pBstrDescription) = 0;
  virtual HRESULT GetHelpFile(BSTR* pBstrHelpFile) = 0;
  virtual HRESULT GetHelpContext(DWORD* pdwHelpContext) = 0;
};

struct ICreateErrorInfo : IUnknown {
  virtual HRESULT SetGUID(REFGUID rguid) = 0;
  virtual HRESULT SetSource(LPOLESTR szSource) = 0;
  virtual HRESULT SetDescription(LPOLESTR szDescription) = 0;
  virtual HRESULT SetHelpFile(LPOLESTR szHelpFile) = 0;
  virtual HRESULT SetHelpContext(DWORD dwHelpContext) = 0;
};

struct ISupportErrorInfo : IUnknown {
  virtual HRESULT InterfaceSupportsErrorInfo(REFIID riid) = 0;
};

extern "C" {
extern ONDRIX_API const IID IID_IUnknown;
extern ONDRIX_API const IID IID_IDispatch;
extern ONDRIX_API const IID IID_IClassFactory;
extern ONDRIX_API const IID IID_IErrorInfo;
extern ONDRIX_API const IID IID_ICreateErrorInfo;
extern ONDRIX_API const IID IID_ISupportErrorInfo;
}

// Class contexts and apartment flags.
constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
constexpr DWORD CLSCTX_REMOTE_SERVER = 0x10;
constexpr DWORD CLSCTX_ALL = 0x17;
constexpr DWORD COINIT_MULTITHREADED = 0x0;
constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;

// Length of the braced text form of a GUID, without its terminator.
constexpr size_t kGuidTextLength = 38;

extern "C" {
// BSTR: a 4-byte byte count, the UTF-16 characters, then U+0000. A null BSTR is empty.
ONDRIX_API BSTR SysAllocString(const OLECHAR* psz);
ONDRIX_API BSTR SysAllocStringLen(const OLECHAR* pch, UINT cch);
ONDRIX_API BSTR SysAllocStringByteLen(const char* psz, UINT len);
ONDRIX_API UINT SysStringLen(BSTR bstr);
ONDRIX_API UINT SysStringByteLen(BSTR bstr);
ONDRIX_API void SysFreeString(BSTR bstr);

// Apartments: a per-thread marker; objects of an apartment stay on its thread.
ONDRIX_API HRESULT CoInitializeEx(void* pvReserved, DWORD dwCoInit);
ONDRIX_API HRESULT CoInitialize(void* pvReserved);
ONDRIX_API void CoUninitialize();

ONDRIX_API HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* pUnkOuter, DWORD dwClsContext,
                                    REFIID riid, void** ppv);
ONDRIX_API HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, void* pvReserved,
                                    REFIID riid, void** ppv);
// Unloads the servers whose DllCanUnloadNow answers S_OK.
ONDRIX_API void CoFreeUnusedLibraries();
ONDRIX_API HRESULT CoCreateGuid(GUID* pguid);

ONDRIX_API HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, CLSID* pclsid);
// Accepts only the braced 38-character form; CO_E_CLASSSTRING otherwise.
ONDRIX_API HRESULT CLSIDFromString(LPCOLESTR lpsz, CLSID* pclsid);
// Writes the braced upper-case form and its terminator; returns the characters written
// including the terminator, or 0 when cchMax is too small.
ONDRIX_API int StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax);

// Error info: one object per thread.
ONDRIX_API HRESULT SetErrorInfo(ULONG dwReserved, IErrorInfo* perrinfo);
ONDRIX_API HRESULT GetErrorInfo(ULONG dwReserved, IErrorInfo** pperrinfo);
ONDRIX_API HRESULT CreateErrorInfo(ICreateErrorInfo** pperrinfo);
}

namespace Ondrix {

// Parses "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (either case); false on anything else.
ONDRIX_API bool ParseGuid(std::u16string_view text, GUID* out);
// The braced upper-case 38-character form.
ONDRIX_API std::u16string GuidToString(const GUID& guid);
// A new random GUID in its braced upper-case text form.
ONDRIX_API std::u16string NewGuidString();

// Sets the calling thread's error info with a description and interface id; returns E_FAIL.
ONDRIX_API HRESULT ReportComError(const std::u16string& description, REFIID iid);
// The description of the calling thread's error info (and clears it), or empty.
ONDRIX_API std::u16string TakeErrorDescription();

}  // namespace Ondrix
