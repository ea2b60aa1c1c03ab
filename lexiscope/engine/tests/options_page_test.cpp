// The options page (380) over a general settings document and a profile description.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lexiscope/engine/page_stylesheets.h"
#include "lexiscope/engine/tests/page_html.h"
#include "lexiscope/engine/xml/stylesheet.h"
#include "platform/locale.h"
#include "platform/testing/test_support.h"

namespace Lexiscope {
namespace {

std::string U8(std::u16string_view text) { return Ondrix::Utf16ToUtf8(text); }

struct Page {
  std::string text;
  Xml::DocPtr doc;
  std::vector<xmlNode*> Nodes(const char* xpath) const {
    return Xml::SelectNodes(doc.get(), nullptr, xpath);
  }
  std::string Text(const char* xpath) const {
    const std::vector<xmlNode*> nodes = Nodes(xpath);
    return nodes.empty() ? "<none>" : U8(Xml::NodeText(nodes.front()));
  }
};

Page Render(std::string_view document) {
  static Xml::StylesheetPtr sheet = [] {
    PageFragments fragments;
    std::u16string fatal;
    EXPECT_TRUE(LoadPageFragments(&fragments, &fatal)) << U8(fatal);
    Xml::StylesheetError error;
    Xml::StylesheetPtr loaded = LoadPageStylesheet(kOptionsPageXsl, fragments, &error);
    EXPECT_TRUE(loaded) << error.detail;
    return loaded;
  }();
  Page page;
  std::u16string out;
  std::string error;
  EXPECT_TRUE(Xml::Transform(*sheet, Ondrix::Utf8ToUtf16(document), {}, &out, &error)) << error;
  page.text = U8(out);
  page.doc = Xml::ParseXmlUtf8(page.text, &error);
  EXPECT_TRUE(page.doc) << error << "\n" << page.text;
  EXPECT_NE(page.text.rfind("<?xml", 0), 0u);
  return page;
}

// The general document as the settings documents write it, with the root attributes.
std::string General(const std::string& osversion, const std::string& shift, const std::string& alt,
                    const std::string& ctrl, const std::string& key) {
  return "<general appspellcheck=\"true\" wordtemplates=\"true\" zoom=\"1\" osversion=\"" +
         osversion +
         "\" os_build=\"9200\" os_service_pack=\"SP1\" od_version=\"Ondrixo Deskaras 9.1\" "
         "language=\"1062\" code_page=\"65001\" oem_code_page=\"65001\" charset=\"0\">"
         "<launchonstart value=\"true\" /><hotkeyenabled value=\"false\" />"
         "<OnlDicEnabled value=\"true\" /><autotranslate value=\"false\" />"
         "<savehistory value=\"true\" /><dichotkey><modifiers><shift value=\"" +
         shift + "\" /><ctrl value=\"" + ctrl + "\" /><alt value=\"" + alt +
         "\" /></modifiers><hotkey value=\"" + key + "\" /></dichotkey></general>";
}

void ExpectScriptsCompile(const Page& page) {
  const std::vector<std::string> scripts = Testing::PageHtml(page.text).Scripts();
  ASSERT_FALSE(scripts.empty());
  std::string report;
  EXPECT_TRUE(Testing::ScriptsCompile(scripts, &report)) << report;
}

TEST(OptionsPage, GeneralSettings) {
  struct Row {
    const char* name;
    std::string document;
    std::string hotKey;
    bool appSpellCheck;
    bool osLine;
  };
  const Row rows[] = {
      {"flags 6, key T, Linux", General("", "true", "false", "true", "T"), "Shift+Ctrl+T", false,
       false},
      {"all modifiers, Windows 8", General("8.1", "true", "true", "true", "K"), "Shift+Alt+Ctrl+K",
       true, true},
      {"no modifier, Windows 7", General("7.0", "false", "false", "false", "Q"), "Q", false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Page page = Render(row.document);
    EXPECT_EQ(page.Text("//script[@class='executable']"), "View.categoryChange(\"general\");");
    EXPECT_EQ(page.Text("//input[@id='hotKeyBox']/@value"), row.hotKey);
    EXPECT_EQ(page.Text("//input[@id='hotKeyBox']/@onkeydown"), "View.hotKeyChange(event, this);");
    EXPECT_EQ(page.Nodes("//input[@name='appspellcheck']").size(), row.appSpellCheck ? 1u : 0u);
    for (const char* name : {"launchonstart", "wordtemplates", "savehistory"}) {
      const std::string xpath = std::string("//input[@name='") + name + "' and @checked]";
      EXPECT_EQ(page.Nodes(xpath.c_str()).size(), 1u) << name;
    }
    for (const char* name : {"hotkeyenabled", "autotranslate"}) {
      const std::string xpath = std::string("//input[@name='") + name + "' and not(@checked)]";
      EXPECT_EQ(page.Nodes(xpath.c_str()).size(), 1u) << name;
    }
    EXPECT_EQ(page.Nodes("//a[@id='change-ui-lang']").size(), 1u);
    EXPECT_EQ(page.Nodes("//input[@type='range' and @id='zoom' and @min='-2' and @max='2' and "
                         "@step='1' and @value='1']")
                  .size(),
              1u);
    EXPECT_NE(page.text.find("Ondrixo Deskaras 9.1"), std::string::npos);
    EXPECT_EQ(page.text.find("Windows ") != std::string::npos, row.osLine) << page.text;
    EXPECT_NE(page.text.find("Latvian"), std::string::npos) << page.text;
    ExpectScriptsCompile(page);
  }
}

constexpr char kDescription[] =
    R"(<description uilang="1033" lang_from="1062" lang_to="1033" title="LV-EN">)"
    R"(<resource id="m2" type="main"><title lang="1033">Zeta dictionary</title><copyright>© Z</copyright></resource>)"
    R"(<resource id="m1" type="main"><title lang="1062">Alfa vārdnīca</title><title lang="1033">Alpha dictionary</title></resource>)"
    R"(<resource id="r1" type="main_reverse"><title lang="1062">Tikai latviski</title></resource>)"
    R"(<resource id="u1" type="user" name="/home/a b/My Dictionaries/it's.txt"><title>it's</title></resource>)"
    R"(<resource id="t1" type="term"><title lang="1033">Terms</title></resource>)"
    R"(<states><resource id="m2" enabled="1"/><resource id="m1" enabled="1"/>)"
    R"(<resource id="r1" enabled="1"/><resource id="u1" enabled="1"/><resource id="t1" enabled="1"/>)"
    R"(<resource id="QDR" enabled="STATE"/></states></description>)";

TEST(OptionsPage, ProfileDictionaries) {
  for (const char* qdr : {"1", "0"}) {
    SCOPED_TRACE(qdr);
    std::string document = kDescription;
    document.replace(document.find("STATE"), 5, qdr);
    const Page page = Render(document);
    EXPECT_EQ(page.Text("//script[@class='executable']"), "View.categoryChange(\"dict\");");
    EXPECT_EQ(page.Nodes("//input[@id='toggle-all' and @checked]").size(),
              std::string(qdr) == "1" ? 1u : 0u);
    // Main dictionaries sorted by their titles in the interface language.
    const std::vector<xmlNode*> main = page.Nodes("//div[@class='section main']//b");
    ASSERT_EQ(main.size(), 2u) << page.text;
    EXPECT_EQ(U8(Xml::NodeText(main[0])), "Alpha dictionary");
    EXPECT_EQ(U8(Xml::NodeText(main[1])), "Zeta dictionary");
    EXPECT_EQ(page.Text("//div[@class='section main_reverse']//b"), "Tikai latviski");
    EXPECT_EQ(page.Nodes("//input[@class='checkbox dictionary-state' and @name='u1' and @checked]")
                  .size(),
              1u);
    EXPECT_EQ(page.Nodes("//input[@name='QDR' and @checked]").size(),
              std::string(qdr) == "1" ? 1u : 0u);
    EXPECT_EQ(page.Nodes("//div[@class='section term']").size(), 1u);
    EXPECT_EQ(page.Nodes("//div[@class='section qdr']").size(), 1u);
    EXPECT_NE(page.text.find("© Z"), std::string::npos);
    const std::string w = "%2Fhome%2Fa%20b%2FMy%20Dictionaries%2Fit%27s.txt";
    EXPECT_NE(page.text.find("View.editExistingUserDict('" + w + "')"), std::string::npos)
        << page.text;
    EXPECT_NE(page.text.find("View.exportExistingUserDict('" + w + "')"), std::string::npos);
    EXPECT_NE(page.text.find("View.deleteExistingUserDict('u1')"), std::string::npos);
    EXPECT_NE(page.text.find("View.createNewUserDict()"), std::string::npos);
    EXPECT_NE(page.text.find("View.importExistingUserDict()"), std::string::npos);
    ExpectScriptsCompile(page);
  }
}

}  // namespace
}  // namespace Lexiscope
