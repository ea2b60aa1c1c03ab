#include "flexana/morph_tags.h"

#include <gtest/gtest.h>

#include "common/morph_tag.h"

namespace Ondrix {
namespace {

struct NumberCase {
  const char* token;
  char number;
  char kase;
};

TEST(MorphTagsTest, NumberTagTakesNumberAndCaseFromTheDigits) {
  const NumberCase cases[] = {
      {"21", 's', '0'},  {"11", 'p', 'g'}, {"111", 's', '0'},  {"1", 's', '0'},
      {"10", 'p', 'g'},  {"20", 'p', 'g'}, {"25", 'p', '0'},   {"0", 'p', '0'},
      {"1,5", 'p', '0'}, {"15", 'p', 'g'}, {"19,0", 'p', 'g'}, {"2.000", 'p', 'g'},
  };
  for (const NumberCase& c : cases) {
    const std::string tag = MakeNumberTag(c.token);
    ASSERT_EQ(tag.size(), MorphTag::kLength) << c.token;
    EXPECT_EQ(tag[MorphTag::kPartOfSpeech], 'd') << c.token;
    EXPECT_EQ(tag[MorphTag::kNumber], c.number) << c.token << " -> " << tag;
    EXPECT_EQ(tag[MorphTag::kCase], c.kase) << c.token << " -> " << tag;
    std::string rest = tag;
    rest[0] = rest[MorphTag::kNumber] = rest[MorphTag::kCase] = '0';
    EXPECT_EQ(rest, std::string(MorphTag::kLength, '0')) << c.token;
  }
}

TEST(MorphTagsTest, PunctuationTagKeepsTheFirstByte) {
  const std::pair<const char*, char> cases[] = {{"...", '.'}, {"?!", '?'}, {",", ','}, {"", '0'}};
  for (const auto& [token, mark] : cases) {
    const std::string tag = MakePunctuationTag(token);
    EXPECT_EQ(tag.substr(0, 27), std::string(MorphTag::kPunctuationTag.substr(0, 27))) << token;
    EXPECT_EQ(tag[MorphTag::kPunctuationMark], mark) << token;
  }
}

TEST(MorphTagsTest, PartOfSpeechCodes) {
  const std::pair<char, const char*> cases[] = {
      {'a', "AJ"},   {'c', "CJ"},    {'d', "DIG"},  {'i', "IJ"},   {'m', "NUM"},
      {'n', "N"},    {'o', "ONO"},   {'p', "PR"},   {'q', "PART"}, {'r', "AV"},
      {'s', "PP"},   {'t', "PUNCT"}, {'v', "V"},    {'w', "AUX"},  {'x', "EXCL"},
      {'y', "ABBR"}, {'-', "NONE"},  {'b', "NONE"}, {'N', "NONE"},
  };
  for (const auto& [letter, code] : cases) {
    EXPECT_EQ(PartOfSpeechCode(letter, 1062), code) << letter;
  }
  EXPECT_EQ(PartOfSpeechCode('g', 1063), "PN");
  EXPECT_EQ(PartOfSpeechCode('g', 1062), "PC");
  EXPECT_EQ(PartOfSpeechCode('g', 1033), "PC");
}

TEST(MorphTagsTest, SpecialTagsAreFullLength) {
  EXPECT_EQ(MorphTag::kUnknownWordTag, "-" + std::string(27, '0'));
  EXPECT_EQ(MorphTag::kNumberTag, "d" + std::string(27, '0'));
  EXPECT_EQ(MorphTag::kPunctuationTag, "t" + std::string(27, '0'));
}

}  // namespace
}  // namespace Ondrix
