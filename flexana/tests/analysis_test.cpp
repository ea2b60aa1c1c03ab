// The analysis pipeline of the word-forms engine, its helpers and the property readings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "flexana/tests/word_forms_fixture.h"

namespace Ondrix::Testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const std::string kUnknown = "-000000000000000000000000000";

std::string Punct(char mark) { return "t" + std::string(26, '0') + mark; }

// One result line; offsets as they are printed.
std::string Line(std::string_view lemma, std::string_view start, std::string_view end,
                 std::string_view tag) {
  return std::string(lemma) + " " + std::string(start) + " " + std::string(end) + " 0000 " +
         std::string(tag) + "\n";
}

// ---- Helpers -----------------------------------------------------------------------------

struct SplitCase {
  const char* token;
  const char* cut;
  const char* rest;
};

TEST_F(WordFormsTest, SplitTrailingPunctKeepsFullStopsOfAbbreviations) {
  const SplitCase cases[] = {
      {"word).", ").", "word"}, {"etc.)", ")", "etc."}, {"a..", ".", "a."},
      {",", ",", ""},           {"a", "", "a"},         {"x'.", ".", "x'"},
      {"(a)", ")", "(a"},       {"!!", "!", "!"},       {"ab", "", "ab"},
  };
  for (const auto& c : cases) {
    std::string token = c.token;
    const std::string cut = engine_.SplitTrailingPunct(token);
    EXPECT_EQ(cut, c.cut) << "token «" << c.token << "»";
    EXPECT_EQ(token, c.rest) << "token «" << c.token << "»";
  }
}

TEST_F(WordFormsTest, SplitLeadingDigitsTakesInnerMarksBeforeDigits) {
  const SplitCase cases[] = {
      {"12abc", "12", "abc"}, {"1.5kg", "1.5", "kg"}, {"1,5.", "1,5", "."},   {".5", ".5", ""},
      {",x", "", ",x"},       {"1..2", "1", "..2"},   {"2012.", "2012", "."}, {"abc", "", "abc"},
  };
  for (const auto& c : cases) {
    std::string token = c.token;
    EXPECT_EQ(engine_.SplitLeadingDigits(token), c.cut) << "token «" << c.token << "»";
    EXPECT_EQ(token, c.rest) << "token «" << c.token << "»";
  }
  std::string token = engine_.Bytes("(«a");
  EXPECT_EQ(engine_.SplitLeadingPunct(token), engine_.Bytes("(«"));
  EXPECT_EQ(token, "a");
  token = "\"(a)";
  EXPECT_EQ(engine_.SplitLeadingPunct(token), "\"(");
  EXPECT_EQ(token, "a)");
}

TEST_F(WordFormsTest, CaseClassFollowsTheFirstTwoBytes) {
  const struct {
    const char* word;
    char expected;
  } cases[] = {{"rīga", 'l'}, {"Rīga", 'f'}, {"RĪGA", 'u'}, {"R.", 'u'},
               {"R", 'f'},    {"", 'l'},     {"Āra", 'f'},  {"ĀRA", 'u'}};
  for (const auto& c : cases) {
    engine_.SetCaseClass(engine_.Bytes(c.word));
    EXPECT_EQ(engine_.CaseClass(), c.expected) << "word «" << c.word << "»";
  }
}

TEST_F(WordFormsTest, ApplyCaseClassRaisesOnlyLowerCaseLetters) {
  const struct {
    LCID lcid;
    const char* text;
    char caseClass;
    const char* expected;
  } cases[] = {
      {kLatvian, "ābols", 'f', "Ābols"},
      {kLatvian, "ābols", 'u', "ĀBOLS"},
      {kLatvian, "ābols", 'l', "ābols"},
      {kLatvian, "Ābols", 'f', "Ābols"},
      {kLatvian, "pa-kaļ_x y", 'u', "PA-KAĻ_X Y"},
      {kLatvian, "1ab", 'f', "1ab"},
      {kRussian, "ёлка", 'u', "ЁЛКА"},
      {kGerman, "schön", 'u', "SCHÖN"},
  };
  for (const auto& c : cases) {
    InitEngine(c.lcid);
    std::string text = engine_.Bytes(c.text);
    engine_.ApplyCaseClass(text, c.caseClass);
    EXPECT_EQ(text, engine_.Bytes(c.expected))
        << "text «" << c.text << "» class '" << c.caseClass << "' in " << c.lcid;
  }
}

