// The sentence pipeline: check modes, reuse of a block's result and the order of the steps,
// driven with a morphology, grammars and lexical rules that record their calls.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "grammar/engine/host_records.h"
#include "grammar/engine/lex_rules.h"
#include "test_engine.h"

namespace Ondrix::Grammar {
namespace {

using Testing::Cp1257;

using CallLog = std::vector<std::string>;

class RecordingMorphology final : public CGenericMorphology {
 public:
  RecordingMorphology(CallLog* log, bool acceptsTokens) : log_(log), accepts_(acceptsTokens) {}
  int32_t AnalyseTokens(TokenList& tokens) override {
    log_->push_back("analyse");
    return accepts_ ? static_cast<int32_t>(tokens.size()) : 0;
  }
  std::u16string GenerateForm(const std::u16string& lemma, const std::string&) override {
    return lemma;
  }

 private:
  CallLog* log_;
  bool accepts_;
};

// Returns one error node per chosen rule, each on its own chart item.
class RecordingGrammar final : public CGrammar {
 public:
  RecordingGrammar(CallLog* log, std::string name, uint32_t flag, std::vector<uint32_t> rules,
                   bool mainGrammarAfterCapitals = false)
      : log_(log),
        name_(std::move(name)),
        flag_(flag),
        rules_(std::move(rules)),
        mainGrammarAfterCapitals_(mainGrammarAfterCapitals) {}
  bool MainGrammarAfterCapitals() override { return mainGrammarAfterCapitals_; }
  uint32_t SentenceStartRule() override { return sentenceStartRule; }
  uint32_t sentenceStartRule = 0;  // none
  uint32_t RuleCodeFlag() const override { return flag_; }
  bool GetRuleText(uint32_t symbol, std::u16string* text) override {
    *text = u"rule-text-" + Utf8ToUtf16(std::to_string(symbol));
    return true;
  }
  std::u16string GetRuleDescription(uint32_t rule) override {
    return u"description-" + Utf8ToUtf16(std::to_string(rule));
  }
  std::u16string GetRuleCustomInfo(uint32_t) override { return {}; }
  std::string GetRuleRebuildInfo(uint32_t) override { return {}; }
  void SeedChart(CParseChart& chart, const TokenList& tokens) override {
    log_->push_back(name_ + ".seed");
    EXPECT_EQ(chart.TokenCount(), tokens.size());
  }
  size_t ParseChart(CParseChart& chart, std::vector<CErrorNode>* nodes, CGenericMorphology&,
                    const TokenList&) override {
    log_->push_back(name_ + ".parse");
    for (uint32_t rule : rules_) {
      CErrorNode node(chart.AddItem(0, 1, 7, rule, "tag"));
      node._matrixItem->rule = rule;
      node.suggestions.push_back({u"explanation", u"fix"});
      nodes->push_back(node);
    }
    return rules_.size();
  }

 private:
  CallLog* log_;
  std::string name_;
  uint32_t flag_;
  std::vector<uint32_t> rules_;
  bool mainGrammarAfterCapitals_;
};

class RecordingLexRules final : public CLexRules {
 public:
  explicit RecordingLexRules(CallLog* log) : CLexRules(""), log_(log) {}
  void Apply(TokenList&, CGenericMorphology*) override { log_->push_back("lex.apply"); }
  uint32_t CollectErrors(ErrorList*) override {
    log_->push_back("lex.collect");
    return 0;
  }

 private:
  CallLog* log_;
};

class Pipeline : public ::testing::Test {
 protected:
  void MakeEngine(bool morphologyAccepts = true) {
    engine_ = std::make_unique<CGramEngine>(
        std::make_unique<RecordingMorphology>(&log_, morphologyAccepts));
  }
  void AddMainGrammar(std::vector<uint32_t> rules = {}) {
    engine_->SetMainGrammar(std::make_unique<RecordingGrammar>(&log_, "main", 0, std::move(rules)));
  }
  void AddCapitalGrammar(std::vector<uint32_t> rules = {}, bool mainGrammarAfterCapitals = false) {
    engine_->SetCapitalGrammar(std::make_unique<RecordingGrammar>(
        &log_, "cap", 0x2000000, std::move(rules), mainGrammarAfterCapitals));
  }

