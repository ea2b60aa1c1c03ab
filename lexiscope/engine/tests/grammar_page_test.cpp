// The grammar page (377) over hand-written and generated word-form documents, and
// CTranslator::Analyze over the real morphology server and dictionary manager.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/guids.h"
#include "common/secrets.h"
#include "flexana/tests/server_fixtures.h"
#include "lexiscope/engine/grammar_view.h"
#include "lexiscope/engine/interface_languages.h"
#include "lexiscope/engine/page_stylesheets.h"
#include "lexiscope/engine/profile_records.h"
#include "lexiscope/engine/testing/event_log_capture.h"
#include "lexiscope/engine/testing/recording_profile_manager/recording_profile_manager.h"
#include "lexiscope/engine/testing/recording_shell.h"
#include "lexiscope/engine/tests/page_html.h"
#include "lexiscope/engine/translator.h"
#include "lexiscope/engine/xml/stylesheet.h"
#include "platform/locale.h"
#include "platform/testing/test_support.h"

namespace Lexiscope {
namespace {

namespace fs = std::filesystem;
using Ondrix::Testing::ReadFileBytes;
using Ondrix::Testing::RunProgram;
using Ondrix::Testing::TempDir;

std::string U8(std::u16string_view text) { return Ondrix::Utf16ToUtf8(text); }
std::u16string U16(std::string_view text) { return Ondrix::Utf8ToUtf16(text); }

const Xml::Stylesheet& Page(uint32_t id) {
  static std::map<uint32_t, Xml::StylesheetPtr> pages;
  Xml::StylesheetPtr& page = pages[id];
  if (!page) {
    PageFragments fragments;
    std::u16string fatal;
    EXPECT_TRUE(LoadPageFragments(&fragments, &fatal)) << U8(fatal);
    Xml::StylesheetError error;
    page = LoadPageStylesheet(id, fragments, &error);
    EXPECT_TRUE(page) << error.detail;
  }
  return *page;
}

// The page of a document text, parsed for queries.
struct Rendered {
  std::string text;
  Xml::DocPtr doc;

