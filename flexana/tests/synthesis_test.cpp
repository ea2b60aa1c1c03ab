// Synthesis and form listing of the word-forms engine.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "flexana/tests/word_forms_fixture.h"

namespace Ondrix::Testing {
namespace {

class SynthesisTest : public WordFormsTest {
 protected:
  void SetUp() override {
    WordFormsTest::SetUp();
    engine_.AddForm("galds", "galds", kNounMsn);
    engine_.AddForm("galds", "galda", kNounMsg);
    engine_.AddForm("galds", "galdi", kNounMpn);
    engine_.AddForm("galds", "galdu_galdiem", kNounMpn);
    engine_.AddForm("tikt", "tiku", kPast);
    engine_.AddForm("tikt", "tiks", kPast);
    engine_.AddForm("tikt", "tiek", kPast);
    engine_.AddForm("tikt", "tieku", kPast);
    engine_.AddForm("patikt", "patiku", kPast);
    engine_.AddForm("patikt", "patīk", kPast);
    engine_.AddForm("patikt", "patiek", kPast);
  }

  static constexpr std::string_view kPast = "vs00000000000000000000000000";
};

TEST_F(SynthesisTest, SynthesizeJoinsFormsWithSlashesAndLinesWithSpaces) {
  const std::string msn(kNounMsn), msg(kNounMsg), mpn(kNounMpn);
  const struct {
    const char* name;
    std::string input;
    const char* expected;
  } cases[] = {
      {"one form", "galds " + msg, "galda"},
      {"several forms", "galds " + mpn, "galdi/galdu_galdiem"},
      {"two lines", "galds " + msn + "\ngalds " + msg, "galds galda"},
      {"a lemma without forms leaves an empty group",
       "galds " + msn + "\nnav " + msg + "\r\ngalds " + msg, "galds  galda"},
      {"special tags echo the lemma",
       "a -000000000000000000000000000\nb t000000000000000000000000000", "a b"},
      {"number tag", "12 d000000000000000000000000000", "12"},
      {"27 characters", "galds n0msg0000000000000000000000", ""},
      {"29 characters", "galds n0msg000000000000000000000000", ""},
      {"no tag", "galds", ""},
      {"padded and spaced", "  galds   " + msg + "  \n\n", "galda"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Synthesize(c.input), c.expected) << c.name;
    EXPECT_TRUE(engine_.ResultMapIsEmpty()) << c.name;
  }
}

TEST_F(SynthesisTest, VerbsInTiktPutThePresentStemFirst) {
  const std::string past(kPast);
  EXPECT_EQ(Synthesize("tikt " + past), "tieku/tiek/tiku/tiks");
  EXPECT_EQ(Synthesize("patikt " + past), "patiek/patīk/patiku");
}

TEST_F(SynthesisTest, GetAllFormsListsFormLines) {
  const std::string msn(kNounMsn), msg(kNounMsg), mpn(kNounMpn);
  const struct {
    const char* name;
    const char* input;
    std::string expected;
  } cases[] = {
      {"number", "12 d", "12 12 0000 d000000000000000000000000000\n"},
      {"punctuation", ", t", ", , 0000 t000000000000000000000000000\n"},
      {"unknown", "xyz -", "xyz xyz 0000 -000000000000000000000000000\n"},
      {"no space", "abc", ""},
      {"engine forms", "galds n",
       "galds galds 0000 " + msn + "\ngalds galda 0000 " + msg + "\ngalds galdi 0000 " + mpn +
           "\ngalds galdu_galdiem 0000 " + mpn + "\n"},
      {"other part of speech", "galds v", ""},
      {"same line twice", "12 d\n12 d\r\n", "12 12 0000 d000000000000000000000000000\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetAllForms(c.input), c.expected) << c.name << ": «" << c.input << "»";
    EXPECT_TRUE(engine_.ResultMapIsEmpty()) << c.name;
  }
}

TEST_F(SynthesisTest, PropertyFormsStandInForTheEngine) {
  TempDir dir;
  WritePropertyFile(dir.Path() / "1062.txt", u"galds galdiņš n0msn00000000000000000000000");
  engine_.SetDataFolder(dir.Path());
  engine_.Init(kLatvian);
  EXPECT_EQ(GetAllForms("galds n"), "galds galdiņš 0000 n0msn00000000000000000000000\n");
  EXPECT_EQ(Synthesize("galds " + std::string(kNounMsn)), "galdiņš");
  EXPECT_EQ(Synthesize("galds " + std::string(kNounMsg)), "galda");
}

}  // namespace
}  // namespace Ondrix::Testing