  // Checks [start, end) of paragraph_ into block_.
  int Check(uint16_t mode, uint16_t start, uint16_t end) {
    CResultBlock block(block_);
    return engine_->Check(mode, {start, end, paragraph_.data()}, block);
  }
  int CheckAll(uint16_t mode, const std::string& utf8) {
    paragraph_ = Cp1257(utf8);
    return Check(mode, 0, static_cast<uint16_t>(paragraph_.size()));
  }
  uint16_t Word(size_t offset) const { return Host::ReadAt<uint16_t>(block_, offset); }
  const CSentenceResult* Held() const {
    return CResultBlock(const_cast<unsigned char*>(block_)).Held();
  }
  std::string Log() const {
    std::string out;
    for (const auto& entry : log_) out += entry + " ";
    return out;
  }

  void TearDown() override { CResultBlock(block_).Free(); }

  CallLog log_;
  std::unique_ptr<CGramEngine> engine_;
  std::string paragraph_;
  unsigned char block_[Host::kBlockSize] = {};
};

TEST_F(Pipeline, StepsRunInOrderAndAnalyseOnce) {
  MakeEngine();
  engine_->SetLexicalRules(std::make_unique<RecordingLexRules>(&log_));
  AddCapitalGrammar();
  AddMainGrammar();
  EXPECT_EQ(CheckAll(kModeCheck, "Labas rytas."), 0);
  EXPECT_EQ(Log(), "analyse lex.apply lex.collect cap.seed cap.parse main.seed main.parse ");
  EXPECT_TRUE(Held()->Analysed());
  EXPECT_TRUE(Held()->Parsed());
  EXPECT_EQ(Held()->ChartCount(), 0u);
}

TEST_F(Pipeline, WithoutRuleFilesTheMorphologyIsNeverAsked) {
  MakeEngine();
  EXPECT_EQ(CheckAll(kModeCheck, "Kaina 5kg."), 1);
  EXPECT_EQ(Log(), "");
  EXPECT_FALSE(Held()->Analysed());
}

TEST_F(Pipeline, LocatorErrorsStopTheMainGrammarButNotTheCapitalGrammar) {
  MakeEngine();
  AddCapitalGrammar();
  AddMainGrammar();
  EXPECT_EQ(CheckAll(kModeCheck, "Kaina 5kg."), 1);
  EXPECT_EQ(Log(), "analyse cap.seed cap.parse ");
}

// A capitalisation error keeps the main grammar off, unless the capitalisation grammar lets
// it run after its errors; a clean sentence gets it either way, a locator error never.
TEST_F(Pipeline, CapitalGrammarErrorsKeepTheMainGrammarOffUnlessItSaysOtherwise) {
  const struct {
    bool after;                 // the capitalisation grammar's switch
    std::vector<uint32_t> cap;  // its errors
    const char* text;
    const char* log;
    size_t errors;
  } cases[] = {
      {false, {5}, "Labas rytas.", "analyse cap.seed cap.parse ", 1},
      {false, {}, "Labas rytas.", "analyse cap.seed cap.parse main.seed main.parse ", 1},
      {true, {5}, "Labas rytas.", "analyse cap.seed cap.parse main.seed main.parse ", 2},
      {true, {5}, "Kaina 5kg.", "analyse cap.seed cap.parse ", 2},
  };
  for (const auto& c : cases) {
    CResultBlock(block_).Free();  // no result of another engine to reuse
    log_.clear();
    MakeEngine();
    AddCapitalGrammar(c.cap, c.after);
    AddMainGrammar({7});
    EXPECT_EQ(CheckAll(kModeCheck, c.text), 1) << c.text;
    EXPECT_EQ(Log(), c.log) << c.after << " " << c.text;
    EXPECT_EQ(Held()->Errors().size(), c.errors) << c.after << " " << c.text;
  }
}

// The sentence-start check: a lower-case word after a sentence that ended at an abbreviation
// before a line break or two spaces goes on with it, when the range is the rest of the one
// checked just before; after a full stop, or checked by itself, it starts a sentence.
TEST_F(Pipeline, ALowerCaseWordAfterAnAbbreviationGoesOnWithTheSentence) {
  const struct {
    const char* paragraph;
    bool checkTheFirstSentence;
    const char* rest;  // the second sentence
    size_t errors;     // of the second check
  } cases[] = {
      {"Yra laikraščių ir kt.\ntekstas yra.", true, "tekstas yra.", 0},
      {"Yra laikraščių ir kt.  tekstas yra.", true, "tekstas yra.", 0},
      {"Yra laikraščių ir pan.\r\ntekstas yra.", true, "tekstas yra.", 0},
      {"Yra laikraščių.\ntekstas yra.", true, "tekstas yra.", 1},
      {"Yra laikraščių.  tekstas yra.", true, "tekstas yra.", 1},
      {"Yra laikraščių ir kt.\ntekstas yra.", false, "tekstas yra.", 1},
  };
  for (const auto& c : cases) {
    CResultBlock(block_).Free();
    MakeEngine();
    auto cap = std::make_unique<RecordingGrammar>(&log_, "cap", 0x2000000, std::vector<uint32_t>{});
    cap->sentenceStartRule = 9;
    engine_->SetCapitalGrammar(std::move(cap));
    paragraph_ = Cp1257(c.paragraph);
    const auto end = static_cast<uint16_t>(paragraph_.size());
    const auto restStart = static_cast<uint16_t>(paragraph_.size() - Cp1257(c.rest).size());
    if (c.checkTheFirstSentence) {
      Check(kModeCheck, 0, end);
      ASSERT_EQ(Word(Host::kBlockLength), restStart) << c.paragraph;
    }
    Check(kModeCheck, restStart, end);
    EXPECT_EQ(Held()->Errors().size(), c.errors) << c.paragraph << " " << c.checkTheFirstSentence;
  }
  // Another range between the two checks forgets what went on.
  CResultBlock(block_).Free();
  paragraph_ = Cp1257("Yra laikraščių ir kt.\ntekstas yra.");
  const auto end = static_cast<uint16_t>(paragraph_.size());
  Check(kModeCheck, 0, end);
  const uint16_t rest = Word(Host::kBlockLength);
  const std::string first = paragraph_;
  CheckAll(kModeCheck, "Kitas laikraščių sakinys.");
  paragraph_ = first;
  Check(kModeCheck, rest, end);
  EXPECT_EQ(Held()->Errors().size(), 1u);
}

// With the switch, a capitalisation error and a grammar error of the same sentence are both
// shown, the capitalisation error first.
TEST_F(Pipeline, CapitalGrammarErrorsCanLeaveTheMainGrammarOn) {
  MakeEngine();
  AddCapitalGrammar({5}, true);
  AddMainGrammar({5});
  EXPECT_EQ(CheckAll(kModeCheck, "Labas rytas."), 1);
  EXPECT_EQ(Log(), "analyse cap.seed cap.parse main.seed main.parse ");
  const auto& errors = Held()->Errors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[1]->Code(), 5u);
  EXPECT_EQ(errors[0]->Code(), 0x2000005u);
  EXPECT_EQ(errors[0]->TypeText(), u"rule-text-7");
  EXPECT_EQ(errors[0]->Message(), u"description-5");
  EXPECT_EQ(errors[0]->Flag(), 0);
  std::vector<SuggestionPair> pairs;
  errors[0]->GetSuggestions(&pairs);
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0].second, u"fix");
  EXPECT_EQ(Held()->ChartCount(), 2u);
}

