// The action texts of error rules (suggestions and marked ranges) and the suggestion text of
// parse nodes, over hand-made charts and a morphology that spells out what it generates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart_test_support.h"
#include "grammar/engine/chart.h"
#include "grammar/engine/parse_nodes.h"
#include "grammar/engine/rule_actions.h"
#include "platform/locale.h"

namespace Ondrix::Grammar {
namespace {

using Testing::GeneratingMorphology;
using Testing::MakeSentence;
using Testing::Tag;
using Testing::TextGrammar;
using Testing::Word;

const std::string kAdjective = Tag("a0msnp0n");
const std::string kNoun = Tag("n0fsn");

// "Tai gražus mergaitė" and the error item over its last two words (rule 2).
struct Agreement {
  TokenList tokens;
  CParseChart chart{4};
  CChartItem* adjective;
  CChartItem* noun;
  CChartItem* error;

  explicit Agreement(std::u16string first = u"gražus", std::u16string gap = u" ")
      : tokens(MakeSentence({{u"Tai", {{u"tai", Tag("q")}}, u""},
                             {first, {{u"gražus", kAdjective}}, gap},
                             {u"mergaitė", {{u"mergaitė", kNoun}}}})) {
    adjective = chart.AddItem(1, 1, 2, 0, kAdjective);
    noun = chart.AddItem(2, 1, 3, 0, kNoun);
    chart.AddDerivedItem(1, 2, adjective, noun, 5, 2, std::string(56, '0'), 3);
    error = (*chart.Cell(1, 2))[0].get();
  }
};

std::string Pairs(const std::vector<SuggestionPair>& pairs) {
  std::string out;
  for (const auto& p : pairs) out += "{" + Utf16ToUtf8(p.first) + "|" + Utf16ToUtf8(p.second) + "}";
  return out;
}

TEST(RuleActions, SuggestionsOfTheActionText) {
  const struct {
    std::u16string custom;
    std::string pairs;
  } cases[] = {
      {u"", ""},
      {u"MARK:\n", ""},
      {u"SUGGEXPLAN:E\n", "{E|}"},
      {u"SUGGEXPLAN:A\nSUGGEXPLAN:B\nSUGGEST:1+2\n", "{A|}{B|gražus mergaitė}"},
      {u"SUGGEXPLAN:A\n1.2='x'\nSUGGEST:1\n", ""},  // nothing generated: nothing at all
      {u"SUGGEST:1", "{|gražus}"},                  // a last line without LF
      {u"SUGGESTW:1\n", "{| gražus}"},
      {u"SUGGESTT:1+2\n", "{|gražusmergaitė}"},
      {u"SUGGEST:\" –\"+1\n", "{| – gražus}"},
      {u"SUGGESTW:\" –\"+1\n", "{| – gražus}"},
      {u"SUGGESTT:\" –\"+1\n", "{|–gražus}"},
      {u"2.2='m'\nSUGGEST:1+2\n", "{|gražus mergaitė-ms}"},
      {u"2.2=1.2\nSUGGEST:1+2\n", "{|gražus mergaitė-ms}"},  // only child 2 is generated
      {u"1.2=2.2\nSUGGEST:1+2\n", "{|gražus-fs mergaitė}"},
      {u"SUGGEST:1++2\n", "{|gražus}"},
      {u"SUGGEST:12\n", ""},
      {u"SUGGEST:\"a\"+#\n", "{|a#}"},
      {u"2.Base=namas\nSUGGEST:2\n", "{|namas-fs}"},
      {u"1.2='f'\nSUGGEST:1\nSUGGEST:1\n", "{|gražus-fs}{|gražus-ms}"},  // edits last one line
      {u"SUGGEXPLAN:E\nSUGGEST:#\n", "{E|#}"},
      {u"SUGGEXPLAN:E\nSUGGEST:1\nSUGGEXPLAN:F\n", "{E|gražus}"},
      // Rules data naming what does not exist.
      {u"SUGGEST:3\n", ""},
      {u"SUGGEST:x\n", ""},
      {u"SUGGEST:1+3\n", ""},
      {u"5.Base=x\n0.2='f'\n3.2='f'\n1.28='f'\n1.2=3.2\n1.2=2.28\nSUGGEST:1\n", "{|gražus}"},
      {u"1.2\n\nMARK\n1.x=2.2\nSUGGEST:1\n", "{|gražus}"},
  };
  for (const auto& c : cases) {
    Agreement a;
    TextGrammar grammar;
    grammar.custom[2] = c.custom;
    GeneratingMorphology morphology;
    CErrorNode node(a.error);
    EXPECT_EQ(InterpretRuleActions(node, grammar, morphology, a.tokens), !c.pairs.empty())
        << Utf16ToUtf8(c.custom);
    EXPECT_EQ(Pairs(node.suggestions), c.pairs) << Utf16ToUtf8(c.custom);
  }
}

TEST(RuleActions, SpacingAroundALowQuote) {
  for (const auto& [first, expected] :
       {std::pair{u"„", "„mergaitė-ms"}, std::pair{u"x„y", "x„y mergaitė-ms"}}) {
    Agreement a(first);
    TextGrammar grammar;
    grammar.custom[2] = u"2.2='m'\nSUGGEST:1+2\n";
    GeneratingMorphology morphology;
    CErrorNode node(a.error);
    EXPECT_TRUE(InterpretRuleActions(node, grammar, morphology, a.tokens));
    EXPECT_EQ(Pairs(node.suggestions), std::string("{|") + expected + "}");
  }
}

TEST(RuleActions, ANodeWithSuggestionsOrWithoutAnItem) {
  Agreement a;
  TextGrammar grammar;
  grammar.custom[2] = u"SUGGEXPLAN:E\n";
  grammar.custom[0] = u"SUGGEXPLAN:never read\n";
  GeneratingMorphology morphology;
  CErrorNode done(a.error);
  done.suggestions.push_back({u"kept", u""});
  EXPECT_TRUE(InterpretRuleActions(done, grammar, morphology, a.tokens));
  EXPECT_EQ(Pairs(done.suggestions), "{kept|}");
  CErrorNode empty;
  ::testing::internal::CaptureStderr();
  uint32_t start = 7, length = 7;
  ComputeMarkRange(empty, grammar, a.tokens, &start, &length);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "_matrixItem == 0");
  EXPECT_EQ(start, 7u);
  EXPECT_EQ(length, 7u);
}

TEST(RuleActions, SplitOnPlus) {
  const struct {
    std::u16string text;
    std::vector<std::u16string> parts;
  } cases[] = {{u"", {u""}},
               {u"1+2", {u"1", u"2"}},
               {u"1++2", {u"1", u"", u"2"}},
               {u"+", {u"", u""}},
               {u"\"a b\"+#", {u"\"a b\"", u"#"}}};
  for (const auto& c : cases) EXPECT_EQ(SplitOnPlus(c.text), c.parts) << Utf16ToUtf8(c.text);
}

TEST(RuleActions, ScanFormatReadsLikeSscanf) {
  const struct {
    std::u16string text;
    const char* format;
    int read;
    int64_t a, b;
    char16_t c;
  } cases[] = {
      {u"1.2='x'", "%d.%d='%c'", 3, 1, 2, u'x'},
      {u" +3.-4='ž'", "%d.%d='%c'", 3, 3, -4, u'ž'},
      {u"1.x", "%d.%d", 1, 1, 0, 0},
      {u"", "%d", 0, 0, 0, 0},
      {u"99999999999", "%d", 1, 2147483648, 0, 0},
      {u"1 .2", "%d.%d", 1, 1, 0, 0},
  };
  for (const auto& c : cases) {
    int64_t a = 0, b = 0;
    char16_t ch = 0;
    EXPECT_EQ(ScanFormat(c.text, c.format, {&a, &b}, &ch), c.read) << Utf16ToUtf8(c.text);
    EXPECT_EQ(a, c.a) << Utf16ToUtf8(c.text);
    EXPECT_EQ(b, c.b) << Utf16ToUtf8(c.text);
    EXPECT_EQ(ch, c.c) << Utf16ToUtf8(c.text);
  }
}

// "aaaa bbbb gražus mergaitė": offsets 0, 5, 10 and 17.
struct Marked {
  TokenList tokens =
      MakeSentence({{u"aaaa", {}, u""}, {u"bbbb", {}}, {u"gražus", {}}, {u"mergaitė", {}}});
  CParseChart chart{5};
  std::vector<CChartItem*> t;

