#include <sys/inotify.h>
#include <unistd.h>

#include <atomic>
#include <fstream>

#include <gtest/gtest.h>

#include "lexiscope/engine/xml/dom.h"
#include "lexiscope/engine/xml/extensions.h"
#include "lexiscope/engine/xml/stylesheet.h"
#include "platform/locale.h"
#include "platform/stop_request.h"
#include "platform/testing/test_support.h"

namespace Lexiscope::Xml {
namespace {

using Ondrix::Testing::ReadFileBytes;
using Ondrix::Testing::SourceDir;
using Ondrix::Testing::TempDir;

std::u16string Fixture(const std::string& name) {
  return Ondrix::Utf8ToUtf16(ReadFileBytes(SourceDir() / "lexiscope/engine/tests/data/xsl" / name));
}

StylesheetPtr Compile(const std::string& name) {
  StylesheetError error;
  StylesheetPtr sheet = LoadStylesheet(Fixture(name), &error);
  EXPECT_TRUE(sheet) << name << ": " << Ondrix::Utf16ToUtf8(error.fatalText) << " " << error.detail;
  return sheet;
}

std::string Apply(const Stylesheet& sheet, const std::u16string& doc, const TransformParams& params,
                  bool* ok = nullptr, std::string* error = nullptr) {
  std::u16string out;
  std::string localError;
  const bool result = Transform(sheet, doc, params, &out, error ? error : &localError);
  if (ok) *ok = result;
  return Ondrix::Utf16ToUtf8(out);
}

TEST(Dom, ParsesAsUtf8DropsBlanksAndSerialisesTheRootOnly) {
  // The declaration names another encoding; the text is UTF-16 all the same.
  const std::u16string text =
      u"<?xml version=\"1.0\" encoding=\"windows-1257\"?>\n<r a=\"ā&amp;\">\n  <b>ž</b>\n  "
      u"<c/>\n</r>";
  std::string error;
  DocPtr doc = ParseXml(text, &error);
  ASSERT_TRUE(doc) << error;
  EXPECT_EQ(SerializeRoot(doc.get()), u"<r a=\"ā&amp;\"><b>ž</b><c/></r>");
  EXPECT_EQ(SelectNodes(doc.get(), nullptr, "/r/b/following-sibling::node()").size(), 1u);

  EXPECT_FALSE(ParseXml(u"<r>", &error));
  EXPECT_NE(error.find("line"), std::string::npos) << error;
  EXPECT_FALSE(ParseXml(u"", &error));
}

int gOwnHandlerCalls = 0;
void OwnHandler(void*, xmlErrorPtr) { ++gOwnHandlerCalls; }

TEST(Dom, CaptureGivesBackTheThreadsOwnHandler) {
  xmlSetStructuredErrorFunc(nullptr, OwnHandler);
  std::string error;
  EXPECT_FALSE(ParseXml(u"<broken", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(gOwnHandlerCalls, 0) << "captured, not passed on";
  xmlFreeDoc(xmlReadMemory("<broken", 7, nullptr, nullptr, 0));
  EXPECT_GT(gOwnHandlerCalls, 0);
  xmlSetStructuredErrorFunc(nullptr, nullptr);
}

TEST(Dom, NeitherExpandsEntitiesNorLoadsDtds) {
  TempDir dir;
  const auto secret = dir.Path() / "secret.txt";
  std::ofstream(secret) << "SECRET";
  const std::u16string text = u"<!DOCTYPE r [<!ENTITY e SYSTEM \"file://" +
                              Ondrix::Utf8ToUtf16(secret.string()) +
                              u"\"><!ENTITY i \"inner\">]><r>&e;&i;</r>";
  std::string error;
  DocPtr doc = ParseXml(text, &error);
  ASSERT_TRUE(doc) << error;
  const std::u16string out = SerializeRoot(doc.get());
  EXPECT_EQ(out.find(u"SECRET"), std::u16string::npos) << Ondrix::Utf16ToUtf8(out);
  EXPECT_EQ(out.find(u"inner"), std::u16string::npos) << Ondrix::Utf16ToUtf8(out);
}

TEST(Dom, XPathVariablesCarryDataThatWouldBreakAnExpression) {
  std::string error;
  DocPtr doc = ParseXml(
      u"<profiles><p id=\"a' or '1'='1\">x</p><p id=\"b\">y</p><p id=\"\">z</p></profiles>",
      &error);
  ASSERT_TRUE(doc) << error;
  const auto byId = [&](std::u16string id) {
    auto nodes = SelectNodes(doc.get(), nullptr, "/profiles/p[@id=$id]", {{"id", std::move(id)}});
    return nodes.size() == 1 ? NodeText(nodes[0])
                             : u"<" + std::u16string(1, u'0' + nodes.size()) + u">";
  };
  EXPECT_EQ(byId(u"a' or '1'='1"), u"x");
  EXPECT_EQ(byId(u"b"), u"y");
  EXPECT_EQ(byId(u"' or '1'='1"), u"<0>");
  EXPECT_FALSE(EvalXPath(doc.get(), nullptr, "/profiles/p[", {}, &error));
  EXPECT_FALSE(error.empty());
}

TEST(Dom, BuildersStoreTextAsTextWithoutForbiddenCharacters) {
  std::string error;
  DocPtr doc = ParseXml(u"<r/>", &error);
  ASSERT_TRUE(doc);
  xmlNode* root = xmlDocGetRootElement(doc.get());
  SetAttribute(root, "q", u"a\"&amp;<\x01");
  SetText(AppendElement(root, "t"), u"&lt; \x02 ā");
  EXPECT_EQ(SerializeRoot(doc.get()),
            u"<r q=\"a&quot;&amp;amp;&lt;\xFFFD\"><t>&amp;lt; \xFFFD ā</t></r>");
  std::u16string value;
  EXPECT_TRUE(GetAttribute(root, "q", &value));
  EXPECT_EQ(value, u"a\"&amp;<\xFFFD");
}

TEST(Extensions, EachFunctionThroughARealTransform) {
  const struct {
    const char* sheet;
    std::u16string text;
    std::string expected;
  } kCases[] = {
      {"encodestring.xsl", u" it's ", "it%27s"},
      {"encodestring.xsl", u"ā b", "%C4%81%20b"},
      {"encodestring.xsl", u"~!*()'", "%7E%21%2A%28%29%27"},
      {"encodestring.xsl", u"\u00A0\u3000Az09-_.\n", "Az09-_."},
      {"encodestring.xsl", u"a/b?c=d&e#f+g", "a%2Fb%3Fc%3Dd%26e%23f%2Bg"},
      {"encodestring.xsl", u"😀", "%F0%9F%98%80"},
      {"replace.xsl", u"it's 'x'", "it&apos;s &apos;x&apos;"},
      {"trimstr.xsl", u"\u2028\t a b \uFEFF", "a b"},
      {"trimstr.xsl", u"   ", ""},
      {"removeico.xsl", u"a.ico.ico", "a.ico"},
      {"removeico.xsl", u"favicon", "favicon"},
      {"jsstring.xsl", u"a\\b'c\"d\re\nf\u2028g\u2029", "a\\\\b\\'c\\\"d\\re\\nf\\u2028g\\u2029"},
      {"jsstring.xsl", u"</script>", "\\x3C/script>"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.sheet) + " " + Ondrix::Utf16ToUtf8(c.text));
    StylesheetPtr sheet = Compile(c.sheet);
    ASSERT_TRUE(sheet);
    bool ok = false;
    EXPECT_EQ(Apply(*sheet, u"<r/>", {{"text", c.text}}, &ok), c.expected);
    EXPECT_TRUE(ok);
  }
  // A lone surrogate cannot reach a transform as text; the encoder still writes U+FFFD.
  EXPECT_EQ(EncodeStringForPage(std::u16string(1, char16_t(0xD800)) + u"x"), "%EF%BF%BDx");
}

TEST(Extensions, ExslNodeSetIsAvailable) {
  StylesheetError error;
  StylesheetPtr sheet = LoadStylesheet(
      u"<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" "
      u"xmlns:exsl=\"http://exslt.org/common\" extension-element-prefixes=\"exsl\">"
      u"<xsl:output method=\"text\"/><xsl:variable name=\"v\"><a>1</a><a>2</a></xsl:variable>"
      u"<xsl:template match=\"/\"><xsl:value-of select=\"count(exsl:node-set($v)/a)\"/>"
      u"</xsl:template></xsl:stylesheet>",
      &error);
  ASSERT_TRUE(sheet) << error.detail;
  EXPECT_EQ(Apply(*sheet, u"<r/>", {}), "2");
}

TEST(Extensions, SampleInCompactStartsAtZeroInEveryTransform) {
  StylesheetPtr sheet = Compile("sample-in-compact.xsl");
  ASSERT_TRUE(sheet);
  EXPECT_EQ(Apply(*sheet, u"<r/>", {}), "05");
  EXPECT_EQ(Apply(*sheet, u"<r/>", {}), "05");
}

TEST(Extensions, CollationKeySortsInTheLanguageOrder) {
  StylesheetPtr sheet = Compile("collation-sort.xsl");
  ASSERT_TRUE(sheet);
  const std::u16string doc =
      u"<words><w>dators</w><w>čūska</w><w>ēna</w><w>cits</w><w>ābols</w><w>Ābele</w></words>";
  EXPECT_EQ(Apply(*sheet, doc, {}), "Ābele ābols cits čūska dators ēna");
}

TEST(Stylesheet, ParametersAreLiteralAndOutputHasNoDeclaration) {
  StylesheetPtr sheet = Compile("query-param.xsl");
  ASSERT_TRUE(sheet);
  bool ok = false;
  const std::string out =
      Apply(*sheet, u"<r/>", {{"queryPhrase", u"a' or 1=1 or 'b"}, {"second", u"\"$x\" & '"}}, &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(out,
            "<q value=\"a' or 1=1 or 'b\" second=\"&quot;$x&quot; &amp; '\">a' or 1=1 or "
            "'b</q>\n");
  EXPECT_EQ(Apply(*sheet, u"<r/>", {}), "<q value=\"Test Phrase\" second=\"\">Test Phrase</q>\n");
}

// A stop asked for on the thread reaches a parse and a transform under way: each ends as
// stopped within the steps a stop check promises, and runs whole without the request.
TEST(Stylesheet, AStopRequestEndsTheParseAndTheTransform) {
  std::u16string doc = u"<r>";
  for (int i = 0; i < 20000; ++i) doc += u"<i>w</i>";
  doc += u"</r>";
  StylesheetError compileError;
  const StylesheetPtr sheet = LoadStylesheet(
      u"<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
      u"<xsl:template match=\"/\"><o><xsl:for-each select=\"//i\"><b><xsl:value-of "
      u"select=\".\"/></b></xsl:for-each></o></xsl:template></xsl:stylesheet>",
      &compileError);
  ASSERT_TRUE(sheet) << compileError.detail;
  DocPtr parsed = ParseLargeXml(doc, nullptr);
  ASSERT_TRUE(parsed);
  std::atomic<bool> stop{false};
  const Ondrix::StopScope scope(stop);
  std::u16string out;
  std::string error;
  ASSERT_TRUE(Transform(*sheet, parsed.get(), {}, &out, &error)) << error;
  EXPECT_NE(out.find(u"<b>w</b>"), std::u16string::npos);

  stop = true;
  error.clear();
  EXPECT_FALSE(ParseLargeXml(doc, &error));
  EXPECT_EQ(error, "stopped");
  EXPECT_FALSE(Transform(*sheet, parsed.get(), {}, &out, &error));
  EXPECT_EQ(error, "stopped");
  EXPECT_TRUE(out.empty());
}

TEST(Stylesheet, DocumentFunctionFailsClosedWithoutOpeningTheFile) {
  TempDir dir;
  const auto target = dir.Path() / "other.xml";
  std::ofstream(target) << "<secret>SECRET</secret>";
  StylesheetPtr sheet = Compile("document.xsl");
  ASSERT_TRUE(sheet);

  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, dir.Path().c_str(), IN_OPEN | IN_ACCESS), 0);
  for (const std::string& path : {target.string(), "file://" + target.string()}) {
    SCOPED_TRACE(path);
    bool ok = true;
    std::string error;
    const std::string out =
        Apply(*sheet, u"<r/>", {{"path", Ondrix::Utf8ToUtf16(path)}}, &ok, &error);
    EXPECT_FALSE(ok);
    EXPECT_EQ(out, "");
    EXPECT_FALSE(error.empty());
  }
  char events[4096];
  EXPECT_LT(read(watch, events, sizeof events), 0) << "the file was opened";
  close(watch);
}

TEST(Stylesheet, WhitespaceBetweenElementsIsInvisibleToSiblingAxes) {
  StylesheetPtr sheet = Compile("siblings.xsl");
  ASSERT_TRUE(sheet);
  EXPECT_EQ(Apply(*sheet, u"<r>\n  <a/>\n  <b/>\n  <c/>\n</r>", {}), "2");
  EXPECT_EQ(Apply(*sheet, u"<r><a/> x <b/></r>", {}), "2") << "text with content stays";
}

TEST(Stylesheet, LoadFailuresGiveTheirFatalTexts) {
  const struct {
    std::u16string text;
    std::u16string fatal;
  } kCases[] = {
      {u"<xsl:stylesheet", u"Could not load stylsheet xml"},
      {u"<notxsl/>", u"Could not load the stylesheet"},
      {u"<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
       u"<xsl:template match=\"/\"><xsl:value-of select=\"((\"/></xsl:template>"
       u"</xsl:stylesheet>",
       u"Could not load the stylesheet"},
      {u"<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
       u"<xsl:include href=\"/etc/passwd\"/></xsl:stylesheet>",
       u"Could not load the stylesheet"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(Ondrix::Utf16ToUtf8(c.text));
    StylesheetError error;
    EXPECT_FALSE(LoadStylesheet(c.text, &error));
    EXPECT_EQ(Ondrix::Utf16ToUtf8(error.fatalText), Ondrix::Utf16ToUtf8(c.fatal));
    EXPECT_FALSE(error.detail.empty());
  }
}

TEST(Stylesheet, SplicesFragmentsAndExtractsImports) {
  const struct {
    const char* name;
    std::u16string text;
    bool ok;
    std::u16string expected;
  } kSplices[] = {
      {"both",
       u"a<!--LANGDATA_START-->x<!--LANGDATA_END-->b<!--GRAMINFO_START-->y<!--GRAMINFO_END-->c",
       true, u"aLbGc"},
      {"grammar first",
       u"<!--GRAMINFO_START--><!--GRAMINFO_END-->-<!--LANGDATA_START--><!--LANGDATA_END-->", true,
       u"G-L"},
      {"first end marker", u"<!--LANGDATA_START-->x<!--LANGDATA_END-->y<!--LANGDATA_END-->", true,
       u"Ly<!--LANGDATA_END-->"},
      {"none", u"plain<!--LANGDATA_END-->", true, u"plain<!--LANGDATA_END-->"},
      {"left open", u"a<!--LANGDATA_START-->b", false, u""},
      {"grammar left open", u"<!--GRAMINFO_END--><!--GRAMINFO_START-->", false, u""},
      {"overlapping",
       u"<!--LANGDATA_START--><!--GRAMINFO_START--><!--LANGDATA_END--><!--GRAMINFO_END-->", false,
       u""},
  };
  for (const auto& c : kSplices) {
    SCOPED_TRACE(c.name);
    std::u16string out = u"untouched";
    EXPECT_EQ(SpliceXslFragments(c.text, u"L", u"G", &out), c.ok);
    EXPECT_EQ(Ondrix::Utf16ToUtf8(out), Ondrix::Utf16ToUtf8(c.ok ? c.expected : u"untouched"));
  }
  const struct {
    std::u16string text;
    bool ok;
    std::u16string expected;
  } kImports[] = {
      {u"head<!--IMPORT_BEGIN-->body<!--IMPORT_END-->tail", true, u"body"},
      {u"no markers<!--IMPORT_END-->", true, u"no markers<!--IMPORT_END-->"},
      {u"head<!--IMPORT_BEGIN-->open", false, u"head<!--IMPORT_BEGIN-->open"},
  };
  for (const auto& c : kImports) {
    std::u16string text = c.text;
    EXPECT_EQ(ExtractImportedXsl(&text), c.ok);
    EXPECT_EQ(Ondrix::Utf16ToUtf8(text), Ondrix::Utf16ToUtf8(c.expected));
  }

  // A spliced stylesheet compiles with the fragments' definitions; one without markers as is.
  std::u16string language =
      u"<x><!--IMPORT_BEGIN--><xsl:variable "
      u"name=\"greeting\">hi</xsl:variable><!--IMPORT_END--></x>";
  std::u16string grammar =
      u"<!--IMPORT_BEGIN--><xsl:template name=\"info\">info</xsl:template><!--IMPORT_END-->";
  ASSERT_TRUE(ExtractImportedXsl(&language));
  ASSERT_TRUE(ExtractImportedXsl(&grammar));
  for (const auto& [name, expected] :
       {std::pair{"markers.xsl", "hi/info"}, {"plain.xsl", "plain:r"}}) {
    std::u16string spliced;
    ASSERT_TRUE(SpliceXslFragments(Fixture(name), language, grammar, &spliced));
    StylesheetError error;
    StylesheetPtr sheet = LoadStylesheet(spliced, &error);
    ASSERT_TRUE(sheet) << name << ": " << error.detail;
    EXPECT_EQ(Apply(*sheet, u"<r/>", {}), expected);
  }
}

}  // namespace
}  // namespace Lexiscope::Xml
