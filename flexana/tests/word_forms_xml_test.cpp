// The MORPHOLOGY document and the word-form document of the word-forms engine.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include "flexana/tests/word_forms_fixture.h"

namespace Ondrix::Testing {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

const std::string kHead =
    "<?xml version=\"1.0\" encoding=\"windows-1257\"?><document type=\"MORPHOLOGY\" "
    "version=\"1.2\"><paragraph>";
const std::string kTail = "</paragraph></document>";

// True when the text is a well-formed XML document (its declaration's encoding overridden,
// since the text is handed over as UTF-8).
bool Parses(const std::string& xml) {
  xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, "UTF-8",
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!doc) return false;
  xmlFreeDoc(doc);
  return true;
}

class WordFormsXmlTest : public WordFormsTest {
 protected:
  void SetUp() override {
    WordFormsTest::SetUp();
    engine_.AddForm("galds", "galds", kNounMsn);
    engine_.AddForm("galds", "galdu_galdiem", kNounMpn);
  }
};

// ---- MORPHOLOGY ----------------------------------------------------------------------------

TEST_F(WordFormsXmlTest, AnalyzeXmlEscapesTextsAndKeepsPunctuation) {
  const std::string xml = AnalyzeXML("a & b");
  EXPECT_THAT(xml, StartsWith(kHead));
  EXPECT_THAT(xml, EndsWith(kTail));
  EXPECT_THAT(xml, HasSubstr("<wordform w_id=\"w1\" form_id=\"0000\" start=\"002\" end=\"002\">"
                             "<spelling>&amp;</spelling><baseform>&amp;</baseform>"
                             "<part_of_speech>PUNCT</part_of_speech>"
                             "<mt_property name=\"POS\" value=\"PUNCT\"/></wordform>"));
  EXPECT_TRUE(Parses(xml)) << xml;
  EXPECT_TRUE(Parses(AnalyzeXML("<a> \"b\" Rīga, (labi) 12")));
  EXPECT_EQ(AnalyzeXML(""), kHead + kTail);
}

TEST_F(WordFormsXmlTest, WordformNamesEveryTagPositionThatHasAValue) {
  // Every position 1-19 set: tense p, gender m, number s, case n, degree p, person 3,
  // definite, cardinal, mood i, declinable, active, personal, participle a, short form,
  // reflexive, negated, plural, governs genitive, postposition.
  const std::string tag = "vpmsnp3yciyapasyypgt00000000";
  const std::string common =
      "<spelling>x</spelling><baseform>x</baseform><part_of_speech>V</part_of_speech>"
      "<mt_property name=\"POS\" value=\"V\"/>"
      "<mt_property name=\"TENSE\" value=\"PRES\"/><mt_property name=\"GEND\" value=\"MASC\"/>"
      "<mt_property name=\"NUMBER\" value=\"SG\"/><mt_property name=\"CASE\" value=\"NOM\"/>"
      "<mt_property name=\"DEGR\" value=\"BASE\"/><mt_property name=\"PERS\" value=\"III\"/>"
      "<mt_property name=\"ADJEND\" value=\"DEFINIT\"/>"
      "<mt_property name=\"NUMTYPE\" value=\"CARD\"/>";
  const std::string latvian =
      "<mt_property name=\"MODE\" value=\"ISTEN\"/><mt_property name=\"PCLOK\" value=\"LOK\"/>"
      "<mt_property name=\"VOICE\" value=\"DAR\"/><mt_property name=\"PRON\" value=\"PERS\"/>"
      "<mt_property name=\"PCLV\" value=\"AM\"/><mt_property name=\"FORM\" value=\"SHORT\"/>"
      "<mt_property name=\"VFORM\" value=\"REFL\"/><mt_property name=\"NEG\" value=\"NEG\"/>"
      "<mt_property name=\"NUMBER\" value=\"PL\"/><mt_property name=\"CASE\" value=\"GEN\"/>"
      "<mt_property name=\"PPTYPE\" value=\"POST\"/></wordform>";
  const std::string lithuanian =
      "<mt_property name=\"MODE\" value=\"IND\"/><mt_property name=\"PCLOK\" value=\"DECL\"/>"
      "<mt_property name=\"VOICE\" value=\"ACT\"/><mt_property name=\"PRON\" value=\"PERS\"/>"
      "<mt_property name=\"PCLV\" value=\"AM\"/><mt_property name=\"FORM\" value=\"SHORT\"/>"
      "<mt_property name=\"VFORM\" value=\"REFL\"/><mt_property name=\"NEG\" value=\"NEG\"/>"
      "<mt_property name=\"NUMBER\" value=\"PL\"/>"
      "<mt_property name=\"GOVCASE\" value=\"GEN\"/>"
      "<mt_property name=\"GOV\" value=\"POSPOS\"/></wordform>";
  const std::string analysisOpen =
      "<wordform w_id=\"w1\" form_id=\"0000\" start=\"004\" end=\"005\">";
  EXPECT_EQ(Utf16ToUtf8(engine_.FormatWordformXml("x 004 005 0000 " + tag + "\n",
                                                  CBaseWordForms::LineMode::kAnalysis, "x")),
            analysisOpen + common + latvian);
  EXPECT_EQ(Utf16ToUtf8(engine_.FormatWordformXml("x x 0000 " + tag + "\n",
                                                  CBaseWordForms::LineMode::kForm, "y")),
            "<wordform w_id=\"w1\" form_id=\"0000\">" + common + latvian);
  InitEngine(kLithuanian);
  EXPECT_EQ(Utf16ToUtf8(engine_.FormatWordformXml("x 004 005 0000 " + tag + "\n",
                                                  CBaseWordForms::LineMode::kAnalysis, "x")),
            analysisOpen + common + lithuanian);
}

