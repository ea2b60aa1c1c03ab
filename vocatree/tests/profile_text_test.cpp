#include "vocatree/profile_text.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/testing/test_support.h"

namespace {

using namespace Vocatree;
using Ondrix::Testing::Units;

std::string Joined(const std::vector<std::u16string>& pieces) {
  std::string out;
  for (const std::u16string& piece : pieces) out += "[" + Units(piece) + "]";
  return out;
}

TEST(SplitAtDelimiters, Table) {
  struct Row {
    const char* name;
    std::u16string text;
    std::vector<std::u16string> pieces;
  };
  const Row rows[] = {
      {"empty", u"", {}},
      {"one word", u"namas", {u"namas"}},
      {"hyphen", u"Foo-Bar", {u"Foo", u"Bar"}},
      {"only delimiters", u",;-", {}},
      {"every delimiter",
       u"a\tb c,d.e|f+g?h!i;j-k/l\\m",
       {u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h", u"i", u"j", u"k", u"l", u"m"}},
      {"runs and ends dropped", u"  a,, b. ", {u"a", u"b"}},
      {"other punctuation kept", u"a:b'c", {u"a:b'c"}},
      {"NUL is no delimiter", std::u16string(u"a\0b", 3), {std::u16string(u"a\0b", 3)}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(SplitAtDelimiters(row.text, kQueryDelimiters), row.pieces)
        << row.name << ": " << Units(row.text) << " gave "
        << Joined(SplitAtDelimiters(row.text, kQueryDelimiters));
  }
}

TEST(CaseForLanguage, MapsTheLanguagesOfTheTableOnly) {
  EXPECT_EQ(LowerCaseForLanguage(u"ĀBOLS Ąžuolas", 1062), u"ābols ąžuolas");
  EXPECT_EQ(UpperCaseForLanguage(u"ābols ąžuolas", 1063), u"ĀBOLS ĄŽUOLAS");
  EXPECT_EQ(UpperCaseForLanguage(u"straße", 1031), u"STRAßE") << "simple mapping, one to one";
  EXPECT_EQ(LowerCaseForLanguage(u"ĀBOLS", 0), u"ĀBOLS");
  EXPECT_EQ(UpperCaseForLanguage(u"ābols", 2057), u"ābols") << "an id outside the table";
}

TEST(IsReverseLocation, Table) {
  struct Row {
    std::u16string url;
    bool reverse;
  };
  const Row rows[] = {
      {u"x*Rev", true},  {u"/data/lv-en*Rev", true}, {u"*Rev", false},        {u"x*rev", false},
      {u"x*REV", false}, {u"x*Rev ", false},         {u"/data/lv-en", false}, {u"", false},
      {u"Rev", false},   {u"x*Rev*Rev", true}};
  for (const Row& row : rows) EXPECT_EQ(IsReverseLocation(row.url), row.reverse) << Units(row.url);
}

TEST(DictionaryTypeOf, Table) {
  struct Row {
    std::u16string description;
    DWORD type;
  };
  const Row rows[] = {
      {u"<resource id=\"d\" type=\"main\" order=\"1\"/>", kDictionaryTypeMain},
      {u"<resource id=\"u\" type=\"user\"/>", kDictionaryTypeUser},
      {u"<resource type=\"explan\"/>", kDictionaryTypeExplanatory},
      {u"<resource type=\"syn\"/>", kDictionaryTypeExplanatory},
      {u"<resource type=\"Main\"/>", kDictionaryTypeOther},
      {u"<resource type=\"main_reverse\"/>", kDictionaryTypeOther},
      {u"<resource type=\"\"/>", kDictionaryTypeOther},
      {u"<resource id=\"d\"/>", kDictionaryTypeOther},
      {u"<resource type=\"main", kDictionaryTypeOther},
      {u"<resource type=\"user\"><x type=\"main\"/></resource>", kDictionaryTypeUser},
      {u"", kDictionaryTypeOther},
  };
  for (const Row& row : rows)
    EXPECT_EQ(DictionaryTypeOf(row.description), row.type) << Units(row.description);
}

TEST(QueryItemsText, Table) {
  // Base forms as a morphology would give them for upper-case words; others give the word.
  const std::map<std::u16string, std::set<std::u16string>> known = {
      {u"KAĶI", {u"kaķis"}},
      {u"SUŅI", {u"suns", u"sunis"}},
      {u"EMPTY", {u""}},
      {u"SAME", {u"SAME", u"same"}},
  };
  const BaseFormsOf baseForms = [&](const std::u16string& word) {
    const auto found = known.find(word);
    return found == known.end() ? std::set<std::u16string>{word} : found->second;
  };
  struct Row {
    const char* name;
    std::u16string query;
    LCID lcid;
    std::u16string expected;
  };
  const Row rows[] = {
      {"hyphenated pair", u"Foo-Bar", 1062, u"2\tFoo-Bar\tFoo\tfoo\tfoo\tBar\tbar\tbar"},
      {"only delimiters", u",;-", 1062, u""},
      {"empty", u"", 1062, u""},
      {"one lower-case word", u"kaķi", 1062, u"1\tkaķi\tkaķis"},
      {"two base forms in code-unit order", u"suņi", 1062, u"1\tsuņi\tsunis\tsuns"},
      {"empty base form dropped", u"empty", 1062, u"1\tempty"},
      {"base forms equal to the word are repeated", u"same", 1062, u"1\tsame\tsame\tsame"},
      {"base form equal to the upper-case word dropped", u"42", 1062, u"1\t42"},
      {"whole query kept as given", u"Kaķi  suņi", 1062,
       u"2\tKaķi  suņi\tKaķi\tkaķi\tkaķis\tsuņi\tsunis\tsuns"},
      {"language outside the table: no case mapping", u"Foo-Bar", 0, u"2\tFoo-Bar\tFoo\tBar"},
  };
  for (const Row& row : rows) {
    const std::u16string actual = QueryItemsText(row.query, row.lcid, baseForms);
    EXPECT_EQ(actual, row.expected) << row.name << ": " << Units(row.query) << "\n expected "
                                    << Units(row.expected) << "\n actual   " << Units(actual);
  }
}

}  // namespace
