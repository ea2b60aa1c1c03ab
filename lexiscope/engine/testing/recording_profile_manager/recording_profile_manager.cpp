// The recording profile manager library. Calls not scripted answer S_OK.
#include "lexiscope/engine/testing/recording_profile_manager/recording_profile_manager.h"

#include <array>

#include "common/server_exports.h"
#include "platform/com_ptr.h"

namespace {

using Ondrix::BstrView;

RecordingProfileManagerState& State() {
  static RecordingProfileManagerState state;
  return state;
}

HRESULT Reply(std::u16string_view text, BSTR* out) {
  if (!out) return E_INVALIDARG;
  *out = Ondrix::AllocBstr(text);
  return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT Succeed(VARIANT_BOOL* success) {
  if (success) *success = VARIANT_TRUE;
  return S_OK;
}

class RecordingManager
    : public Ondrix::ComClass<IProfileManager2, IDictionaryReader2, IDictionaryEditor> {
 public:
  RecordingManager() { ++State().creations; }

  // IProfileManager2
  HRESULT LoadProfile(BSTR name, VARIANT_BOOL* success) override {
    State().loadedProfiles.emplace_back(BstrView(name));
    *success = State().loadSucceeds ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  HRESULT SetDictionaryState(BSTR id, LONG state) override {
    State().stateCalls.emplace_back(BstrView(id), state);
    return S_OK;
  }
  HRESULT SetReverseProfile(IUnknown*) override { return S_OK; }
  HRESULT LookupEx(BSTR lookFor, ULONG flags, BSTR* result) override {
    State().lookups.emplace_back(BstrView(lookFor), flags);
    if (FAILED(State().lookupResult)) return State().lookupResult;
    if (!State().lookupGivesText) return S_OK;
    return Reply(State().lookupReply, result);
  }
  HRESULT AddExistingDictionary(BSTR path, ULONG type, VARIANT_BOOL* success) override {
    State().editCalls.push_back(
        {u"addExisting", std::u16string(BstrView(path)), type == 0 ? u"0" : u"other"});
    if (!State().addExistingRefusal.empty()) {
      *success = VARIANT_FALSE;
      Ondrix::ReportComError(State().addExistingRefusal, IID_IProfileManager2);
      return S_OK;
    }
    return Succeed(success);
  }
  HRESULT DeleteDictionary(BSTR id, VARIANT_BOOL* success) override {
    State().editCalls.push_back({u"deleteDictionary", std::u16string(BstrView(id))});
    return Succeed(success);
  }
  HRESULT SetDictionaryManager(IUnknown*) override { return S_OK; }
  HRESULT ParseQueryString(BSTR, BSTR*) override { return E_NOTIMPL; }

  // IDictionaryReader2
  HRESULT Init(BSTR, VARIANT_BOOL* success) override { return Succeed(success); }
  HRESULT GetDescription(BSTR* description) override {
    if (FAILED(State().descriptionResult)) return State().descriptionResult;
    return Reply(State().description, description);
  }
  HRESULT GetTitles(BSTR, LONG, LONG* position, BSTR* titles) override {
    ++State().titleCalls;
    if (position) *position = 0;
    return Reply(State().titlesReply, titles);
  }
  HRESULT Search(BSTR, LONG, BSTR* results) override { return Reply(State().searchReply, results); }
  HRESULT Lookup(BSTR, BSTR*) override { return E_NOTIMPL; }
  HRESULT LookupQdic(BSTR, LONG, BSTR*) override { return E_NOTIMPL; }
  HRESULT SetProfileManager(IUnknown*) override { return S_OK; }
  HRESULT GetSecurityKey(BSTR* key) override { return Reply(State().securityKey, key); }
  HRESULT Enable(BSTR answer, VARIANT_BOOL* success) override {
    State().enableAnswers.emplace_back(BstrView(answer));
    return Succeed(success);
  }

  // IDictionaryEditor
  HRESULT CreateNewUserDic(BSTR location, BSTR info, BSTR* id, VARIANT_BOOL* success) override {
    State().editCalls.push_back(
        {u"create", std::u16string(BstrView(location)), std::u16string(BstrView(info))});
    Succeed(success);
    return Reply(State().createdId, id);
  }
  HRESULT AddTranslation(BSTR id, BSTR word, BSTR translation, BSTR comment,
                         VARIANT_BOOL* success) override {
    State().editCalls.push_back(
        {u"add", std::u16string(BstrView(id)), std::u16string(BstrView(word)),
         std::u16string(BstrView(translation)), std::u16string(BstrView(comment))});
    if (!State().addSucceeds) {
      if (success) *success = VARIANT_FALSE;
      return S_OK;
    }
    return Succeed(success);
  }
  HRESULT DeleteTranslation(BSTR id, BSTR word, BSTR translation, BSTR comment,
                            VARIANT_BOOL* success) override {
    State().editCalls.push_back(
        {u"delete", std::u16string(BstrView(id)), std::u16string(BstrView(word)),
         std::u16string(BstrView(translation)), std::u16string(BstrView(comment))});
    return Succeed(success);
  }
};

class RecordingDictionaryManager : public Ondrix::ComClass<IDictionaryManager2> {
 public:
  HRESULT GetProfiles(BSTR* profiles) override {
    if (FAILED(State().profilesResult)) return State().profilesResult;
    if (!State().profilesGiveText) return S_OK;
    return Reply(State().profiles, profiles);
  }
  HRESULT GetMorphForLang(ULONG, IUnknown** morph) override {
    if (morph) *morph = nullptr;
    return E_NOTIMPL;
  }
};

constexpr GUID kAppId = {
    0x5B3E9A71, 0x2C48, 0x4D1F, {0x86, 0x0A, 0x3D, 0x7E, 0x91, 0xC2, 0x4B, 0x6F}};
constexpr GUID kLibId = {
    0x9C61D0E4, 0x7A25, 0x4F83, {0xB1, 0x9E, 0x52, 0x0C, 0xA7, 0x3F, 0xD8, 0x14}};

constexpr std::array<Ondrix::ClassEntry, 2> kClasses = {
    {{&CLSID_OXDictionaryProfileManager, &Ondrix::CreateComObject<RecordingManager>},
     {&CLSID_OXDictionaryDicManager, &Ondrix::CreateComObject<RecordingDictionaryManager>}}};
constexpr std::array<Ondrix::ClassRegistration, 2> kRegistrations = {
    {{&CLSID_OXDictionaryProfileManager, u"Recording profile manager for tests",
      u"RecordingProfileManager.1", u"RecordingProfileManager", u"{}", false},
     {&CLSID_OXDictionaryDicManager, u"Recording dictionary manager for tests",
      u"RecordingDictionaryManager.1", u"RecordingDictionaryManager", u"{}", false}}};
const Ondrix::ServerModule kModule = {&kAppId,
                                      u"RecordingProfileManager",
                                      u"RecordingProfileManager.so",
                                      &kLibId,
                                      u"Recording profile manager for tests",
                                      kRegistrations};

}  // namespace

ONDRIX_SERVER_EXPORTS(kClasses, kModule)

ONDRIX_EXTERN_C RecordingProfileManagerState* RecordingProfileManager_State() { return &State(); }