TEST_F(WordFormsXmlTest, WordformOfPartlyFilledAndShortLines) {
  const auto format = [&](const std::string& line, CBaseWordForms::LineMode mode) {
    return Utf16ToUtf8(engine_.FormatWordformXml(line, mode, "w"));
  };
  EXPECT_EQ(format("x 000 000 0000\n", CBaseWordForms::LineMode::kAnalysis), "");
  EXPECT_EQ(format("x y 0000\n", CBaseWordForms::LineMode::kForm), "");
  // Letters without a value write nothing; 13 and 14 name themselves by letter.
  EXPECT_EQ(format("x y 0000 g0zzz00000000dn\n", CBaseWordForms::LineMode::kForm),
            "<wordform w_id=\"w1\" form_id=\"0000\"><spelling>y</spelling><baseform>x</baseform>"
            "<part_of_speech>PC</part_of_speech><mt_property name=\"POS\" value=\"PC\"/>"
            "<mt_property name=\"PCLV\" value=\"DAMS\"/>"
            "<mt_property name=\"DEMINUTIVE\" value=\"NODEMIN\"/></wordform>");
  InitEngine(kLithuanian);
  EXPECT_THAT(format("x y 0000 g\n", CBaseWordForms::LineMode::kForm),
              HasSubstr("<part_of_speech>PN</part_of_speech>"));
}

TEST_F(WordFormsXmlTest, GetAllFormsXmlUsesFormLinesAndEmptiesTheResultMap) {
  const std::string xml = GetAllFormsXML("galds n");
  EXPECT_THAT(xml, HasSubstr("<wordform w_id=\"w1\" form_id=\"0000\"><spelling>galdu_galdiem"
                             "</spelling><baseform>galds</baseform>"));
  EXPECT_TRUE(Parses(xml)) << xml;
  EXPECT_TRUE(engine_.ResultMapIsEmpty());
  EXPECT_EQ(Analyze("x"), "x 000 000 0000 -000000000000000000000000000\n");
}

// ---- Word-form document ------------------------------------------------------------------

TEST_F(WordFormsXmlTest, WordFormDocumentsOfTheCaseTable) {
  const struct {
    const char* name;
    bool analysis;
    const char* input;
    std::string expected;
  } cases[] = {
      {"split word shown whole", true, "vārds.",
       "<document><source_info lcid=\"1062\" original=\"vārds.\"><word baseform=\"vārds.\" "
       "pos=\"-\" txt=\"vārds.\"><form spelling=\"vārds.\" "
       "descr=\"-000000000000000000000000000\"/></word></source_info></document>"},
      {"single word", true, "vārds",
       "<document><source_info lcid=\"1062\" original=\"vārds\"><word baseform=\"vārds\" "
       "pos=\"n\" txt=\"vārds\"><form spelling=\"vārds\" "
       "descr=\"n0msn00000000000000000000000\"/></word></source_info></document>"},
      {"nothing", true, "", "<document><source_info lcid=\"1062\" original=\"\"/></document>"},
      {"punctuation left out", true, "labi, labi",
       "<document><source_info lcid=\"1062\" original=\"labi, labi\"><word baseform=\"labi\" "
       "pos=\"r\" txt=\"labi\"><form spelling=\"labi\" descr=\"r000000000000000000000000000\"/>"
       "<form spelling=\"labi\" descr=\"r000000000000000000000000000\"/></word></source_info>"
       "</document>"},
      {"number form", false, "12 d",
       "<document><word baseform=\"12\" pos=\"d\" txt=\"12\"><form spelling=\"12\" "
       "descr=\"d000000000000000000000000000\"/></word></document>"},
      {"no forms", false, "abc", "<document/>"},
      {"multi-word form", false, "galds n",
       "<document><word baseform=\"galds\" pos=\"n\" txt=\"galds\"><form spelling=\"galds\" "
       "descr=\"n0msn00000000000000000000000\"/><form spelling=\"galdu galdiem\" "
       "descr=\"n0mpn00000000000000000000000\"/></word></document>"},
  };
  for (const auto& c : cases) {
    const std::string xml = c.analysis ? AnalyzeXML2(c.input) : GetAllFormsXML2(c.input);
    EXPECT_EQ(xml, c.expected) << c.name << ": «" << c.input << "»";
    EXPECT_TRUE(Parses(xml)) << c.name;
    EXPECT_TRUE(engine_.ResultMapIsEmpty()) << c.name;
  }
}