  std::vector<xmlNode*> Nodes(const char* xpath) const {
    return doc ? Xml::SelectNodes(doc.get(), nullptr, xpath) : std::vector<xmlNode*>();
  }
  std::string Text(const char* xpath) const {
    const std::vector<xmlNode*> nodes = Nodes(xpath);
    return nodes.empty() ? "<none>" : U8(Xml::NodeText(nodes.front()));
  }
};

Rendered Render(uint32_t page, std::string_view document) {
  Rendered r;
  std::u16string out;
  std::string error;
  EXPECT_TRUE(Xml::Transform(Page(page), U16(document), {}, &out, &error)) << error;
  r.text = U8(out);
  r.doc = Xml::ParseXmlUtf8(r.text, &error);
  EXPECT_TRUE(r.doc) << error << "\n" << r.text;
  return r;
}

// Every handler and executable script of the pages, compiled by node.
void ExpectScriptsCompile(const std::vector<std::string>& pages) {
  std::vector<std::string> scripts;
  for (const std::string& text : pages) {
    const std::vector<std::string> found = Testing::PageHtml(text).Scripts();
    scripts.insert(scripts.end(), found.begin(), found.end());
  }
  ASSERT_FALSE(scripts.empty());
  std::string report;
  EXPECT_TRUE(Testing::ScriptsCompile(scripts, &report)) << report;
}

constexpr char kBooks[] =
    R"(<document hasspeaker="false"><source_info lcid="1033" original="books">)"
    R"(<word baseform="book" pos="n" txt="book" selected="1">)"
    R"(<form spelling="books" descr="n00pn00000000000000000000000"/></word></source_info>)"
    R"(<word baseform="book" pos="n" txt="book">)"
    R"(<form spelling="book" descr="n00sn00000000000000000000000"/>)"
    R"(<form spelling="books" descr="n00pn00000000000000000000000"/>)"
    R"(<form spelling="book's" descr="n00sg00000000000000000000000"/>)"
    R"(<form spelling="books'" descr="n00pg00000000000000000000000"/>)"
    R"(</word></document>)";

// Whether a lookup's page offers the word's forms: only for an analysis with a part of speech
// in the document's own language, never for Estonian, whose forms the page does not show.
TEST(GrammarView, KnownAnalysisOnlyWithAPartOfSpeechInTheLanguage) {
  struct Row {
    const char* name;
    const char* lcid;
    const char* words;  // the word elements of source_info lcid="1062"
    bool known;
  };
  const Row rows[] = {
      {"noun", "1062", R"(<word baseform="māja" pos="n" txt="māja"/>)", true},
      {"unknown only", "1062", R"(<word baseform="x" pos="-" txt="x"/>)", false},
      {"unknown and noun", "1062",
       R"(<word baseform="x" pos="-" txt="x"/><word baseform="y" pos="n" txt="y"/>)", true},
      {"no pos", "1062", R"(<word baseform="x" txt="x"/>)", false},
      {"empty pos", "1062", R"(<word baseform="x" pos="" txt="x"/>)", false},
      {"no words", "1062", "", false},
      {"another language", "1033", R"(<word baseform="māja" pos="n" txt="māja"/>)", false},
      {"Estonian", "1061", R"(<word baseform="maja" pos="n" txt="maja"/>)", false},
  };
  for (const Row& row : rows) {
    const std::string lcid = std::string(row.lcid) == "1061" ? "1061" : "1062";
    const std::string text = "<document><source_info lcid=\"" + lcid + "\" original=\"x\">" +
                             row.words + "</source_info></document>";
    const Xml::DocPtr doc = Xml::ParseXml(U16(text), nullptr);
    ASSERT_TRUE(doc) << row.name;
    EXPECT_EQ(HasKnownAnalysis(doc.get(), U16(row.lcid)), row.known) << row.name;
  }
}

TEST(GrammarPage, EnglishNounTableCells) {
  struct Row {
    const char* name;
    std::string from;  // replaced in kBooks
    std::string to;
    std::map<std::string, std::string> cells;  // "row,column" -> text
  };
  const Row rows[] = {
      {"all four cells",
       "",
       "",
       {{"1,1", "book"}, {"1,2", "books"}, {"2,1", "book's"}, {"2,2", "books'"}}},
      {"missing cell",
       R"(<form spelling="books'" descr="n00pg00000000000000000000000"/>)",
       "",
       {{"2,2", "-"}}},
      {"two forms of one tag, descending",
       R"(<form spelling="book" descr="n00sn00000000000000000000000"/>)",
       R"(<form spelling="abook" descr="n00sn00000000000000000000000"/>)"
       R"(<form spelling="book" descr="n00sn00000000000000000000000"/>)",
       {{"1,1", "book, abook"}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string document = kBooks;
    if (!row.from.empty()) document.replace(document.find(row.from), row.from.size(), row.to);
    const Rendered page = Render(kGrammarPageXsl, document);
    const char* table = "//div[@id='declination_tables_1033']/table[@data-table='en.noun']";
    ASSERT_EQ(page.Nodes(table).size(), 1u) << page.text;
    EXPECT_EQ(page.Text("//table[@data-table='en.noun']/caption[@class='WordForm']"), "noun");
    EXPECT_EQ(page.Text("//table[@data-table='en.noun']/tr[1]/th[2]"), "Singular");
    EXPECT_EQ(page.Text("//table[@data-table='en.noun']/tr[1]/th[3]"), "Plural");
    EXPECT_EQ(page.Text("//table[@data-table='en.noun']/tr[2]/th[1]"), "Nominative");
    EXPECT_EQ(page.Text("//table[@data-table='en.noun']/tr[3]/th[1]"), "Genitive");
    for (const auto& [at, text] : row.cells) {
      const std::string xpath = std::string("//table[@data-table='en.noun']/tr[") +
                                std::to_string(std::stoi(at.substr(0, 1)) + 1) + "]/td[" +
                                at.substr(2) + "]";
      EXPECT_EQ(page.Text(xpath.c_str()), text) << at;
    }
    // The chosen analysis' spelling is bold.
    EXPECT_EQ(page.Text("//table[@data-table='en.noun']/tr[2]/td[2]/b"), "books");
    EXPECT_EQ(page.Nodes("//table[@class='ox_analyse_tbl']").size(), 1u);
  }
}

TEST(GrammarPage, EnglishAdjectiveColumnsKeepTheirSpacing) {
  const Rendered page = Render(
      kGrammarPageXsl,
      R"(<document><source_info lcid="1033" original="tall"><word baseform="tall" pos="a" )"
      R"(txt="tall" selected="1"><form spelling="tall" descr="a0000p0000000000000000000000"/>)"
      R"(</word></source_info><word baseform="tall" pos="a" txt="tall">)"
      R"(<form spelling="tall" descr="a0000p0000000000000000000000"/>)"
      R"(<form spelling="taller" descr="a0000c0000000000000000000000"/>)"
      R"(<form spelling="tallest" descr="a0000s0000000000000000000000"/></word></document>)");
  const char* table = "//table[@data-table='en.adjective']";
  ASSERT_EQ(page.Nodes(table).size(), 1u) << page.text;
  EXPECT_EQ(page.Text("//table[@data-table='en.adjective']/tr[1]/th[2]"), "Positive degree ");
  EXPECT_EQ(page.Text("//table[@data-table='en.adjective']/tr[1]/th[3]"), "Comparative degree");
  EXPECT_EQ(page.Text("//table[@data-table='en.adjective']/tr[1]/th[4]"), "Superlative degree");
  EXPECT_EQ(page.Text("//table[@data-table='en.adjective']/tr[2]/td[3]"), "tallest");
}

TEST(GrammarPage, HeaderListsSeveralAnalysesAndEstonianHasNoTables) {
  const Rendered several = Render(
      kGrammarPageXsl,
      R"(<document><source_info lcid="1062" original="sēja">)"
      R"(<word baseform="sēja1" pos="n" txt="sēja"><form spelling="sēja" descr="n0fsn00000000000000000000000"/></word>)"
      R"(<word baseform="sēt" pos="v" txt="sēt" selected="1"><form spelling="sēja" descr="vs0s00300i000000000000000000"/></word>)"
      R"(</source_info></document>)");
  const std::vector<xmlNode*> links = several.Nodes("//div[@class='grammar-header']/a");
  ASSERT_EQ(links.size(), 2u) << several.text;
  EXPECT_NE(several.text.find("Please select one of the following principal forms:"),
            std::string::npos);
  EXPECT_NE(several.text.find("View.getInflection('current', 's%C4%93ja1', 'n')"),
            std::string::npos)
      << several.text;
  EXPECT_EQ(several.Nodes("//a[@class='highlight']").size(), 1u);
  EXPECT_EQ(
      several.Text("//a[@class='highlight']/@onclick").find("'s%C4%93t', 'v'") != std::string::npos,
      true);
  EXPECT_TRUE(several.Nodes("//*[starts-with(@id, 'declination_tables_')]").empty());

  const Rendered estonian = Render(
      kGrammarPageXsl,
      R"(<document><source_info lcid="1061" original="maja">)"
      R"(<word baseform="maja" pos="n" txt="maja"><form spelling="maja" descr="n00sn00000000000000000000000"/></word>)"
      R"(<word baseform="maja" pos="v" txt="maja"><form spelling="maja" descr="v00000000n000000000000000000"/></word>)"
      R"(</source_info><word baseform="maja" pos="n" txt="maja">)"
      R"(<form spelling="maja" descr="n00sn00000000000000000000000"/></word></document>)");
  EXPECT_EQ(estonian.Text("//div[@class='grammar-header']"),
            "maja Inflections are unavailable for this word.")
      << estonian.text;
  EXPECT_TRUE(estonian.Nodes("//table").empty());
  EXPECT_TRUE(estonian.Nodes("//*[starts-with(@id, 'declination_tables_')]").empty());
  ExpectScriptsCompile({several.text, estonian.text, Render(kGrammarPageXsl, kBooks).text});
}

// Over every generated fixture its own table appears with every cell filled, and no table
// shown anywhere is all "-".
TEST(GrammarPage, EveryGeneratedTableFillsFromItsFixture) {
  TempDir dir;
  std::string output;
  ASSERT_EQ(RunProgram("paradigm-gen",
                       {"--fixtures", dir.Path().string(),
                        (Ondrix::Testing::SourceDir() / "lexiscope/pages/xsl/paradigms").string()},
                       &output),
            0)
      << output;
  size_t checked = 0;
  for (const auto& entry : fs::directory_iterator(dir.Path())) {
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    const Rendered page = Render(kGrammarPageXsl, ReadFileBytes(entry.path()));
    const std::string own = "//table[@data-table='" + name + "']";
    ASSERT_EQ(page.Nodes(own.c_str()).size(), 1u) << page.text;
    const std::string cells = own + "//td";
    for (xmlNode* cell : page.Nodes(cells.c_str())) {
      const std::string text = U8(Xml::NodeText(cell));
      EXPECT_TRUE(text != "-") << page.text;
    }
    for (xmlNode* table : page.Nodes("//table")) {
      EXPECT_FALSE(Xml::SelectNodes(page.doc.get(), table, "tr/td[. != '-']").empty())
          << "an empty table: " << U8(Xml::SerializeNode(page.doc.get(), table));
    }
    ++checked;
  }
  EXPECT_EQ(checked, 279u);
}

// CTranslator::Analyze against a registered copy of the morphology server over the sample
// lexicons, reached through the real dictionary manager.
class AnalyzeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Ondrix::Testing::RegisterMorphologyServer(
                  Ondrix::Testing::MorphologyServers::Get().WithLexicons()),
              S_OK);
    ASSERT_EQ(Ondrix::Testing::CallDllRegisterServer("libvocatree.so"), S_OK);
    ASSERT_EQ(CoCreateInstance(CLSID_OXDictionaryDicManager, nullptr, CLSCTX_INPROC_SERVER,
                               IID_IDictionaryManager2, dictionaries_.PutVoid()),
              S_OK);
    // The translators connect to the recording profile manager.
    ASSERT_NE(RecordingProfileManager::ResetState(), nullptr);
    ASSERT_EQ(RecordingProfileManager::Register(), S_OK);
    Xml::StylesheetError error;
    identity_ = Xml::LoadStylesheet(
        u"<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
        u"<xsl:output method=\"xml\" omit-xml-declaration=\"yes\"/>"
        u"<xsl:template match=\"/\"><xsl:copy-of select=\"/\"/></xsl:template>"
        u"</xsl:stylesheet>",
        &error);
    ASSERT_TRUE(identity_) << error.detail;
  }

