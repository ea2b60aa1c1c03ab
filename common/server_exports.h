// The exports of an in-process server, over its class table and module description.
// Include once, in the server's module file, after defining both. ONDRIX_SERVER_EXPORTS gives
// all five; ONDRIX_SERVER_EXPORTS_WITHOUT_INSTALL leaves DllInstall out.
#pragma once

#include "common/com_server.h"
#include "platform/export.h"

#define ONDRIX_SERVER_EXPORTS_WITHOUT_INSTALL(classes, module)                                     \
  namespace {                                                                                      \
  std::u16string ThisServerLibrary() {                                                             \
    static const int anchor = 0;                                                                   \
    return Ondrix::LibraryPathOf(&anchor);                                                         \
  }                                                                                                \
  }                                                                                                \
  ONDRIX_EXTERN_C HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {            \
    try {                                                                                          \
      return Ondrix::GetClassObject(classes, rclsid, riid, ppv);                                   \
    } catch (...) {                                                                                \
      return E_UNEXPECTED;                                                                         \
    }                                                                                              \
  }                                                                                                \
  ONDRIX_EXTERN_C HRESULT DllCanUnloadNow() { return Ondrix::ModuleCanUnload() ? S_OK : S_FALSE; } \
  ONDRIX_EXTERN_C HRESULT DllRegisterServer() {                                                    \
    try {                                                                                          \
      return Ondrix::RegisterServer(module, ThisServerLibrary());                                  \
    } catch (...) {                                                                                \
      return E_UNEXPECTED;                                                                         \
    }                                                                                              \
  }                                                                                                \
  ONDRIX_EXTERN_C HRESULT DllUnregisterServer() {                                                  \
    try {                                                                                          \
      return Ondrix::UnregisterServer(module);                                                     \
    } catch (...) {                                                                                \
      return E_UNEXPECTED;                                                                         \
    }                                                                                              \
  }

#define ONDRIX_SERVER_EXPORTS(classes, module)                                           \
  ONDRIX_SERVER_EXPORTS_WITHOUT_INSTALL(classes, module)                                 \
  ONDRIX_EXTERN_C HRESULT DllInstall(BOOL bInstall, LPCOLESTR cmdLine) {                 \
    try {                                                                                \
      return Ondrix::InstallServer(module, ThisServerLibrary(), bInstall != 0, cmdLine); \
    } catch (...) {                                                                      \
      return E_UNEXPECTED;                                                               \
    }                                                                                    \
  }
