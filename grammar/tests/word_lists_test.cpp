// The word lists carried as resources, and their parsing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grammar/engine/word_lists.h"
#include "platform/locale.h"

namespace Ondrix::Grammar {
namespace {

std::string Join(const WordList& list) {
  std::string out;
  for (const auto& entry : list) out += Utf16ToUtf8(entry) + "|";
  return out;
}

TEST(WordListResources, ParseToTheirEntryCounts) {
  const WordList sentenceFinal = ParseWordList(LoadWordListResource(101));
  const WordList abbreviations = ParseWordList(LoadWordListResource(102));
  WordList multiWord = ParseWordList(LoadWordListResource(103));
  EXPECT_EQ(sentenceFinal.size(), 6u);
  EXPECT_EQ(sentenceFinal.count(u"r."), 1u);
  EXPECT_EQ(abbreviations.size(), 185u);
  EXPECT_EQ(abbreviations.count(u"žr."), 1u);
  EXPECT_EQ(abbreviations.count(u"el. pšt."), 1u);
  EXPECT_EQ(multiWord.size(), 146u);
  AddCapitalisedVariants(multiWord);
  EXPECT_EQ(multiWord.size(), 286u);
  EXPECT_EQ(multiWord.count(u"Vis tiek"), 1u);
  EXPECT_EQ(multiWord.count(u"Kas gi"), 1u);
  EXPECT_EQ(multiWord.count(u"šiek tiek"), 1u);
  EXPECT_EQ(multiWord.count(u"Šiek tiek"), 0u);
}

TEST(WordListResources, AreCodePage1257WithTheirLineEnds) {
  const auto bytes = [](uint16_t id) {
    const auto data = LoadWordListResource(id);
    return std::string(reinterpret_cast<const char*>(data.data()), data.size());
  };
  EXPECT_EQ(bytes(101), "t. t.\r\npan.\r\netc.\r\nkt.\r\ntir.\r\nr.");
  const std::string abbreviations = bytes(102);
  EXPECT_EQ(abbreviations.substr(abbreviations.size() - 11), "\r\n\xFEml.\r\n\xFEr.");
  const std::string multiWord = bytes(103);
  EXPECT_EQ(multiWord.substr(multiWord.size() - 15), "\r\n\xF0iek tiek\r\n\r\n");
  EXPECT_TRUE(LoadWordListResource(104).empty());
}

TEST(WordLists, SplitSkipsEmptyLinesWithOrWithoutAFinalLineEnd) {
  const struct {
    const char16_t* text;
    const char* expected;
  } cases[] = {
      {u"a\r\n\r\nb", "a|b|"},
      {u"a\r\n\r\nb\r\n", "a|b|"},
      {u"b\na\rc\n\n", "a|b|c|"},
      {u"a\r\na", "a|"},
      {u"", ""},
      {u"\r\n", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Join(SplitWordListLines(c.text)), c.expected) << Utf16ToUtf8(c.text);
  }
}

TEST(WordLists, CapitalisedVariantsOnlyForAtoZ) {
  const struct {
    const char16_t* entry;
    const char* expected;
  } cases[] = {
      {u"vis tiek", "Vis tiek|vis tiek|"},
      {u"šiek tiek", "šiek tiek|"},
      {u"ąžuolas", "ąžuolas|"},
      {u"Šri Lanka", "Šri Lanka|"},
      {u"5 FP", "5 FP|"},
      {u"zebras", "Zebras|zebras|"},
  };
  for (const auto& c : cases) {
    WordList list{c.entry};
    AddCapitalisedVariants(list);
    EXPECT_EQ(Join(list), c.expected) << Utf16ToUtf8(c.entry);
  }
}

}  // namespace
}  // namespace Ondrix::Grammar