  Marked() {
    for (uint64_t i = 0; i < 4; ++i) t.push_back(chart.AddItem(i, 1, 1, 0, kNoun));
  }
  // A derived item whose symbol tells its rule and kind apart.
  CChartItem* Derived(uint64_t start, uint64_t length, CChartItem* l, CChartItem* r, uint16_t kind,
                      uint32_t rule = 2) {
    const uint32_t symbol = 100 + 10 * rule + kind;
    EXPECT_TRUE(
        chart.AddDerivedItem(start, length, l, r, symbol, rule, std::string(28, '0'), kind));
    for (const auto& item : *chart.Cell(start, length)) {
      if (item->left == l && item->right == r && item->symbol == symbol) return item.get();
    }
    return nullptr;
  }
};

TEST(RuleActions, MarkRanges) {
  Marked m;
  CChartItem* two = m.Derived(2, 2, m.t[2], m.t[3], 3);
  CChartItem* auxiliary = m.Derived(1, 2, m.t[1], m.t[2], 2);
  CChartItem* three = m.Derived(1, 3, auxiliary, m.t[3], 3);
  CChartItem* left = m.Derived(0, 2, m.t[0], m.t[1], 0);
  CChartItem* right = m.Derived(2, 2, m.t[2], m.t[3], 0, 3);
  CChartItem* wide = m.Derived(0, 4, left, right, 3);
  const struct {
    CChartItem* node;
    std::u16string custom;
    uint32_t start, length;
  } cases[] = {
      {two, u"MARK:\nSUGGEST:1\n", 10, 15},
      {two, u"MARK:2\n", 17, 8},
      {two, u"MARKW:1\n", 9, 7},
      {two, u"SUGGEST:1\nMARKW:1\nMARK:\n", 9, 7},  // only the first MARK line counts
      {two, u"SUGGEST:1\n", 77, 77},                // no MARK line: unchanged
      {two, u"MARK:+2\n", 17, 8},                   // n read with its sign: 2
      {two, u"MARK:1+2", 10, 15},
      {three, u"MARK:2+3\n", 10, 15},
      {three, u"MARK:0\n", 5, 20},
      {three, u"MARKW:0\n", 4, 21},
      {two, u"MARK:5\n", 10, 15},     // a missing child: the whole constituent
      {two, u"MARK:1+7\n", 10, 6},    // a missing end child: as without '+'
      {two, u"MARK:2+1\n", 17, 8},    // the end of token first + n − 1
      {wide, u"MARK:2+1\n", 10, 15},  // that end lies before the start: child n's end
      {wide, u"MARK:1\n", 0, 9},
  };
  for (const auto& c : cases) {
    TextGrammar grammar;
    grammar.custom[c.node->rule] = c.custom;
    uint32_t start = 77, length = 77;
    ComputeMarkRange(CParseNode(c.node), grammar, m.tokens, &start, &length);
    EXPECT_EQ(start, c.start) << Utf16ToUtf8(c.custom);
    EXPECT_EQ(length, c.length) << Utf16ToUtf8(c.custom);
  }
}

TEST(ParseNodes, ChildrenFlattenAuxiliaryItems) {
  Marked m;
  auto names = [&](CChartItem* item) {
    std::string out;
    for (const CParseNode& child : GetChildNodes(CParseNode(item))) {
      out += std::to_string(child._matrixItem->spanStart) + "+" +
             std::to_string(child._matrixItem->spanLength) + " ";
    }
    return out;
  };
  CChartItem* rightAux = m.Derived(1, 2, m.t[1], m.t[2], 2);
  CChartItem* leftAux = m.Derived(0, 2, m.t[0], m.t[1], 2);
  CChartItem* complete = m.Derived(2, 2, m.t[2], m.t[3], 0);
  CChartItem* chain = m.Derived(1, 3, m.t[1], m.Derived(2, 2, m.t[2], m.t[3], 2, 4), 2, 5);
  CChartItem* unary = m.Derived(3, 1, m.t[3], nullptr, 4);
  EXPECT_EQ(names(m.Derived(0, 3, m.t[0], rightAux, 3)), "0+1 1+1 2+1 ");
  EXPECT_EQ(names(m.Derived(0, 3, leftAux, m.t[2], 3)), "0+1 1+1 2+1 ");
  EXPECT_EQ(names(m.Derived(0, 4, leftAux, complete, 3)), "0+1 1+1 2+2 ");
  EXPECT_EQ(names(m.Derived(0, 4, m.t[0], chain, 3)), "0+1 1+1 2+1 3+1 ");
  EXPECT_EQ(names(unary), "3+1 ");
  EXPECT_EQ(names(m.t[0]), "");

  CParseNode none;
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(GetChildNodes(none).empty());
  EXPECT_EQ(GetNodeAttributes(none), "");
  EXPECT_EQ(GetNodeStart(none), 0u);
  EXPECT_EQ(GetSpanText(m.tokens, none), u"");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "_matrixItem == 0_matrixItem == 0_matrixItem == 0");
  EXPECT_EQ(GetSpanText(m.tokens, CParseNode(rightAux)), u" bbbb gražus");
  EXPECT_EQ(RemoveSpaces(u" a b "), u"ab");
  EXPECT_EQ(RemoveSpaces(u"a\tb\u00A0c"), u"a\tb\u00A0c");
}