TEST_F(Pipeline, MainGrammarCodesAreRuleIds) {
  MakeEngine();
  AddMainGrammar({5, 9});
  EXPECT_EQ(CheckAll(kModeCheck, "Labas rytas."), 1);
  ASSERT_EQ(Held()->Errors().size(), 2u);
  EXPECT_EQ(Held()->Errors()[0]->Code(), 5u);
  EXPECT_EQ(Held()->Errors()[1]->Code(), 9u);
}

// Four tokens with none accepted is a difference of 4; three tokens, 3.
TEST_F(Pipeline, TooManyUnanalysedTokensStopEveryParse) {
  MakeEngine(/*morphologyAccepts=*/false);
  AddCapitalGrammar();
  AddMainGrammar();
  EXPECT_EQ(CheckAll(kModeCheck, "Labas rytas."), 0);
  EXPECT_EQ(Log(), "analyse ");
  EXPECT_TRUE(Held()->TooManyUnanalysed());
  EXPECT_FALSE(Held()->Parsed());
  EXPECT_FALSE(Held()->Analysed());

  log_.clear();
  EXPECT_EQ(CheckAll(kModeCheck, "Labas."), 0);
  EXPECT_EQ(Log(), "analyse cap.seed cap.parse main.seed main.parse ");
  EXPECT_FALSE(Held()->TooManyUnanalysed());
}

TEST_F(Pipeline, LexicalRulesRunAndFixUpEvenWithTooManyUnanalysed) {
  MakeEngine(/*morphologyAccepts=*/false);
  engine_->SetLexicalRules(std::make_unique<RecordingLexRules>(&log_));
  AddMainGrammar();
  EXPECT_EQ(CheckAll(kModeCheck, "Labas rytas."), 0);
  EXPECT_EQ(Log(), "analyse lex.apply lex.collect ");
  EXPECT_TRUE(Held()->TooManyUnanalysed());
  EXPECT_TRUE(Held()->Analysed());
}

