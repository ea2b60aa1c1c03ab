#include <gtest/gtest.h>

#include "common/guids.h"
#include "platform/com_ptr.h"
#include "platform/registry.h"
#include "platform/testing/test_support.h"
#include "vocatree/managers.h"
#include "vocatree/tests/fake_morphology/fake_morphology.h"

namespace {

using Ondrix::BStr;
using Ondrix::ComPtr;
using namespace Ondrix::Testing;

// Stands for "not written" in out arguments.
IUnknown* const kUntouched = reinterpret_cast<IUnknown*>(0x1);

class DictionaryManager : public ::testing::Test {
 protected:
  void SetUp() override {
    fake_ = FakeMorphology::ResetState();
    ASSERT_NE(fake_, nullptr) << "the fake morphology library did not load";
    ASSERT_EQ(FakeMorphology::Register(), S_OK);
    ASSERT_EQ(Ondrix::CreateComObject<COXDictionaryDicManager>(IID_IDictionaryManager2,
                                                               manager_.PutVoid()),
              S_OK);
  }

  // Released objects are gone from the fake's point of view once the manager is.
  int Live() const { return fake_->creations - fake_->destructions; }

  ScopedRegistry registry_;
  ComApartment apartment_;
  FakeMorphologyState* fake_ = nullptr;
  ComPtr<IDictionaryManager2> manager_;
};

TEST_F(DictionaryManager, KeepsOneInitialisedMorphologyPerLanguage) {
  IUnknown* first = nullptr;
  IUnknown* second = nullptr;
  ASSERT_EQ(manager_->GetMorphForLang(1062, &first), S_OK);
  ASSERT_EQ(manager_->GetMorphForLang(1062, &second), S_OK);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(fake_->creations, 1);
  EXPECT_EQ(fake_->initLanguages, std::vector<LONG>{1062});
  EXPECT_EQ(fake_->returnFormatPuts, std::vector<unsigned char>{16});

  // The object handed out is a morphology, held by the cache alone.
  ComPtr<IMorphology> morphology;
  ASSERT_EQ(first->QueryInterface(IID_IMorphology, morphology.PutVoid()), S_OK);
  EXPECT_EQ(morphology->AddRef(), 3u) << "the cache and this test's two";
  morphology->Release();

  IUnknown* russian = nullptr;
  ASSERT_EQ(manager_->GetMorphForLang(1049, &russian), S_OK);
  EXPECT_NE(russian, nullptr);
  EXPECT_NE(russian, first);
  IUnknown* again = nullptr;
  ASSERT_EQ(manager_->GetMorphForLang(1062, &again), S_OK);
  EXPECT_EQ(again, first) << "both stay cached";
  EXPECT_EQ(fake_->creations, 2);
  EXPECT_EQ(fake_->inits, 2);

  morphology.Reset();
  manager_.Reset();
  EXPECT_EQ(Live(), 0) << "destruction releases the cache";
}

TEST_F(DictionaryManager, ALanguageWithoutEngineIsTriedAgain) {
  IUnknown* morph = nullptr;
  EXPECT_EQ(manager_->GetMorphForLang(1033, &morph), S_OK);
  EXPECT_EQ(morph, nullptr);
  EXPECT_EQ(Live(), 0) << "the object that reported 0 is released";
  EXPECT_EQ(manager_->GetMorphForLang(1033, &morph), S_OK);
  EXPECT_EQ(morph, nullptr);
  EXPECT_EQ(fake_->creations, 2);
  EXPECT_EQ(fake_->inits, 2);
  EXPECT_TRUE(fake_->returnFormatPuts.empty());
}

TEST_F(DictionaryManager, OnlyOneMeansReady) {
  fake_->initResults[1062] = VARIANT_TRUE;  // -1 is not the server's success
  IUnknown* morph = kUntouched;
  EXPECT_EQ(manager_->GetMorphForLang(1062, &morph), S_OK);
  EXPECT_EQ(morph, kUntouched);
  EXPECT_EQ(Live(), 0);
}

struct FailureCase {
  const char* failing;
  HRESULT expected;
};

TEST_F(DictionaryManager, ErrorsComeBackWithNothingHandedOut) {
  const FailureCase cases[] = {{"Init", E_FAIL}, {"put_ReturnFormat", E_FAIL}};
  for (const FailureCase& c : cases) {
    fake_->Reset();
    fake_->failingMethods.insert(c.failing);
    IUnknown* morph = kUntouched;
    EXPECT_EQ(manager_->GetMorphForLang(1063, &morph), c.expected) << c.failing;
    EXPECT_EQ(morph, kUntouched) << c.failing;
    EXPECT_EQ(Live(), 0) << c.failing;

    fake_->failingMethods.clear();
    EXPECT_EQ(manager_->GetMorphForLang(1063, &morph), S_OK) << "the next call tries again";
    EXPECT_NE(morph, kUntouched);
    // Start the next case with an empty cache.
    ASSERT_EQ(Ondrix::CreateComObject<COXDictionaryDicManager>(IID_IDictionaryManager2,
                                                               manager_.PutVoid()),
              S_OK);
  }
}

TEST_F(DictionaryManager, WithoutTheMorphologyServerTheErrorComesBack) {
  ASSERT_EQ(CallDllRegisterServer(FakeMorphology::kLibrary, /*unregister=*/true), S_OK);
  IUnknown* morph = kUntouched;
  const HRESULT hr = manager_->GetMorphForLang(1062, &morph);
  EXPECT_TRUE(FAILED(hr)) << std::hex << hr;
  EXPECT_EQ(morph, kUntouched);
  EXPECT_EQ(fake_->creations, 0);
}

TEST_F(DictionaryManager, NullOutPointers) {
  EXPECT_EQ(manager_->GetMorphForLang(1062, nullptr), E_INVALIDARG);
  EXPECT_EQ(manager_->GetProfiles(nullptr), E_INVALIDARG);
  EXPECT_EQ(fake_->creations, 0);
}

TEST_F(DictionaryManager, ListsTheProfiles) {
  BStr profiles;
  ASSERT_EQ(manager_->GetProfiles(profiles.Put()), S_OK);
  EXPECT_EQ(profiles.View(), u"<profiles></profiles>");

  SeedRegistry({{false, u"Software\\Ondrix\\Dictionaries\\1063-1033", u"Description",
                 Ondrix::REG_SZ, SzBytes(u"<profile id=\"1063-1033\"/>")},
                {false, u"Software\\Ondrix\\Dictionaries\\1062-1033"}});
  ASSERT_EQ(manager_->GetProfiles(profiles.Put()), S_OK);
  EXPECT_EQ(profiles.View(), u"<profiles><profile id=\"1063-1033\"/></profiles>");
}

TEST_F(DictionaryManager, TheFakeAnswersAsScripted) {
  EXPECT_EQ(FakeMorphology::ResultLine(u"māja", 0, 1004, std::u16string(30, u'n')),
            u"māja 000 1004 0000 " + std::u16string(28, u'n') + u"\n");
  fake_->analyzeLines[u"mājas"] = FakeMorphology::ResultLine(u"māja", 0, 4, u"ncfsg");
  fake_->wordFormDocuments[u"mājas"] =
      FakeMorphology::WordFormDocument(1062, u"mājas", {{u"māja", u'n'}});
  IUnknown* morph = nullptr;
  ASSERT_EQ(manager_->GetMorphForLang(1062, &morph), S_OK);
  ComPtr<IMorphology> morphology;
  ASSERT_EQ(morph->QueryInterface(IID_IMorphology, morphology.PutVoid()), S_OK);

  BStr lines;
  ASSERT_EQ(morphology->Analyze(BStr(u"mājas").Get(), lines.Put()), S_OK);
  EXPECT_EQ(lines.View(), u"māja 000 004 0000 ncfsg\n");
  ASSERT_EQ(morphology->Analyze(BStr(u"suns").Get(), lines.Put()), S_OK);
  EXPECT_EQ(lines.View(), u"");
  BStr document;
  ASSERT_EQ(morphology->AnalyzeXML2(BStr(u"mājas").Get(), document.Put()), S_OK);
  EXPECT_EQ(document.View(),
            u"<document><source_info lcid=\"1062\" original=\"mājas\"><word baseform=\"māja\" "
            u"pos=\"n\" txt=\"māja\"/></source_info></document>");
  EXPECT_EQ(fake_->analyzes, 2);
  EXPECT_EQ(fake_->analyzeXml2s, 1);

  fake_->failingMethods.insert("Analyze");
  EXPECT_EQ(morphology->Analyze(BStr(u"mājas").Get(), lines.Put()), E_FAIL);
  EXPECT_EQ(morphology->Terminate(), E_NOTIMPL);
}

// The registered servers end to end: the manager from Vocatree, the morphology by ProgID.
TEST_F(DictionaryManager, WorksThroughTheRegisteredServer) {
  ASSERT_EQ(CallDllRegisterServer("libvocatree.so"), S_OK);
  EXPECT_EQ(ClassesValue(u"Flexana.Morphology\\CurVer"), u"Flexana.Morphology.1");
  ComPtr<IDictionaryManager2> manager;
  ASSERT_EQ(CoCreateInstance(CLSID_OXDictionaryDicManager, nullptr, CLSCTX_INPROC_SERVER,
                             IID_IDictionaryManager2, manager.PutVoid()),
            S_OK);
  IUnknown* morph = nullptr;
  ASSERT_EQ(manager->GetMorphForLang(1063, &morph), S_OK);
  ASSERT_NE(morph, nullptr);
  ComPtr<IMorphology> morphology;
  ASSERT_EQ(morph->QueryInterface(IID_IMorphology, morphology.PutVoid()), S_OK);
  unsigned char format = 0;
  ASSERT_EQ(morphology->get_ReturnFormat(&format), S_OK);
  EXPECT_EQ(format, 16);
  BStr none;
  EXPECT_EQ(morphology->Synthesize(nullptr, none.Put()), E_NOTIMPL);
}

}  // namespace
