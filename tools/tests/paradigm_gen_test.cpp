#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/testing/test_support.h"

namespace Ondrix {
namespace {

using Testing::ReadFileBytes;
using Testing::RunProgram;
using Testing::TempDir;
namespace fs = std::filesystem;

fs::path Descriptions() { return Testing::SourceDir() / "lexiscope/pages/xsl/paradigms"; }

TEST(ParadigmGen, TheDescriptionsHoldTheTableCountsAndGiveTheSameOutputTwice) {
  TempDir dir;
  std::string out;
  ASSERT_EQ(RunProgram("paradigm-gen", {"--check", "--list", Descriptions().string()}, &out), 0)
      << out;
  for (const char* line : {"1031 56 ", "1033 15 ", "1036 17 ", "1049 99 ", "1062 48 ", "1063 44 "})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;

  const fs::path first = dir.Path() / "a.xsl";
  const fs::path second = dir.Path() / "b.xsl";
  ASSERT_EQ(RunProgram("paradigm-gen", {"--out", first.string(), Descriptions().string()}, &out),
            0);
  ASSERT_EQ(RunProgram("paradigm-gen", {"--out", second.string(), Descriptions().string()}, &out),
            0);
  const std::string text = ReadFileBytes(first);
  EXPECT_EQ(text, ReadFileBytes(second));
  EXPECT_NE(text.find("<xsl:template name=\"paradigmTables1049\">"), std::string::npos);
  EXPECT_EQ(text.find("{"), std::string::npos) << "an unfilled slot";
}

// Each case breaks one copy of the descriptions and names the file and line it expects.
TEST(ParadigmGen, AFaultyDescriptionFailsWithItsPlaceAndLeavesNoOutput) {
  struct Case {
    const char* name;
    const char* file;
    const char* from;
    const char* to;
    const char* where;
    const char* message;
  };
  const Case cases[] = {
      {"27-character tag", "1033.txt", "tag n00{N}{C}00000000000000000000000",
       "tag n00{N}{C}0000000000000000000000", "1033.txt:7:", "has 27 characters"},
      {"letter not allowed", "1033.txt", "tag n00{N}{C}00000000000000000000000",
       "tag n00{N}{C}000000000000000000000x0", "1033.txt:7:", "not allowed at position 26"},
      {"wrong position 0", "1033.txt", "tag n00{N}{C}00000000000000000000000",
       "tag a00{N}{C}00000000000000000000000", "1033.txt:7:", "does not start with"},
      {"unknown kind", "1033.txt", "kind noun\n", "kind nouns\n", "1033.txt:4:", "unknown kind"},
      {"header spans", "1062.txt", "head | Vīriešu dzimte*2 | Sieviešu dzimte*2",
       "head | Vīriešu dzimte*2 | Sieviešu dzimte*3", "1062.txt:", "header spans add up to 5"},
      {"wrong count", "1036.txt", "table fr.noun\n", "table fr.noun\n\n# removed\n", "", ""},
      {"tag twice", "1033.txt", "cols N = s: Singular | p: Plural",
       "cols N = s: Singular | s: Plural", "1033.txt:7:", "appears twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path copy = dir.Path() / "paradigms";
    fs::copy(Descriptions(), copy);
    std::string text = ReadFileBytes(copy / c.file);
    const size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos);
    if (std::string(c.name) == "wrong count") {
      // Drop the whole first table of the file.
      const size_t end = text.find("\n\n", at);
      text.erase(at, end - at + 1);
    } else {
      text.replace(at, std::string(c.from).size(), c.to);
    }
    std::ofstream(copy / c.file, std::ios::binary | std::ios::trunc) << text;
    const fs::path out = dir.Path() / "tables.xsl";
    std::ofstream(out) << "stale";
    std::string output;
    EXPECT_EQ(
        RunProgram("paradigm-gen", {"--check", "--out", out.string(), copy.string()}, &output), 1);
    if (std::string(c.name) == "wrong count") {
      EXPECT_NE(output.find("1036.txt:"), std::string::npos) << output;
      EXPECT_NE(output.find("16 tables, expected 17"), std::string::npos) << output;
    } else {
      EXPECT_NE(output.find(c.where), std::string::npos) << output;
      EXPECT_NE(output.find(c.message), std::string::npos) << output;
    }
    EXPECT_FALSE(fs::exists(out));
  }
}

TEST(ParadigmGen, WritesOneFixturePerTable) {
  TempDir dir;
  std::string out;
  ASSERT_EQ(RunProgram("paradigm-gen", {"--fixtures", dir.Path().string(), Descriptions().string()},
                       &out),
            0)
      << out;
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(dir.Path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 279u);
  const std::string noun = ReadFileBytes(dir.Path() / "en.noun.xml");
  EXPECT_NE(noun.find("descr=\"n00pg00000000000000000000000\""), std::string::npos) << noun;
}

}  // namespace
}  // namespace Ondrix
