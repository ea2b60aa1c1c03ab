// The lookup's reading of other servers' replies: links cut from word-form documents, and the
// beginning of the opposite profile's matching title.
#include <gtest/gtest.h>

#include <string>

#include "platform/locale.h"
#include "vocatree/profile_lookup.h"

namespace {

using Ondrix::Utf16ToUtf8;

TEST(LinkFromWordForms, Table) {
  const struct {
    const char* name;
    std::u16string document;
    std::u16string baseForm;
    std::u16string link;
  } cases[] = {
      {"word with forms", u"<d><word baseform=\"namas\" pos=\"n\"><form s=\"a\"/></word></d>",
       u"namas", u"<link pos=\"n\"><form s=\"a\"/></link>"},
      {"only the baseform attribute", u"<word baseform=\"namas\"><f/></word>", u"namas",
       u"<link><f/></link>"},
      {"empty word element", u"<word baseform=\"x\" pos=\"n\"/><word baseform=\"y\"></word>", u"x",
       u"<link pos=\"n\"/>"},
      {"the base form is found escaped", u"<word baseform=\"a&amp;b\" t=\"1\"></word>", u"a&b",
       u"<link t=\"1\"></link>"},
      {"a longer base form is another", u"<word baseform=\"namas2\"></word>", u"namas", u""},
      {"missing", u"<word baseform=\"y\"></word>", u"x", u""},
      {"no end tag", u"<word baseform=\"x\" pos=\"n\">", u"x", u""},
      {"start tag cut short", u"<word baseform=\"x\" pos=", u"x", u""},
      {"empty document", u"", u"x", u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf16ToUtf8(Vocatree::LinkFromWordForms(c.document, c.baseForm)), Utf16ToUtf8(c.link))
        << c.name << ": " << Utf16ToUtf8(c.document);
  }
}

TEST(TitleBeginsLike, Table) {
  const std::u16string titles(u"good\0housing\0go\0\0", 17);
  const struct {
    LONG position;
    std::u16string query;
    bool expected;
  } cases[] = {
      {0, u"good", true},                         // the first title starts at 0, not one after it
      {0, u"goodness", true},                     // four units only
      {0, u"goo", false},                         // the query's end takes part
      {4, u"house", true},                        // "hous" of "housing"
      {4, u"hou", false},     {12, u"go", true},  // the title's end meets the query's
      {12, u"gone", false},   {16, u"", true},    // the final empty title
      {17, u"good", false},                       // outside the list
      {-1, u"good", false},   {-2, u"good", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Vocatree::TitleBeginsLike(titles, c.position, c.query), c.expected)
        << "position " << c.position << ", query \"" << Utf16ToUtf8(c.query) << "\"";
  }
}

}  // namespace