TEST_F(WordFormsTest, UnitSeparatorsAndLetterlessTokens) {
  EXPECT_EQ(engine_.RemoveUnitSeparators("a\x1F"
                                         "b\x1F"),
            "ab");
  EXPECT_TRUE(engine_.HasNoLetterOrDigit("?!."));
  EXPECT_FALSE(engine_.HasNoLetterOrDigit("?1"));
  EXPECT_FALSE(engine_.HasNoLetterOrDigit(engine_.Bytes("«ž»")));
}

// ---- Analyze -----------------------------------------------------------------------------

TEST_F(WordFormsTest, AnalyzeCutsTokensIntoWordsNumbersAndPunctuation) {
  const struct {
    const char* name;
    const char* input;
    std::string expected;
  } cases[] = {
      {"comma and number", "Rīga, 2012.",
       Line("Rīga", "000", "003", kUnknown) + Line(",", "004", "004", Punct(',')) +
           Line("2012", "006", "009", "d00p000000000000000000000000") +
           Line(".", "010", "010", Punct('.'))},
      {"brackets", "(labi)",
       Line("(", "000", "000", Punct('(')) + Line("labi", "001", "004", kAdverb) +
           Line(")", "005", "005", Punct(')'))},
      {"number glued to a word", "12abc",
       Line("12", "000", "001", "d00pg00000000000000000000000") +
           Line("abc", "002", "004", kUnknown)},
      {"question marks inside", "a ?!",
       Line("a", "000", "000", kUnknown) + Line("?!", "002", "003", Punct('?'))},
      {"question marks at the start", "??", ""},
      {"three dots", "...", Line("...", "000", "002", Punct('.'))},
      {"trailing run", "labi).",
       Line("labi", "000", "003", kAdverb) + Line(").", "004", "005", Punct(')'))},
      {"trailing commas", "labi,,",
       Line("labi", "000", "003", kAdverb) + Line(",", "004", "004", Punct(',')) +
           Line(",", "005", "005", Punct(','))},
      {"number in brackets", "(12)",
       Line("(", "000", "000", Punct('(')) +
           Line("12", "001", "002", "d00pg00000000000000000000000") +
           Line(")", "003", "003", Punct(')'))},
      {"Cyrillic in Latvian", "labi Дом",
       Line("labi", "000", "003", kAdverb) + Line("???", "005", "007", Punct('?'))},
      {"no-break space", "labi\u00A0labi",
       Line("labi", "000", "003", kAdverb) + Line("labi", "005", "008", kAdverb)},
      {"line breaks", "labi\r\nlabi",
       Line("labi", "000", "003", kAdverb) + Line("labi", "006", "009", kAdverb)},
      {"multi-word phrase", "pēc tam kad",
       Line("pēc_tam", "000", "006", kConjunction) + Line("kad", "008", "010", kUnknown)},
      {"phrase inside a word", "kāja arī",
       Line("kāja", "000", "003", kNounFsn) + Line("arī", "005", "007", kParticle)},
      {"phrase after one inside a word", "kāja arī, ja arī",
       Line("kāja", "000", "003", kNounFsn) + Line("arī", "005", "007", kParticle) +
           Line(",", "008", "008", Punct(',')) + Line("ja_arī", "010", "015", kConjunction)},
      {"two unknown words joined", "de facto", Line("de_facto", "000", "007", kAdverb)},
      {"unit separator removed", "la\037bi", Line("labi", "000", "004", kAdverb)},
      {"vertical tab trimmed", "\vlabi\f", Line("labi", "001", "004", kAdverb)},
      {"unknown before a known word", "zz labi",
       Line("zz", "000", "001", kUnknown) + Line("labi", "003", "006", kAdverb)},
      {"word with full stop", "vārds.",
       Line("vārds", "000", "004", kNounMsn) + Line(".", "005", "005", Punct('.'))},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Analyze(c.input), c.expected) << c.name << ": «" << c.input << "»";
    EXPECT_TRUE(engine_.ResultMapIsEmpty()) << c.name;
  }
}

