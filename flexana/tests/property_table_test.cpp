#include "flexana/property_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/testing/test_support.h"

namespace Ondrix {
namespace {

using ::testing::ElementsAre;
using Strings = std::vector<std::string>;

struct FileShape {
  bool byteOrderMark = true;
  bool oddLastByte = false;
};

// Writes text as UTF-16LE bytes, as the property files are stored.
std::string WriteTable(const Testing::TempDir& dir, std::u16string_view text,
                       FileShape shape = {}) {
  std::string bytes;
  if (shape.byteOrderMark) bytes += "\xFF\xFE";
  for (const char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  if (shape.oddLastByte) bytes.push_back('x');
  const std::string path = (dir.Path() / "1062.txt").string();
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

constexpr UINT kBaltic = 1257;

class PropertyTableTest : public ::testing::Test {
 protected:
  Testing::TempDir dir_;
  CPropertyTable table_;
};

TEST_F(PropertyTableTest, IndexesEveryTripleThreeWays) {
  const auto path = WriteTable(dir_, u"vārds vārdu n0msa\r\nvārds vārdu n0mpg\nvārds vārdi n0mpn");
  ASSERT_EQ(table_.Load(path, kBaltic), 1);
  // 'ā' is 0xE2 in code page 1257.
  const std::string vards = "v\xE2rds", vardu = "v\xE2rdu";
  EXPECT_THAT(table_.FindByForm(vardu), ElementsAre(vards + "\tn0msa", vards + "\tn0mpg"));
  EXPECT_THAT(table_.FindForms(vards, "n0mpn"), ElementsAre("v\xE2rdi"));
  EXPECT_THAT(table_.FindLemmaForms(vards, 'n'),
              ElementsAre(vardu + "\tn0msa", vardu + "\tn0mpg", "v\xE2rdi\tn0mpn"));
  EXPECT_TRUE(table_.FindLemmaForms(vards, 'v').empty());
  EXPECT_TRUE(table_.FindByForm("V\xE2rdu").empty()) << "keys compare byte by byte";
  table_.Clear();
  EXPECT_TRUE(table_.FindByForm(vardu).empty());
}

TEST_F(PropertyTableTest, FileShapesReadAlike) {
  const struct {
    const char* name;
    FileShape shape;
  } shapes[] = {{"with mark", {true, false}},
                {"without mark", {false, false}},
                {"odd last byte", {true, true}}};
  for (const auto& s : shapes) {
    const auto path = WriteTable(dir_, u"galds galdam n0msd", s.shape);
    ASSERT_EQ(table_.Load(path, kBaltic), 1) << s.name;
    EXPECT_THAT(table_.FindByForm("galdam"), ElementsAre("galds\tn0msd")) << s.name;
  }
}

TEST_F(PropertyTableTest, IncompleteLastEntryIsIgnored) {
  ASSERT_EQ(table_.Load(WriteTable(dir_, u"a b c d e"), kBaltic), 1);
  EXPECT_THAT(table_.FindByForm("b"), ElementsAre("a\tc"));
  EXPECT_TRUE(table_.FindByForm("e").empty());
}

TEST_F(PropertyTableTest, DuplicatesAndLongTagsAreKept) {
  const std::u16string tag30 = u"n0msn0000000000000000000000012";
  ASSERT_EQ(table_.Load(WriteTable(dir_, u"a b t\na b t\nx y " + tag30), kBaltic), 1);
  EXPECT_THAT(table_.FindByForm("b"), ElementsAre("a\tt", "a\tt"));
  EXPECT_THAT(table_.FindForms("a", "t"), ElementsAre("b", "b"));
  EXPECT_THAT(table_.FindByForm("y"), ElementsAre("x\tn0msn0000000000000000000000012"));
}

TEST_F(PropertyTableTest, UnmappableCharactersBecomeQuestionMarks) {
  ASSERT_EQ(table_.Load(WriteTable(dir_, u"дом дома n0msg"), kBaltic), 1);
  EXPECT_THAT(table_.FindByForm("????"), ElementsAre("???\tn0msg"));
}

TEST_F(PropertyTableTest, MissingFileOrBadCodePageGivesZeroAndAnEmptyTable) {
  ASSERT_EQ(table_.Load(WriteTable(dir_, u"a b t"), kBaltic), 1);
  EXPECT_EQ(table_.Load((dir_.Path() / "none.txt").string(), kBaltic), 0);
  EXPECT_TRUE(table_.FindByForm("b").empty());
  EXPECT_EQ(table_.Load(WriteTable(dir_, u"a b t"), 65001), 0);
  EXPECT_TRUE(table_.FindByForm("b").empty());
}

}  // namespace
}  // namespace Ondrix
