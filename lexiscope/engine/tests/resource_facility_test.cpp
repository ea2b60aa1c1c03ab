#include <gtest/gtest.h>

#include "lexiscope/engine/page_stylesheets.h"
#include "lexiscope/engine/resource_facility.h"
#include "platform/locale.h"

namespace Lexiscope {
namespace {

std::string U8(const std::u16string& s) { return Ondrix::Utf16ToUtf8(s); }

TEST(TextPack, ParsesSectionsEscapesAndSkipsMalformedLines) {
  const std::string text =
      "\xEF\xBB\xBF[strings]\r\n"
      "100\tOne\\ntwo\\\\three\r\n"
      "\n"
      "101\t\n"
      "x\tnot an id\n"
      "102 no tab\n"
      "103\tbad \\t escape\n"
      "100\tagain\n"
      "104\t\xC3\n"
      "[menu 310]\n"
      "32771\t&Copy\n"
      "-\n"
      "[menu x]\n"
      "5\tunder no section\n"
      "[strings]\n"
      "99999999999\ttoo large\n";
  std::vector<std::string> problems;
  const TextPack pack = ParseTextPack(text, &problems);
  EXPECT_EQ(U8(pack.strings.at(100)), "One\ntwo\\three");
  EXPECT_EQ(U8(pack.strings.at(101)), "");
  EXPECT_EQ(pack.strings.size(), 2u);
  ASSERT_EQ(pack.menus.count(310), 1u);
  const auto& menu = pack.menus.at(310);
  ASSERT_EQ(menu.size(), 2u);
  EXPECT_EQ(menu[0].id, 32771u);
  EXPECT_EQ(U8(menu[0].text), "&Copy");
  EXPECT_TRUE(menu[1].separator);
  const std::vector<std::string> expected = {"line 5: expected an id, a tab and a text",
                                             "line 6: expected an id, a tab and a text",
                                             "line 7: bad escape",
                                             "line 8: string listed twice",
                                             "line 9: not UTF-8",
                                             "line 13: unknown section",
                                             "line 14: outside a section",
                                             "line 16: expected an id, a tab and a text"};
  EXPECT_EQ(problems, expected);
}

TEST(ResourceFacility, StringsFallBackPerIdAndMenusComeWhole) {
  ResourceFacility facility;
  facility.AddModuleTable(Ondrix::ModuleResources());
  std::u16string text;
  ASSERT_TRUE(facility.LoadStringResource(102, &text));
  EXPECT_EQ(U8(text), "Translation server is unavailable. Please check the Internet connection.")
      << "the engine's table comes first";
  ASSERT_TRUE(facility.LoadStringResource(120, &text));
  EXPECT_EQ(U8(text), "Custom dictionaries\n*.txt;*a.udc\nAll files\n*.*\n");
  ASSERT_TRUE(facility.LoadStringResource(100, &text));
  EXPECT_EQ(U8(text), "Shell string");

  auto pack = std::make_shared<TextPack>();
  pack->strings[100] = u"Pakotnes teksts";
  pack->menus[310] = {MenuItem{1, u"&Kopēt", false}};
  facility.SetLanguagePack(pack);
  ASSERT_TRUE(facility.LoadStringResource(100, &text));
  EXPECT_EQ(U8(text), "Pakotnes teksts");
  ASSERT_TRUE(facility.LoadStringResource(114, &text));
  EXPECT_EQ(U8(text), "Export the custom dictionary") << "a missing id falls back";
  std::vector<MenuItem> menu;
  ASSERT_TRUE(facility.LoadMenuResource(310, &menu));
  ASSERT_EQ(menu.size(), 1u);
  EXPECT_EQ(U8(menu[0].text), "&Kopēt");

  facility.SetLanguagePack(nullptr);
  ASSERT_TRUE(facility.LoadMenuResource(310, &menu));
  EXPECT_EQ(menu.size(), 3u);
  text = u"unchanged";
  EXPECT_FALSE(facility.LoadStringResource(4242, &text));
  EXPECT_FALSE(facility.LoadMenuResource(311, &menu));
  EXPECT_EQ(U8(text), "unchanged");
}

TEST(ResourceFacility, TextResourcesAreBuiltInAndValidUtf8) {
  ResourceFacility facility;
  facility.AddModuleTable(Ondrix::ModuleResources());
  // A language pack never supplies stylesheets.
  facility.SetLanguagePack(std::make_shared<TextPack>());
  std::u16string text;
  for (uint32_t id : {381u, 377u, 380u, 379u, 378u}) {
    EXPECT_EQ(facility.LoadTextResource("xsl", id, &text), 0) << id;
    EXPECT_NE(text.find(u"xsl:stylesheet"), std::u16string::npos) << id;
  }
  EXPECT_EQ(facility.LoadTextResource("XML", 349, &text), 0);
  text = u"unchanged";
  EXPECT_EQ(facility.LoadTextResource("XSL", 9001, &text), 31) << "invalid UTF-8";
  EXPECT_EQ(facility.LoadTextResource("XSL", 382, &text), 31);
  EXPECT_EQ(facility.LoadTextResource("HTML", 381, &text), 31);
  EXPECT_EQ(U8(text), "unchanged");
}

TEST(PageStylesheets, EveryPageCompilesWithItsFragments) {
  PageFragments fragments;
  std::u16string fatal;
  ASSERT_TRUE(LoadPageFragments(&fragments, &fatal)) << U8(fatal);
  EXPECT_EQ(fragments.language.find(u"IMPORT"), std::u16string::npos);
  EXPECT_NE(fragments.grammarInfo.find(u"getWordForm"), std::u16string::npos);
  for (uint32_t id : {kTranslationPageXsl, kGrammarPageXsl, kOptionsPageXsl}) {
    Xml::StylesheetError error;
    EXPECT_TRUE(LoadPageStylesheet(id, fragments, &error)) << id << " " << error.detail;
  }
  for (uint32_t id : {kLanguageFragmentXsl, 382u}) {
    Xml::StylesheetError error;
    EXPECT_FALSE(LoadPageStylesheet(id, fragments, &error)) << id;
  }
}

TEST(PageStylesheets, TranslationPageWritesAFragmentWithLiteralParameters) {
  PageFragments fragments;
  std::u16string fatal;
  ASSERT_TRUE(LoadPageFragments(&fragments, &fatal));
  Xml::StylesheetError error;
  Xml::StylesheetPtr sheet = LoadPageStylesheet(kTranslationPageXsl, fragments, &error);
  ASSERT_TRUE(sheet) << error.detail;
  std::u16string out;
  std::string transformError;
  ASSERT_TRUE(Xml::Transform(*sheet,
                             u"<entries from=\"1062\" to=\"1033\" adduserword=\"true\">"
                             u"<info original=\"ābols it's\"/></entries>",
                             {{"compact", u"true"}, {"ReportUrl", u"a' or 1=1 or 'b"}}, &out,
                             &transformError))
      << transformError;
  const std::string html = U8(out);
  EXPECT_NE(html.rfind("<?xml", 0), 0u) << html;
  EXPECT_NE(html.find("id=\"dictionary-results\" class=\"dic-section dic-section-compact\""),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("View.translateText('1062-1033', '%C4%81bols%20it%27s')"), std::string::npos)
      << html;
  // The parameter arrives as text, escaped for its script string.
  EXPECT_NE(html.find("View.editUserDictionary('a\\' or 1=1 or \\'b', "), std::string::npos)
      << html;
}

}  // namespace
}  // namespace Lexiscope