  std::unique_ptr<CTranslator> Make(std::u16string source) {
    return std::make_unique<CTranslator>(source + u"-1033", source, u"1033", u"T", u"T", u"t", u"",
                                         nullptr);
  }

  // The combined document that Analyze hands to the page.
  Rendered Document(std::u16string source, std::u16string_view word, std::u16string_view base,
                    std::u16string_view pos) {
    std::u16string out = u"<old>";
    EXPECT_EQ(Make(source)->Analyze(&out, identity_.get(), word, dictionaries_.Get(), base, pos),
              kEngineOk);
    Rendered r;
    r.text = U8(out);
    r.doc = Xml::ParseXmlUtf8(r.text, nullptr);
    return r;
  }

  Ondrix::Testing::ScopedRegistry registry_;
  Ondrix::Testing::ComApartment apartment_;
  Testing::ScopedRecordingShell shell_;
  Testing::ScopedEventLogCapture log_;
  Ondrix::ComPtr<IDictionaryManager2> dictionaries_;
  Xml::StylesheetPtr identity_;
};

TEST_F(AnalyzeTest, ChoosesAndExpandsAnalyses) {
  const Rendered both = Document(u"1062", u"sēja", u"", u"");
  ASSERT_TRUE(both.doc) << both.text;
  EXPECT_GE(both.Nodes("/document/source_info[@lcid='1062']/word").size(), 2u) << both.text;
  EXPECT_EQ(both.Nodes("/document/source_info/word[@baseform='sēja1' and @pos='n' and "
                       "@txt='sēja']")
                .size(),
            1u)
      << both.text;
  EXPECT_EQ(both.Nodes("/document/source_info/word[@baseform='sēt' and @pos='v']").size(), 1u);
  EXPECT_TRUE(both.Nodes("//@selected").empty());
  EXPECT_TRUE(both.Nodes("/document/word").empty());
  EXPECT_EQ(both.Text("/document/@hasspeaker"), "false");

  const Rendered verb = Document(u"1062", u"sēja", u"sēt", u"verb");
  ASSERT_TRUE(verb.doc) << verb.text;
  EXPECT_EQ(verb.Text("/document/*[1]/@lcid"), "1062") << "the analyses come first";
  EXPECT_EQ(verb.Nodes("/document/source_info/word[@selected='1']").size(), 1u);
  EXPECT_EQ(verb.Text("/document/source_info/word[@selected='1']/@baseform"), "sēt");
  EXPECT_EQ(verb.Nodes("/document/word[@baseform='sēt' and @pos='v']/form").size(), 3u)
      << verb.text;

  const Rendered one = Document(u"1062", u"vārdu", u"", u"");
  ASSERT_TRUE(one.doc) << one.text;
  EXPECT_EQ(one.Text("/document/source_info/word[@selected='1']/@baseform"), "vārds");
  // Every case of the sample lexicon's table, in both numbers.
  EXPECT_EQ(one.Nodes("/document/word[@baseform='vārds']/form").size(), 14u) << one.text;
  EXPECT_TRUE(log_.Entries().empty());
}

TEST_F(AnalyzeTest, ALanguageWithoutMorphologyGetsTheWordAsItsOwnForm) {
  for (const std::u16string word : {u"maja", u"a\"&<b"}) {
    SCOPED_TRACE(U8(word));
    const Rendered fallback = Document(u"1061", word, u"", u"");
    ASSERT_TRUE(fallback.doc) << fallback.text;
    const std::vector<xmlNode*> chosen =
        fallback.Nodes("/document/source_info[@lcid='1061']/word[@selected='1' and @pos='-']");
    ASSERT_EQ(chosen.size(), 1u) << fallback.text;
    std::u16string value;
    ASSERT_TRUE(Xml::GetAttribute(chosen[0], "baseform", &value));
    EXPECT_EQ(value, word);
    EXPECT_EQ(fallback.Text("/document/source_info/@original"), U8(word));
    EXPECT_EQ(fallback.Text("/document/word/form/@descr"), "-000000000000000000000000000");
    EXPECT_EQ(fallback.Text("/document/word/form/@spelling"), U8(word));

    std::u16string page;
    ASSERT_EQ(
        Make(u"1061")->Analyze(&page, &Page(kGrammarPageXsl), word, dictionaries_.Get(), u"", u""),
        kEngineOk);
    EXPECT_NE(U8(page).find("Inflections are unavailable for this word."), std::string::npos)
        << U8(page);
    EXPECT_EQ(U8(page).find("<table"), std::string::npos);
    ExpectScriptsCompile({U8(page)});
  }
}

// The word forms page of a profile from another language: a word its morphology cannot know
// (its code page lacks the word's letters) takes the forms of the installed language that knows
// it, and a word no language knows stands with every letter as typed.
TEST_F(AnalyzeTest, AWordOfAnotherLanguageKeepsItsLettersAndFindsItsForms) {
  theProfileList.Clear();
  for (const char16_t* source : {u"1033", u"1062", u"1063"}) {
    ProfileRecord record;
    record.id = source + std::u16string(u"-1033");
    record.source = source;
    theProfileList.Append(std::move(record));
  }
  struct Case {
    std::u16string source;  // the profile's source language
    std::u16string word;
    std::string lcid;      // the language whose analyses are shown
    std::string selected;  // the chosen base form, "" for the word's own unknown form
  };
  const Case cases[] = {
      {u"1033", u"māja", "1062", "māja"},  {u"1033", u"vārdu", "1062", "vārds"},
      {u"1063", u"māja", "1062", "māja"},  {u"1033", u"ģērķļņčšžūī", "1033", ""},
      {u"1062", u"ąčęėįšųūž", "1062", ""}, {u"1062", u"õäöü", "1062", ""},
      {u"1033", u"дом", "1033", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.source + u" " + c.word));
    const Rendered shown = Document(c.source, c.word, u"", u"");
    ASSERT_TRUE(shown.doc) << shown.text;
    EXPECT_EQ(shown.Text("/document/source_info/@lcid"), c.lcid) << shown.text;
    EXPECT_EQ(shown.Text("/document/source_info/@original"), U8(c.word));
    const std::string chosen = shown.Text("/document/source_info/word[@selected='1']/@baseform");
    EXPECT_EQ(chosen, c.selected.empty() ? U8(c.word) : c.selected) << shown.text;
    EXPECT_EQ(shown.text.find('?'), std::string::npos) << shown.text;
    std::u16string page;
    ASSERT_EQ(Make(c.source)->Analyze(&page, &Page(kGrammarPageXsl), c.word, dictionaries_.Get(),
                                      u"", u""),
              kEngineOk);
    EXPECT_NE(U8(page).find(U8(c.word)), std::string::npos) << U8(page);
    EXPECT_EQ(U8(page).find("<table") != std::string::npos, !c.selected.empty()) << U8(page);
  }
  theProfileList.Clear();
}

