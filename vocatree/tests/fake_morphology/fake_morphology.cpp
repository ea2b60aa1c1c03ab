// The fake morphology server library. Every method not scripted answers E_NOTIMPL.
#include <array>

#include "common/server_exports.h"
#include "platform/com_ptr.h"
#include "vocatree/tests/fake_morphology/fake_morphology.h"

namespace {

FakeMorphologyState& State() {
  static FakeMorphologyState state = [] {
    FakeMorphologyState s;
    s.Reset();
    return s;
  }();
  return state;
}

bool Fails(const char* method) { return State().failingMethods.count(method) != 0; }

HRESULT Answer(const std::map<std::u16string, std::u16string>& table, BSTR in, BSTR* out) {
  if (!out) return E_INVALIDARG;
  const auto found = table.find(std::u16string(Ondrix::BstrView(in)));
  *out = Ondrix::AllocBstr(found == table.end() ? std::u16string_view() : found->second);
  return *out ? S_OK : E_OUTOFMEMORY;
}

class FakeMorphologyObject : public Ondrix::ComClass<IMorphology> {
 public:
  FakeMorphologyObject() { ++State().creations; }
  ~FakeMorphologyObject() override { ++State().destructions; }

  HRESULT Init(LONG lang, VARIANT_BOOL* result) override {
    ++State().inits;
    State().initLanguages.push_back(lang);
    if (Fails("Init")) return E_FAIL;
    if (!result) return E_INVALIDARG;
    const auto found = State().initResults.find(lang);
    *result = found == State().initResults.end() ? 0 : found->second;
    return S_OK;
  }
  HRESULT get_ReturnFormat(unsigned char* value) override {
    ++State().returnFormatGets;
    if (Fails("get_ReturnFormat")) return E_FAIL;
    if (!value) return E_INVALIDARG;
    *value = returnFormat_;
    return S_OK;
  }
  HRESULT put_ReturnFormat(unsigned char value) override {
    State().returnFormatPuts.push_back(value);
    if (Fails("put_ReturnFormat")) return E_FAIL;
    returnFormat_ = value;
    return S_OK;
  }
  HRESULT Analyze(BSTR intext, BSTR* morphan) override {
    ++State().analyzes;
    if (Fails("Analyze")) return E_FAIL;
    return Answer(State().analyzeLines, intext, morphan);
  }
  HRESULT AnalyzeXML2(BSTR intext, BSTR* outtext) override {
    ++State().analyzeXml2s;
    if (Fails("AnalyzeXML2")) return E_FAIL;
    return Answer(State().wordFormDocuments, intext, outtext);
  }

  HRESULT Terminate() override { return E_NOTIMPL; }
  HRESULT Synthesize(BSTR, BSTR*) override { return E_NOTIMPL; }
  HRESULT GetAllForms(BSTR, BSTR*) override { return E_NOTIMPL; }
  HRESULT GetAllFormsXML(BSTR, BSTR*) override { return E_NOTIMPL; }
  HRESULT SynthesizeOtherPOS(BSTR, BSTR*) override { return E_NOTIMPL; }
  HRESULT AnalyzeXML(BSTR, BSTR*) override { return E_NOTIMPL; }
  HRESULT Analyze2(BSTR, LONG*, BSTR*) override { return E_NOTIMPL; }
  HRESULT NormalformsForWord(BSTR, BSTR*) override { return E_NOTIMPL; }
  HRESULT ParseText(BSTR, BSTR*) override { return E_NOTIMPL; }
  HRESULT ConvertTagString2MorphProp(BSTR, BSTR*) override { return E_NOTIMPL; }
  HRESULT ConvertSGramInfo2MorphProp(int64_t, BSTR*) override { return E_NOTIMPL; }
  HRESULT GetAllFormsXML2(BSTR, BSTR*) override { return E_NOTIMPL; }

 private:
  unsigned char returnFormat_ = 0;
};

constexpr GUID kAppId = {
    0x897B49D1, 0x3A54, 0x48FD, {0xBA, 0x03, 0x83, 0x00, 0x56, 0x11, 0x8C, 0xB9}};
constexpr GUID kLibId = {
    0x6CB94BB6, 0x48E8, 0x49A7, {0xB6, 0xE3, 0x31, 0x52, 0x85, 0x84, 0xDE, 0xC8}};

constexpr std::array<Ondrix::ClassEntry, 1> kClasses = {
    {{&FakeMorphology::kClsid, &Ondrix::CreateComObject<FakeMorphologyObject>}}};
constexpr std::array<Ondrix::ClassRegistration, 1> kRegistrations = {
    {{&FakeMorphology::kClsid, u"Fake morphology for tests", u"Flexana.Morphology.1",
      u"Flexana.Morphology", u"{6CB94BB6-48E8-49A7-B6E3-31528584DEC8}", false}}};
const Ondrix::ServerModule kModule = {
    &kAppId,       u"FakeMorphology", u"FakeMorphology.so", &kLibId, u"Fake morphology for tests",
    kRegistrations};

}  // namespace

ONDRIX_SERVER_EXPORTS(kClasses, kModule)

ONDRIX_EXTERN_C FakeMorphologyState* FakeMorphology_State() { return &State(); }
