#include "common/json_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/testing/test_support.h"

namespace Ondrix {
namespace {

using Testing::Units;

TEST(JsonQuote, Table) {
  struct Row {
    const char* name;
    std::u16string input;
    std::u16string expected;
  };
  const Row rows[] = {
      {"empty", u"", u"\"\""},
      {"plain", u"māja", u"\"māja\""},
      {"quote and backslash", u"a\"b\\c", u"\"a\\\"b\\\\c\""},
      {"short forms", u"\b\f\n\r\t", u"\"\\b\\f\\n\\r\\t\""},
      {"other controls", std::u16string(u"\0\x01\x1F", 3), u"\"\\u0000\\u0001\\u001F\""},
      {"line and paragraph separators", u"\u2028\u2029", u"\"\\u2028\\u2029\""},
      {"slash and apostrophe kept", u"a/b'c", u"\"a/b'c\""},
      {"DEL kept", u"\u007F", u"\"\u007F\""},
      {"surrogate pair kept", u"\U0001F600", u"\"\U0001F600\""},
      {"lone lead", std::u16string(1, char16_t{0xD800}) + u"x", u"\"\\uFFFDx\""},
      {"lone trail", std::u16string(1, char16_t{0xDC00}), u"\"\\uFFFD\""},
      {"lead at the end", u"a" + std::u16string(1, char16_t{0xDBFF}), u"\"a\\uFFFD\""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.name) + " input " + Units(row.input));
    EXPECT_EQ(Units(JsonQuote(row.input)), Units(row.expected));
    std::u16string appended = u"[";
    AppendJsonQuoted(&appended, row.input);
    EXPECT_EQ(Units(appended), Units(u"[" + row.expected));
  }
}

}  // namespace
}  // namespace Ondrix
