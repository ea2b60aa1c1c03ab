#include "lexiscope/engine/settings_documents.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <memory>
#include <string>

#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/profile_records.h"
#include "lexiscope/engine/registry_settings.h"
#include "lexiscope/engine/settings_page.h"
#include "lexiscope/engine/testing/recording_shell.h"
#include "platform/locale.h"
#include "platform/testing/test_support.h"

namespace Lexiscope {
namespace {

using Ondrix::REG_DWORD;
using Ondrix::Testing::DwordBytes;
using Ondrix::Testing::ScopedRegistry;
using Ondrix::Testing::SeedRegistry;

std::string U8(std::u16string_view text) { return Ondrix::Utf16ToUtf8(text); }

Json::Value ParseJson(const std::u16string& text) {
  const std::string utf8 = U8(text);
  Json::CharReaderBuilder builder;
  Json::CharReaderBuilder::strictMode(&builder.settings_);
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value value;
  std::string errors;
  EXPECT_TRUE(reader->parse(utf8.data(), utf8.data() + utf8.size(), &value, &errors))
      << errors << "\n"
      << utf8;
  return value;
}

class SettingsJsonTest : public ::testing::Test {
 protected:
  void SetUp() override { theProfileList.Clear(); }
  void TearDown() override { theProfileList.Clear(); }

