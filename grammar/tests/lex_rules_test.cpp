// The lexical rules through the engine: surface and lemma keys, windows of several tokens,
// capitalised replacements and generated forms, with and without the tests' lexicon.
#include <gtest/gtest.h>

#include <string>

#include "grammar/engine/gram_engine.h"
#include "grammar/engine/host_records.h"
#include "grammar/engine/lex_rules.h"
#include "grammar/engine/result_block.h"
#include "lexicon_fixture.h"
#include "rule_fixtures.h"
#include "test_engine.h"

namespace Ondrix::Grammar {
namespace {

constexpr char kMessage[] = "Netinkamas žodis";

GrmBuild::LexicalRules FixtureRules() {
  GrmBuild::LexicalRules rules;
  rules.message = kMessage;
  rules.note = "lt";
  rules.rules = {{"vis", 1, ""},
                 {"vistiek", 2, "vis tiek"},
                 {"nežiūrint", 1, ""},
                 {"nežiūrintį", 2, "nepaisant"},
                 {"n:namas", 3, "n:pastatas"},
                 {"namo", 3, ""}};
  return rules;
}

std::string LexBytes(const GrmBuild::LexicalRules& rules) {
  std::string bytes, error;
  EXPECT_TRUE(GrmBuild::BuildLexicalRulesFile(rules, &bytes, &error)) << error;
  return bytes;
}

// The errors of a mode-1 check of text, with a rules folder holding the sample grammar and
// the given "Lexrules.grm".
std::string CheckWith(const std::string& lexBytes, const std::string& text) {
  Ondrix::Testing::TempDir rules("gramlex");
  Testing::WriteSampleGrammar(rules.Path() / "gramrules.grm");
  Testing::WriteFile(rules.Path() / "Lexrules.grm", lexBytes);
  CGramEngine engine;
  EXPECT_EQ(engine.OpenRules((rules.Path().string() + "/").c_str()), 0);
  const std::string paragraph = Testing::Cp1257(text);
  unsigned char block[Host::kBlockSize] = {};
  CResultBlock result(block);
  engine.Check(1, {0, static_cast<uint16_t>(paragraph.size()), paragraph.data()}, result);
  std::string out = result.Held() ? Testing::Describe(result.Held()->Errors()) : "no result";
  result.Free();
  return out;
}

std::string Lex(const std::string& range, const std::string& pairs = "") {
  return range + " 0x2000001 0 " + kMessage + pairs;
}

struct LexCase {
  const char* text;
  std::string errors;
};

TEST(LexicalRules, WithoutALexicon) {
  Testing::ScopedLexicon noLexicon("_a.fst");
  const LexCase cases[] = {
      {"Jis vistiek atėjo.", Lex("4+7", " {vis tiek|vis tiek}")},
      {"Jis atėjo nežiūrint į lietų.", Lex("10+11", " {nepaisant|nepaisant}")},
      {"Prie namo.", Lex("5+4")},
      {"Jis vistiek ir vistiek.", Lex("4+7", " {vis tiek|vis tiek}")},
      {"Vistiek jis atėjo.", ""},  // without readings there is no lower-case candidate
      {"Jis atėjo nežiūrint.", ""},
  };
  const std::string bytes = LexBytes(FixtureRules());
  for (const auto& c : cases) EXPECT_EQ(CheckWith(bytes, c.text), c.errors) << c.text;
}

TEST(LexicalRules, WithTheLexicon) {
  Testing::ScopedLexicon lexicon;
  const LexCase cases[] = {
      {"Vistiek jis atėjo.", Lex("0+7", " {Vis tiek|Vis tiek}")},
      {"Prie namo.", Lex("5+4", " {pastato|pastato}")},
      {"Ten namai.", Lex("4+5", " {pastatai|pastatai}")},
      {"Jis vistiek atėjo.", Lex("4+7", " {vis tiek|vis tiek}")},
  };
  const std::string bytes = LexBytes(FixtureRules());
  for (const auto& c : cases) EXPECT_EQ(CheckWith(bytes, c.text), c.errors) << c.text;
}

TEST(LexicalRules, DamagedFilesHoldNoRules) {
  Testing::ScopedLexicon noLexicon("_a.fst");
  const std::string good = LexBytes(FixtureRules());
  std::string noZero = good;
  std::fill(noZero.begin(), noZero.begin() + 100, 'x');
  std::string badTable = good;
  badTable[110] = '\xFF';
  badTable[113] = '\x7F';
  for (const std::string& bytes : {good.substr(0, 113), noZero, badTable, std::string()}) {
    EXPECT_EQ(CheckWith(bytes, "Jis vistiek atėjo."), "") << bytes.size();
  }
}

TEST(LexicalRules, TemplatePieces) {
  std::u16string text = u"n:pastatas  ";
  CLexRules::ExpandTemplate(text, std::string(28, '0'), nullptr);
  EXPECT_EQ(text, u"n:pastatas  ");
  struct Morph final : CGenericMorphology {
    int32_t AnalyseTokens(TokenList&) override { return 0; }
    std::u16string GenerateForm(const std::u16string& l, const std::string&) override {
      return l + u"!";
    }
  } plain;
  const std::string noun = "n0msg00000000000000000000000";
  const struct {
    std::u16string text;
    std::string tags;
    std::u16string expanded;
  } cases[] = {
      {u"n:pastatas\t ", noun, u"pastatas"},  // no readings: the word itself
      {u"v:eiti ir a:gražus", "v" + std::string(27, '0'), u"eiti ir gražus"},
      {u"a:gražus x:y", "a" + std::string(27, '0'), u"gražus! y!"},
      {u":x a:b", "a" + std::string(27, '0'), u":x a:b"},
  };
  // Every piece is one form, and a generated ':' is not expanded again.
  struct Colon final : CGenericMorphology {
    int32_t AnalyseTokens(TokenList&) override { return 0; }
    std::u16string GenerateForm(const std::u16string&, const std::string&) override {
      return u"a:b";
    }
  } colon;
  std::u16string looping = u"x:y";
  CLexRules::ExpandTemplate(looping, "a" + std::string(27, '0'), &colon);
  EXPECT_EQ(looping, u"a:b");
  for (const auto& c : cases) {
    std::u16string text = c.text;
    CLexRules::ExpandTemplate(text, c.tags, &plain);
    EXPECT_EQ(text, c.expanded) << Utf16ToUtf8(c.text);
  }
}

}  // namespace
}  // namespace Ondrix::Grammar
