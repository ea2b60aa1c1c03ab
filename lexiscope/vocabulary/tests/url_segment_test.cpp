#include "lexiscope/vocabulary/url_segment.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/testing/test_support.h"

namespace Lexiscope {
namespace {

using Ondrix::Testing::Units;

TEST(PercentEncodeSegment, Table) {
  const std::pair<std::u16string, std::u16string> rows[] = {
      {u"", u""},
      {u"abcXYZ019-_.", u"abcXYZ019-_."},
      {u"a b", u"a%20b"},
      {u"/home/user/My Dictionaries/x.csv", u"%2Fhome%2Fuser%2FMy%20Dictionaries%2Fx.csv"},
      {u"100%", u"100%25"},
      {u"~!*()'", u"%7E%21%2A%28%29%27"},
      {u"ā", u"%C4%81"},
      {u"\U0001F600", u"%F0%9F%98%80"},
      {std::u16string(1, char16_t{0xD800}), u"%EF%BF%BD"},
      {std::u16string(u"a\0b", 3), u"a%00b"},
  };
  for (const auto& [input, expected] : rows)
    EXPECT_EQ(Units(PercentEncodeSegment(input)), Units(expected)) << Units(input);
}

TEST(PercentDecode, Table) {
  const std::pair<std::u16string, std::u16string> rows[] = {
      {u"", u""},
      {u"%41", u"A"},
      {u"%c4%81", u"ā"},
      {u"%C4%81%F0%9F%98%80", u"ā\U0001F600"},
      {u"%4z", u"%4z"},
      {u"%", u"%"},
      {u"%4", u"%4"},
      {u"a%%41", u"a%A"},
      {u"%2F%25", u"/%"},
      {u"a+b", u"a+b"},  // a plus is not a space in a segment
      {u"%00", std::u16string(1, u'\0')},
      {u"%C4", u"\uFFFD"},
      {u"%FF%41", u"\uFFFDA"},
      {u"%C4ā", u"\uFFFDā"},
      {u"vārds%20x", u"vārds x"},
      {std::u16string(1, char16_t{0xDC00}) + u"%41", u"\uFFFDA"},
  };
  for (const auto& [input, expected] : rows)
    EXPECT_EQ(Units(PercentDecode(input)), Units(expected)) << Units(input);
}

TEST(PercentSegment, RoundTripsAnyText) {
  const std::u16string texts[] = {
      u"",
      u"/",
      u"%",
      u"%41",
      u"C:\\dir/sub dir/f%20.csv",
      u"Ādams, Ieva; \"quoted\" 'x' <b>&",
      u"\U0001F600 ёжик ž",
      std::u16string(u"nul\0inside", 10),
      u"a\u2028b\r\n",
  };
  for (const auto& text : texts) {
    const std::u16string encoded = PercentEncodeSegment(text);
    EXPECT_EQ(encoded.find(u'/'), std::u16string::npos);
    EXPECT_EQ(Units(PercentDecode(encoded)), Units(text));
  }
}

}  // namespace
}  // namespace Lexiscope
