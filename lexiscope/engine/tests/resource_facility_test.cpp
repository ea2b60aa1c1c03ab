#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "lexiscope/engine/page_stylesheets.h"
#include "lexiscope/engine/resource_facility.h"
#include "lexiscope/engine/testing/event_log_capture.h"
#include "lexiscope/engine/testing/language_fragments.h"
#include "platform/locale.h"
#include "platform/testing/scratch.h"
#include "platform/testing/test_support.h"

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

// The variable names of a copy of the page texts, sorted; empty when it cannot be read.
std::vector<std::string> SortedFragmentNames(std::u16string text) {
  std::vector<std::string> names;
  std::string problem;
  if (!Xml::ExtractImportedXsl(&text) || !LanguageFragmentNames(text, &names, &problem))
    ADD_FAILURE() << problem;
  std::sort(names.begin(), names.end());
  return names;
}

TEST(LanguageFragment, EveryPackCopyHasTheBuiltInNamesAndItsOwnTexts) {
  const auto builtIn = ResourceFacility::Instance().FindBuiltIn("XSL", kLanguageFragmentXsl);
  ASSERT_TRUE(builtIn);
  const std::vector<std::string> expected = SortedFragmentNames(Ondrix::Utf8ToUtf16(
      std::string_view(reinterpret_cast<const char*>(builtIn->data()), builtIn->size())));
  ASSERT_GT(expected.size(), 50u);
  const auto english = Testing::BuiltInLanguageFragmentFile();
  EXPECT_EQ(Testing::FragmentText(english, "UILanguage"),
            std::to_string(Testing::kBuiltInInterfaceLanguage));
  for (uint32_t language : kInterfaceLanguages) {
    if (language == Testing::kBuiltInInterfaceLanguage) continue;
    SCOPED_TRACE(language);
    const auto file = Testing::LanguageFragmentFile(language);
    const std::string bytes = Ondrix::Testing::ReadFileBytes(file);
    ASSERT_FALSE(bytes.empty()) << file;
    EXPECT_EQ(SortedFragmentNames(Ondrix::Utf8ToUtf16(bytes)), expected);
    std::string problem;
    EXPECT_TRUE(CheckLanguageFragmentCopy(bytes, &problem)) << problem;
    EXPECT_EQ(Testing::FragmentText(file, "UILanguage"), std::to_string(language));
    for (const char* name : {"msg_SpellerNoSuggests", "msg_otherWordFormTranslated",
                             "msg_backToTransl", "str_addTransl", "Sect_main"})
      EXPECT_NE(Testing::FragmentText(file, name), Testing::FragmentText(english, name)) << name;
  }
}

// A pack copy the pages could not use is logged and left out: the built-in copy serves, and the
// engine still starts.
TEST(LanguageFragment, ABrokenPackCopyFallsBackToTheBuiltInOne) {
  const std::string good =
      Ondrix::Testing::ReadFileBytes(Testing::LanguageFragmentFile(kInterfaceLanguages[1]));
  ASSERT_FALSE(good.empty());
  const auto edit = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  };
  const std::string back = "<xsl:variable name=\"msg_backToTransl\">";
  struct Case {
    const char* name;
    std::string text;
    const char* problem;
  };
  const Case cases[] = {
      {"renamed", edit(back, "<xsl:variable name=\"msg_backToTranslation\">"),
       "lacks the variable msg_backToTransl"},
      {"missing", edit(back + "Rādīt tulkojumu</xsl:variable>", ""),
       "lacks the variable msg_backToTransl"},
      {"an unknown one", edit(back, "<xsl:variable name=\"extra\">x</xsl:variable>" + back),
       "unknown variable extra"},
      {"twice", edit(back, back + "x</xsl:variable>" + back), "defined twice"},
      {"a template", edit(back, "<xsl:template match=\"/\"><x/></xsl:template>" + back),
       "plain-text"},
      {"an expression", edit(back, "<xsl:variable name=\"msg_backToTransl\" select=\"1\">"),
       "plain-text"},
      {"markup inside",
       edit("Rādīt tulkojumu", "<xsl:value-of select=\"document('/etc/passwd')\"/>"), "plain-text"},
      {"not well-formed", edit("</xsl:variable>", ""), "not well-formed"},
      {"no import markers", edit("<!--IMPORT_BEGIN-->", ""), "IMPORT"},
      {"an open import part", edit("<!--IMPORT_END-->", ""), "IMPORT"},
      {"not UTF-8", edit("Rādīt", "R\xC4"), "UTF-8"},
      {"a script", edit("Rādīt tulkojumu", "<script>alert(1)</script>"), "plain-text"},
  };
  Ondrix::Testing::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string problem;
    EXPECT_FALSE(CheckLanguageFragmentCopy(c.text, &problem));
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    const auto file = dir.Path() / "language.xsl";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
    Testing::ScopedEventLogCapture log;
    auto pack = std::make_shared<TextPack>();
    ReadPackLanguageFragment(file.u16string(), pack.get());
    EXPECT_TRUE(pack->xsl.empty());
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_NE(U8(log.Entries()[0]).find("the built-in page texts serve"), std::string::npos);
  }
  // A pack without a copy says so once.
  Testing::ScopedEventLogCapture log;
  auto pack = std::make_shared<TextPack>();
  ReadPackLanguageFragment((dir.Path() / "none.xsl").u16string(), pack.get());
  EXPECT_TRUE(pack->xsl.empty());
  EXPECT_EQ(log.Entries().size(), 1u);

  // The facility gives the pack's copy when it has one, the built-in one otherwise.
  ResourceFacility& facility = ResourceFacility::Instance();
  PageFragments fragments;
  std::u16string fatal;
  for (const bool withCopy : {true, false}) {
    SCOPED_TRACE(withCopy);
    auto current = std::make_shared<TextPack>();
    if (withCopy) current->xsl[kLanguageFragmentXsl] = good;
    facility.SetLanguagePack(current);
    ASSERT_TRUE(LoadPageFragments(&fragments, &fatal)) << U8(fatal);
    EXPECT_EQ(fragments.language.find(u"Rādīt tulkojumu") != std::u16string::npos, withCopy);
    EXPECT_EQ(fragments.language.find(u"Show translation") != std::u16string::npos, !withCopy);
    Xml::StylesheetError error;
    EXPECT_TRUE(LoadPageStylesheet(kTranslationPageXsl, fragments, &error)) << error.detail;
  }
  facility.SetLanguagePack(nullptr);
}

}  // namespace
}  // namespace Lexiscope