TEST_F(Pipeline, ModeOneReusesAParsedResultAtParagraphStart) {
  MakeEngine();
  AddCapitalGrammar({3});
  EXPECT_EQ(CheckAll(kModeCheck, "Labas rytas."), 1);
  const CSentenceResult* first = Held();
  EXPECT_EQ(Check(kModeCheck, 0, 12), 1);
  EXPECT_EQ(Held(), first);
  EXPECT_EQ(Word(Host::kBlockErrorCount), 1);
  EXPECT_EQ(Log(), "analyse cap.seed cap.parse ");
}

TEST_F(Pipeline, ModeOneReportsLocatorErrorsOnceOnAKeptResult) {
  MakeEngine();
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(CheckAll(kModeCheck, "Labas  rytas."), 1);
    EXPECT_EQ(Word(Host::kBlockErrorCount), 1) << "round " << round;
    EXPECT_EQ(Held()->Errors().size(), 1u) << "round " << round;
  }
}

TEST_F(Pipeline, ReuseOnlyAtParagraphOffsetZero) {
  MakeEngine();
  AddCapitalGrammar();
  paragraph_ = Cp1257("Pirmas. Labas rytas.");
  EXPECT_EQ(Check(kModeCheck, 8, 20), 0);
  EXPECT_EQ(Check(kModeCheck, 8, 20), 0);
  EXPECT_EQ(Log(), "analyse cap.seed cap.parse analyse cap.seed cap.parse ");
}

TEST_F(Pipeline, ModeFiveTokenizesThenModeOneKeepsTheTokens) {
  MakeEngine();
  AddMainGrammar();
  EXPECT_EQ(CheckAll(kModeTokenizeOnly, "Labas rytas."), 0);
  EXPECT_EQ(Word(Host::kBlockLength), 12);
  EXPECT_EQ(Word(Host::kBlockStatus), 0);
  EXPECT_EQ(Word(Host::kBlockErrorCount), 0);
  EXPECT_EQ(Log(), "");
  const CSentenceResult* tokenized = Held();
  EXPECT_EQ(Check(kModeCheck, 0, 12), 0);
  EXPECT_EQ(Held(), tokenized);
  EXPECT_EQ(Log(), "analyse main.seed main.parse ");
}

TEST_F(Pipeline, ModeTwoOnAParsedResultOnlyRewritesTheCount) {
  MakeEngine();
  AddCapitalGrammar({1, 2});
  EXPECT_EQ(CheckAll(kModeCheck, "Labas rytas."), 1);
  for (size_t offset : {Host::kBlockStart, Host::kBlockLength, Host::kBlockLengthAgain,
                        Host::kBlockZero1, Host::kBlockErrorCount}) {
    Host::WriteAt<uint16_t>(block_, offset, 77);
  }
  EXPECT_EQ(Check(kModeRecheck, 0, 12), 1);
  EXPECT_EQ(Word(Host::kBlockStart), 77) << "only the count words are written";
  EXPECT_EQ(Word(Host::kBlockLength), 77);
  EXPECT_EQ(Word(Host::kBlockLengthAgain), 77);
  EXPECT_EQ(Word(Host::kBlockErrorCount), 2);
  EXPECT_EQ(Word(Host::kBlockZero1), 0);
  EXPECT_EQ(Word(Host::kBlockStatus), 2);
  EXPECT_EQ(Log(), "analyse cap.seed cap.parse ");
}

TEST_F(Pipeline, ModeTwoOnAnUnparsedResultChecksAfresh) {
  MakeEngine();
  EXPECT_EQ(CheckAll(kModeCheck, "Kaina 5kg."), 1);
  EXPECT_EQ(Check(kModeRecheck, 0, 10), 1);
  ASSERT_NE(Held(), nullptr);
  EXPECT_EQ(Held()->Errors().size(), 1u);
  EXPECT_EQ(Word(Host::kBlockErrorCount), 1);
}

TEST_F(Pipeline, OtherModesTouchNothing) {
  MakeEngine();
  EXPECT_EQ(CheckAll(kModeCheck, "Kaina 5kg."), 1);
  unsigned char before[Host::kBlockSize];
  std::memcpy(before, block_, sizeof before);
  for (uint16_t mode : {0, 3, 4, 6, 7, 65535}) {
    EXPECT_EQ(Check(mode, 0, 10), 0) << "mode " << mode;
    EXPECT_EQ(std::memcmp(before, block_, sizeof before), 0) << "mode " << mode;
  }
}

