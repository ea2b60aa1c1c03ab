// The character tables and the multi-word lists of the word-forms engine.
#include "flexana/character_tables.h"

#include <gtest/gtest.h>

#include "flexana/multi_words.h"
#include "platform/locale.h"

namespace Ondrix {
namespace {

size_t Members(const CharClassTable& table) {
  size_t count = 0;
  for (const int32_t member : table) count += member != 0;
  return count;
}

TEST(CharacterTables, HoldTheirByteLists) {
  const CharacterTables& standard = DefaultCharacterTables();
  const CharacterTables& baltic = BalticCharacterTables();
  EXPECT_EQ(Members(*standard.letters), 120u);
  EXPECT_EQ(Members(*standard.upperCase), 60u);
  EXPECT_EQ(Members(*standard.punctuation), 47u);
  EXPECT_EQ(Members(*baltic.letters), 84u);
  EXPECT_EQ(Members(*baltic.upperCase), 42u);
  EXPECT_EQ(baltic.punctuation, standard.punctuation);
  for (unsigned byte : {0xD7u, 0xF7u, 0xA9u, 0xB9u}) {
    EXPECT_FALSE((*standard.letters)[byte]) << std::hex << byte;
  }
  for (unsigned byte = 0; byte < 256; ++byte) {
    for (const CharacterTables* tables : {&standard, &baltic}) {
      if ((*tables->upperCase)[byte]) {
        EXPECT_TRUE((*tables->letters)[byte]) << std::hex << byte;
      }
      if ((*tables->letters)[byte]) {
        EXPECT_FALSE((*tables->punctuation)[byte]) << std::hex << byte;
      }
    }
    // In code page 1257 every Baltic letter above ASCII has its partner 32 bytes away.
    if (byte >= 0xC0 && (*baltic.upperCase)[byte]) {
      EXPECT_TRUE((*baltic.letters)[byte + 32]) << std::hex << byte;
      EXPECT_FALSE((*baltic.upperCase)[byte + 32]) << std::hex << byte;
    }
  }
  for (char digit = '0'; digit <= '9'; ++digit) {
    EXPECT_FALSE((*standard.letters)[static_cast<unsigned char>(digit)]);
    EXPECT_FALSE((*standard.punctuation)[static_cast<unsigned char>(digit)]);
  }
}

TEST(CharacterTables, UpperCaseBytesFollowEachCodePage) {
  EXPECT_EQ(UpperCaseBytes(1257)[0xE2], 0xC2);  // ā → Ā
  EXPECT_EQ(UpperCaseBytes(1251)[0xB8], 0xA8);  // ё → Ё
  EXPECT_EQ(UpperCaseBytes(1252)[0xFF], 0x9F);  // ÿ → Ÿ
  EXPECT_EQ(UpperCaseBytes(1252)[0xDF], 0xDF);  // ß has no single upper-case letter
  EXPECT_EQ(UpperCaseBytes(1252)['-'], '-');
  EXPECT_EQ(UpperCaseBytes(437)['a'], 'a');
}

std::string Baltic(std::u16string_view text) {
  std::string bytes;
  ToCodePage(1257, text, &bytes);
  return bytes;
}

TEST(MultiWordList, HoldsThePhrasesOfEachLanguageInCodePage1257) {
  const auto latvian = MultiWordList(1062);
  const auto lithuanian = MultiWordList(1063);
  ASSERT_EQ(latvian.size(), 61u);
  ASSERT_EQ(lithuanian.size(), 32u);
  EXPECT_EQ(latvian.front(), "cik vien ");
  EXPECT_EQ(latvian[3], Baltic(u"kā rezultātā "));
  EXPECT_EQ(latvian[7], Baltic(u"pēc tam kad "));
  EXPECT_EQ(latvian.back(), "sazin kur ");
  EXPECT_EQ(lithuanian.front(), Baltic(u"bet užtat "));
  EXPECT_EQ(lithuanian.back(), "vos tik ");
  for (const auto& list : {latvian, lithuanian}) {
    for (const std::string& phrase : list) {
      EXPECT_TRUE(phrase.ends_with(' ') && phrase.find('?') == std::string::npos) << phrase;
    }
  }
  EXPECT_TRUE(MultiWordList(1033).empty());
}

}  // namespace
}  // namespace Ondrix
