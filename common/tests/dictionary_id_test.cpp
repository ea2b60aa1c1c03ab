#include "common/dictionary_id.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/testing/test_support.h"

namespace Ondrix {
namespace {

TEST(IsValidDictionaryId, Table) {
  struct Row {
    const char* name;
    std::u16string id;
    bool valid;
  };
  const Row rows[] = {
      {"braced GUID", u"{790EC6C4-2820-455A-BA96-E42D0EC90ECE}", true},
      {"setup id", u"ondrix-lv-en", true},
      {"underscore and dot", u"my_dic.v2", true},
      {"one character", u"x", true},
      {"longest", std::u16string(kMaxDictionaryIdLength, u'a'), true},
      {"empty", u"", false},
      {"too long", std::u16string(kMaxDictionaryIdLength + 1, u'a'), false},
      {"backslash names another key", u"d1\\Enabled", false},
      {"slash", u"a/b", false},
      {"space", u"a b", false},
      {"double quote", u"a\"b", false},
      {"angle bracket", u"<x>", false},
      {"ampersand", u"a&b", false},
      {"NUL", std::u16string(u"a\0b", 3), false},
      {"non-ASCII letter", u"vārds", false},
      {"fullwidth digit", u"\uFF11", false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(IsValidDictionaryId(row.id), row.valid) << row.name << ": " << Testing::Units(row.id);
  }
}

}  // namespace
}  // namespace Ondrix
