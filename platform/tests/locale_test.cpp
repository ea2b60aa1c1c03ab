#include "platform/locale.h"

#include <gtest/gtest.h>

#include <string>

#include <thread>
#include "platform/testing/test_support.h"

namespace Ondrix {
namespace {

std::string Hex(std::string_view bytes) { return Testing::HexBytes(bytes); }

using Testing::Units;

TEST(LanguageTable, KnowsEachLanguageAndItsCodePage) {
  struct Row {
    LCID lcid;
    const char* locale;
    UINT codePage;
  };
  const Row rows[] = {{1031, "de_DE", 1252}, {1033, "en_US", 1252}, {1036, "fr_FR", 1252},
                      {1049, "ru_RU", 1251}, {1061, "et_EE", 1257}, {1062, "lv_LV", 1257},
                      {1063, "lt_LT", 1257}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.lcid);
    const LanguageInfo* lang = FindLanguage(row.lcid);
    ASSERT_NE(lang, nullptr);
    EXPECT_STREQ(lang->locale, row.locale);
    EXPECT_EQ(lang->ansiCodePage, row.codePage);
    EXPECT_EQ(AnsiCodePageOf(row.lcid), row.codePage);
  }
  EXPECT_EQ(std::u16string(FindLanguage(1062)->englishName), u"Latvian");
  EXPECT_EQ(FindLanguage(1058), nullptr);
  EXPECT_EQ(AnsiCodePageOf(1058), 0u);
}

struct EncodeRow {
  const char* name;
  UINT codePage;
  std::u16string text;
  std::string bytes;
};

TEST(CodePages, EncodeTable) {
  const EncodeRow rows[] = {
      {"latvian k with cedilla", 1257, u"kaķis", "\x6b\x61\xed\x69\x73"},
      {"baltic letters", 1257, u"ĀČĒĢĪĶĻŅŠŪŽąčęėįšųūž",
       "\xc2\xc8\xc7\xcc\xce\xcd\xcf\xd2\xd0\xdb\xde"
       "\xe0\xe8\xe6\xeb\xe1\xf0\xf8\xfb\xfe"},
      {"euro sign", 1257, u"€", "\x80"},
      {"cyrillic is not baltic", 1257, u"ЁЖ", "??"},
      {"russian", 1251, u"Привет, ёж", "\xcf\xf0\xe8\xe2\xe5\xf2, \xb8\xe6"},
      {"latvian is not cyrillic", 1251, u"ķ", "?"},
      {"french", 1252, u"café Ÿ", "caf\xe9 \x9f"},
      {"no best fit for a macron", 1252, u"ā", "?"},
      {"system code page is 1252", CP_ACP, u"é€", "\xe9\x80"},
      {"a surrogate pair is one code point", 1257, u"a\U0001F600b", "a?b"},
      {"lone lead surrogate", 1257, std::u16string(u"\xD800x"), "?x"},
      {"lone trail surrogate", 1257, std::u16string(u"x\xDC00"), "x?"},
      {"reversed pair", 1251, std::u16string(u"\xDC00\xD800"), "??"},
      {"embedded NUL kept", 1252, std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
      {"empty", 1257, u"", ""},
  };
  for (const EncodeRow& row : rows) {
    SCOPED_TRACE(std::string(row.name) + " input " + Units(row.text));
    std::string out = "stale";
    ASSERT_TRUE(ToCodePage(row.codePage, row.text, &out));
    EXPECT_EQ(Hex(out), Hex(row.bytes));
  }
}

TEST(CodePages, DecodeTable) {
  const EncodeRow rows[] = {
      {"latvian", 1257, u"kaķis", "\x6b\x61\xed\x69\x73"},
      {"undefined byte", 1257, u"a\uFFFDb\uFFFD",
       "a\xa1"
       "b\xa5"},
      {"russian", 1251, u"АЯёЁ", "\xc0\xdf\xb8\xa8"},
      {"euro and C1 gap of 1252", 1252, u"€\u0081", "\x80\x81"},
      {"system code page", CP_ACP, u"é", "\xe9"},
      {"embedded NUL kept", 1251, std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
  };
  for (const EncodeRow& row : rows) {
    SCOPED_TRACE(std::string(row.name) + " input " + Hex(row.bytes));
    std::u16string out = u"stale";
    ASSERT_TRUE(FromCodePage(row.codePage, row.bytes, &out));
    EXPECT_EQ(Units(out), Units(row.text));
  }
}

TEST(CodePages, EveryDefinedByteRoundTrips) {
  for (UINT codePage : {1251u, 1252u, 1257u}) {
    SCOPED_TRACE(codePage);
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    std::u16string text;
    ASSERT_TRUE(FromCodePage(codePage, all, &text));
    ASSERT_EQ(text.size(), 256u);
    int undefined = 0;
    for (int b = 0; b < 256; ++b) {
      if (text[b] == 0xFFFD) {
        ++undefined;
        continue;
      }
      std::string back;
      ASSERT_TRUE(ToCodePage(codePage, text.substr(b, 1), &back));
      EXPECT_EQ(Hex(back), Hex(all.substr(b, 1))) << "unit " << Units(text.substr(b, 1));
    }
    // Only windows-1257 leaves bytes undefined (0xA1 and 0xA5).
    EXPECT_EQ(undefined, codePage == 1257 ? 2 : 0);
  }
}

TEST(CodePages, UnknownCodePageFails) {
  std::string bytes = "kept";
  std::u16string text = u"kept";
  EXPECT_FALSE(ToCodePage(65001, u"x", &bytes));
  EXPECT_FALSE(FromCodePage(437, "x", &text));
  EXPECT_EQ(bytes, "kept");
  EXPECT_EQ(text, u"kept");
}

TEST(Utf8, ConversionTable) {
  struct Row {
    const char* name;
    std::string utf8;
    std::u16string utf16;
  };
  const Row rows[] = {
      {"ascii", "word", u"word"},
      {"latvian", "kaķis", u"kaķis"},
      {"supplementary", "\xf0\x9f\x98\x80", u"\U0001F600"},
      {"embedded NUL", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"empty", "", u""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Units(Utf8ToUtf16(row.utf8)), Units(row.utf16));
    EXPECT_EQ(Hex(Utf16ToUtf8(row.utf16)), Hex(row.utf8));
  }
}

TEST(Utf8, IllFormedInputBecomesReplacementCharacters) {
  struct Row {
    const char* name;
    std::string utf8;
    std::u16string utf16;
  };
  const Row rows[] = {
      {"stray continuation", "a\x80z", u"a\uFFFDz"},
      {"overlong NUL", "\xc0\x80", u"\uFFFD\uFFFD"},
      {"truncated sequence is one subpart", "\xe2\x82z", u"\uFFFDz"},
      {"encoded surrogate", "\xed\xa0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"byte never used", "\xff", u"\uFFFD"},
      {"truncated at end", "ok\xf0\x9f", u"ok\uFFFD"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.name) + " input " + Hex(row.utf8));
    EXPECT_EQ(Units(Utf8ToUtf16(row.utf8)), Units(row.utf16));
  }
  EXPECT_EQ(Hex(Utf16ToUtf8(std::u16string(u"a\xD800"))), Hex("a\xef\xbf\xbd"));
  EXPECT_EQ(Hex(Utf16ToUtf8(std::u16string(u"\xDC00z"))), Hex("\xef\xbf\xbdz"));
}

struct CompareRow {
  const char* name;
  LCID lcid;
  DWORD flags;
  std::u16string a;
  std::u16string b;
  int expected;
};

TEST(Collation, CompareTable) {
  constexpr LCID kEnglish = 1033, kRussian = 1049, kLatvian = 1062, kLithuanian = 1063;
  constexpr DWORD kIgnoreBoth = NORM_IGNORECASE | NORM_IGNORENONSPACE;
  const CompareRow rows[] = {
      // In Latvian and Lithuanian č, š, ž, ķ are letters of their own after c, s, z, k.
      {"lv c-caron after all of c", kLatvian, 0, u"čaula", u"cukurs", CSTR_GREATER_THAN},
      {"en c-caron is an accented c", kEnglish, 0, u"čaula", u"cukurs", CSTR_LESS_THAN},
      {"lv c-caron before d", kLatvian, 0, u"čaula", u"dārzs", CSTR_LESS_THAN},
      {"lv k-cedilla after all of k", kLatvian, 0, u"ķirsis", u"kurpe", CSTR_GREATER_THAN},
      {"lt s-caron after all of s", kLithuanian, 0, u"šaltas", u"suo", CSTR_GREATER_THAN},
      {"lt s-caron before t", kLithuanian, 0, u"šaltas", u"tėvas", CSTR_LESS_THAN},
      {"unknown language uses the root order", 4242, 0, u"čaula", u"cukurs", CSTR_LESS_THAN},
      {"identical", kLatvian, 0, u"māja", u"māja", CSTR_EQUAL},
      {"case counts without flags", kLatvian, 0, u"ķirsis", u"ĶIRSIS", CSTR_LESS_THAN},
      {"ignore case", kLatvian, NORM_IGNORECASE, u"ĶIRSIS", u"ķirsis", CSTR_EQUAL},
      {"ignore case keeps accents", kLithuanian, NORM_IGNORECASE, u"ėjo", u"EJO",
       CSTR_GREATER_THAN},
      {"ignore both", kLithuanian, kIgnoreBoth, u"ĖJO", u"ejo", CSTR_EQUAL},
      {"ignore both keeps the letters", kLatvian, kIgnoreBoth, u"ČAULA", u"caula",
       CSTR_GREATER_THAN},
      {"ignore both in russian", kRussian, kIgnoreBoth, u"Ёж", u"еж", CSTR_EQUAL},
      {"ignore accents only", kEnglish, NORM_IGNORENONSPACE, u"résumé", u"resume", CSTR_EQUAL},
      {"ignore accents only keeps case", kEnglish, NORM_IGNORENONSPACE, u"Résumé", u"resume",
       CSTR_GREATER_THAN},
      {"composed equals decomposed", kLatvian, 0, u"ā", u"a\u0304", CSTR_EQUAL},
      {"empty sorts first", kLatvian, 0, u"", u"a", CSTR_LESS_THAN},
      {"unsupported flag fails", kLatvian, 0x4, u"a", u"a", 0},
  };
  for (const CompareRow& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(CompareStringLang(row.lcid, row.flags, row.a, row.b), row.expected);
    // Sort keys compared bytewise agree with the comparison.
    std::string keyA, keyB;
    const bool made = CollationSortKey(row.lcid, row.flags, row.a, &keyA) &&
                      CollationSortKey(row.lcid, row.flags, row.b, &keyB);
    EXPECT_EQ(made, row.expected != 0);
    if (made) {
      const int byKeys = keyA < keyB    ? CSTR_LESS_THAN
                         : keyA == keyB ? CSTR_EQUAL
                                        : CSTR_GREATER_THAN;
      EXPECT_EQ(byKeys, row.expected);
    }
  }
}

TEST(Collation, SortKeysOfLongTextsAreWhole) {
  const std::u16string a(5000, u'ž'), b = a + u"a";
  std::string keyA, keyB;
  ASSERT_TRUE(CollationSortKey(1062, 0, a, &keyA));
  ASSERT_TRUE(CollationSortKey(1062, 0, b, &keyB));
  EXPECT_LT(keyA, keyB);
  EXPECT_EQ(keyA.find('\0'), std::string::npos) << "no terminating byte kept";
}

TEST(Collation, WorksOnAnotherThread) {
  int result = 0;
  std::thread t([&] { result = CompareStringLang(1062, 0, u"čaula", u"cukurs"); });
  t.join();
  EXPECT_EQ(result, CSTR_GREATER_THAN);
}

TEST(CaseMapping, TextTable) {
  struct Row {
    const char* name;
    std::u16string upper;
    std::u16string lower;
    bool reversible = true;
  };
  const Row rows[] = {
      {"latvian", u"ĀČĒĢĪĶĻŅŠŪŽ", u"āčēģīķļņšūž"},
      {"lithuanian", u"ĄČĘĖĮŠŲŪŽ", u"ąčęėįšųūž"},
      {"russian", u"ПРИВЕТ, ЁЖ", u"привет, ёж"},
      {"supplementary pair", u"\U00010400", u"\U00010428"},
      {"lone surrogates unchanged",
       std::u16string(u"A\xDC00"
                      u"B\xD801"),
       std::u16string(u"a\xDC00"
                      u"b\xD801"),
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Units(ToLowerText(row.upper)), Units(row.lower));
    if (row.reversible) {
      EXPECT_EQ(Units(ToUpperText(row.lower)), Units(row.upper));
    }
  }
  // Simple mapping keeps the length: no "SS" for sharp s.
  EXPECT_EQ(ToUpperText(u"ß"), u"ß");
}

TEST(CaseMapping, SingleUnits) {
  EXPECT_EQ(ToLowerChar(u'Ķ'), u'ķ');
  EXPECT_EQ(ToUpperChar(u'ų'), u'Ų');
  EXPECT_EQ(ToLowerChar(u'Ж'), u'ж');
  EXPECT_EQ(ToUpperChar(u'7'), u'7');
  EXPECT_EQ(ToLowerChar(char16_t{0xD801}), char16_t{0xD801});
  EXPECT_EQ(ToUpperChar(char16_t{0xDC28}), char16_t{0xDC28});
}

}  // namespace
}  // namespace Ondrix

TEST(LetterClass, LettersOfEveryScriptAndNothingElse) {
  const struct {
    char32_t c;
    bool letter;
  } rows[] = {{U'a', true},  {U'Õ', true},  {U'ž', true},   {U'Ж', true},  {U'\U00010400', true},
              {U'7', false}, {U'-', false}, {U'\'', false}, {U' ', false}, {U'\uFFFD', false}};
  for (const auto& row : rows) {
    EXPECT_EQ(Ondrix::IsLetter(row.c), row.letter) << static_cast<uint32_t>(row.c);
  }
}
