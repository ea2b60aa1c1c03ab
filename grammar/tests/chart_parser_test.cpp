// The chart of a grammar parse: seeding with readings and unary rules, the combination of
// neighbouring spans with its budget, and the search for error constituents.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "chart_test_support.h"
#include "grammar/engine/chart.h"
#include "grammar/engine/parse_rules.h"
#include "platform/locale.h"
#include "rule_fixtures.h"

namespace Ondrix::Grammar {
namespace {

using GrmBuild::RuleSet;
using Testing::LoadedGrammar;
using Testing::MakeSentence;
using Testing::Tag;
using Testing::Word;

GrmBuild::Symbol Sym(const std::string& name, uint16_t type = 0) { return {name, type, "", -1}; }

GrmBuild::Rule MakeRule(uint32_t id, const std::string& first, const std::string& second,
                        const std::string& parent, uint32_t function = 0,
                        std::optional<std::string> custom = std::nullopt) {
  return {id, first, second, parent, function, std::nullopt, std::nullopt, std::move(custom)};
}

// "symbol/rule/kind" of every item of a cell, in cell order.
std::string CellText(const CParseChart& chart, uint64_t start, uint64_t length) {
  const auto* cell = chart.Cell(start, length);
  if (!cell) return "no cell";
  std::string out;
  for (const auto& item : *cell) {
    if (!out.empty()) out += " ";
    out += std::to_string(item->symbol) + "/" + std::to_string(item->rule) + "/" +
           std::to_string(item->kind);
  }
  return out;
}

TEST(ChartSeeding, ReadingsBecomeTerminalAndUnaryItems) {
  RuleSet g;
  // ids: 0=1 a=2 n=3 namas=4 5=5 U=6 V=7 m=8
  g.symbols = {Sym("0"), Sym("a"), Sym("n"), Sym("namas"), Sym("5"), Sym("U"), Sym("V"), Sym("m")};
  g.rules = {MakeRule(3, "n", "0", "U"), MakeRule(1, "namas", "0", "V"),
             MakeRule(9, "a", "n", "U")};
  LoadedGrammar file(g);
  const struct {
    const char* what;
    std::vector<Word> words;
    std::vector<std::string> cells;  // per token
  } cases[] = {
      {"a letter that is no symbol adds nothing, even with a known lemma",
       {{u"namas", {{u"namas", Tag("v")}}}},
       {"no cell"}},
      {"terminal, then its unary result; the lemma item, then its own",
       {{u"namas", {{u"namas", Tag("n")}}}},
       {"3/0/1 4/0/1 7/1/4 6/3/4"}},
      {"two readings in reading order, unary items by rule id",
       {{u"namo", {{u"namas", Tag("n")}, {u"namo", Tag("a")}}}},
       {"3/0/1 4/0/1 7/1/4 2/1/1 6/3/4"}},
      {"a one-character token whose lemma holds a listed letter gets its POS item only",
       {{u"a", {{u"a", Tag("a")}}}},
       {"2/0/1"}},
      {"a one-character token 5 with the lemma 5 gets both",
       {{u"5", {{u"5", Tag("m")}}}},
       {"8/0/1 5/0/1"}},
      {"a two-character token gets both whatever its lemma",
       {{u"aa", {{u"a", Tag("a")}}}},
       {"2/0/1 2/0/1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TokenList tokens = MakeSentence(c.words);
    CParseChart chart(tokens.size());
    file.rules->SeedChart(chart, tokens);
    for (size_t i = 0; i < c.cells.size(); ++i) EXPECT_EQ(CellText(chart, i, 1), c.cells[i]);
    EXPECT_EQ(chart.Cell(tokens.size() - 1, 1), nullptr) << "the end token has no cell";
  }
}

TEST(ChartSeeding, UnaryRulesNeedThePartnersSecondChildFlag) {
  RuleSet g;
  g.symbols = {Sym("0"), Sym("n"), Sym("U")};
  g.rules = {MakeRule(1, "n", "0", "U")};
  for (const int flags : {-1, 1}) {
    g.symbols[0].flagsOverride = flags;
    LoadedGrammar file(g);
    int calls = 0;
    file.rules->SetCheckRuleSeam([&](const CChartItem&, const CChartItem*) { ++calls; });
    const TokenList tokens = MakeSentence({{u"namas", {{u"x", Tag("n")}}}});
    CParseChart chart(tokens.size());
    file.rules->SeedChart(chart, tokens);
    EXPECT_EQ(CellText(chart, 0, 1), flags < 0 ? "2/0/1 3/1/4" : "2/0/1") << flags;
    EXPECT_EQ(calls, flags < 0 ? 1 : 0) << flags;
  }
}

TEST(Chart, DerivedItemsAreKeptOncePerEquivalence) {
  CParseChart chart(4);
  CChartItem* a = chart.AddItem(0, 1, 1, 0, "t");
  CChartItem* b = chart.AddItem(1, 1, 2, 0, "t");
  CChartItem* c = chart.AddItem(0, 2, 2, 0, "t");  // a left child of another span
  EXPECT_FALSE(chart.IsComplete(0, 2));
  const struct {
    const char* what;
    CChartItem* left;
    uint32_t symbol, rule;
    std::string attributes;
    uint16_t kind;
    bool added;
    std::string cell;
  } steps[] = {
      {"first", a, 9, 5, "x", 2, true, "2/0/1 9/5/2"},
      {"same rule", a, 9, 5, "x", 2, false, "2/0/1 9/5/2"},
      {"higher rule", a, 9, 6, "x", 2, false, "2/0/1 9/5/2"},
      {"lower rule goes in front", a, 9, 4, "x", 2, true, "2/0/1 9/4/2 9/5/2"},
      {"other attributes", a, 9, 7, "y", 2, true, "2/0/1 9/4/2 9/5/2 9/7/2"},
      {"other symbol", a, 8, 7, "x", 2, true, "2/0/1 9/4/2 9/5/2 9/7/2 8/7/2"},
      {"left child of another span", c, 9, 8, "x", 2, true, "2/0/1 9/4/2 9/5/2 9/7/2 8/7/2 9/8/2"},
      {"a terminal never matches", a, 2, 0, "t", 0, true,
       "2/0/1 2/0/0 9/4/2 9/5/2 9/7/2 8/7/2 9/8/2"},
  };
  for (const auto& s : steps) {
    EXPECT_EQ(chart.AddDerivedItem(0, 2, s.left, b, s.symbol, s.rule, s.attributes, s.kind),
              s.added)
        << s.what;
    EXPECT_EQ(CellText(chart, 0, 2), s.cell) << s.what;
  }
  EXPECT_TRUE(chart.IsComplete(0, 2));
  EXPECT_FALSE(chart.IsComplete(1, 1));
}

// One word per letter, each read with that letter as its part of speech.
TokenList Letters(const std::string& letters) {
  std::vector<Word> words;
  for (char c : letters) {
    const std::u16string word(2, static_cast<char16_t>(c));
    words.push_back({word, {{word, Tag(std::string(1, c))}}});
  }
  return MakeSentence(words);
}

struct Call {
  uint64_t leftStart, leftLength, rightStart, rightLength;
};

// Seeds and parses tokens with a grammar; the spans of the CheckRule calls of the combination,
// and "start+length" per error node.
struct Parse {
  std::vector<Call> calls;
  std::string errors;
  std::unique_ptr<CParseChart> chart;

  Parse(CParseRules& rules, const TokenList& tokens) {
    rules.SetCheckRuleSeam([&](const CChartItem& l, const CChartItem* r) {
      if (r) calls.push_back({l.spanStart, l.spanLength, r->spanStart, r->spanLength});
    });
    chart = std::make_unique<CParseChart>(tokens.size());
    rules.SeedChart(*chart, tokens);
    Testing::GeneratingMorphology morphology;
    std::vector<CErrorNode> nodes;
    const size_t count = rules.ParseChart(*chart, &nodes, morphology, tokens);
    EXPECT_EQ(count, nodes.size());
    for (const CErrorNode& node : nodes) {
      if (!errors.empty()) errors += " ";
      errors += std::to_string(node._matrixItem->spanStart) + "+" +
                std::to_string(node._matrixItem->spanLength) + "#" +
                std::to_string(node._matrixItem->rule);
    }
    rules.SetCheckRuleSeam(nullptr);
  }
  size_t CallsInto(uint64_t start, uint64_t length) const {
    size_t n = 0;
    for (const Call& c : calls) {
      n += c.leftStart == start && c.rightStart + c.rightLength == start + length;
    }
    return n;
  }
};

constexpr char kExplain[] = "SUGGEXPLAN:x\n";

TEST(ChartParser, ThreeTokensWithAnEndToken) {
  RuleSet g;
  g.symbols = {Sym("a"), Sym("b"), Sym("E", 3)};
  g.rules = {MakeRule(1, "a", "b", "E", 0, kExplain)};
  LoadedGrammar file(g);
  Parse p(*file.rules, Letters("ab"));
  ASSERT_EQ(p.calls.size(), 1u);
  EXPECT_EQ(p.calls[0].leftStart, 0u);
  EXPECT_EQ(p.calls[0].rightStart, 1u);
  EXPECT_EQ(p.errors, "0+2#1");
  // Without an end token the last real token is never combined.
  Parse last(*file.rules,
             MakeSentence({{u"aa", {{u"aa", Tag("a")}}}, {u"bb", {{u"bb", Tag("b")}}}}, false));
  EXPECT_TRUE(last.calls.empty());
  EXPECT_EQ(last.errors, "");
}

TEST(ChartParser, WhichErrorsAreReported) {
  const RuleSet base = [] {
    RuleSet g;
    g.symbols = {Sym("a"),     Sym("b"),      Sym("c"),      Sym("d"),      Sym("e"),
                 Sym("f"),     Sym("g"),      Sym("A1", 2),  Sym("A2", 2),  Sym("A3", 2),
                 Sym("B1", 2), Sym("B2", 2),  Sym("E04", 3), Sym("E23", 3), Sym("E36", 3),
                 Sym("C", 0),  Sym("E01", 3), Sym("E01b", 3)};
    g.rules = {MakeRule(1, "a", "b", "A1"), MakeRule(2, "A1", "c", "A2"),
               MakeRule(3, "A2", "d", "A3"), MakeRule(4, "d", "e", "B1"),
               MakeRule(5, "B1", "f", "B2")};
    return g;
  }();
  auto with = [&](std::vector<GrmBuild::Rule> rules) {
    RuleSet g = base;
    g.rules.insert(g.rules.end(), rules.begin(), rules.end());
    return g;
  };
  const struct {
    const char* what;
    RuleSet grammar;
    std::string errors;
  } cases[] = {
      {"0-4 hides 2-3",
       with({MakeRule(10, "A3", "e", "E04", 0, kExplain),
             MakeRule(11, "c", "d", "E23", 0, kExplain)}),
       "0+5#10"},
      {"0-4 and 3-6 overlap: both, longest first",
       with({MakeRule(10, "A3", "e", "E04", 0, kExplain),
             MakeRule(12, "B2", "g", "E36", 0, kExplain)}),
       "0+5#10 3+4#12"},
      {"nested only: 2-3 alone", with({MakeRule(11, "c", "d", "E23", 0, kExplain)}), "2+2#11"},
      {"a complete cell hides its error and every error inside",
       with({MakeRule(11, "c", "d", "E23", 0, kExplain), MakeRule(20, "A3", "e", "C"),
             MakeRule(21, "A3", "e", "E04", 0, kExplain)}),
       ""},
      {"the lower rule id wins",
       with({MakeRule(31, "a", "b", "E01b", 0, kExplain),
             MakeRule(30, "a", "b", "E01", 0, kExplain)}),
       "0+2#30"},
      {"unless its actions give nothing",
       with({MakeRule(31, "a", "b", "E01b", 0, kExplain),
             MakeRule(30, "a", "b", "E01", 0, "MARK:\n")}),
       "0+2#31"},
      {"no custom info: nothing", with({MakeRule(30, "a", "b", "E01")}), ""},
  };
  for (const auto& c : cases) {
    LoadedGrammar file(c.grammar);
    EXPECT_EQ(Parse(*file.rules, Letters("abcdefg")).errors, c.errors) << c.what;
  }
}

TEST(ChartParser, TheCallBoundKeepsWhatWasBuilt) {
  RuleSet g;
  g.symbols = {Sym("a"),     Sym("b"),     Sym("c"),      Sym("d"),     Sym("e"),
               Sym("f"),     Sym("g"),     Sym("A1", 2),  Sym("A2", 2), Sym("A3", 2),
               Sym("B1", 2), Sym("B2", 2), Sym("E04", 3), Sym("E23", 3)};
  g.rules = {MakeRule(1, "a", "b", "A1"),
             MakeRule(2, "A1", "c", "A2"),
             MakeRule(3, "A2", "d", "A3"),
             MakeRule(4, "d", "e", "B1"),
             MakeRule(5, "B1", "f", "B2"),
             MakeRule(10, "A3", "e", "E04", 0, kExplain),
             MakeRule(11, "c", "d", "E23", 0, kExplain)};
  LoadedGrammar file(g);
  EXPECT_EQ(Parse(*file.rules, Letters("abcdefg")).errors, "0+5#10");
  // Three calls: the pairs (a b), (b c) and (c d); E04 is never built, E23 is found.
  file.rules->SetCheckRuleLimit(3);
  Parse bounded(*file.rules, Letters("abcdefg"));
  EXPECT_EQ(bounded.calls.size(), 3u);
  EXPECT_EQ(bounded.errors, "2+2#11");
}

// A paragraph without sentence ends is one sentence of tens of thousands of tokens: the
// combination must cost what its cells cost, not what the spans of the sentence number.
TEST(ChartParser, ALongSentenceCostsWhatItsCellsCost) {
  constexpr uint64_t kTokens = 32000;
  std::string letters;
  while (letters.size() + 5 <= kTokens) letters += "anvqx";
  letters.replace(letters.size() - 5, 2, "nn");
  RuleSet g;
  g.symbols = {Sym("0"), Sym("a"),  Sym("n"), Sym("v"),   Sym("q"),
               Sym("x"), Sym("NP"), Sym("S"), Sym("E", 3)};
  g.rules = {MakeRule(1, "a", "n", "NP"), MakeRule(2, "NP", "v", "S"),
             MakeRule(3, "n", "n", "E", 0, kExplain)};
  const struct {
    const char* what;
    RuleSet grammar;
  } grammars[] = {{"constituents every few tokens", g},
                  {"only the symbol 0", RuleSet{0, {Sym("0")}, {}, {}}}};
  for (const auto& c : grammars) {
    LoadedGrammar file(c.grammar);
    Parse p(*file.rules, Letters(letters));
    EXPECT_LE(file.rules->LastCombineSteps(), 8 * kTokens) << c.what;
    EXPECT_EQ(p.chart->TokenCount(), letters.size() + 1) << c.what;
    if (c.grammar.rules.empty()) {
      EXPECT_EQ(p.errors, "") << c.what;
    } else {
      EXPECT_EQ(p.errors, std::to_string(letters.size() - 5) + "+2#3") << c.what;
      EXPECT_TRUE(p.chart->IsComplete(0, 3)) << c.what;
    }
  }
}

TEST(ChartParser, TheStepBoundKeepsWhatWasBuilt) {
  RuleSet g;
  g.symbols = {Sym("a"), Sym("b"), Sym("E", 3)};
  g.rules = {MakeRule(1, "a", "b", "E", 0, kExplain)};
  LoadedGrammar file(g);
  Parse all(*file.rules, Letters("abxxab"));
  EXPECT_EQ(all.errors, "0+2#1 4+2#1");
  // The two pairs offered, then the first span tried with its one split and call: the bound
  // stops before the second span.
  file.rules->SetCombineStepLimit(5);
  Parse bounded(*file.rules, Letters("abxxab"));
  EXPECT_EQ(bounded.errors, "0+2#1");
  file.rules->SetCombineStepLimit(kMaxCombineStepsPerSentence);
}

TEST(ChartParser, TheBudgetStopsACellsLaterSplits) {
  RuleSet g;
  g.symbols = {Sym("a"), Sym("b"), Sym("c"), Sym("X", 2), Sym("Y", 2), Sym("Q")};
  g.rules = {MakeRule(1, "a", "b", "X"), MakeRule(2, "b", "c", "Y"), MakeRule(3, "a", "Y", "Q")};
  // One rule-map record whose parent key lists 60 complete parents.
  for (uint32_t i = 0; i < 60; ++i) {
    g.symbols.push_back(Sym("P" + std::to_string(i)));
    g.rules.push_back(MakeRule(100 + i, "X", "c", "P" + std::to_string(i)));
  }
  LoadedGrammar file(g);
  Parse p(*file.rules, Letters("abc"));
  const auto* cell = p.chart->Cell(0, 3);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->size(), 60u) << "every result of the call is added";
  EXPECT_EQ(p.CallsInto(0, 3), 1u) << "the second split (0,1)+(1,2) tries no pair";
  EXPECT_TRUE(p.chart->IsComplete(0, 3));

  // With fewer parents the second split is tried.
  g.rules.resize(3 + 10);
  LoadedGrammar fewer(g);
  Parse q(*fewer.rules, Letters("abc"));
  EXPECT_EQ(q.CallsInto(0, 3), 2u);
  EXPECT_EQ(q.chart->Cell(0, 3)->size(), 11u);
}

TEST(ChartParser, RightItemsWithoutTheSecondChildFlagAreNeverOffered) {
  RuleSet g;
  g.symbols = {Sym("a"), Sym("b"), Sym("c"), Sym("E", 3)};
  g.rules = {MakeRule(1, "a", "b", "E", 0, kExplain), MakeRule(2, "b", "c", "E", 0, kExplain)};
  g.symbols[1].flagsOverride = 1;  // b: a first child only
  LoadedGrammar file(g);
  Parse p(*file.rules, Letters("abc"));
  for (const Call& c : p.calls) EXPECT_NE(c.rightStart, 1u) << "b offered as a second child";
  EXPECT_EQ(p.errors, "1+2#2");
}

}  // namespace
}  // namespace Ondrix::Grammar
