#include "lexiscope/engine/long_entries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lexiscope/engine/xml/dom.h"
#include "platform/locale.h"

namespace Lexiscope {
namespace {

std::string Repeat(const std::string& piece, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) text += piece;
  return text;
}

// levels elements, one in the other.
std::string Nested(size_t levels) {
  return Repeat("<s>", levels) + "innermost" + Repeat("</s>", levels);
}

struct Shown {
  std::string xml;              // the lookup result after the cut, serialised
  std::vector<bool> shortened;  // per entry
};

Shown Cut(const std::string& result) {
  Xml::DocPtr doc = Xml::ParseLargeXml(Ondrix::Utf8ToUtf16(result), nullptr);
  EXPECT_TRUE(doc) << result.substr(0, 200);
  if (!doc) return {};
  xmlNode* root = xmlDocGetRootElement(doc.get());
  const auto marks = [root] {
    std::vector<bool> marked;
    for (xmlNode* entry = root->children; entry; entry = entry->next) {
      xmlChar* value = xmlGetProp(entry, reinterpret_cast<const xmlChar*>(kShortenedAttribute));
      marked.push_back(value && xmlStrEqual(value, reinterpret_cast<const xmlChar*>("true")));
      xmlFree(value);
    }
    return marked;
  };
  const std::vector<bool> readerMarks = marks();
  const size_t cut = ShortenLongEntries(root);
  Shown shown;
  shown.shortened = marks();
  EXPECT_EQ(cut,
            static_cast<size_t>(std::count(shown.shortened.begin(), shown.shortened.end(), true) -
                                std::count(readerMarks.begin(), readerMarks.end(), true)));
  shown.xml = Ondrix::Utf16ToUtf8(Xml::SerializeRoot(doc.get()));
  return shown;
}

// Entries as hostile or merely huge dictionaries hold them: what each keeps, and which are
// marked; every result is still one well-formed document.
TEST(LongEntries, EachIsCutWhereItsBudgetRunsOutAndMarked) {
  const std::string head = "<entry><title>t</title>";
  // Two-byte characters, so that a cut could fall between the bytes of one.
  const std::string longText = Repeat("\xC4\x81", Ondrix::kMaxEntryBytes);
  struct Row {
    const char* name;
    std::vector<std::string> entries;
    std::vector<bool> shortened;
    std::vector<std::string> kept;     // texts the result still holds
    std::vector<std::string> dropped;  // texts it no longer holds
  };
  const Row rows[] = {
      {"short", {head + "<transl>a</transl></entry>"}, {false}, {"<transl>a</transl>"}, {}},
      {"a reader's mark",
       {"<entry shortened=\"true\"><title>t</title></entry>", head + "</entry>"},
       {true, false},
       {"shortened"},
       {}},
      {"long text",
       {head + "<transl>" + longText + "</transl><comment>after</comment></entry>"},
       {true},
       {"<title>t</title><transl>\xC4\x81"},
       {"after", longText}},
      {"many elements",
       {head + Repeat("<transl>w</transl>", Ondrix::kMaxEntryElements) +
        "<comment>last</comment></entry>"},
       {true},
       {"<transl>w</transl>"},
       {"last"}},
      {"a huge attribute",
       {head + "<transl>before</transl><link ref=\"" + Repeat("r", Ondrix::kMaxEntryBytes) +
        "\"/><transl>after</transl></entry>"},
       {true},
       {"before"},
       {"<link", "after"}},
      {"nested as deep as shown",
       {"<entry>" + Nested(Ondrix::kMaxEntryDepth - 1) + "</entry>"},
       {false},
       {"innermost"},
       {}},
      {"nested deeper",
       {"<entry><t>before</t>" + Nested(Ondrix::kMaxEntryDepth) + "<t>after</t></entry>"},
       {true},
       {"before"},
       {"innermost", "after"}},
      {"past the lookup's budget",
       std::vector<std::string>(
           Ondrix::kMaxLookupBytes / Ondrix::kMaxEntryBytes + 2,
           head + "<transl>" + Repeat("x", Ondrix::kMaxEntryBytes - 100) + "</transl></entry>"),
       [] {
         std::vector<bool> marks(Ondrix::kMaxLookupBytes / Ondrix::kMaxEntryBytes, false);
         marks.insert(marks.end(), {true, true});
         return marks;
       }(),
       {"<title>t</title>"},
       {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string result = "<entries>";
    for (const std::string& entry : row.entries) result += entry;
    const Shown shown = Cut(result + "<info original=\"t\"/></entries>");
    EXPECT_EQ(shown.shortened.size(), row.entries.size() + 1);
    std::vector<bool> marks(shown.shortened.begin(),
                            shown.shortened.end() - (shown.shortened.empty() ? 0 : 1));
    EXPECT_EQ(marks, row.shortened);
    for (const std::string& text : row.kept)
      EXPECT_NE(shown.xml.find(text), std::string::npos) << text.substr(0, 40);
    for (const std::string& text : row.dropped)
      EXPECT_EQ(shown.xml.find(text), std::string::npos) << text.substr(0, 40);
    EXPECT_TRUE(Xml::ParseXmlUtf8(shown.xml, nullptr)) << row.name;
    EXPECT_LT(shown.xml.size(),
              Ondrix::kMaxLookupBytes + row.entries.size() * (Ondrix::kMinShownEntryBytes + 200));
  }
}

}  // namespace
}  // namespace Lexiscope
