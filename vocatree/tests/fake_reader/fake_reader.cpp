// The fake reader library. Methods not scripted answer S_OK with nothing written.
#include <array>

#include "common/handshake.h"
#include "common/server_exports.h"
#include "platform/com_ptr.h"
#include "vocatree/tests/fake_reader/fake_reader.h"

namespace {

FakeReaderState& State() {
  static FakeReaderState state;
  return state;
}

HRESULT Reply(HRESULT result, std::u16string_view text, BSTR* out) {
  if (!out) return E_INVALIDARG;
  if (result != S_OK) return result;
  *out = Ondrix::AllocBstr(text);
  return *out ? S_OK : E_OUTOFMEMORY;
}

class ScriptedReader : public Ondrix::ComClass<IDictionaryReader2> {
 public:
  HRESULT Init(BSTR location, VARIANT_BOOL* success) override {
    ++State().scriptedInits;
    if (!success) return E_INVALIDARG;
    *success = VARIANT_FALSE;
    location_ = Ondrix::BstrView(location);
    if (Script().initSucceeds) *success = VARIANT_TRUE;
    return S_OK;
  }
  HRESULT GetDescription(BSTR* description) override {
    return Reply(S_OK, Script().description, description);
  }
  HRESULT GetTitles(BSTR, LONG, LONG* position, BSTR* titles) override {
    FakeReaderScript& script = Script();
    ++script.titlesCalls;
    if (!position) return E_INVALIDARG;
    *position = 0;
    return Reply(script.titlesResult, script.titlesReply, titles);
  }
  HRESULT Search(BSTR, LONG, BSTR* results) override {
    FakeReaderScript& script = Script();
    ++script.searchCalls;
    return Reply(script.searchResult, script.searchReply, results);
  }
  HRESULT Lookup(BSTR lookFor, BSTR* result) override {
    FakeReaderScript& script = Script();
    ++script.lookupCalls;
    const auto found = script.lookups.find(std::u16string(Ondrix::BstrView(lookFor)));
    if (found == script.lookups.end()) return S_OK;
    const auto& [answer, text] = found->second;
    if (FAILED(answer)) return answer;
    const HRESULT written = Reply(S_OK, text, result);
    return written == S_OK ? answer : written;
  }
  HRESULT LookupQdic(BSTR, LONG, BSTR* result) override {
    FakeReaderScript& script = Script();
    ++script.qdicCalls;
    // Like the system's readers, an empty reply leaves the argument as it was.
    if (script.qdicResult == S_OK && script.qdicReply.empty()) return S_OK;
    return Reply(script.qdicResult, script.qdicReply, result);
  }
  HRESULT SetProfileManager(IUnknown*) override {
    ++State().setProfileManagerCalls;
    return S_OK;
  }
  HRESULT GetSecurityKey(BSTR* key) override { return handshake_.GetSecurityKey(key); }
  HRESULT Enable(BSTR answer, VARIANT_BOOL* success) override {
    return handshake_.Enable(answer, success);
  }

 private:
  FakeReaderScript& Script() { return State().scripts[location_]; }

  std::u16string location_;
  Ondrix::ReaderHandshake handshake_;
};

// Hands out a key but never accepts an answer.
class RefusingReader : public Ondrix::ComClass<IDictionaryReader2> {
 public:
  RefusingReader() { ++State().refusingCreations; }

  HRESULT Init(BSTR, VARIANT_BOOL* success) override {
    ++State().refusingInits;
    if (success) *success = VARIANT_TRUE;
    return S_OK;
  }
  HRESULT GetDescription(BSTR* description) override {
    return Reply(S_OK, u"<resource id=\"refused\" type=\"main\"/>", description);
  }
  HRESULT GetTitles(BSTR, LONG, LONG*, BSTR*) override { return E_FAIL; }
  HRESULT Search(BSTR, LONG, BSTR*) override { return E_FAIL; }
  HRESULT Lookup(BSTR, BSTR*) override { return E_FAIL; }
  HRESULT LookupQdic(BSTR, LONG, BSTR*) override { return E_FAIL; }
  HRESULT SetProfileManager(IUnknown*) override { return S_OK; }
  HRESULT GetSecurityKey(BSTR* key) override { return handshake_.GetSecurityKey(key); }
  HRESULT Enable(BSTR, VARIANT_BOOL* success) override {
    if (success) *success = VARIANT_FALSE;
    return S_OK;
  }

 private:
  Ondrix::ReaderHandshake handshake_;
};

constexpr GUID kAppId = {
    0x3F0D6B2A, 0x7C14, 0x4B59, {0x9E, 0x62, 0xA8, 0x1D, 0x4C, 0x35, 0xF7, 0x90}};
constexpr GUID kLibId = {
    0x8D27E4C1, 0x0A9B, 0x4D36, {0xB5, 0x48, 0x2F, 0x6E, 0x13, 0xC9, 0x8A, 0x05}};

constexpr std::array<Ondrix::ClassEntry, 2> kClasses = {
    {{&FakeReader::kScriptedClsid, &Ondrix::CreateComObject<ScriptedReader>},
     {&FakeReader::kRefusingClsid, &Ondrix::CreateComObject<RefusingReader>}}};
constexpr std::array<Ondrix::ClassRegistration, 2> kRegistrations = {
    {{&FakeReader::kScriptedClsid, u"Scripted reader for tests", u"FakeReader.Scripted.1",
      u"FakeReader.Scripted", u"{}", false},
     {&FakeReader::kRefusingClsid, u"Refusing reader for tests", u"FakeReader.Refusing.1",
      u"FakeReader.Refusing", u"{}", false}}};
const Ondrix::ServerModule kModule = {
    &kAppId, u"FakeReader", u"FakeReader.so", &kLibId, u"Fake readers for tests", kRegistrations};

}  // namespace

ONDRIX_SERVER_EXPORTS(kClasses, kModule)

ONDRIX_EXTERN_C FakeReaderState* FakeReader_State() { return &State(); }