TEST(ParseNodes, SuggestionTexts) {
  Agreement a;
  const std::string zeros(28, '0');
  auto at3 = [&](char c) {
    std::string v = zeros;
    v[3] = c;
    return v;
  };
  const struct {
    const char* what;
    CChartItem* node;
    std::string rebuild;
    std::string attributes;
    std::u16string base;
    std::u16string text;
  } cases[] = {
      {"own tag, no base: the token's text", a.adjective, "", kAdjective, u"", u"gražus"},
      {"own tag with a base: generated from the base and the whole attributes", a.adjective, "",
       kAdjective, u"namas", u"namas-ms"},
      {"changed positions merged into the tag", a.adjective, "", "00f" + zeros.substr(3), u"",
       u"gražus-fs"},
      {"a base without attributes: the reading's tag", a.adjective, "", "", u"namas", u"namas-ms"},
      {"a rebuild line copies a letter", a.error, "3 1 2 !'x'\n", at3('p'), u"",
       u"gražus-mp mergaitė-fp"},
      {"its condition fails for x", a.error, "3 1 2 !'x'\n", at3('x'), u"", u""},
      {"it does nothing for '0'", a.error, "3 1 2 !'x'\n", at3('0'), u"", u"gražus mergaitė"},
      {"a required letter", a.error, "3 2 'p'", at3('p'), u"", u"gražus mergaitė-fp"},
      {"no rebuild info: the span as written", a.error, "", at3('p'), u"", u"gražus mergaitė"},
      {"attributes shorter than 28", a.error, "3 1 2\n", "000p", u"", u""},
      {"a child that cannot be generated", a.error, "2 1\n", "00x" + zeros.substr(3), u"", u""},
      {"lines without a number or beyond 27", a.error, "x 1\n28 1\n\n3 9 1 y 2\n", at3('p'), u"",
       u"gražus mergaitė"},
  };
  for (const auto& c : cases) {
    TextGrammar grammar;
    grammar.rebuild[2] = c.rebuild;
    GeneratingMorphology morphology;
    EXPECT_EQ(BuildSuggestionText(CParseNode(c.node), grammar, morphology, a.tokens, c.attributes,
                                  c.base),
              c.text)
        << c.what;
  }
}

}  // namespace
}  // namespace Ondrix::Grammar
