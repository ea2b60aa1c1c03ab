// The dictionary manager with the real morphology server: GetMorphForLang creates a registered
// copy of libflexana.so by ProgID, keeps it when Init reports 1, and sets ReturnFormat 16.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/guids.h"
#include "flexana/tests/server_fixtures.h"
#include "platform/com_ptr.h"
#include "platform/locale.h"
#include "vocatree/managers.h"

namespace Ondrix::Testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The morphology server a manager handed out, which answers in format 16.
void TakeMorphology(IUnknown* morph, ComPtr<IMorphology>* morphology) {
  ASSERT_NE(morph, nullptr);
  ASSERT_EQ(morph->QueryInterface(IID_IMorphology, morphology->PutVoid()), S_OK);
  unsigned char format = 0;
  ASSERT_EQ((*morphology)->get_ReturnFormat(&format), S_OK);
  EXPECT_EQ(format, 16);
}

class DictionaryServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(RegisterMorphologyServer(MorphologyServers::Get().WithLexicons()), S_OK);
    ASSERT_EQ(CreateComObject<COXDictionaryDicManager>(IID_IDictionaryManager2, manager_.PutVoid()),
              S_OK);
  }

  ScopedRegistry registry_;
  ComApartment apartment_;
  ComPtr<IDictionaryManager2> manager_;
};

TEST_F(DictionaryServicesTest, GetMorphForLangKeepsAReadyLatvianServer) {
  IUnknown* morph = nullptr;
  ASSERT_EQ(manager_->GetMorphForLang(1062, &morph), S_OK);
  ComPtr<IMorphology> morphology;
  ASSERT_NO_FATAL_FAILURE(TakeMorphology(morph, &morphology));

  // With numbered homonyms, "sēja1" displaces its unnumbered twin.
  BStr lines;
  ASSERT_EQ(morphology->Analyze(BStr(u"sēja").Get(), lines.Put()), S_OK);
  const std::string analysis = Utf16ToUtf8(lines.View());
  EXPECT_THAT(analysis, HasSubstr("sēja1 000 003 0000 n0fsn"));
  EXPECT_THAT(analysis, Not(HasSubstr("sēja 000 003")));
  EXPECT_THAT(analysis, HasSubstr("sēt 000 003 0000 v"));

  BStr document;
  ASSERT_EQ(morphology->AnalyzeXML2(BStr(u"vārdu").Get(), document.Put()), S_OK);
  EXPECT_THAT(Utf16ToUtf8(document.View()), HasSubstr("baseform=\"vārds\""));

  IUnknown* again = nullptr;
  ASSERT_EQ(manager_->GetMorphForLang(1062, &again), S_OK);
  EXPECT_EQ(again, morph) << "kept in the cache";
}

TEST_F(DictionaryServicesTest, LanguagesWhoseInitReportsZeroAreNotKept) {
  for (const ULONG lang : {1049u, 1061u, 1040u}) {
    IUnknown* morph = reinterpret_cast<IUnknown*>(0x1);
    EXPECT_EQ(manager_->GetMorphForLang(lang, &morph), S_OK) << lang;
    EXPECT_EQ(morph, reinterpret_cast<IUnknown*>(0x1)) << lang;
  }
  IUnknown* german = nullptr;
  ASSERT_EQ(manager_->GetMorphForLang(1031, &german), S_OK);
  EXPECT_NE(german, nullptr);
}

TEST_F(DictionaryServicesTest, EstonianIsKeptWithItsOutsideEngineAndAnswersFormat16) {
  ASSERT_EQ(RegisterMorphologyServer(MorphologyServers::Get().WithEstonianEngine()), S_OK);
  IUnknown* morph = nullptr;
  ASSERT_EQ(manager_->GetMorphForLang(1061, &morph), S_OK);
  ComPtr<IMorphology> morphology;
  ASSERT_NO_FATAL_FAILURE(TakeMorphology(morph, &morphology));
  BStr lines;
  ASSERT_EQ(morphology->Analyze(BStr(u"teeb").Get(), lines.Put()), S_OK);
  EXPECT_EQ(lines.View(), u"tegema 000 003 0000 vp0s00300i0a0000a00000000000\n");
}

TEST_F(DictionaryServicesTest, EachLanguageKeepsItsOwnServerHeldByTheCacheAlone) {
  IUnknown* latvian = nullptr;
  ASSERT_EQ(manager_->GetMorphForLang(1062, &latvian), S_OK);
  ASSERT_NE(latvian, nullptr);
  ComPtr<IMorphology> morphology;
  ASSERT_EQ(latvian->QueryInterface(IID_IMorphology, morphology.PutVoid()), S_OK);
  EXPECT_EQ(morphology->AddRef(), 3u) << "the cache and this test's two";
  morphology->Release();

  IUnknown* german = nullptr;
  ASSERT_EQ(manager_->GetMorphForLang(1031, &german), S_OK);
  ASSERT_NE(german, nullptr);
  EXPECT_NE(german, latvian);
  IUnknown* again = nullptr;
  ASSERT_EQ(manager_->GetMorphForLang(1062, &again), S_OK);
  EXPECT_EQ(again, latvian) << "both stay cached";
  ASSERT_EQ(manager_->GetMorphForLang(1031, &again), S_OK);
  EXPECT_EQ(again, german);

  ComPtr<IMorphology> germanMorphology;
  ASSERT_EQ(german->QueryInterface(IID_IMorphology, germanMorphology.PutVoid()), S_OK);
  BStr lines;
  ASSERT_EQ(germanMorphology->Analyze(BStr(u"häuser").Get(), lines.Put()), S_OK);
  EXPECT_THAT(Utf16ToUtf8(lines.View()), HasSubstr("haus 000 005"));
}

TEST_F(DictionaryServicesTest, WithoutTheRegisteredServerTheErrorComesBack) {
  ASSERT_EQ(RegisterMorphologyServer(MorphologyServers::Get().WithLexicons(), /*unregister=*/true),
            S_OK);
  IUnknown* morph = reinterpret_cast<IUnknown*>(0x1);
  const HRESULT hr = manager_->GetMorphForLang(1062, &morph);
  EXPECT_TRUE(FAILED(hr)) << std::hex << hr;
  EXPECT_EQ(morph, reinterpret_cast<IUnknown*>(0x1));
}

// Both servers registered, the manager created from Vocatree and the morphology by ProgID.
TEST_F(DictionaryServicesTest, WorksThroughBothRegisteredServers) {
  ASSERT_EQ(CallDllRegisterServer("libvocatree.so"), S_OK);
  ComPtr<IDictionaryManager2> manager;
  ASSERT_EQ(CoCreateInstance(CLSID_OXDictionaryDicManager, nullptr, CLSCTX_INPROC_SERVER,
                             IID_IDictionaryManager2, manager.PutVoid()),
            S_OK);
  IUnknown* morph = nullptr;
  ASSERT_EQ(manager->GetMorphForLang(1062, &morph), S_OK);
  ComPtr<IMorphology> morphology;
  ASSERT_NO_FATAL_FAILURE(TakeMorphology(morph, &morphology));
  BStr forms;
  ASSERT_EQ(morphology->NormalformsForWord(BStr(u"vārdu").Get(), forms.Put()), S_OK);
  EXPECT_EQ(Utf16ToUtf8(forms.View()), "vārds|vārds|vārds|\n");
}

}  // namespace
}  // namespace Ondrix::Testing
