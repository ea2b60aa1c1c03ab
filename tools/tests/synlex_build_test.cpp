// synlex-build as a program: the file it writes, byte by byte, its dump and its errors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "flexana/syntax_lexicon.h"
#include "platform/testing/test_support.h"

namespace Ondrix {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// In key order, so that the dump gives the same text back.
constexpr std::string_view kLines =
    "-\tab\tx10000\t2\n"
    "-\tmaja\tm10000\t2\n"
    "-\tmaja\tm2q000\t6\n"
    "-\tõun\to10000\t0\n"
    "c\tja\tj10000\t9\n"
    "v\ttegema\tabc0de\t3\n";

class SynlexBuildTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("SOURCE_DATE_EPOCH", "0", 1); }
  void TearDown() override { unsetenv("SOURCE_DATE_EPOCH"); }
  std::string Source(std::string_view text, const char* name = "in.tsv") {
    const std::string path = (dir_.Path() / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  int Run(const std::vector<std::string>& args, std::string* output) {
    return Testing::RunProgram("synlex-build", args, output);
  }
  Testing::TempDir dir_;
};

TEST_F(SynlexBuildTest, WritesTheLayoutAndDumpsTheLinesBack) {
  const std::string out = (dir_.Path() / "ee_flexana.lex").string();
  std::string output;
  ASSERT_EQ(Run({"--codepage", "1257", "--in", Source(kLines), "--out", out}, &output), 0)
      << output;
  const std::string bytes = Testing::ReadFileBytes(out);
  ASSERT_GT(bytes.size(), kLexFileHeaderSize + 3);

  const std::string_view title = "\r\nMain dictionary for Latvian morphology\r\n";
  EXPECT_EQ(bytes.substr(60, title.size()), title);
  EXPECT_EQ(bytes.substr(120, 37), "\r\nCreated: Thu Jan  1 00:00:00 1970\r\n");
  EXPECT_EQ(bytes.substr(160, 18), "\r\nLexVersion 2.0\r\n");
  EXPECT_EQ(bytes.substr(224, 12), std::string("\xEC\0\0\0\0\0\0\0\0\0\0\0", 12));
  EXPECT_EQ(bytes.substr(178, 46), std::string(46, '\0'));
  // The index: header length 0 and the count 5 in plain bytes, then the scrambled first key
  // "  " + "   " + "ab\0".
  EXPECT_EQ(bytes[236], 0);
  EXPECT_EQ(bytes.substr(237, 2), std::string("\x05\0", 2));
  const std::string key("     ab\0", 8);
  for (size_t i = 0; i < key.size(); ++i) {
    const uint8_t plain = static_cast<uint8_t>(key[i]);
    EXPECT_EQ(static_cast<uint8_t>(bytes[239 + i]),
              static_cast<uint8_t>(kSegmentScrambleKey + (kSegmentScrambleKey ^ plain)))
        << i;
  }

  std::string dump;
  ASSERT_EQ(Run({"--codepage", "1257", "--dump", out}, &dump), 0) << dump;
  EXPECT_EQ(dump, kLines);

  // Byte-identical when made again.
  const std::string again = (dir_.Path() / "again.lex").string();
  ASSERT_EQ(Run({"--codepage", "1257", "--in", Source(kLines), "--out", again}, &output), 0);
  EXPECT_EQ(Testing::ReadFileBytes(again), bytes);
}

TEST_F(SynlexBuildTest, BadLinesNameTheirPlaceAndLeaveNoFile) {
  const struct {
    const char* name;
    std::string text;
    const char* codePage;
    std::string reason;
  } cases[] = {
      {"three fields", "-\tmaja\tab0cde\n", "1257", "in.tsv:1: expected 4"},
      {"unknown letter", "x\tmaja\tab0cde\t1\n", "1257", "in.tsv:1: the letter"},
      {"five letters", "-\tok\tab0cd\t1\n-\tmaja\tab0cd\t1\n", "1257", "in.tsv:1: the letters"},
      {"count too big", "-\tok\tab0cde\t1\n-\tmaja\tab0cde\t256\n", "1257", "in.tsv:2: the count"},
      {"not in cp1251", "-\tõun\tab0cde\t1\n", "1251", "in.tsv:1: the lemma"},
      {"empty lemma", "-\t\tab0cde\t1\n", "1257", "in.tsv:1: empty lemma"},
  };
  for (const auto& c : cases) {
    const fs::path out = dir_.Path() / "bad.lex";
    std::string output;
    EXPECT_NE(
        Run({"--codepage", c.codePage, "--in", Source(c.text), "--out", out.string()}, &output), 0)
        << c.name;
    EXPECT_THAT(output, HasSubstr(c.reason)) << c.name;
    EXPECT_FALSE(fs::exists(out)) << c.name;
  }
  std::string output;
  EXPECT_NE(Run({"--codepage", "1252", "--in", Source(kLines), "--out", "x"}, &output), 0);
}

}  // namespace
}  // namespace Ondrix