TEST_F(WordFormsXmlTest, DisplayTextDropsHomonymNumbersOnlyWhenAsked) {
  engine_.AddForm("sēja1", "sēja", kNounFsn);
  engine_.AddForm("1x", "1x", kNounMsn);
  const struct {
    int returnFormat;
    const char* input;
    const char* word;
  } cases[] = {
      {16, "sēja1 n", "<word baseform=\"sēja1\" pos=\"n\" txt=\"sēja\">"},
      {0, "sēja1 n", "<word baseform=\"sēja1\" pos=\"n\" txt=\"sēja1\">"},
      {16, "1x n", "<word baseform=\"1x\" pos=\"n\" txt=\"1x\">"},
      {0, "1x n", "<word baseform=\"1x\" pos=\"n\" txt=\"1x\">"},
      {16, "a1 d", "<word baseform=\"a1\" pos=\"d\" txt=\"a1\">"},
  };
  for (const auto& c : cases) {
    engine_.SetReturnFormat(c.returnFormat);
    EXPECT_THAT(GetAllFormsXML2(c.input), HasSubstr(c.word))
        << c.input << " with ReturnFormat " << c.returnFormat;
  }
}

TEST_F(WordFormsXmlTest, GermanNounsGetACapital) {
  InitEngine(kGerman);
  engine_.AddForm("haus", "häuser", kNounMpn);
  engine_.AddForm("über", "über", kAdverb);
  EXPECT_THAT(GetAllFormsXML2("haus n"),
              HasSubstr("<word baseform=\"haus\" pos=\"n\" txt=\"Haus\">"));
  EXPECT_THAT(GetAllFormsXML2("über r"),
              HasSubstr("<word baseform=\"über\" pos=\"r\" txt=\"über\">"));
}

TEST_F(WordFormsXmlTest, MarkupInBaseformsKeepsItsReading) {
  engine_.AddReading("a\"b", "a\"b", kNounMsn);
  engine_.AddReading("x&y", "x&y", kNounMsn);
  const std::string xml = AnalyzeXML2("a\"b x&y a\"b");
  EXPECT_EQ(xml,
            "<document><source_info lcid=\"1062\" original=\"a&quot;b x&amp;y a&quot;b\">"
            "<word baseform=\"a&quot;b\" pos=\"n\" txt=\"a&quot;b\">"
            "<form spelling=\"a&quot;b\" descr=\"n0msn00000000000000000000000\"/>"
            "<form spelling=\"a&quot;b\" descr=\"n0msn00000000000000000000000\"/></word>"
            "<word baseform=\"x&amp;y\" pos=\"n\" txt=\"x&amp;y\">"
            "<form spelling=\"x&amp;y\" descr=\"n0msn00000000000000000000000\"/></word>"
            "</source_info></document>");
  EXPECT_TRUE(Parses(xml));
  EXPECT_TRUE(Parses(AnalyzeXML("a\"b <x&y>")));
}

TEST_F(WordFormsXmlTest, ReadingsOfATokenFollowTheParadigm) {
  engine_.AddReading("ala", "ala", "v000000000000000000000000000");
  engine_.AddReading("ala", "ala", kNounFpv);
  engine_.AddReading("ala", "ala", kNounFsn);
  engine_.AddReading("ala", "ala", kNounMpn);
  engine_.AddReading("ala", "ala", kNounMsg);
  engine_.AddReading("ala", "ala", kNounMsn);
  const std::string xml = AnalyzeXML2("ala");
  const auto at = [&](std::string_view tag) { return xml.find("descr=\"" + std::string(tag)); };
  EXPECT_LT(at("v0000"), at(kNounMsn)) << "an unranked key ranks first: " << xml;
  EXPECT_LT(at(kNounMsn), at(kNounMsg)) << xml;
  EXPECT_LT(at(kNounMsg), at(kNounMpn)) << xml;
  EXPECT_LT(at(kNounMpn), at(kNounFsn)) << xml;
  EXPECT_LT(at(kNounFsn), at(kNounFpv)) << xml;
  EXPECT_EQ(AnalyzeXML2("ala"), xml);
}

}  // namespace
}  // namespace Ondrix::Testing