TEST_F(WordFormsTest, UnknownWordsAreTriedJoinedBeforeTheyAreWritten) {
  EXPECT_EQ(Analyze("zz yy xx"), Line("zz", "000", "001", kUnknown) +
                                     Line("yy", "003", "004", kUnknown) +
                                     Line("xx", "006", "007", kUnknown));
  EXPECT_THAT(engine_.AskedWords(), ::testing::ElementsAre("zz", "zz_yy", "yy", "yy_xx", "xx"));
}

TEST_F(WordFormsTest, ReadingsAtByteThousandAreLeftOut) {
  const std::string text = "labi" + std::string(996, ' ') + "labi";
  EXPECT_EQ(Analyze(text), Line("labi", "000", "003", kAdverb));
  EXPECT_THAT(AnalyzeXML(text), HasSubstr("start=\"1000\" end=\"1003\""));
}

TEST_F(WordFormsTest, SameInputGivesTheSameText) {
  const char* text = "Rīga, pēc tam kad (labi) 12abc zz yy.";
  EXPECT_EQ(Analyze(text), Analyze(text));
  EXPECT_EQ(AnalyzeXML2(text), AnalyzeXML2(text));
}

TEST_F(WordFormsTest, CyrillicCodePageWorksEndToEnd) {
  InitEngine(kRussian);
  engine_.AddReading("дом", "дом", kNounMsn);
  EXPECT_EQ(Analyze("дом, ёлка"), Line("дом", "000", "002", kNounMsn) +
                                      Line(",", "003", "003", Punct(',')) +
                                      Line("ёлка", "005", "008", kUnknown));
  EXPECT_EQ(AnalyzeXML2("дом"),
            "<document><source_info lcid=\"1049\" original=\"дом\"><word baseform=\"дом\" "
            "pos=\"n\" txt=\"дом\"><form spelling=\"дом\" descr=\"" +
                std::string(kNounMsn) + "\"/></word></source_info></document>");
}

// ---- Analyze2 ----------------------------------------------------------------------------

TEST_F(WordFormsTest, Analyze2CountsGroupsAndAbbreviations) {
  EXPECT_EQ(Analyze2("sv. Jānis"), std::pair(Line("sv.", "000", "002", kAbbreviation) +
                                                 Line("Jānis", "004", "008", kUnknown),
                                             LONG{3}));
  EXPECT_EQ(Analyze2("").second, 0);
}

TEST_F(WordFormsTest, Analyze2PutsMasculineBeforeFeminine) {
  engine_.AddReading("ala", "ala", kNounFsn);
  engine_.AddReading("ala", "alas", kVerb);
  engine_.AddReading("ala", "alis", kNounMsg);
  engine_.AddReading("ala", "ale", kNounFpv);
  engine_.AddReading("ala", "als", kNounMsn);
  EXPECT_EQ(Analyze2("ala").first,
            Line("alis", "000", "002", kNounMsg) + Line("als", "000", "002", kNounMsn) +
                Line("alas", "000", "002", kVerb) + Line("ala", "000", "002", kNounFsn) +
                Line("ale", "000", "002", kNounFpv));
}

// ---- Not implemented here ----------------------------------------------------------------

TEST_F(WordFormsTest, UnimplementedOperationsSayWhy) {
  std::u16string out;
  const std::string expected = "This function is not imlemented for this language";
  EXPECT_EQ(engine_.ParseText(u"x", &out), 0);
  EXPECT_EQ(engine_.LastError(), expected);
  EXPECT_EQ(engine_.ConvertTagString2MorphProp(u"x", &out), 0);
  EXPECT_EQ(engine_.ConvertSGramInfo2MorphProp(1, 2, &out), 0);
  EXPECT_EQ(engine_.LastError(), expected);
}

