// The Morphology COM class through registered copies of libflexana.so: errors before and
// after Init, the engines by language, the forwarding of each method, the speller check of
// Analyze2 and the registration.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/guids.h"
#include "flexana/tests/server_fixtures.h"
#include "platform/com_ptr.h"
#include "platform/locale.h"
#include "platform/registry.h"
#include "platform/speller/tests/speller_fixtures.h"

namespace Ondrix::Testing {
namespace {

using ::testing::HasSubstr;

constexpr std::u16string_view kNotInitialized = u"WordForms are not initialized!";
constexpr std::u16string_view kNotImplemented =
    u"This function is not imlemented for this language";
constexpr std::string_view kMissingFile = "Cannot open dictionary file";
const std::u16string kClsid = u"{D3B7BB64-C340-4450-97F0-30A06135FC91}";
const std::u16string kAppId = u"{AF91D725-EA99-47E1-8D80-58D8A9410DF7}";

size_t Count(const std::string& text, std::string_view what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The thread's error info after a failed call: its description, and that it names IMorphology.
std::u16string ErrorOfIMorphology() {
  ComPtr<IErrorInfo> info;
  if (GetErrorInfo(0, info.Put()) != S_OK || !info) return u"<no error info>";
  GUID guid{};
  EXPECT_EQ(info->GetGUID(&guid), S_OK);
  EXPECT_EQ(guid, IID_IMorphology);
  BStr description;
  info->GetDescription(description.Put());
  return std::u16string(description.View());
}

// One forwarding method called with a text.
struct Method {
  const char* name;
  std::function<HRESULT(IMorphology*, BSTR, BSTR*)> call;
};

std::vector<Method> ForwardingMethods() {
  return {
      {"Analyze", [](IMorphology* m, BSTR in, BSTR* out) { return m->Analyze(in, out); }},
      {"Synthesize", [](IMorphology* m, BSTR in, BSTR* out) { return m->Synthesize(in, out); }},
      {"GetAllForms", [](IMorphology* m, BSTR in, BSTR* out) { return m->GetAllForms(in, out); }},
      {"GetAllFormsXML",
       [](IMorphology* m, BSTR in, BSTR* out) { return m->GetAllFormsXML(in, out); }},
      {"SynthesizeOtherPOS",
       [](IMorphology* m, BSTR in, BSTR* out) { return m->SynthesizeOtherPOS(in, out); }},
      {"AnalyzeXML", [](IMorphology* m, BSTR in, BSTR* out) { return m->AnalyzeXML(in, out); }},
      {"Analyze2",
       [](IMorphology* m, BSTR in, BSTR* out) {
         LONG count = 0;
         return m->Analyze2(in, &count, out);
       }},
      {"NormalformsForWord",
       [](IMorphology* m, BSTR in, BSTR* out) { return m->NormalformsForWord(in, out); }},
      {"ParseText", [](IMorphology* m, BSTR in, BSTR* out) { return m->ParseText(in, out); }},
      {"ConvertTagString2MorphProp",
       [](IMorphology* m, BSTR in, BSTR* out) { return m->ConvertTagString2MorphProp(in, out); }},
      {"ConvertSGramInfo2MorphProp",
       [](IMorphology* m, BSTR, BSTR* out) { return m->ConvertSGramInfo2MorphProp(1, out); }},
      {"GetAllFormsXML2",
       [](IMorphology* m, BSTR in, BSTR* out) { return m->GetAllFormsXML2(in, out); }},
      {"AnalyzeXML2", [](IMorphology* m, BSTR in, BSTR* out) { return m->AnalyzeXML2(in, out); }},
  };
}

class MorphologyTest : public ::testing::Test {
 protected:
  // A new object of the server copy in folder, registered in this test's registry.
  ComPtr<IMorphology> Create(const std::filesystem::path& folder) {
    EXPECT_EQ(RegisterMorphologyServer(folder), S_OK);
    return CreateMorphology();
  }
  ComPtr<IMorphology> CreateWithLexicons() {
    return Create(MorphologyServers::Get().WithLexicons());
  }
  ComPtr<IMorphology> CreateWithoutLexicons() {
    return Create(MorphologyServers::Get().WithoutLexicons());
  }

  static void ExpectNotInitialized(IMorphology* morphology) {
    for (const Method& method : ForwardingMethods()) {
      BSTR out = reinterpret_cast<BSTR>(0x1);
      EXPECT_EQ(method.call(morphology, BStr(u"vārds").Get(), &out), E_FAIL) << method.name;
      EXPECT_EQ(out, nullptr) << method.name;
      EXPECT_EQ(ErrorOfIMorphology(), kNotInitialized) << method.name;
    }
    unsigned char format = 7;
    EXPECT_EQ(morphology->get_ReturnFormat(&format), E_FAIL);
    EXPECT_EQ(ErrorOfIMorphology(), kNotInitialized);
    EXPECT_EQ(format, 7);
    EXPECT_EQ(morphology->put_ReturnFormat(16), E_FAIL);
    EXPECT_EQ(ErrorOfIMorphology(), kNotInitialized);
  }

  static std::u16string Text(HRESULT expected, IMorphology* morphology,
                             HRESULT (IMorphology::*method)(BSTR, BSTR*), std::u16string_view in) {
    BStr out;
    EXPECT_EQ((morphology->*method)(BStr(in).Get(), out.Put()), expected) << Utf16ToUtf8(in);
    return std::u16string(out.View());
  }

  ScopedRegistry registry_;
  ComApartment apartment_;
};

TEST_F(MorphologyTest, EveryMethodFailsUntilInitAndTerminateAlwaysSucceeds) {
  const ComPtr<IMorphology> morphology = CreateWithLexicons();
  ASSERT_TRUE(morphology);
  ExpectNotInitialized(morphology.Get());
  EXPECT_EQ(morphology->Terminate(), S_OK);
  EXPECT_EQ(morphology->Terminate(), S_OK);
}

TEST_F(MorphologyTest, InitChoosesTheEngineByLanguage) {
  const struct {
    LONG lang;
    HRESULT hr;
    VARIANT_BOOL result;
    unsigned char returnFormat;  // with an engine
  } cases[] = {
      {1031, S_OK, 1, 0}, {1033, S_OK, 1, 0},  {1036, S_OK, 1, 0}, {1062, S_OK, 1, 0},
      {1063, S_OK, 1, 0}, {1049, S_OK, 0, 0},  {1061, S_OK, 0, 1}, {1040, S_FALSE, 0, 0},
      {0, S_FALSE, 0, 0}, {-1, S_FALSE, 0, 0},
  };
  const ComPtr<IMorphology> morphology = CreateWithLexicons();
  ASSERT_TRUE(morphology);
  for (const auto& c : cases) {
    VARIANT_BOOL result = 5;
    EXPECT_EQ(morphology->Init(c.lang, &result), c.hr) << c.lang;
    EXPECT_EQ(result, c.result) << c.lang;
    if (c.hr == S_FALSE) {
      ExpectNotInitialized(morphology.Get());
      continue;
    }
    unsigned char format = 0xFF;
    EXPECT_EQ(morphology->get_ReturnFormat(&format), S_OK) << c.lang;
    EXPECT_EQ(format, c.returnFormat) << c.lang;
  }
  EXPECT_EQ(morphology->Init(1062, nullptr), E_INVALIDARG);
}

TEST_F(MorphologyTest, InitWithTheSameLanguageKeepsTheEngine) {
  const ComPtr<IMorphology> morphology = CreateWithLexicons();
  ASSERT_TRUE(morphology);
  VARIANT_BOOL result = 0;
  ASSERT_EQ(morphology->Init(1062, &result), S_OK);
  ASSERT_EQ(morphology->put_ReturnFormat(16), S_OK);
  result = 5;
  EXPECT_EQ(morphology->Init(1062, &result), S_OK);
  EXPECT_EQ(result, 1) << "the value the engine's Init gave";
  unsigned char format = 0;
  ASSERT_EQ(morphology->get_ReturnFormat(&format), S_OK);
  EXPECT_EQ(format, 16) << "nothing was recreated";

  ASSERT_EQ(morphology->Init(1061, &result), S_OK);
  EXPECT_EQ(morphology->Init(1061, &result), S_OK);
  EXPECT_EQ(result, 0);
  ASSERT_EQ(morphology->Init(1063, &result), S_OK);
  ASSERT_EQ(morphology->get_ReturnFormat(&format), S_OK);
  EXPECT_EQ(format, 0) << "a new engine starts again";
}

TEST_F(MorphologyTest, ForwardsToTheTransducerEngine) {
  const ComPtr<IMorphology> morphology = CreateWithLexicons();
  ASSERT_TRUE(morphology);
  VARIANT_BOOL result = 0;
  ASSERT_EQ(morphology->Init(1062, &result), S_OK);
  ASSERT_EQ(result, 1);
  const std::u16string tag = u"n0fsn000000000000000000000f0";
  EXPECT_EQ(Text(S_OK, morphology.Get(), &IMorphology::Analyze, u"Liepa"),
            u"Liepa 000 004 0000 " + tag + u"\nliepa 000 004 0000 " + tag + u"\n");
  EXPECT_EQ(Text(S_OK, morphology.Get(), &IMorphology::NormalformsForWord, u"vārdu"),
            u"vārds|vārds|vārds|\n");
  EXPECT_EQ(
      Text(S_OK, morphology.Get(), &IMorphology::Synthesize, u"vārds n0msg000000000000000000000u0"),
      u"VĀRDA");
  EXPECT_THAT(Utf16ToUtf8(Text(S_OK, morphology.Get(), &IMorphology::GetAllFormsXML2, u"vārds n")),
              HasSubstr("<form spelling=\"vārdiem\""));
  // A null text is the empty text; a null out pointer is refused.
  EXPECT_EQ(Text(S_OK, morphology.Get(), &IMorphology::Analyze, {}), u"");
  EXPECT_EQ(morphology->Analyze(nullptr, nullptr), E_INVALIDARG);
  LONG count = 0;
  EXPECT_EQ(morphology->Analyze2(nullptr, nullptr, nullptr), E_INVALIDARG);
  EXPECT_EQ(morphology->Analyze2(nullptr, &count, nullptr), E_INVALIDARG);

  // Failures carry the engine's text.
  EXPECT_EQ(Text(E_FAIL, morphology.Get(), &IMorphology::NormalformsForWord, u"nekas"), u"");
  EXPECT_EQ(ErrorOfIMorphology(), u"No base form found for this word");
  for (const auto method : {&IMorphology::SynthesizeOtherPOS, &IMorphology::ParseText,
                            &IMorphology::ConvertTagString2MorphProp}) {
    EXPECT_EQ(Text(E_FAIL, morphology.Get(), method, u"vārds"), u"");
    EXPECT_EQ(ErrorOfIMorphology(), kNotImplemented);
  }
  BStr none;
  EXPECT_EQ(morphology->ConvertSGramInfo2MorphProp(0x123456789ABCDEFLL, none.Put()), E_FAIL);
  EXPECT_EQ(ErrorOfIMorphology(), kNotImplemented);
}

TEST_F(MorphologyTest, EstonianAndRussianWithoutTheirOutsideEngines) {
  const ComPtr<IMorphology> morphology = CreateWithLexicons();
  ASSERT_TRUE(morphology);
  const struct {
    LONG lang;
    const char16_t* message;
    const char16_t* allForms;
    HRESULT synthesize;
    HRESULT otherPos;
  } cases[] = {{1061, u"Estonian morphology is not initialized!", u"", S_OK, E_FAIL},
               {1049, u"Russian morphology is not initialized!",
                u"maja maja 0000 n000000000000000000000000000\n", E_FAIL, S_OK}};
  for (const auto& c : cases) {
    VARIANT_BOOL result = 5;
    ASSERT_EQ(morphology->Init(c.lang, &result), S_OK);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Text(S_OK, morphology.Get(), &IMorphology::Analyze, u"maja"),
              u"maja 000 003 0000 -000000000000000000000000000\n")
        << c.lang;
    EXPECT_EQ(Text(S_OK, morphology.Get(), &IMorphology::GetAllForms, u"maja n"), c.allForms);
    EXPECT_EQ(Text(c.synthesize, morphology.Get(), &IMorphology::Synthesize,
                   u"maja n0fsn00000000000000000000000"),
              u"");
    if (c.synthesize != S_OK) EXPECT_EQ(ErrorOfIMorphology(), c.message) << c.lang;
    EXPECT_EQ(Text(c.otherPos, morphology.Get(), &IMorphology::SynthesizeOtherPOS, u"maja"), u"");
    if (c.otherPos != S_OK) EXPECT_EQ(ErrorOfIMorphology(), c.message) << c.lang;
    EXPECT_EQ(Text(E_FAIL, morphology.Get(), &IMorphology::NormalformsForWord, u"maja"), u"");
    EXPECT_EQ(ErrorOfIMorphology(), c.message) << c.lang;
  }
}

TEST_F(MorphologyTest, MissingLexiconsLeaveInitSuccessfulAndEveryWordUnknown) {
  const ComPtr<IMorphology> morphology = CreateWithoutLexicons();
  ASSERT_TRUE(morphology);
  VARIANT_BOOL result = 0;
  ASSERT_EQ(morphology->Init(1062, &result), S_OK);
  EXPECT_EQ(result, 1);
  for (int attempt = 0; attempt < 2; ++attempt) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Text(S_OK, morphology.Get(), &IMorphology::Analyze, u"vārdu"),
              u"vārdu 000 004 0000 -000000000000000000000000000\n");
    // The missing files are looked for once, not at every call.
    EXPECT_EQ(Count(::testing::internal::GetCapturedStderr(), kMissingFile), attempt == 0 ? 1u : 0u)
        << attempt;
  }
}