TEST_F(AnalyzeTest, WithoutATemplateOrForAnUnknownChoiceNothingIsProduced) {
  std::u16string out = u"<old>";
  auto translator = Make(u"1062");
  EXPECT_EQ(translator->Analyze(&out, nullptr, u"vārds", dictionaries_.Get(), u"", u""), kEngineOk);
  EXPECT_EQ(out, u"<old>");
  // A choice that is not among the analyses still lists them, without a selection.
  const Rendered unknown = Document(u"1062", u"vārds", u"nav", u"n");
  ASSERT_TRUE(unknown.doc) << unknown.text;
  EXPECT_TRUE(unknown.Nodes("//@selected").empty());
}

// A Latvian word's tables carry the labels of the interface language, whatever the word's own;
// a language the program has no interface for gets the English ones.
TEST_F(AnalyzeTest, TheTablesLabelsFollowTheInterfaceLanguage) {
  struct Labels {
    std::string nounCaption;
    std::vector<std::string> columns;  // singular, plural
    std::vector<std::string> rows;     // nominative, genitive, vocative
    std::string adjectiveCaption;      // its start, with a small first letter
  };
  const Labels english{
      "noun", {"Singular", "Plural"}, {"Nominative", "Genitive", "Vocative"}, "adjective"};
  const std::map<LCID, Labels> expected = {
      {1033, english},
      {1062,
       {"lietvārds",
        {"Vienskaitlis", "Daudzskaitlis"},
        {"Nominatīvs", "Ģenitīvs", "Vokatīvs"},
        "īpašības vārds"}},
      {1063,
       {"daiktavardis",
        {"Vienaskaita", "Daugiskaita"},
        {"Vardininkas", "Kilmininkas", "Šauksmininkas"},
        "būdvardis"}},
  };
  std::vector<LCID> languages(kInterfaceLanguages.begin(), kInterfaceLanguages.end());
  languages.push_back(1049);
  for (const LCID ui : languages) {
    SCOPED_TRACE(ui);
    const auto found = expected.find(ui);
    ASSERT_TRUE(found != expected.end() || !IsInterfaceLanguage(ui))
        << "an interface language without expected labels";
    const Labels& want = found == expected.end() ? english : found->second;
    shell_->SetUiLanguage(ui);
    Rendered noun;
    std::u16string page;
    ASSERT_EQ(Make(u"1062")->Analyze(&page, &Page(kGrammarPageXsl), u"vārdu", dictionaries_.Get(),
                                     u"", u""),
              kEngineOk);
    noun.text = U8(page);
    noun.doc = Xml::ParseXmlUtf8(noun.text, nullptr);
    ASSERT_TRUE(noun.doc) << noun.text;
    const std::string table = "//div[@id='declination_tables_1062']/table[@data-table='lv.noun-m']";
    ASSERT_EQ(noun.Nodes(table.c_str()).size(), 1u) << noun.text;
    EXPECT_EQ(noun.Text((table + "/caption").c_str()), want.nounCaption);
    for (size_t c = 0; c < want.columns.size(); ++c)
      EXPECT_EQ(noun.Text((table + "/tr[1]/th[" + std::to_string(c + 2) + "]").c_str()),
                want.columns[c]);
    const int rows[] = {2, 3, 8};
    for (size_t r = 0; r < want.rows.size(); ++r)
      EXPECT_EQ(noun.Text((table + "/tr[" + std::to_string(rows[r]) + "]/th[1]").c_str()),
                want.rows[r]);
    // The header above the tables speaks the same language: its part of speech is the
    // caption's word, and its description names a number as the columns do.
    const std::string header = noun.Text("//p[@class='grammar-analysis']");
    EXPECT_NE(header.find(" - " + want.nounCaption), std::string::npos) << header;
    const auto small = [](std::string text) {
      text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
      return text;
    };
    EXPECT_TRUE(header.find(small(want.columns[0])) != std::string::npos ||
                header.find(small(want.columns[1])) != std::string::npos)
        << header;

    page.clear();
    ASSERT_EQ(Make(u"1062")->Analyze(&page, &Page(kGrammarPageXsl), u"labs", dictionaries_.Get(),
                                     u"", u""),
              kEngineOk);
    const std::string adjective = U8(page);
    const Rendered parsed{adjective, Xml::ParseXmlUtf8(adjective, nullptr)};
    const std::vector<xmlNode*> captions =
        parsed.Nodes("//table[starts-with(@data-table, 'lv.adjective')]/caption");
    ASSERT_FALSE(captions.empty()) << adjective;
    for (xmlNode* caption : captions)
      EXPECT_EQ(U8(Xml::NodeText(caption)).rfind(want.adjectiveCaption, 0), 0u)
          << U8(Xml::NodeText(caption));
  }
}

