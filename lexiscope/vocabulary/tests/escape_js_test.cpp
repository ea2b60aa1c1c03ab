#include "lexiscope/vocabulary/escape_js.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJSEngine>
#include <QJSValue>
#include <QString>

#include <string>
#include <vector>

#include "lexiscope/vocabulary/escape_js_qt.h"
#include "platform/testing/test_support.h"

namespace Lexiscope {
namespace {

using Ondrix::Testing::Units;

struct Row {
  const char* name;
  std::u16string input;
  std::u16string expected;
};

const Row kRows[] = {
    {"empty", u"", u""},
    {"CR LF dropped", u"a\r\nb", u"ab"},
    {"only line breaks", u"\r\n\r", u""},
    {"lone CR and lone LF", u"x\ry\nz", u"xyz"},
    {"quoted word", u"\"w\"", u"\\\"w\\\""},
    {"path backslashes doubled", u"C:\\dir\\f", u"C:\\\\dir\\\\f"},
    {"backslash before quote", u"\\\"", u"\\\\\\\""},
    {"trailing backslash", u"end\\", u"end\\\\"},
    {"NUL kept", std::u16string(u"a\0b", 3), std::u16string(u"a\0b", 3)},
    {"apostrophe kept", u"it's", u"it's"},
    {"tab kept", u"a\tb", u"a\tb"},
    {"line separator", u"a\u2028b", u"a\\u2028b"},
    {"paragraph separator", u"\u2029", u"\\u2029"},
    {"surrogate pair kept", u"x\U0001F600", u"x\U0001F600"},
    {"lone surrogate kept", std::u16string(1, char16_t{0xD83D}),
     std::u16string(1, char16_t{0xD83D})},
    {"closing script text", u"\");alert(1);//", u"\\\");alert(1);//"},
};

std::u16string WithoutLineBreaks(std::u16string text) {
  std::erase_if(text, [](char16_t c) { return c == u'\r' || c == u'\n'; });
  return text;
}

QString ToQString(const std::u16string& text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

TEST(EscapeJsString, Table) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(std::string(row.name) + " input " + Units(row.input));
    EXPECT_EQ(Units(EscapeJsString(row.input)), Units(row.expected));
  }
}

// Each escaped text, between double quotes, is a script string literal whose value is the
// input without its line breaks.
TEST(EscapeJsString, EvaluatesBackToTheTextWithoutLineBreaks) {
  int argc = 1;
  char name[] = "escape_js_test";
  char* argv[] = {name, nullptr};
  QCoreApplication application(argc, argv);  // the engine needs one
  QJSEngine engine;
  for (const Row& row : kRows) {
    SCOPED_TRACE(std::string(row.name) + " input " + Units(row.input));
    const QString script = u'"' + ToQString(EscapeJsString(row.input)) + u'"';
    const QJSValue value = engine.evaluate(script);
    ASSERT_FALSE(value.isError()) << value.toString().toStdString();
    ASSERT_TRUE(value.isString());
    const QString result = value.toString();
    EXPECT_EQ(Units(std::u16string(reinterpret_cast<const char16_t*>(result.utf16()),
                                   static_cast<size_t>(result.size()))),
              Units(WithoutLineBreaks(row.input)));
  }
}

TEST(EscapeJsString, QStringAdapterGivesTheSameText) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(EscapeJsString(ToQString(row.input)), ToQString(row.expected));
  }
}

// The stylesheets' literal form keeps every character: evaluated between either kind of
// quotes it gives the input back, and a script element around it cannot be closed early.
TEST(EscapeScriptLiteral, EvaluatesBackToTheTextInEitherQuotes) {
  int argc = 1;
  char name[] = "escape_js_test";
  char* argv[] = {name, nullptr};
  QCoreApplication application(argc, argv);
  QJSEngine engine;
  std::vector<std::u16string> inputs = {u"</script><script>alert(1)</script>", u"it's \"q\"",
                                        u"a\r\nb\\", u"\u2028\u2029"};
  for (const Row& row : kRows) inputs.push_back(row.input);
  for (const std::u16string& input : inputs) {
    SCOPED_TRACE("input " + Units(input));
    const std::u16string escaped = EscapeScriptLiteral(input);
    EXPECT_EQ(escaped.find(u'<'), std::u16string::npos);
    for (char16_t quote : {u'"', u'\''}) {
      const QJSValue value = engine.evaluate(quote + ToQString(escaped) + quote);
      ASSERT_TRUE(value.isString()) << value.toString().toStdString();
      EXPECT_EQ(value.toString(), ToQString(input));
    }
  }
}

}  // namespace
}  // namespace Lexiscope