TEST_F(MorphologyTest, WordTheSpellerAcceptsIsAnalysedAgainAfterARestart) {
  const ScopedHunspellDir spellers(TinySpellerDictionaries());
  const ComPtr<IMorphology> morphology = CreateWithoutLexicons();
  ASSERT_TRUE(morphology);
  VARIANT_BOOL result = 0;
  ASSERT_EQ(morphology->Init(1062, &result), S_OK);
  // The missing lexicon is looked for at the first lookup only: neither later lookups nor the
  // restart read it again while its files stay as they are.
  const struct {
    const char16_t* text;
    size_t lookups;  // of the first analysis, and of the second after the speller accepted
  } cases[] = {{u"māja", 1}, {u"mājax", 0}, {u"māja suns", 0}, {u"māja mājax", 0}};
  for (const auto& c : cases) {
    ::testing::internal::CaptureStderr();
    LONG count = -1;
    BStr out;
    EXPECT_EQ(morphology->Analyze2(BStr(c.text).Get(), &count, out.Put()), S_OK);
    EXPECT_EQ(Count(::testing::internal::GetCapturedStderr(), kMissingFile), c.lookups)
        << Utf16ToUtf8(c.text);
    if (std::u16string_view(c.text) == u"māja") {
      EXPECT_EQ(count, 1);
      EXPECT_EQ(out.View(), u"māja 000 003 0000 -000000000000000000000000000\n");
    }
  }

  // A language without a speller is never restarted.
  ASSERT_EQ(morphology->Init(1033, &result), S_OK);
  ::testing::internal::CaptureStderr();
  LONG count = 0;
  BStr out;
  EXPECT_EQ(morphology->Analyze2(BStr(u"house").Get(), &count, out.Put()), S_OK);
  EXPECT_EQ(Count(::testing::internal::GetCapturedStderr(), kMissingFile), 1u);
}