// Every form of every lemma of the sample lexicons whose part of speech has tables lands in a
// cell of a table the page shows.
TEST_F(AnalyzeTest, EverySampleFormLandsInAShownTable) {
  const fs::path source = Ondrix::Testing::SourceDir();
  for (const LCID lcid : Ondrix::Testing::kSampleLanguages) {
    const std::string name = std::to_string(lcid);
    SCOPED_TRACE(name);
    std::set<char> tabled;
    std::istringstream descriptions(
        ReadFileBytes(source / "lexiscope/pages/xsl/paradigms" / (name + ".txt")));
    for (std::string line; std::getline(descriptions, line);)
      if (line.rfind("when pos=", 0) == 0) tabled.insert(line.begin() + 9, line.end());
    std::set<std::pair<std::string, char>> lemmas;
    std::istringstream words(ReadFileBytes(source / "data/lexicon" / (name + ".tsv")));
    for (std::string line; std::getline(words, line);) {
      if (line.empty() || line[0] == '#') continue;
      std::vector<std::string> fields;
      std::istringstream split(line);
      for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
      if (fields.size() >= 3 && !fields[2].empty() && tabled.count(fields[2][0]))
        lemmas.emplace(fields[1], fields[2][0]);
    }
    IUnknown* cached = nullptr;
    ASSERT_EQ(dictionaries_->GetMorphForLang(lcid, &cached), S_OK);
    Ondrix::ComPtr<IMorphology> morphology;
    ASSERT_EQ(cached->QueryInterface(IID_IMorphology, morphology.PutVoid()), S_OK);
    for (const auto& [lemma, pos] : lemmas) {
      SCOPED_TRACE(lemma + " " + pos);
      Ondrix::BStr forms;
      ASSERT_EQ(
          morphology->GetAllFormsXML2(Ondrix::BStr(U16(lemma + " " + pos)).Get(), forms.Put()),
          S_OK);
      // Unique spellings show where each form landed.
      Xml::DocPtr doc = Xml::ParseXml(forms.View(), nullptr);
      ASSERT_TRUE(doc);
      const std::vector<xmlNode*> all = Xml::SelectNodes(doc.get(), nullptr, "/document/word/form");
      ASSERT_FALSE(all.empty()) << U8(forms.View());
      for (size_t i = 0; i < all.size(); ++i)
        Xml::SetAttribute(all[i], "spelling", U16("form" + std::to_string(i) + "x"));
      xmlNode* root = xmlDocGetRootElement(doc.get());
      xmlNode* info = xmlNewDocNode(doc.get(), nullptr, BAD_CAST "source_info", nullptr);
      xmlAddPrevSibling(root->children, info);
      Xml::SetAttribute(info, "lcid", U16(name));
      const Rendered page = Render(kGrammarPageXsl, U8(Xml::SerializeRoot(doc.get())));
      for (size_t i = 0; i < all.size(); ++i) {
        const std::string spelling = "form" + std::to_string(i) + "x";
        std::u16string descr;
        Xml::GetAttribute(all[i], "descr", &descr);
        const std::string xpath =
            "//table//td[contains(concat(', ', ., ', '), ', " + spelling + ", ')]";
        EXPECT_FALSE(page.Nodes(xpath.c_str()).empty()) << U8(descr) << " is in no table\n"
                                                        << page.text;
      }
    }
  }
}

}  // namespace
}  // namespace Lexiscope
