#include "lexiscope/engine/settings_page.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/guids.h"
#include "common/secrets.h"
#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/engine_startup.h"
#include "lexiscope/engine/registry_settings.h"
#include "lexiscope/engine/testing/event_log_capture.h"
#include "lexiscope/engine/testing/recording_profile_manager/recording_profile_manager.h"
#include "lexiscope/engine/testing/recording_shell.h"
#include "lexiscope/engine/translation_engine.h"
#include "platform/locale.h"
#include "platform/resources.h"
#include "platform/testing/scratch.h"
#include "platform/testing/test_support.h"

namespace Lexiscope {
namespace {

using Ondrix::REG_SZ;
using Ondrix::Testing::SeedRegistry;
using Ondrix::Testing::SzBytes;

std::string U8(std::u16string_view text) { return Ondrix::Utf16ToUtf8(text); }

constexpr char16_t kProfiles[] =
    u"<profiles>"
    u"<profile id=\"1062-1033\" from=\"1062\" to=\"1033\">"
    u"<title lang=\"1033\" short=\"LV-EN\">Latvian-English</title></profile>"
    u"<profile id=\"1033-1062\" from=\"1033\" to=\"1062\">"
    u"<title lang=\"1033\" short=\"EN-LV\">English &amp; \"Latvian\"</title></profile>"
    u"</profiles>";

// The test program's table holds resource 349 (data/profile-settings-test.xml).
constexpr char kTestTexts[] = "<pagetexts lang=\"1033\"><text id=\"1\">On</text></pagetexts>";

// The engine of the engine thread, made here over the recording profile manager, with its
// profile records published and a state installed.
class SettingsPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pm_ = RecordingProfileManager::ResetState();
    ASSERT_NE(pm_, nullptr) << "the recording profile manager did not load";
    ASSERT_EQ(RecordingProfileManager::Register(), S_OK);
    SeedRegistry({{true, std::u16string(Ondrix::kSecretsKey), u"HandshakeSuffix", REG_SZ,
                   SzBytes(u"test-suffix")}});
    pm_->description = u"<description><resource id=\"d1\" type=\"main\"/><states/></description>";
    shell_->SetUiLanguage(1063);
    state_ = std::make_unique<CAppState>();
    SetTheAppState(state_.get());
    theProfileList.Clear();
    theTranslationEngine = std::make_unique<CTranslationEngine>();
    theTranslationEngine->SetProfileListText(kProfiles);
    ASSERT_EQ(theTranslationEngine->ParseProfiles(u"1033"), kEngineOk);
    TranslationEngineFactory().PublishProfiles();
  }
  void TearDown() override {
    theTranslationEngine.reset();
    theProfileList.Clear();
    SetTheAppState(nullptr);
  }

  // The root's start tag.
  static std::string StartTag(const Xml::DocPtr& doc) {
    if (!doc) return "<none>";
    const std::string text = U8(Xml::SerializeRoot(doc.get()));
    return text.substr(0, text.find('>') + 1);
  }

  Ondrix::Testing::ScopedRegistry registry_;
  Ondrix::Testing::ComApartment apartment_;
  Testing::ScopedRecordingShell shell_;
  Testing::ScopedEventLogCapture log_;
  RecordingProfileManagerState* pm_ = nullptr;
  std::unique_ptr<CAppState> state_;
};