  ScopedRegistry registry_;
  Testing::ScopedRecordingShell shell_;
};

TEST_F(SettingsJsonTest, FreshStateGivesTheExactDocumentAndKeepsTheEmptyForms) {
  CAppState state;
  state.SetMTSystems(u" ");
  state.SetSettingsChanged(false);
  EXPECT_EQ(U8(state.GetSettingsJson()),
            R"({"LountchOnStart":true,"HotKeyEnabled":true,"Autotranslate":true,)"
            R"("SaveHistory":true,"IEPlugin":false,"WordPlugin":false,"OutlookPlugin":false,)"
            R"("DocumentTranslation":false,"CompactViewPinned":true,"WordTemplates":false,)"
            R"("ActiveViewType":"","OutlookVersion":"","MTServiceUrl":"","BannerUrl":"",)"
            R"("MTSystems":[],"OnlDicSystems":[],"LastProfile":"","DetectLanguage":false,)"
            R"("Holidays":{"date":"","nameDay":""},"ProductName":"","ProductType":"",)"
            R"("MTUrl":"","QDRUrl":"","ReportUrl":"","MTDocumentStatus":{},)"
            R"("OCRTextRecognitionStatus":{},"ContextEnabled":true,"OnlDicEnabled":true,)"
            R"("appspellcheck":false,"ZoomScale":0,"FeedsUrl":"","LanguagePairs": [],)"
            R"("DefaultLang": "","DefaultProf": "","UILang":"1033","ContextUrl": "",)"
            R"("LetAPIUrl": "","OcrAPIUrl": "","ProductSaasId":""})");
  // The page's first request leaves its marks in the state, but no settings change.
  EXPECT_TRUE(state.GetShowNextResults());
  EXPECT_EQ(state.GetMTSystems(), u"[]");
  EXPECT_EQ(state.GetOnlineDictionarySystems(), u"[]");
  EXPECT_EQ(state.GetDocumentStatus(), u"{}");
  EXPECT_EQ(state.GetOCRStatus(), u"{}");
  EXPECT_FALSE(state.GetSettingsChanged());
  // Only an empty or single-blank systems text is replaced.
  state.SetOnlineDictionarySystems(u"  ");
  state.GetSettingsJson();
  EXPECT_EQ(state.GetOnlineDictionarySystems(), u"  ");
}

TEST_F(SettingsJsonTest, TextsRoundTripAndProfilesAndCachedAddressesAppear) {
  const std::u16string hostile = u"a\"b\\c\nd\u2028\U0001F600";
  ProfileRecord first;
  first.id = u"1062-1033";
  ProfileRecord second;
  second.id = u"1033-\"1062";
  theProfileList.Append(first);
  theProfileList.Append(second);
  shell_->SetUiLanguage(1063);
  CAppState state;
  state.SetProductName(hostile);
  state.SetDefaultLanguage(hostile);
  state.SetHolidays(u"2026-12-14", hostile);
  state.SetCurrentProfile(u"1033-1062");
  state.SetMTPageUrl(u"https://mt.page.invalid/");
  state.SetLanguageApiUrl(u"https://api.invalid/");
  state.SetDocumentStatus(u"{\"state\":\"done\",\"n\":[1,2]}");

  Json::Value doc = ParseJson(state.GetSettingsJson());
  EXPECT_EQ(doc["ProductName"].asString(), U8(hostile));
  EXPECT_EQ(doc["DefaultLang"].asString(), U8(hostile));
  EXPECT_EQ(doc["Holidays"]["nameDay"].asString(), U8(hostile));
  EXPECT_EQ(doc["Holidays"]["date"].asString(), "2026-12-14");
  EXPECT_EQ(doc["LastProfile"].asString(), "1033-1062");
  EXPECT_EQ(doc["UILang"].asString(), "1063");
  EXPECT_EQ(doc["MTUrl"].asString(), "https://mt.page.invalid/");
  EXPECT_EQ(doc["LetAPIUrl"].asString(), "https://api.invalid/");
  EXPECT_EQ(doc["MTDocumentStatus"]["n"][1].asInt(), 2);
  ASSERT_EQ(doc["LanguagePairs"].size(), 2u);
  EXPECT_EQ(doc["LanguagePairs"][1].asString(), "1033-\"1062");
  EXPECT_EQ(doc["MTServiceUrl"].asString(), "");
  state.GetMTServiceUrl();
  EXPECT_EQ(ParseJson(state.GetSettingsJson())["MTServiceUrl"].asString(),
            U8(kBuiltInMTServiceUrl));
}

TEST_F(SettingsJsonTest, RawMembersThatAreNoJsonValueAreWrittenEmptyAndKeptInTheState) {
  CAppState state;
  state.SetMTSystems(u"[");
  state.SetOnlineDictionarySystems(u"[\"lv\"] x");
  state.SetOCRStatus(u"{'a':1}");
  state.SetDocumentStatus(u"{\"a\":\"\nb\"}");
  state.SetZoomScale(u"1O0");
  const std::u16string text = state.GetSettingsJson();
  Json::Value doc = ParseJson(text);
  EXPECT_NE(U8(text).find(R"("MTSystems":[],"OnlDicSystems":[],)"), std::string::npos);
  EXPECT_TRUE(doc["OCRTextRecognitionStatus"].isObject());
  EXPECT_TRUE(doc["MTDocumentStatus"].isObject());
  EXPECT_EQ(doc["ZoomScale"].asInt(), 0);
  EXPECT_EQ(state.GetMTSystems(), u"[");
  EXPECT_EQ(state.GetZoomScale(), u"1O0");
}

TEST(IsOneJsonValue, AcceptsWhatAPageParsesAndNothingElse) {
  std::u16string deep(600, u'[');
  deep.append(600, u']');
  const struct {
    std::u16string text;
    bool ok;
  } rows[] = {
      {u"[]", true},
      {u"{}", true},
      {u"120", true},
      {u"-1.5e2", true},
      {u" [ \"a\" ,\n{\"b\":null} ]\n", true},
      {u"{\"a\":\"\\u00e9\\n\\\"\"}", true},
      {u"[\"\U0001F600\"]", true},
      {u"", false},
      {u"[", false},
      {u"[] []", false},
      {u"{'a':1}", false},
      {u"[]//", false},
      {u"\uFEFF0", false},
      {std::u16string(u"[]\0[", 4), false},
      {u"[\"a\nb\"]", false},
      {u"[\"\\\u00e9\"]", false},
      {u"[\"\xD800\"]", false},
      {u"[\"\xDC00\"]", false},
      {deep, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Ondrix::Testing::Units(row.text));
    EXPECT_EQ(IsOneJsonValue(row.text), row.ok);
  }
}

constexpr char kDefaultGeneral[] =
    R"(<general><launchonstart value="true" /><hotkeyenabled value="true" />)"
    R"(<OnlDicEnabled value="true" /><autotranslate value="true" /><savehistory value="true" />)"
    R"(<dichotkey><modifiers><shift value="true" /><ctrl value="true" /><alt value="false" />)"
    R"(</modifiers><hotkey value="T" /></dichotkey></general>)";

TEST(GeneralSettingsXml, DefaultsFlagsAndHotKeyCharacters) {
  ScopedRegistry registry;
  Testing::ScopedRecordingShell shell;
  CAppState state;
  EXPECT_EQ(U8(state.GetGeneralSettingsXml()), kDefaultGeneral);

  const struct {
    int32_t flags;
    int32_t key;
    const char* modifiers;
    const char* hotkey;
  } rows[] = {
      {1, 0, R"(<shift value="false" /><ctrl value="false" /><alt value="true" />)", ""},
      {7, 34, R"(<shift value="true" /><ctrl value="true" /><alt value="true" />)", "&quot;"},
      {0, '<', R"(<shift value="false" /><ctrl value="false" /><alt value="false" />)", "&lt;"},
      {4, 0x10054, R"(<shift value="true" /><ctrl value="false" /><alt value="false" />)", "T"},
      {6, 0x1B, R"(<shift value="true" /><ctrl value="true" /><alt value="false" />)", ""},
      {6, '\n', R"(<shift value="true" /><ctrl value="true" /><alt value="false" />)", "&#10;"},
      {6, 0xD800, R"(<shift value="true" /><ctrl value="true" /><alt value="false" />)", ""},
      {6, 0xFFFF, R"(<shift value="true" /><ctrl value="true" /><alt value="false" />)", ""},
      {6, 0x0101, R"(<shift value="true" /><ctrl value="true" /><alt value="false" />)",
       "\xC4\x81"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.key);
    state.SetHKFlags(row.flags);
    state.SetHKVirtualKey(row.key);
    const std::string xml = U8(state.GetGeneralSettingsXml());
    EXPECT_NE(xml.find(std::string("<modifiers>") + row.modifiers + "</modifiers><hotkey value=\"" +
                       row.hotkey + "\" /></dichotkey>"),
              std::string::npos)
        << xml;
  }
}

TEST(GeneralSettingsXml, MainPageReadsTheRegistryWithTheStateDefaults) {
  ScopedRegistry registry;
  std::u16string out = u"old";
  EXPECT_EQ(BuildGeneralSettingsXml(u"main", &out), 0);
  EXPECT_EQ(U8(out), kDefaultGeneral);

  const std::u16string key(kSettingsKey);
  SeedRegistry({{true, key, u"HK_Enabled", REG_DWORD, DwordBytes(0)},
                {true, key, u"HK_VirtualKey", REG_DWORD, DwordBytes('A')},
                {false, key, u"HK_VirtualKey", REG_DWORD, DwordBytes('Q')},
                {false, key, u"HK_Flags", REG_DWORD, DwordBytes(3)},
                {false, key, u"SaveHistory", REG_DWORD, DwordBytes(0)}});
  EXPECT_EQ(BuildGeneralSettingsXml(u"main", &out), 0);
  EXPECT_EQ(U8(out), R"(<general><launchonstart value="true" /><hotkeyenabled value="false" />)"
                     R"(<OnlDicEnabled value="true" /><autotranslate value="true" />)"
                     R"(<savehistory value="false" /><dichotkey><modifiers><shift value="false" />)"
                     R"(<ctrl value="true" /><alt value="true" /></modifiers><hotkey value="Q" />)"
                     R"(</dichotkey></general>)");
}

}  // namespace
}  // namespace Lexiscope