TEST_F(Pipeline, EmptyRangeFreesTheResultInEveryMode) {
  MakeEngine();
  for (uint16_t mode : {1, 5, 9}) {
    EXPECT_EQ(CheckAll(kModeCheck, "Kaina 5kg."), 1);
    const size_t live = LiveResultCount();
    std::memset(block_, 0xEE, Host::kBlockResult);
    EXPECT_EQ(Check(mode, 4, 4), 0);
    EXPECT_EQ(LiveResultCount(), live - 1);
    EXPECT_EQ(Held(), nullptr);
    EXPECT_EQ(Word(Host::kBlockStart), 4);
    EXPECT_EQ(Word(Host::kBlockLength), 0);
    EXPECT_EQ(Word(Host::kBlockLengthAgain), 4);
    EXPECT_EQ(Word(Host::kBlockErrorCount), 0);
    EXPECT_EQ(Word(Host::kBlockStatus), 0);
    EXPECT_EQ(Word(14), 0xEEEE) << "offset 14 is never written";
  }
}

TEST_F(Pipeline, ReportCoversTheFirstSentenceAndTheSpacesAfterIt) {
  MakeEngine();
  // The spaces doubled after it are its own fault.
  EXPECT_EQ(CheckAll(kModeCheck, "Labas.   Kitas sakinys."), 1);
  EXPECT_EQ(Word(Host::kBlockLength), 9);
  EXPECT_EQ(Word(Host::kBlockLengthAgain), 9);
}

TEST_F(Pipeline, RangeStartingWithNulReportsLengthZero) {
  MakeEngine();
  paragraph_ = std::string("ab\0cd", 5);
  EXPECT_EQ(Check(kModeCheck, 2, 5), 0);
  EXPECT_EQ(Word(Host::kBlockLength), 0);
  EXPECT_EQ(Held()->Tokens().size(), 0u);
  EXPECT_EQ(Check(kModeCheck, 0, 5), 0);
  EXPECT_EQ(Word(Host::kBlockLength), 2) << "the text ends at the NUL";
}

// Spans found for the rest of a paragraph are reused only where they are still leftmost.
TEST_F(Pipeline, RecheckingAParagraphFromItsStartFindsItsFirstFaultAgain) {
  MakeEngine();
  paragraph_ = Cp1257("Kaina 5kg. Kaina 6kg. Gerai.");
  const struct {
    uint16_t start;
    uint16_t errorStart;  // 0 for no error
  } walk[] = {{0, 6}, {11, 6}, {22, 0}, {0, 6}, {22, 0}, {11, 6}, {0, 6}};
  for (const auto& step : walk) {
    const int rc = Check(kModeCheck, step.start, static_cast<uint16_t>(paragraph_.size()));
    const auto& errors = Held()->Errors();
    if (step.errorStart == 0) {
      EXPECT_EQ(rc, 0) << "from " << step.start;
      EXPECT_TRUE(errors.empty()) << "from " << step.start;
    } else {
      EXPECT_EQ(rc, 1) << "from " << step.start;
      ASSERT_EQ(errors.size(), 1u) << "from " << step.start;
      EXPECT_EQ(errors[0]->Start(), step.errorStart) << "from " << step.start;
    }
  }
  // Another paragraph that shares the tail is not mistaken for a suffix.
  paragraph_ = Cp1257("Kaina 7kg. Gerai.");
  EXPECT_EQ(Check(kModeCheck, 0, static_cast<uint16_t>(paragraph_.size())), 1);
}

TEST_F(Pipeline, ParseErrorOfANodeWithoutItemReportsOnStderr) {
  MakeEngine();
  RecordingGrammar grammar(&log_, "main", 0x2000000, {});
  CSentenceResult result;
  ::testing::internal::CaptureStderr();
  result.AddParseError(CErrorNode(), grammar);
  const std::string diagnostics = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(diagnostics.find("_matrixItem == 0"), std::string::npos);
  EXPECT_EQ(diagnostics.find('\n'), std::string::npos);
  ASSERT_EQ(result.Errors().size(), 1u);
  EXPECT_EQ(result.Errors()[0]->Code(), 0x2000000u);
  EXPECT_EQ(result.Errors()[0]->Message(), u"");
  EXPECT_EQ(result.Errors()[0]->TypeText(), u"rule-text-0");
}

}  // namespace
}  // namespace Ondrix::Grammar