TEST_F(SettingsPageTest, ProfileDocumentGetsResource349BeforeTheFirstDescriptionEnd) {
  std::u16string description;
  ASSERT_EQ(theTranslationEngine->GetProfileDescription(u"1033-1062", &description), kEngineOk);
  ASSERT_NE(description.find(u"</description>"), std::u16string::npos);

  // The engine's own 349 ships empty: the description stays as it is.
  std::u16string out;
  EXPECT_EQ(BuildGeneralSettingsXml(u"1033-1062", &out), 0);
  EXPECT_EQ(out, description);

  const ResourceFacility withTexts(Ondrix::ModuleResources());
  EXPECT_EQ(BuildGeneralSettingsXml(u"1033-1062", &out, withTexts), 0);
  std::u16string expected = description;
  expected.insert(expected.find(u"</description>"), Ondrix::Utf8ToUtf16(kTestTexts));
  EXPECT_EQ(U8(out), U8(expected));

  pm_->description = u"<profile id=\"x\"/>";
  ASSERT_EQ(theTranslationEngine->GetProfileDescription(u"1062-1033", &description), kEngineOk);
  EXPECT_EQ(BuildGeneralSettingsXml(u"1062-1033", &out, withTexts), 0);
  EXPECT_EQ(out, description) << "no </description>: unchanged";

  out = u"kept";
  EXPECT_EQ(BuildGeneralSettingsXml(u"9999-1", &out, withTexts), 0);
  EXPECT_EQ(out, u"kept");
  EXPECT_EQ(log_.Entries().back(), u"Could not retrieve profile description");
}

TEST_F(SettingsPageTest, DocumentsCarryThePageAttributesInOrder) {
  state_->SetSwitcherKey(u"9.1 \"Pro\"");
  state_->SetZoomScale(u"120");
  state_->SetWordTemplates(true);
  EXPECT_EQ(StartTag(BuildSettingsDocument({u"general", u""})),
            R"(<general appspellcheck="false" wordtemplates="true" zoom="120" osversion="" )"
            R"(os_build="" os_service_pack="" od_version="9.1 &quot;Pro&quot;" language="1063" )"
            R"(code_page="65001" oem_code_page="65001" charset="0">)");

  const std::string dictAttributes =
      R"( appspellcheck="false" wordtemplates="true" zoom="120" osversion="" os_build="" )"
      R"(os_service_pack="" od_version="9.1 &quot;Pro&quot;" language="1063" code_page="65001" )"
      R"(oem_code_page="65001" charset="0" uilang="1063" )";
  const struct {
    std::u16string profile;
    std::string rest;
  } rows[] = {
      {u"1033-1062",
       R"(lang_from="1033" lang_to="1062" title="English &amp; &quot;Latvian&quot;">)"},
      {u"9999-1", R"(lang_from="1062" lang_to="1033" title="Latvian-English">)"},
      {u"", R"(lang_from="1062" lang_to="1033" title="Latvian-English">)"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(U8(row.profile));
    EXPECT_EQ(StartTag(BuildSettingsDocument({u"dict", row.profile, u""})),
              "<description" + dictAttributes + row.rest);
  }
  EXPECT_EQ(StartTag(BuildSettingsDocument({u"dict"})),
            "<description" + dictAttributes + rows[1].rest);
  EXPECT_EQ(StartTag(BuildSettingsDocument({u"other", u""})), "<none>");

  pm_->description = u"<description";
  EXPECT_EQ(StartTag(BuildSettingsDocument({u"dict", u"1033-1062"})), "<none>");
  theProfileList.Clear();
  EXPECT_EQ(StartTag(BuildSettingsDocument({u"dict", u"1033-1062"})), "<none>");
}

TEST_F(SettingsPageTest, CommandsDeliverTheTransformedPage) {
  CommandHandlers handlers;
  FillEngineSlots(handlers);
  CCommandProcessor processor(TheEngineLoop());
  processor.SetHandlers(std::move(handlers));

  EXPECT_EQ(processor.ProcessCommand(u"oxdic://settingshtml/general/"), 0);
  EXPECT_EQ(processor.ProcessCommand(u"oxdic://settingshtml/dict/1033-1062/"), 0);
  EXPECT_EQ(processor.ProcessCommand(u"oxdic://settingshtml"), 31);
  EXPECT_EQ(processor.ProcessCommand(u"oxdic://settingshtml/frobnicate/"), 31);
  const std::vector<std::string> lines = shell_->Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind(R"({"settingsHtml":{"kind":"general","html":")", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind(R"({"settingsHtml":{"kind":"dict","html":")", 0), 0u) << lines[1];
  EXPECT_EQ(lines[1].find("<description"), std::string::npos) << "transformed, not the document";

  // The dictionary switch of the page names its profile; without one the current translator.
  EXPECT_EQ(processor.ProcessCommand(u"oxdic://changedictionarystate/d1/disable/1033-1062/"), 0);
  EXPECT_EQ(processor.ProcessCommand(u"oxdic://changedictionarystate/d1/enable/9999-1/"), 31);
  EXPECT_EQ(processor.ProcessCommand(u"oxdic://changedictionarystate/d2/enable"), 0);
  EXPECT_EQ(pm_->stateCalls,
            (std::vector<std::pair<std::u16string, LONG>>{{u"d1", 0}, {u"d2", 1}}));
}

}  // namespace
}  // namespace Lexiscope

