#include "common/xml_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/testing/test_support.h"

namespace Ondrix {
namespace {

using Testing::Units;

TEST(XmlEscapeText, Table) {
  struct Row {
    const char* name;
    std::u16string input;
    std::u16string expected;
  };
  const Row rows[] = {
      {"plain", u"vārdnīca", u"vārdnīca"},
      {"ampersand", u"a&b", u"a&amp;b"},
      {"angle brackets", u"<b>", u"&lt;b&gt;"},
      {"section end", u"]]>", u"]]&gt;"},
      {"double quote", u"say \"labdien\"", u"say &quot;labdien&quot;"},
      {"apostrophe kept", u"it's", u"it's"},
      {"entity text is escaped again", u"&amp;", u"&amp;amp;"},
      {"tab, LF, CR kept", u"a\tb\nc\r", u"a\tb\nc\r"},
      {"C0 controls",
       u"a\x01"
       u"b\x1F",
       u"a\uFFFDb\uFFFD"},
      {"NUL", std::u16string(u"a\0b", 3), u"a\uFFFDb"},
      {"noncharacters FFFE FFFF", u"\uFFFE\uFFFF", u"\uFFFD\uFFFD"},
      {"DEL and C1 allowed", u"\u007F\u0085", u"\u007F\u0085"},
      {"surrogate pair kept", u"x\U0001F600y", u"x\U0001F600y"},
      {"lone lead at end", std::u16string(u"a\xD83D"), u"a\uFFFD"},
      {"lone trail", std::u16string(u"\xDE00z"), u"\uFFFDz"},
      {"reversed pair", std::u16string(u"\xDE00\xD83D"), u"\uFFFD\uFFFD"},
      {"lead before a pair", std::u16string(u"\xD83D\xD83D\xDE00"), u"\uFFFD\U0001F600"},
      {"mixed", u"<a href=\"x?y=1&z=2\">", u"&lt;a href=&quot;x?y=1&amp;z=2&quot;&gt;"},
      {"empty", u"", u""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.name) + " input " + Units(row.input));
    EXPECT_EQ(Units(XmlEscapeText(row.input)), Units(row.expected));
    std::u16string appended = u"<p>";
    AppendXmlEscaped(&appended, row.input);
    EXPECT_EQ(Units(appended), Units(u"<p>" + row.expected));
  }
}

TEST(ReplaceNonXmlCharacters, KeepsMarkupAndReplacesWhatXmlCannotCarry) {
  const std::u16string input = u"<a&\"'>\t\x01" + std::u16string(1, u'\0') + u"\uFFFE\U0001F600" +
                               std::u16string(1, char16_t{0xDE00});
  EXPECT_EQ(Units(ReplaceNonXmlCharacters(input)),
            Units(u"<a&\"'>\t\uFFFD\uFFFD\uFFFD\U0001F600\uFFFD"));
}

TEST(XmlEscapeText, Utf8Variant) {
  const std::pair<std::string, std::string> rows[] = {
      {"a<b & \"c\"", "a&lt;b &amp; &quot;c&quot;"}, {"kaķis", "kaķis"},
      {"bad \xff byte", "bad \xef\xbf\xbd byte"},    {"ctrl\x01", "ctrl\xef\xbf\xbd"},
      {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
  };
  for (const auto& [input, expected] : rows) {
    EXPECT_EQ(XmlEscapeTextUtf8(input), expected) << "input " << input;
  }
}

}  // namespace
}  // namespace Ondrix
