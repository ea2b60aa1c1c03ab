// The keyboard-language switcher binding with our libglotter variants, and the language packs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/page_stylesheets.h"
#include "lexiscope/engine/registry_settings.h"
#include "lexiscope/engine/resource_facility.h"
#include "lexiscope/engine/testing/event_log_capture.h"
#include "lexiscope/outside/glotter/glotter_conf.h"
#include "lexiscope/shell/glotter_binding.h"
#include "lexiscope/shell/startup_steps.h"
#include "platform/locale.h"
#include "platform/resources.h"
#include "platform/testing/scratch.h"
#include "platform/testing/test_support.h"

namespace Lexiscope {
namespace {

using Ondrix::Testing::BinDir;
using Ondrix::Testing::ScopedRegistry;
using Ondrix::Testing::TempDir;

std::string U8(const std::u16string& s) { return Ondrix::Utf16ToUtf8(s); }

std::string Variant(const char* name) { return (BinDir() / "glotter-variants" / name).string(); }

class ScopedConf {
 public:
  ScopedConf(const TempDir& dir, const std::string& text) {
    const auto path = dir.Path() / "glotter.conf";
    std::ofstream(path) << text;
    setenv("ONDRIX_GLOTTER_CONF", path.c_str(), 1);
  }
  ~ScopedConf() { unsetenv("ONDRIX_GLOTTER_CONF"); }
};

const char kConf[] =
    "# a test conf\n"
    "language\t1062\n"
    "product-name\tTest Name \xC4\x81\n"
    "product-type\tPro\n"
    "config\tQDR\t1\thttps://qdr.test/\n"
    "config\tProductId\t1\tpid-7\n"
    "config\tSERVICE\t1\tA\n"
    "config\tSERVICE\t2\tB\n"
    "config\tSERVICE\t3\tC\n"
    "config\tSERVICE\t4\tD\n"
    "config\tKey\t1062\tv-lv\n"
    "config\tKey\t1033\tv-en\n";

TEST(GlotterConf, ReadsEntriesAndSkipsMalformedLines) {
  std::vector<std::string> problems;
  const Glotter::Conf conf = Glotter::ParseConf(
      "language\t1063\r\nlanguage\tx\nconfig\tK\t2\tv\nconfig\tK\tnope\tv\nconfig\t\t1\tv\n"
      "colour\tblue\nproduct-name\ta\tb\n",
      &problems);
  EXPECT_EQ(conf.language, 1063);
  EXPECT_EQ(conf.config.size(), 1u);
  EXPECT_EQ(conf.config.at({"K", 2}), "v");
  EXPECT_EQ(conf.productName, "");
  EXPECT_EQ(problems.size(), 5u);
}

TEST(Switcher, WithoutTheLibraryEverythingTakesItsDefault) {
  ScopedRegistry registry;
  CAppState state;
  const GlotterBinding binding = LoadGlotter(Variant("none"));
  EXPECT_EQ(binding.module, nullptr);
  EXPECT_EQ(GetProductLanguage(binding), 1033u);
  StoreSwitcherValues(binding, 1033, state);
  EXPECT_EQ(U8(state.GetProductName()), "");
  EXPECT_EQ(U8(state.GetQdrUrl()), "");
  EXPECT_EQ(U8(state.GetContextServiceUrl()), "");
  EXPECT_EQ(U8(state.GetDefaultLanguage()), "1063");
  EXPECT_EQ(U8(state.GetDefaultProfile()), "1063-1033");
  // The built-in strings give the window title.
  ResourceFacility facility;
  facility.AddModuleTable(Ondrix::ModuleResources());
  std::u16string title;
  ASSERT_TRUE(facility.LoadStringResource(132, &title));
  EXPECT_EQ(U8(title), "Ondrixo Deskaras");
}

TEST(Switcher, AllElevenExportsBindByTheirDecoratedNames) {
  TempDir dir;
  ScopedConf conf(dir, kConf);
  const GlotterBinding binding = LoadGlotter(BinDir().string());
  ASSERT_NE(binding.module, nullptr);
  const void* entries[] = {reinterpret_cast<void*>(binding.init),
                           reinterpret_cast<void*>(binding.show),
                           reinterpret_cast<void*>(binding.productLanguage),
                           reinterpret_cast<void*>(binding.resourcePath),
                           reinterpret_cast<void*>(binding.productTitle),
                           reinterpret_cast<void*>(binding.productWebsite),
                           reinterpret_cast<void*>(binding.productEmail),
                           reinterpret_cast<void*>(binding.productCopyright),
                           reinterpret_cast<void*>(binding.productName),
                           reinterpret_cast<void*>(binding.productType),
                           reinterpret_cast<void*>(binding.configString)};
  for (size_t i = 0; i < std::size(entries); ++i) EXPECT_NE(entries[i], nullptr) << i;
}

TEST(Switcher, ServiceAddressesAndProductValuesReachTheSettings) {
  ScopedRegistry registry;
  TempDir dir;
  ScopedConf conf(dir, kConf);
  CAppState state;
  const GlotterBinding binding = LoadGlotter(BinDir().string());
  const LCID language = GetProductLanguage(binding);
  EXPECT_EQ(language, 1062u);
  StoreSwitcherValues(binding, language, state);
  EXPECT_EQ(U8(state.GetProductName()), "Test Name \xC4\x81");
  EXPECT_EQ(U8(state.GetProductType()), "Pro");
  EXPECT_EQ(U8(state.GetQdrUrl()), "https://qdr.test/");
  EXPECT_EQ(U8(state.GetProductSaasId()), "pid-7");
  EXPECT_EQ(U8(state.GetContextServiceUrl()), "A");
  EXPECT_EQ(U8(state.GetLanguageApiUrl()), "B");
  EXPECT_EQ(U8(state.GetMTPageUrl()), "C");
  EXPECT_EQ(U8(state.GetOCRApiUrl()), "D");
  // "Key" is asked with the user-interface language as its index.
  EXPECT_EQ(U8(state.GetSwitcherKey()), "v-lv");
  EXPECT_EQ(U8(GetGlotterConfigString(binding, "SERVICE", 5)), "");
}

// Addresses in the reserved domain can never answer: no page or request is offered them.
TEST(Switcher, AddressesInTheReservedDomainAreKeptEmpty) {
  ScopedRegistry registry;
  TempDir dir;
  ScopedConf conf(dir,
                  "language\t1033\n"
                  "config\tQDR\t1\thttps://qdr.Example.INVALID/\n"
                  "config\tSERVICE\t1\thttps://context.test/\n"
                  "config\tSERVICE\t3\thttps://mt.ondrix.invalid/\n"
                  "config\tSERVICE\t4\thttps://invalid/\n");
  CAppState state;
  const GlotterBinding binding = LoadGlotter(BinDir().string());
  StoreSwitcherValues(binding, GetProductLanguage(binding), state);
  EXPECT_EQ(U8(state.GetQdrUrl()), "");
  EXPECT_EQ(U8(state.GetContextServiceUrl()), "https://context.test/");
  EXPECT_EQ(U8(state.GetMTPageUrl()), "");
  EXPECT_EQ(U8(state.GetOCRApiUrl()), "");
}

// The interface language chosen on the settings page wins over the switcher's, when it is one
// the page set has.
TEST(Switcher, TheChosenInterfaceLanguageWinsWhenThePageSetHasIt) {
  ScopedRegistry registry;
  EXPECT_EQ(ChosenUiLanguage(1062), 1062u);
  const std::pair<DWORD, LCID> rows[] = {{1063, 1063}, {1033, 1033}, {1049, 1062}, {0, 1062}};
  for (const auto& [stored, chosen] : rows) {
    ASSERT_EQ(WriteRegistryDword(kSettingsKey, kUiLanguageValue, stored), kRegistryOk);
    EXPECT_EQ(ChosenUiLanguage(1062), chosen) << stored;
  }
}

TEST(Switcher, WithoutTheConfigExportLanguageNameAndTypeStillCome) {
  ScopedRegistry registry;
  TempDir dir;
  ScopedConf conf(dir, kConf);
  CAppState state;
  const GlotterBinding binding = LoadGlotter(Variant("no-config"));
  ASSERT_NE(binding.module, nullptr);
  EXPECT_EQ(binding.configString, nullptr);
  EXPECT_EQ(GetProductLanguage(binding), 1062u);
  StoreSwitcherValues(binding, 1062, state);
  EXPECT_EQ(U8(state.GetProductName()), "Test Name \xC4\x81");
  EXPECT_EQ(U8(state.GetProductType()), "Pro");
  EXPECT_EQ(U8(state.GetContextServiceUrl()), "");
  EXPECT_EQ(U8(state.GetOCRApiUrl()), "");
  EXPECT_EQ(U8(state.GetQdrUrl()), "");
}

TEST(Switcher, LanguageZeroMeansEnglish) {
  TempDir dir;
  ScopedConf conf(dir, kConf);
  EXPECT_EQ(GetProductLanguage(LoadGlotter(Variant("language-zero"))), 1033u);
}

TEST(LanguagePack, TheBuilt1062PackGivesTitleMenuAndPageTextsAndPagesStayBuiltIn) {
  ScopedRegistry registry;
  CAppState state;
  state.SetProgramFolder(Ondrix::Utf8ToUtf16(BinDir().string()));
  ResourceFacility facility;
  facility.AddModuleTable(Ondrix::ModuleResources());
  EXPECT_EQ(U8(LanguagePackPath(state, 1062)), (BinDir() / "1062" / "LexiscopeRes.txt").string());
  ASSERT_TRUE(LoadUiLanguagePack(state, 1062, facility));
  std::u16string title;
  ASSERT_TRUE(facility.LoadStringResource(132, &title));
  EXPECT_EQ(U8(title),
            "Ondrixo Deskaras v\xC4\x81rdn\xC4\xAB"
            "ca");
  std::vector<MenuItem> menu;
  ASSERT_TRUE(facility.LoadMenuResource(310, &menu));
  ASSERT_EQ(menu.size(), 7u);
  EXPECT_EQ(U8(menu[6].text), "Iziet");
  std::u16string xsl;
  EXPECT_EQ(facility.LoadTextResource("XSL", 381, &xsl), 0);
  EXPECT_FALSE(xsl.empty());
  // The pack's copy of the page texts, installed beside it, replaces the built-in one.
  ASSERT_EQ(facility.LoadTextResource("XSL", kLanguageFragmentXsl, &xsl), 0);
  EXPECT_NE(U8(xsl).find("<xsl:variable name=\"UILanguage\">1062</xsl:variable>"),
            std::string::npos);
  // A language without a pack keeps the built-in texts.
  ResourceFacility english;
  english.AddModuleTable(Ondrix::ModuleResources());
  EXPECT_FALSE(LoadUiLanguagePack(state, 1049, english));
  ASSERT_TRUE(english.LoadStringResource(132, &title));
  EXPECT_EQ(U8(title), "Ondrixo Deskaras");
}

TEST(LanguagePack, MalformedLinesAreLoggedAndTheOthersLoad) {
  ScopedRegistry registry;
  TempDir dir;
  std::filesystem::create_directories(dir.Path() / "1063");
  std::ofstream(dir.Path() / "1063" / "LexiscopeRes.txt")
      << "[strings]\n132\tPavadinimas\nno tab here\n[menu 310]\n32772\tI\xC5\xA1\x65iti\n";
  CAppState state;
  state.SetProgramFolder(Ondrix::Utf8ToUtf16(dir.Path().string()));
  ResourceFacility facility;
  facility.AddModuleTable(Ondrix::ModuleResources());
  Testing::ScopedEventLogCapture log;
  ASSERT_TRUE(LoadUiLanguagePack(state, 1063, facility));
  std::u16string text;
  ASSERT_TRUE(facility.LoadStringResource(132, &text));
  EXPECT_EQ(U8(text), "Pavadinimas");
  // Ids the pack lacks fall back to the program's own table.
  ASSERT_TRUE(facility.LoadStringResource(61700, &text));
  EXPECT_EQ(U8(text), "Failed to create empty document.");
  // And a pack without its copy of the page texts keeps the built-in ones, saying so.
  ASSERT_EQ(log.Entries().size(), 2u);
  EXPECT_NE(U8(log.Entries()[0]).find("line 3"), std::string::npos) << U8(log.Entries()[0]);
  EXPECT_NE(U8(log.Entries()[1]).find("language.xsl"), std::string::npos) << U8(log.Entries()[1]);
  EXPECT_EQ(facility.LoadTextResource("XSL", kLanguageFragmentXsl, &text), 0);
  EXPECT_NE(U8(text).find("Show translation"), std::string::npos);
}

}  // namespace
}  // namespace Lexiscope