TEST(WordFormsReturnFormat, StartsAsTheEngineSaysAndKeepsWhatIsSet) {
  TestWordForms plain;
  EXPECT_EQ(plain.GetReturnFormat(), 0);
  TestWordForms estonianLike(1);
  EXPECT_EQ(estonianLike.GetReturnFormat(), 1);
  estonianLike.SetReturnFormat(16);
  EXPECT_EQ(estonianLike.GetReturnFormat(), 16);
}

// ---- The property table ------------------------------------------------------------------

class PropertyReadingsTest : public WordFormsTest {
 protected:
  static constexpr std::string_view kPropertyTag = "n0msn00000000000000000000000";
  // Property tags are used whole, also beyond 28 characters.
  static constexpr std::u16string_view kLongTag = u"n0fsa00000000000000000000000000000";

  void SetUp() override {
    WritePropertyFile(dir_.Path() / "1062.txt",
                      std::u16string(u"zzz zzx n0msn00000000000000000000000\r\n"
                                     u"galds galdu n0fpg00000000000000000000000\n") +
                          u"garš garšu " + std::u16string(kLongTag));
    engine_.SetDataFolder(dir_.Path());
    InitEngine(kLatvian);
  }

  TempDir dir_;
};

TEST_F(PropertyReadingsTest, AnalysisAddsThePropertyReadingsToTheUnknownLine) {
  EXPECT_EQ(Analyze("zzx"),
            Line("zzx", "000", "002", kUnknown) + Line("zzz", "000", "002", kPropertyTag));
  EXPECT_EQ(GetAllForms("zzz n"), "zzz zzx 0000 " + std::string(kPropertyTag) + "\n");
  EXPECT_EQ(Synthesize("zzz " + std::string(kPropertyTag)), "zzx");
}

TEST_F(PropertyReadingsTest, PropertyReadingsReplaceReadingsOfTheSameSpanAndLetter) {
  engine_.AddReading("galdu", "galds", "n0msa00000000000000000000000");
  engine_.AddReading("galdu", "galdīt", kVerb);
  EXPECT_EQ(Analyze("x galdu."), Line("x", "000", "000", kUnknown) +
                                     Line("galdīt", "002", "006", kVerb) +
                                     Line("galds", "002", "006", "n0fpg00000000000000000000000") +
                                     Line(".", "007", "007", Punct('.')));
}

TEST_F(PropertyReadingsTest, LongPropertyTagsAreNotCut) {
  const std::string longTag = Utf16ToUtf8(kLongTag);
  EXPECT_THAT(Analyze("garšu"), HasSubstr(Line("garš", "000", "004", longTag)));
  EXPECT_EQ(GetAllForms("garš n"), "garš garšu 0000 " + longTag + "\n");
  EXPECT_THAT(Analyze("Garšu"), Not(HasSubstr("garš "))) << "keys compare byte by byte";
}

TEST_F(PropertyReadingsTest, EachUseAnswersWhetherTheTableKnewTheKey) {
  const std::string tag(kPropertyTag);
  EXPECT_EQ(engine_.AddPropertyReadings("zzx"), 1);
  EXPECT_EQ(engine_.AddPropertyReadings("zzq"), 0);
  EXPECT_EQ(engine_.AddPropertySynthesis(tag, "zzz"), 1);
  EXPECT_EQ(engine_.AddPropertySynthesis(tag, "zzq"), 0);
  EXPECT_EQ(engine_.AddPropertyLemmaForms('n', "zzz"), 1);
  EXPECT_EQ(engine_.AddPropertyLemmaForms('v', "zzz"), 0);

  TestWordForms withoutTable;
  withoutTable.Init(kLatvian);
  EXPECT_EQ(withoutTable.AddPropertyReadings("zzx"), 0);
  EXPECT_EQ(withoutTable.AddPropertySynthesis(tag, "zzz"), 0);
  EXPECT_EQ(withoutTable.AddPropertyLemmaForms('n', "zzz"), 0);
}

}  // namespace
}  // namespace Ondrix::Testing
