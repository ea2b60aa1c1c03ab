#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "lexiscope/engine/interface_languages.h"
#include "platform/testing/test_support.h"

namespace Ondrix {
namespace {

using Testing::ReadFileBytes;
using Testing::RunProgram;
using Testing::TempDir;
namespace fs = std::filesystem;

fs::path Descriptions() { return Testing::SourceDir() / "lexiscope/pages/xsl/paradigms"; }

// The "languages" line of the label texts, from the program's interface languages.
std::string LanguagesLine(uint32_t last) {
  std::string line = "languages";
  for (size_t i = 0; i < Lexiscope::kInterfaceLanguages.size(); ++i) {
    const bool isLast = i + 1 == Lexiscope::kInterfaceLanguages.size();
    line += (i ? " | " : " ") +
            std::to_string(isLast && last ? last : Lexiscope::kInterfaceLanguages[i]);
  }
  return line;
}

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

// Each case breaks one copy of the descriptions or of the label texts and names the file and
// line it expects.
TEST(ParadigmGen, AFaultyDescriptionFailsWithItsPlaceAndLeavesNoOutput) {
  struct Case {
    std::string name;
    std::string file;
    std::string from;
    std::string to;
    std::string where;
    std::string message;
  };
  const Case cases[] = {
      {"27-character tag", "1033.txt", "tag n00{N}{C}00000000000000000000000",
       "tag n00{N}{C}0000000000000000000000", "1033.txt:7:", "has 27 characters"},
      {"letter not allowed", "1033.txt", "tag n00{N}{C}00000000000000000000000",
       "tag n00{N}{C}000000000000000000000x0", "1033.txt:7:", "not allowed at position 26"},
      {"wrong position 0", "1033.txt", "tag n00{N}{C}00000000000000000000000",
       "tag a00{N}{C}00000000000000000000000", "1033.txt:7:", "does not start with"},
      {"unknown kind", "1033.txt", "kind noun\n", "kind nouns\n", "1033.txt:4:", "unknown kind"},
      {"header spans", "1062.txt", "head | masculine*2 | feminine*2",
       "head | masculine*2 | feminine*3", "1062.txt:", "header spans add up to 5"},
      {"wrong count", "1036.txt", "table fr.noun\n", "table fr.noun\n\n# removed\n", "", ""},
      {"tag twice", "1033.txt", "cols N = s: singular | p: plural",
       "cols N = s: singular | s: plural", "1033.txt:7:", "appears twice"},
      {"header label without texts", "1033.txt", "rows C = n: nominative | g: genitive",
       "rows C = n: nominative | g: Genitive",
       "1033.txt:9:", "label \"Genitive\" has no texts in labels.txt"},
      {"caption part without texts", "1033.txt", "caption noun\n", "caption noun (plurals)\n",
       "1033.txt:6:", "label \"plurals\" has no texts"},
      {"caption without its bracket", "1033.txt", "caption noun\n", "caption noun (plural\n",
       "1033.txt:6:", "expected \"caption key\""},
      {"empty label", "1033.txt", "rows C = n: nominative | g: genitive",
       "rows C = n: nominative | g: ", "1033.txt:9:", "label \"\" has no texts"},
      {"text missing", "labels.txt", "nominative: Nominative | Nominatīvs | Vardininkas",
       "nominative: Nominative | Nominatīvs", "labels.txt:",
       "label nominative needs a text in each of the " +
           std::to_string(Lexiscope::kInterfaceLanguages.size()) + " languages"},
      {"empty text", "labels.txt", "nominative: Nominative | Nominatīvs | Vardininkas",
       "nominative: Nominative | Nominatīvs | \"\"",
       "labels.txt:", "label nominative needs a text in each"},
      {"label twice", "labels.txt", "nominative: Nominative | Nominatīvs | Vardininkas",
       "nominative: Nominative | Nominatīvs | Vardininkas\nnominative: A | B | C",
       "labels.txt:", "label nominative is given twice"},
      {"label no table uses", "labels.txt", "nominative: Nominative | Nominatīvs | Vardininkas",
       "nominative: Nominative | Nominatīvs | Vardininkas\nnominal: A | B | C",
       "labels.txt:", "label nominal is used by no table"},
      {"not the interface languages", "labels.txt", LanguagesLine(0), LanguagesLine(1049),
       "labels.txt:", "the languages are the program's interface languages"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path copy = dir.Path() / "paradigms";
    fs::copy(Descriptions(), copy);
    std::string text = ReadFileBytes(copy / c.file);
    const size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos);
    if (c.name == "wrong count") {
      // Drop the whole first table of the file.
      const size_t end = text.find("\n\n", at);
      text.erase(at, end - at + 1);
    } else {
      text.replace(at, c.from.size(), c.to);
    }
    std::ofstream(copy / c.file, std::ios::binary | std::ios::trunc) << text;
    const fs::path out = dir.Path() / "tables.xsl";
    std::ofstream(out) << "stale";
    std::string output;
    EXPECT_EQ(
        RunProgram("paradigm-gen", {"--check", "--out", out.string(), copy.string()}, &output), 1);
    if (c.name == "wrong count") {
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
