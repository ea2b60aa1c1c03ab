// grm-build: descriptions written as rules files that the grammar library reads back, and
// descriptions refused with their line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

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
