#include "lexiscope/engine/lookup_result.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/locale.h"

namespace Lexiscope {
namespace {

std::string U8(std::u16string_view text) { return Ondrix::Utf16ToUtf8(text); }

// Results as readers careless or hostile could make them: the parts that parse are shown in
// their order, each part that does not is left out alone.
TEST(LookupResult, APartThatDoesNotParseGoesAlone) {
  const std::u16string root = u"<entries from=\"1062\" to=\"1033\">";
  const std::u16string good = u"<entry resource_id=\"g\"><t>good</t></entry>";
  const std::u16string info = u"<info original=\"a&amp;b\"/>";
  struct Row {
    const char* name;
    std::u16string content;
    std::u16string kept;  // the content parsed again
    size_t dropped;
  };
  const Row rows[] = {
      {"whole", good + info, good + info, 0},
      {"end tag of another name", u"<entry><t>open</entry>" + good + info, good + info, 1},
      {"duplicate attribute", u"<entry a=\"1\" a=\"2\"/>" + good + info, good + info, 1},
      {"undeclared entity", good + u"<entry>&nbsp;</entry>" + info, good + info, 1},
      {"markup in quotes, comments and sections",
       u"<entry t=\"</entry>\"><![CDATA[</entry><x>]]><!-- </entry> --><t>a</t><b></entry>" + good +
           info,
       good + info, 1},
      {"a declaration inside", u"<!DOCTYPE x [<!ENTITY e \"v\">]><entry>&e;</entry>" + good + info,
       good + info, 2},
      {"never closed", good + info + u"<entry><t>", good + info, 1},
      {"stray end tag", good + u"</t></entry>" + info, good + info, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::u16string> dropped;
    const Xml::DocPtr doc = ParseLookupResult(root + row.content + u"</entries>", &dropped);
    ASSERT_TRUE(doc);
    const Xml::DocPtr expected = Xml::ParseXml(root + row.kept + u"</entries>", nullptr);
    ASSERT_TRUE(expected);
    EXPECT_EQ(U8(Xml::SerializeRoot(doc.get())), U8(Xml::SerializeRoot(expected.get())));
    EXPECT_EQ(dropped.size(), row.dropped);
  }
  // Without a root of its own nothing can be shown.
  EXPECT_FALSE(ParseLookupResult(u"<entry resource_id="));
  EXPECT_FALSE(ParseLookupResult(u"<entries/><entry/>"));
}

}  // namespace
}  // namespace Lexiscope
