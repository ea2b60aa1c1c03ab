/* A class written in C, as an outside server may be: its objects carry plain tables of
   function pointers, with none of the C++ type information of this project's classes. */
#include <stdint.h>
#include <string.h>

typedef int32_t HRESULT;
typedef struct {
  uint32_t data1;
  uint16_t data2;
  uint16_t data3;
  uint8_t data4[8];
} GUID;

#define S_OK 0
#define E_NOINTERFACE ((HRESULT)0x80004002)
#define CLASS_E_CLASSNOTAVAILABLE ((HRESULT)0x80040111)
#define CLASS_E_NOAGGREGATION ((HRESULT)0x80040110)

/* {A5D1C3E0-7B42-4C19-9E8A-2F6B1D0C4E71} */
static const GUID kClsid = {
    0xA5D1C3E0, 0x7B42, 0x4C19, {0x9E, 0x8A, 0x2F, 0x6B, 0x1D, 0x0C, 0x4E, 0x71}};
static const GUID kIidUnknown = {0, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
static const GUID kIidClassFactory = {1, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

typedef struct Object Object;
typedef struct {
  HRESULT (*QueryInterface)(Object*, const GUID*, void**);
  uint32_t (*AddRef)(Object*);
  uint32_t (*Release)(Object*);
  HRESULT (*CreateInstance)(Object*, void*, const GUID*, void**);
  HRESULT (*LockServer)(Object*, int32_t);
} Table;
struct Object {
  const Table* table;
};

static int SameGuid(const GUID* a, const GUID* b) { return memcmp(a, b, sizeof(GUID)) == 0; }

static HRESULT QueryInterface(Object* self, const GUID* iid, void** out) {
  if (SameGuid(iid, &kIidUnknown) || SameGuid(iid, &kIidClassFactory)) {
    *out = self;
    return S_OK;
  }
  *out = 0;
  return E_NOINTERFACE;
}
static uint32_t AddRef(Object* self) { return 1; }
static uint32_t Release(Object* self) { return 1; }
static HRESULT CreateInstance(Object* self, void* outer, const GUID* iid, void** out);
static HRESULT LockServer(Object* self, int32_t lock) { return S_OK; }

static const Table kTable = {QueryInterface, AddRef, Release, CreateInstance, LockServer};
/* One static object serves as the factory and as every instance. */
static Object gObject = {&kTable};

static HRESULT CreateInstance(Object* self, void* outer, const GUID* iid, void** out) {
  *out = 0;
  if (outer) return CLASS_E_NOAGGREGATION;
  return QueryInterface(&gObject, iid, out);
}

__attribute__((visibility("default"))) HRESULT DllGetClassObject(const GUID* clsid, const GUID* iid,
                                                                 void** out) {
  *out = 0;
  if (!SameGuid(clsid, &kClsid)) return CLASS_E_CLASSNOTAVAILABLE;
  return QueryInterface(&gObject, iid, out);
}