namespace Lexiscope {
namespace {

using Ondrix::Testing::RunProgramWithInput;

int64_t DictionaryEnabled(const std::u16string& profile) {
  DWORD value = 0;
  if (ReadRegistryDword(Ondrix::RegRoot::CurrentUser,
                        u"Software\\Ondrix\\Dictionaries\\" + profile + u"\\ondrix-lv-en",
                        u"Enabled", &value) != kRegistryOk)
    return -1;
  return value;
}

// The settings pages the engine delivered, in order: kind and HTML.
std::vector<std::pair<std::string, std::string>> DeliveredPages(const std::string& output) {
  std::vector<std::pair<std::string, std::string>> pages;
  std::istringstream lines(output);
  std::string line;
  Json::CharReaderBuilder builder;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  while (std::getline(lines, line)) {
    Json::Value value;
    std::string errors;
    if (!reader->parse(line.data(), line.data() + line.size(), &value, &errors) ||
        !value.isObject() || !value.isMember("settingsHtml"))
      continue;
    pages.emplace_back(value["settingsHtml"]["kind"].asString(),
                       value["settingsHtml"]["html"].asString());
  }
  return pages;
}

TEST(SettingsPageThroughEngineHost, PagesAndTheDictionarySwitchOfANamedProfile) {
  Ondrix::Testing::ScopedRegistry registry;
  ASSERT_NO_FATAL_FAILURE(Ondrix::Testing::RegisterSampleSetup());
  // The profiles come in key order, so 1033-1062 is current: the switch names the other one.
  std::string output;
  const int status = RunProgramWithInput(
      "enginehost", {"--registry", registry.Dir().string(), "--switcher-key", "Deskaras 9.1"},
      "oxdic://settingshtml/general/\n"
      "oxdic://settingshtml/dict/9999-1/\n"
      "oxdic://changedictionarystate/ondrix-lv-en/disable/1062-1033/\n"
      "oxdic://settingshtml/dict/1062-1033/\n"
      "oxdic://settingshtml/dict/1033-1062/\n"
      "wait\nquit\n",
      &output);
  EXPECT_EQ(status, 0) << output;
  const auto pages = DeliveredPages(output);
  ASSERT_EQ(pages.size(), 4u) << output;
  EXPECT_EQ(pages[0].first, "general");
  EXPECT_EQ(DictionaryEnabled(u"1062-1033"), 0);
  EXPECT_EQ(DictionaryEnabled(u"1033-1062"), 1);

  EXPECT_NE(pages[0].second.find(R"(id="hotKeyBox" name="hotKeyBox" value="Shift+Ctrl+T")"),
            std::string::npos)
      << pages[0].second;
  EXPECT_NE(pages[0].second.find("Deskaras 9.1"), std::string::npos) << pages[0].second;
  const std::string on = R"(name="ondrix-lv-en" checked="checked")";
  const std::string off = R"(name="ondrix-lv-en"/>)";
  for (size_t i = 1; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pages[i].first, "dict");
    EXPECT_NE(pages[i].second.find(i == 2 ? off : on), std::string::npos) << pages[i].second;
  }
}

// The engine host's dictionary settings page of 1062-1033, in *page (empty unless exactly one
// came), and a lookup of galds there: the host's whole output.
std::string SettingsAndLookup(const Ondrix::Testing::ScopedRegistry& registry, std::string* page) {
  std::string output;
  const int status =
      RunProgramWithInput("enginehost", {"--registry", registry.Dir().string()},
                          "oxdic://switchprofile/1062-1033/\nwait\n"
                          "oxdic://settingshtml/dict/1062-1033/\n"
                          "oxdic://translateword/exact/1062-1033/galds/\nwait\nquit\n",
                          &output);
  EXPECT_EQ(status, 0) << output;
  const auto pages = DeliveredPages(output);
  page->clear();
  if (pages.size() == 1) *page = pages[0].second;
  return output;
}

// A file set of 1062-1033 built whole by oxdic-build in folder and registered; its location.
std::string BuildRegisteredSet(const std::filesystem::path& folder, const std::string& id,
                               const std::string& title, const std::string& word) {
  const std::filesystem::path source = folder / (id + ".txt");
  std::ofstream(source, std::ios::binary)
      << "lcid\t1062\ndescription\t<resource id=\"" << id << "\" type=\"main\" order=\"3\">"
      << "<title lang=\"1033\">" << title << "</title></resource>\nsimple\t" << word << "\tword of "
      << id << "\n";
  const std::string base = (folder / id).string();
  std::string output;
  EXPECT_EQ(Ondrix::Testing::RunProgram("oxdic-build", {source.string(), base}, &output), 0)
      << output;
  Ondrix::Testing::RegisterDictionary(u"1062-1033", CLSID_OXDictionaryDataHandlerMain, id, base);
  return base;
}

// A dictionary whose stored description does not parse, beside good ones in the same profile:
// a set built whole by oxdic-build, then damaged in its file as careless builders left them.
// The good dictionaries keep their names in the results and their rows on the settings page,
// and the damaged one keeps a row by which it can be switched off.
TEST(SettingsPageThroughEngineHost, ADamagedDescriptionLeavesTheOthersTheirNamesAndRows) {
  Ondrix::Testing::ScopedRegistry registry;
  ASSERT_NO_FATAL_FAILURE(Ondrix::Testing::RegisterSampleSetup());
  Ondrix::Testing::TempDir folder;
  const auto build = [&](const std::string& id, const std::string& title, const std::string& word) {
    return BuildRegisteredSet(folder.Path(), id, title, word);
  };
  build("second-good", "Second good test dictionary", "galds");
  const std::string damaged = build("damaged", "Damaged test dictionary", "galds");
  {
    // Its closing tag becomes an opening one: the description is left unclosed.
    std::string bytes = Ondrix::Testing::ReadFileBytes(damaged + ".oxdic");
    const std::u16string close = u"</resource>";
    const std::string closeBytes(reinterpret_cast<const char*>(close.data()), close.size() * 2);
    const size_t at = bytes.find(closeBytes);
    ASSERT_NE(at, std::string::npos);
    const std::u16string open = u"<resource >";
    bytes.replace(at, closeBytes.size(),
                  std::string(reinterpret_cast<const char*>(open.data()), open.size() * 2));
    std::ofstream(damaged + ".oxdic", std::ios::binary | std::ios::trunc) << bytes;
  }

  std::string page;
  const std::string output = SettingsAndLookup(registry, &page);
  ASSERT_FALSE(page.empty()) << output;
  for (const char* row :
       {R"(name="ondrix-lv-en" checked="checked")", R"(name="second-good" checked="checked")",
        R"(name="damaged" checked="checked")", "Second good test dictionary",
        "Latvian-English sample dictionary"}) {
    EXPECT_NE(page.find(row), std::string::npos) << row << "\n" << page;
  }
  // The entries of galds in the results, each under its dictionary's name.
  EXPECT_NE(output.find("Latvian-English sample dictionary"), std::string::npos) << output;
  EXPECT_NE(output.find("Second good test dictionary"), std::string::npos) << output;
  EXPECT_NE(output.find("word of damaged"), std::string::npos) << output;
  EXPECT_EQ(output.find("Damaged test dictionary"), std::string::npos) << output;
}

// A user dictionary whose own description file, taken from someone else, cannot stand in the
// profile's description: the other dictionaries, a user dictionary among them, keep their names
// in the results and their rows on the settings page, and the damaged one keeps a row.
TEST(SettingsPageThroughEngineHost, ADamagedUserDescriptionLeavesTheOthersTheirNamesAndRows) {
  struct Row {
    const char* name;
    std::string description;  // bytes of damaged.xml, for the dictionary of id "damaged-user"
  };
  const std::string head =
      "<resource id=\"damaged-user\" lang_from=\"1062\" lang_to=\"1033\" type=\"user\" "
      "name=\"x\"><title>";
  const Row rows[] = {
      {"cut short", "\xEF\xBB\xBF" + head + "Damaged us"},
      {"document type with an entity",
       "<!DOCTYPE resource [<!ENTITY t \"Damaged user dictionary\">]>" + head +
           "&t;</title>"
           "</resource>"},
      {"entity expansion",
       "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
       "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]>" +
           head + "&c;</title></resource>"},
      {"external entity", "<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>" + head +
                              "&x;</title>"
                              "</resource>"},
      {"undeclared entity", head + "Damaged&nbsp;user dictionary</title></resource>"},
      {"declared in another encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-13\"?>" + head +
                                           "Damaged user dictionary "
                                           "\xE2\xEE</title></resource>"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Ondrix::Testing::ScopedRegistry registry;
    ASSERT_NO_FATAL_FAILURE(Ondrix::Testing::RegisterSampleSetup());
    Ondrix::Testing::TempDir folder;
    BuildRegisteredSet(folder.Path(), "second-good", "Second good test dictionary", "galds");
    const auto addUser = [&](const std::string& id, const std::string& description) {
      const std::filesystem::path csv = folder.Path() / (id + ".csv");
      std::ofstream(csv, std::ios::binary)
          << "word;translation;comment\r\ngalds;word of " << id << ";\r\n";
      std::ofstream(folder.Path() / (id + ".xml"), std::ios::binary) << description;
      Ondrix::Testing::RegisterDictionary(u"1062-1033", CLSID_OXDictionaryDataHandlerUserCSV, id,
                                          csv.string());
    };
    addUser("good-user",
            "\xEF\xBB\xBF<resource id=\"good-user\" lang_from=\"1062\" lang_to=\"1033\" "
            "type=\"user\" name=\"good\"><title>Good user dictionary</title></resource>\r\n");
    addUser("damaged-user", row.description);

    std::string page;
    const std::string output = SettingsAndLookup(registry, &page);
    ASSERT_FALSE(page.empty()) << output;
    for (const char* shown :
         {R"(name="ondrix-lv-en" checked="checked")", R"(name="second-good" checked="checked")",
          "Second good test dictionary", "Latvian-English sample dictionary",
          "Good user dictionary"}) {
      EXPECT_NE(page.find(shown), std::string::npos) << shown << "\n" << page;
    }
    // Each word of galds in the results, the good ones under their dictionaries' names.
    for (const char* shown :
         {"Latvian-English sample dictionary", "Second good test dictionary",
          "Good user dictionary", "word of good-user", "word of damaged-user", "damaged-user"}) {
      EXPECT_NE(output.find(shown), std::string::npos) << shown << "\n" << output;
    }
    EXPECT_EQ(output.find("Damaged user dictionary"), std::string::npos) << output;
    EXPECT_EQ(output.find("root:"), std::string::npos) << output;
  }
}

}  // namespace
}  // namespace Lexiscope
