// A dictionary reader for the end-to-end tests whose lookup of one word is slow: it waits until
// its caller asks it to stop (StopRequested), for two minutes at most, as a reader over a huge
// or remote store would keep the engine busy. Its location is a folder: a lookup of the slow word
// writes "started" there when it begins, so that a test knows the lookup is under way.
#include <array>
#include <chrono>
#include <fstream>
#include <thread>

#include "common/handshake.h"
#include "common/server_exports.h"
#include "platform/com_ptr.h"
#include "platform/locale.h"
#include "platform/stop_request.h"

namespace {

constexpr std::u16string_view kSlowWord = u"gliemezis";
constexpr auto kLongestWait = std::chrono::minutes(2);
constexpr auto kPollInterval = std::chrono::milliseconds(10);

HRESULT Reply(std::u16string_view text, BSTR* out) {
  if (!out) return E_INVALIDARG;
  *out = Ondrix::AllocBstr(text);
  return *out ? S_OK : E_OUTOFMEMORY;
}

class SlowReader : public Ondrix::ComClass<IDictionaryReader2> {
 public:
  HRESULT Init(BSTR location, VARIANT_BOOL* success) override {
    if (!location || !success) return E_INVALIDARG;
    folder_ = Ondrix::Utf16ToUtf8(Ondrix::BstrView(location));
    *success = VARIANT_TRUE;
    return S_OK;
  }
  HRESULT GetDescription(BSTR* description) override {
    return Reply(
        u"<resource id=\"e2e-slow\" type=\"main\" order=\"9\">"
        u"<title lang=\"1033\">Slow reader</title></resource>",
        description);
  }
  HRESULT GetTitles(BSTR, LONG, LONG* position, BSTR* titles) override {
    if (!position) return E_INVALIDARG;
    *position = 0;
    return Reply(std::u16string(kSlowWord) + u'\0' + u'\0', titles);
  }
  HRESULT Search(BSTR, LONG, BSTR* results) override { return Reply(u"", results); }
  HRESULT Lookup(BSTR lookFor, BSTR* result) override {
    if (!lookFor || !result) return E_POINTER;
    if (Ondrix::BstrView(lookFor) != kSlowWord) return Reply(u"", result);
    std::ofstream(folder_ + "/started") << "started\n";
    const auto until = std::chrono::steady_clock::now() + kLongestWait;
    while (std::chrono::steady_clock::now() < until) {
      if (Ondrix::StopRequested()) return E_ABORT;
      std::this_thread::sleep_for(kPollInterval);
    }
    return Reply(
        u"<entry resource_id=\"e2e-slow\" type=\"main\" order=\"9\"><title>gliemezis"
        u"</title><transl>snail</transl></entry>",
        result);
  }
  HRESULT LookupQdic(BSTR, LONG, BSTR* result) override { return Reply(u"", result); }
  HRESULT SetProfileManager(IUnknown*) override { return S_OK; }
  HRESULT GetSecurityKey(BSTR* key) override { return handshake_.GetSecurityKey(key); }
  HRESULT Enable(BSTR answer, VARIANT_BOOL* success) override {
    return handshake_.Enable(answer, success);
  }

 private:
  std::string folder_;
  Ondrix::ReaderHandshake handshake_;
};

constexpr CLSID kSlowReaderClsid = {
    0x193CD0D3, 0xDFDC, 0x4D16, {0xB4, 0xB1, 0x6E, 0xDB, 0x5D, 0xD8, 0x72, 0x39}};
constexpr GUID kAppId = {
    0x17669741, 0x7561, 0x4722, {0x84, 0x3F, 0x49, 0xE1, 0x16, 0x14, 0x6C, 0x97}};
constexpr GUID kLibId = {
    0x1224F65E, 0x6FDC, 0x465A, {0x8D, 0xA1, 0xC3, 0x48, 0xC2, 0xDC, 0xCB, 0xDA}};

constexpr std::array<Ondrix::ClassEntry, 1> kClasses = {
    {{&kSlowReaderClsid, &Ondrix::CreateComObject<SlowReader>}}};
constexpr std::array<Ondrix::ClassRegistration, 1> kRegistrations = {
    {{&kSlowReaderClsid, u"Slow reader for the end-to-end tests", u"E2eSlowReader.Reader.1",
      u"E2eSlowReader.Reader", u"{}", false}}};
const Ondrix::ServerModule kModule = {&kAppId,
                                      u"E2eSlowReader",
                                      u"E2eSlowReader.so",
                                      &kLibId,
                                      u"Slow reader for the end-to-end tests",
                                      kRegistrations};

}  // namespace

ONDRIX_SERVER_EXPORTS(kClasses, kModule)
