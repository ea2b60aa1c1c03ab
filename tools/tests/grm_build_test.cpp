// grm-build: descriptions written as rules files that the grammar library reads back, and
// descriptions refused with their line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "grammar/engine/lex_rules.h"
#include "grammar/engine/parse_rules.h"
#include "platform/testing/test_support.h"

namespace {

namespace fs = std::filesystem;
using Ondrix::Testing::RunProgram;
using Ondrix::Testing::SourceDir;

TEST(GrmBuild, DescriptionsBecomeFilesTheLibraryReads) {
  Ondrix::Testing::TempDir dir("grmbuild");
  const fs::path data = SourceDir() / "grammar/tests/data";
  std::string output;
  ASSERT_EQ(RunProgram(
                "grm-build",
                {(data / "gramrules.desc").string(), "-o", (dir.Path() / "gramrules.grm").string()},
                &output),
            0)
      << output;
  ASSERT_EQ(RunProgram("grm-build",
                       {(data / "lexrules.desc").string(), "-o",
                        (dir.Path() / "Lexrules.grm").string(), "--buckets", "6"},
                       &output),
            0)
      << output;
  ::testing::internal::CaptureStderr();
  Ondrix::Grammar::CParseRules rules((dir.Path() / "gramrules.grm").string(), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  uint32_t id = 0;
  EXPECT_TRUE(rules.FindWordId(u"ERR", &id));
  EXPECT_EQ(id, 5u);
  EXPECT_EQ(rules.SymbolType(5), 3);
  EXPECT_EQ(rules.GetRuleDescription(2), u"Nesuderinta giminė");
  EXPECT_EQ(rules.GetRuleRebuildInfo(2), "2 1 'x'\n");
  EXPECT_EQ(rules.FunctionCount(), 2u);
  Ondrix::Grammar::CLexRules lex((dir.Path() / "Lexrules.grm").string());
  EXPECT_EQ(lex.Message(), u"Netinkamas žodis");
  EXPECT_EQ(rules.SentenceStartRule(), 0u);
  EXPECT_FALSE(rules.MainGrammarAfterCapitals());
}

// The engine's switches are rules of their own that the library finds; each is off without
// its line.
TEST(GrmBuild, SwitchesOfTheEngineAreRulesTheLibraryFinds) {
  namespace G = Ondrix::Grammar;
  const struct {
    const char* description;
    uint32_t sentenceStart;
    bool mainGrammarAfterCapitals;
    std::vector<const char*> readings;  // the reading switches on
  } cases[] = {
      {"symbol a\nrule 1 a a -> a\n", 0, false, {}},
      {"symbol a\nsentence-start 40\n", 40, false, {}},
      {"symbol a\nmain-grammar-after-capitals 41\n", 0, true, {}},
      {"symbol a\nmain-grammar-after-capitals 41\nsentence-start 40\nrule 2 a a -> a\n",
       40,
       true,
       {}},
      {"symbol a\nforeign-opening-quote 42\n", 0, false, {G::kForeignOpeningQuoteSymbol}},
      {"symbol a\nname-before-apostrophe 43\nname-with-capital-last 44\n",
       0,
       false,
       {G::kNameBeforeApostropheSymbol, G::kNameWithCapitalLastSymbol}},
  };
  for (const auto& c : cases) {
    Ondrix::Testing::TempDir dir("grmbuild");
    std::ofstream(dir.Path() / "d.desc") << c.description;
    std::string output;
    const fs::path out = dir.Path() / "CAPrules.grm";
    ASSERT_EQ(
        RunProgram("grm-build", {(dir.Path() / "d.desc").string(), "-o", out.string()}, &output), 0)
        << output;
    G::CParseRules rules(out.string(), G::kCapitalGrammarCodeFlag);
    EXPECT_EQ(rules.SentenceStartRule(), c.sentenceStart) << c.description;
    EXPECT_EQ(rules.MainGrammarAfterCapitals(), c.mainGrammarAfterCapitals) << c.description;
    for (const char* symbol : {G::kForeignOpeningQuoteSymbol, G::kNameBeforeApostropheSymbol,
                               G::kNameWithCapitalLastSymbol}) {
      const bool on = std::find(c.readings.begin(), c.readings.end(), symbol) != c.readings.end();
      EXPECT_EQ(rules.HasSwitch(symbol), on) << c.description << symbol;
    }
  }
}

TEST(GrmBuild, MapNamesTheFieldsOfTheWrittenFile) {
  Ondrix::Testing::TempDir dir("grmbuild");
  const fs::path data = SourceDir() / "grammar/tests/data";
  const fs::path out = dir.Path() / "gramrules.grm";
  std::string map;
  ASSERT_EQ(RunProgram("grm-build",
                       {(data / "gramrules.desc").string(), "-o", out.string(), "--map"}, &map),
            0)
      << map;
  const std::string bytes = Ondrix::Testing::ReadFileBytes(out);
  // Every line's offset holds its value, and the header comes first.
  EXPECT_EQ(map.rfind("symbolCount 54 5\nruleCount 58 2\n", 0), 0u) << map;
  for (const char* field : {"symbolIds.buckets", "symbolIds.dataPos", "symbolIds.dataSize",
                            "symbolIds.firstEntry", "symbolIds.firstKeyLength", "functions.count",
                            "ruleMap.firstListCount", "parentItems.dataSize"}) {
    EXPECT_NE(map.find(std::string("\n") + field + " "), std::string::npos) << field;
  }
  std::istringstream lines(map);
  std::string name;
  uint64_t offset = 0, value = 0;
  while (lines >> name >> offset >> value) {
    ASSERT_LE(offset + 4, bytes.size()) << name;
    uint32_t stored = 0;
    std::memcpy(&stored, bytes.data() + offset, 4);
    EXPECT_EQ(stored, value) << name;
  }
  ASSERT_EQ(RunProgram("grm-build",
                       {(data / "lexrules.desc").string(), "-o", out.string(), "--map"}, &map),
            0);
  EXPECT_EQ(map.rfind("tablePos 110 114\nrules.buckets 114 ", 0), 0u) << map;
}

TEST(GrmBuild, OutputIsTheSameForTheSameInput) {
  Ondrix::Testing::TempDir dir("grmbuild");
  const fs::path desc = SourceDir() / "grammar/tests/data/gramrules.desc";
  std::string output;
  auto build = [&](std::vector<std::string> args, const char* name) {
    args.insert(args.end(), {"-o", (dir.Path() / name).string()});
    EXPECT_EQ(RunProgram("grm-build", args, &output), 0) << output;
    return Ondrix::Testing::ReadFileBytes(dir.Path() / name);
  };
  EXPECT_EQ(build({desc.string()}, "a.grm"), build({desc.string()}, "b.grm"));
  const std::string generated = build({"--generate-rules", "300", "--seed", "5"}, "c.grm");
  EXPECT_EQ(generated, build({"--generate-rules", "300", "--seed", "5"}, "d.grm"));
  EXPECT_NE(generated, build({"--generate-rules", "300", "--seed", "6"}, "e.grm"));
  ::testing::internal::CaptureStderr();
  Ondrix::Grammar::CParseRules rules((dir.Path() / "c.grm").string(), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  uint32_t id = 0;
  EXPECT_TRUE(rules.FindWordId(u"a", &id));
  EXPECT_GT(rules.FunctionCount(), 0u);
  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{"--generate-rules", "0", "-o", "x"},
        {"--generate-rules", "10", desc.string(), "-o", "x"},
        {"--generate-rules", "-3", "-o", "x"},
        {"--seed", "1", "-o", "x"}}) {
    EXPECT_NE(RunProgram("grm-build", bad, &output), 0) << bad[1];
  }
}

TEST(GrmBuild, BadDescriptionsNameTheirLineAndWriteNothing) {
  const struct {
    const char* what;
    std::string text;
    std::string reason;
  } cases[] = {
      {"unknown symbol", "symbol a\nrule 1 a b -> a\n", "d.desc:2: unknown symbol b"},
      {"rule twice", "symbol a\nrule 1 a a -> a\nrule 1 a a -> a\n", "d.desc:3: rule given twice"},
      {"long message", "message \"" + std::string(100, 'x') + "\"\n",
       "d.desc:1: the message takes at most 99 bytes"},
      {"unknown statement", "# comment\n\nsymbols a\n", "d.desc:3: unknown statement"},
      {"open quote", "function 1 \"1.2 == 2.2\n", "d.desc:1: a quoted text is not closed"},
      {"undeclared function", "symbol a\nfunction 1 \"1.2 == 2.2\\n\"\nrule 1 a a -> a if 2\n",
       "d.desc:3: function 2 is not one of the functions 1 to 1"},
      {"gap in the function ids",
       "symbol a\nfunction 1 \"1.2 == 2.2\\n\"\nfunction 3 \"1.3 == 2.3\\n\"\n",
       "function ids run from 1 without gaps: 3 of 2 functions"},
      {"function twice", "function 1 \"1.2 == 2.2\\n\"\nfunction 1 \"1.3 == 2.3\\n\"\n",
       "d.desc:2: function given twice"},
      {"sentence-start rule twice", "symbol a\nrule 7 a a -> a\nsentence-start 7\n",
       "d.desc:3: rule given twice"},
      {"switch rule twice", "symbol a\nsentence-start 7\nmain-grammar-after-capitals 7\n",
       "d.desc:3: rule given twice"},
      {"switch without an id", "symbol a\nmain-grammar-after-capitals\n",
       "d.desc:2: unknown statement"},
      {"switch with id 0", "symbol a\nmain-grammar-after-capitals 0\n", "d.desc:2: bad rule id"},
  };
  for (const auto& c : cases) {
    Ondrix::Testing::TempDir dir("grmbuild");
    std::ofstream(dir.Path() / "d.desc") << c.text;
    std::string output;
    const fs::path out = dir.Path() / "out.grm";
    EXPECT_NE(
        RunProgram("grm-build", {(dir.Path() / "d.desc").string(), "-o", out.string()}, &output), 0)
        << c.what;
    EXPECT_NE(output.find(c.reason), std::string::npos) << c.what << ": " << output;
    EXPECT_FALSE(fs::exists(out)) << c.what;
  }
}

}  // namespace