TEST_F(MorphologyTest, AnswersErrorInfoForIMorphologyOnlyAndBindsNoNames) {
  const ComPtr<IMorphology> morphology = CreateWithLexicons();
  ASSERT_TRUE(morphology);
  ComPtr<ISupportErrorInfo> support;
  ASSERT_EQ(morphology->QueryInterface(IID_ISupportErrorInfo, support.PutVoid()), S_OK);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IMorphology), S_OK);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IDictionaryReader2), S_FALSE);
  ComPtr<IDispatch> dispatch;
  ASSERT_EQ(morphology->QueryInterface(IID_IDispatch, dispatch.PutVoid()), S_OK);
  UINT count = 9;
  EXPECT_EQ(dispatch->GetTypeInfoCount(&count), E_NOTIMPL);
  EXPECT_EQ(dispatch->Invoke(1, GUID{}, 0, 0, nullptr, nullptr, nullptr, nullptr), E_NOTIMPL);
  ComPtr<IUnknown> none;
  EXPECT_EQ(morphology->QueryInterface(IID_IDictionaryReader2, none.PutVoid()), E_NOINTERFACE);
}

TEST_F(MorphologyTest, RegistersThroughRegsvrAndUnregistersCompletely) {
  const std::string library = (MorphologyServers::Get().WithLexicons() / "libflexana.so").string();
  std::string output;
  ASSERT_EQ(RunProgram("regsvr", {library}, &output), 0) << output;

  CLSID clsid{};
  ASSERT_EQ(CLSIDFromProgID(u"Flexana.Morphology", &clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_Morphology);
  const std::u16string key = u"CLSID\\" + kClsid;
  const struct {
    std::u16string path;
    std::u16string name;
    std::u16string expected;
  } values[] = {
      {key, u"", u"Morphology Class"},
      {key, u"AppID", kAppId},
      {key + u"\\ProgID", u"", u"Flexana.Morphology.1"},
      {key + u"\\VersionIndependentProgID", u"", u"Flexana.Morphology"},
      {key + u"\\TypeLib", u"", u"{2ACCAD34-9A3B-4BFF-91E7-7E83560BCD3C}"},
      {key + u"\\InprocServer32", u"", Utf8ToUtf16(library)},
      {key + u"\\InprocServer32", u"ThreadingModel", u"Apartment"},
      {u"Flexana.Morphology.1", u"", u"Morphology Class"},
      {u"Flexana.Morphology.1\\CLSID", u"", kClsid},
      {u"Flexana.Morphology", u"", u"Morphology Class"},
      {u"Flexana.Morphology\\CLSID", u"", kClsid},
      {u"Flexana.Morphology\\CurVer", u"", u"Flexana.Morphology.1"},
      {u"AppID\\" + kAppId, u"", u"Flexana"},
      {u"AppID\\Flexana.DLL", u"AppID", kAppId},
  };
  for (const auto& v : values) {
    EXPECT_EQ(ClassesValue(v.path, v.name), v.expected) << Utf16ToUtf8(v.path);
  }
  RegKey probe;
  EXPECT_EQ(RegKey::Open(RegRoot::ClassesRoot, key + u"\\Programmable", RegAccess::Read, &probe),
            ERROR_SUCCESS);
  EXPECT_NE(RegKey::Open(RegRoot::ClassesRoot, u"TypeLib\\{2ACCAD34-9A3B-4BFF-91E7-7E83560BCD3C}",
                         RegAccess::Read, &probe),
            ERROR_SUCCESS)
      << "no type library is registered";
  EXPECT_TRUE(CreateMorphology());

  ASSERT_EQ(RunProgram("regsvr", {"/u", library}, &output), 0) << output;
  for (const auto& v : values) {
    EXPECT_EQ(ClassesValue(v.path, v.name), u"<missing>") << Utf16ToUtf8(v.path);
  }
  ComPtr<IMorphology> gone;
  EXPECT_EQ(CoCreateInstance(CLSID_Morphology, nullptr, CLSCTX_INPROC_SERVER, IID_IMorphology,
                             gone.PutVoid()),
            REGDB_E_CLASSNOTREG);
}

TEST_F(MorphologyTest, PerUserRegistrationGoesToTheUsersClasses) {
  const std::string library = (MorphologyServers::Get().WithLexicons() / "libflexana.so").string();
  std::string output;
  ASSERT_EQ(RunProgram("regsvr", {"/i:user", library}, &output), 0) << output;
  RegKey key;
  ASSERT_EQ(RegKey::Open(RegRoot::CurrentUser, u"Software\\Classes\\Flexana.Morphology\\CurVer",
                         RegAccess::Read, &key),
            ERROR_SUCCESS);
  std::u16string value;
  ASSERT_EQ(key.QueryString(u"", &value), ERROR_SUCCESS);
  EXPECT_EQ(value, u"Flexana.Morphology.1");
  EXPECT_NE(RegKey::Open(RegRoot::LocalMachine, u"Software\\Classes\\Flexana.Morphology",
                         RegAccess::Read, &key),
            ERROR_SUCCESS);
  EXPECT_TRUE(CreateMorphology());
}

}  // namespace
}  // namespace Ondrix::Testing
