// The typographic and built-in patterns under ICU: each compiles, finds what it is meant to
// find, and stops within its step limit on runs that make it backtrack.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "grammar/engine/linear_forms.h"
#include "grammar/engine/regex.h"
#include "grammar/engine/tokenizer.h"
#include "grammar/engine/typo_rules.h"
#include "platform/locale.h"

namespace Ondrix::Grammar {
namespace {

std::string U8(std::u16string_view text) { return Utf16ToUtf8(text); }

struct ReplaceCase {
  const char16_t* pattern;
  const char16_t* text;
  const char16_t* expected;  // every match replaced by the rule's template
};

TEST(TypoRulePatterns, EachRuleRewritesItsFault) {
  const ReplaceCase cases[] = {
      {u"( {2,})", u"a  b", u"a b"},
      {u"(\"){2,}", u"a\"\"", u"a\""},
      {u"(?:([^:^ ]+)\\s+(,|\\:) )", u"žodis , kitas", u"žodis, kitas"},
      {u"(?:([^:^ ]+)\\s+(,|\\:)(\\w))", u"žodis ,ąžuolas", u"žodis, ąžuolas"},
      {u"(?:([^:^ ]+)\\s+(\\.|\\?|!|;|\\)|\\}|\\]))", u"žodis ?", u"žodis?"},
      {u"(?:(\\d+)(%|kg))", u"5kg ir 10%", u"5 kg ir 10 %"},
      {kMissingSpaceAfterCommaPattern, u"Taip,bet ne, o namas,kuris. 3,14 jpg,png,gif",
       u"Taip, bet ne, o namas, kuris. 3,14 jpg,png,gif"},
      {kHyphenForDashPattern, u"nemokamas - bent jau, 5 - 3, poemą-feljetoną, OS - Linux",
       u"nemokamas – bent jau, 5 - 3, poemą-feljetoną, OS - Linux"},
      {u"([^:^ ]+)(\\s+\\.)", u"žodis .", u"žodis."},
      {u"(\\)){2,}", u"a))", u"a)"},
      {u"(\\s+[«‹“”'’‘`])", u"sakė «labas", u"sakė „labas"},
      {u"(\\s+\\))", u"a )", u"a)"},
      {u"(\\s+\\])", u"a ]", u"a]"},
      {u"(\\s+\\})", u"a }", u"a}"},
      {u"(\\s+“\\s+)", u"a “ b", u"a“ b"},
      {u"(\\s+„\\s+)", u"a „ b", u"a „b"},
      {u"(^„\\s+)", u"„ labas „ b", u"„labas „ b"},
      {u"(“\\s+„)", u"“ „", u"“ "},
      {u"\\:([,.!;])", u"a:,", u"a: ,"},
      {u"—", u"a — b", u"a – b"},
  };
  const TypoRuleMap rules = MakeTypoRules();
  ASSERT_EQ(rules.size(), std::size(cases));
  for (const ReplaceCase& c : cases) {
    const auto rule = rules.find(c.pattern);
    ASSERT_NE(rule, rules.end()) << U8(c.pattern);
    const auto regex = CRegex::Compile(c.pattern);
    ASSERT_NE(regex, nullptr) << U8(c.pattern);
    const auto replaced = regex->ReplaceAll(c.text, rule->second.pair.second);
    ASSERT_TRUE(replaced.has_value()) << U8(c.pattern);
    EXPECT_EQ(U8(*replaced), U8(c.expected)) << "pattern " << U8(c.pattern) << " on " << U8(c.text);
  }
}

TEST(TypoRulePatterns, MapOrderRunsFromDoubleSpacesToTheEmDash) {
  const TypoRuleMap rules = MakeTypoRules();
  EXPECT_EQ(U8(rules.begin()->first), "( {2,})");
  EXPECT_EQ(U8(std::next(rules.begin())->first), "(\"){2,}");
  EXPECT_EQ(U8(std::prev(rules.end())->first), "—");
  EXPECT_EQ(U8(std::prev(rules.end(), 2)->first), "\\:([,.!;])");
}

struct FindCase {
  const char16_t* pattern;
  const char16_t* text;
  size_t start;
  const char16_t* match;
};

TEST(BuiltInPatterns, EachFindsItsLeftmostSpan) {
  const FindCase cases[] = {
      {u"( (\\d{1,2}|[a-z]|\\:)\\.?\\))", u"tai 2) ir b.)", 3, u" 2)"},
      {u"((\\.\\s?){6,})", u"a...... b", 1, u"...... "},
      {u"([a-z\u00EBA-Z0-9]+\\.(?:lv|lt))", u"žr. delfi.lt puslapį", 4, u"delfi.lt"},
      {u"(\\([^a-zA-Z\\)]+\\))", u"Tai (ne) (2013) metai", 9, u"(2013)"},
      {u"(\\d+\\.\\d+\\.(\\d+\\.?)*)", u"Nuo 2013.05.12 d.", 4, u"2013.05.12"},
  };
  ASSERT_EQ(CTokenizer::BuiltInPatterns().size(), std::size(cases));
  for (const FindCase& c : cases) {
    ASSERT_EQ(CTokenizer::BuiltInPatterns().count(c.pattern), 1u) << U8(c.pattern);
    const auto regex = CRegex::Compile(c.pattern);
    ASSERT_NE(regex, nullptr) << U8(c.pattern);
    const auto match = regex->FindFirst(c.text);
    ASSERT_TRUE(match.has_value()) << U8(c.pattern) << " on " << U8(c.text);
    const std::u16string_view text = c.text;
    EXPECT_EQ(match->start, c.start) << U8(c.pattern);
    EXPECT_EQ(U8(text.substr(match->start, match->length)), U8(c.match)) << U8(c.pattern);
  }
}

TEST(Regex, StartAnchorsOutsideClassesAreSeen) {
  EXPECT_TRUE(CRegex::Compile(u"(^„\\s+)")->IsStartAnchored());
  EXPECT_FALSE(CRegex::Compile(u"([^:^ ]+)(\\s+\\.)")->IsStartAnchored());
  EXPECT_FALSE(CRegex::Compile(u"a\\^")->IsStartAnchored());
}

TEST(Regex, RejectedPatternCompilesToNull) {
  EXPECT_EQ(CRegex::Compile(u"(unclosed"), nullptr);
  CPatternCache cache;
  cache.Add(u"(unclosed");
  EXPECT_EQ(cache.Find(u"(unclosed"), nullptr);
  EXPECT_EQ(cache.Find(u"never added"), nullptr);
}

// Every pattern with a linear form: the form finds the same leftmost match, and replaces the
// same text, as the pattern as written, on every short text over an alphabet of the
// characters that the patterns name (seeded, so each run sees the same texts).
TEST(LinearForms, MatchAsTheWrittenPatternsDo) {
  const std::u16string_view alphabet =
      u"a\u0105Z7 \u00A0\u2003\t.,:^()[]}%k\u00EB\"\u201C\u201E\u00AB\'";
  std::vector<std::pair<std::u16string, std::u16string>> patterns;  // pattern, template
  for (const auto& [pattern, rule] : MakeTypoRules())
    patterns.emplace_back(pattern, rule.pair.second);
  for (const std::u16string& pattern : CTokenizer::BuiltInPatterns())
    patterns.emplace_back(pattern, u"");
  size_t withForm = 0;
  std::mt19937 random(19);
  for (const auto& [pattern, format] : patterns) {
    if (!FindLinearForm(pattern)) continue;
    ++withForm;
    CPatternCache cache;
    cache.Add(pattern);
    const CRegex* linear = cache.Find(pattern);
    const auto written = CRegex::Compile(pattern);
    ASSERT_NE(linear, nullptr) << U8(pattern);
    // A second match that starts right where the first ended, then random texts of few
    // distinct characters each, so that runs and matches are frequent.
    std::vector<std::u16string> texts = {u"a .b .",
                                         u"a ,b , c",
                                         u"a\t)b )",
                                         u"5%5kg",
                                         u" ) )",
                                         u"1.2.3.4",
                                         u"(1)(2) ((3)",
                                         u"a \u00A0 \u00A0 ,",
                                         u"a \t \t. x .",
                                         u"a \u00A0 \u00A0b , c",
                                         u"a \t \t: x\t\t . ,",
                                         u"x \u00A0 \t\u00A0 .",
                                         u"a . \u00A0 ."};
    while (texts.size() < 3000) {
      const size_t first = random() % alphabet.size();
      const size_t spread = 2 + random() % 6;
      std::u16string& text = texts.emplace_back(random() % 13, u' ');
      for (char16_t& c : text) c = alphabet[(first + random() % spread) % alphabet.size()];
    }
    for (const std::u16string& text : texts) {
      const auto expected = written->FindFirst(text);
      const auto found = linear->FindFirst(text);
      ASSERT_EQ(found.has_value(), expected.has_value()) << U8(pattern) << " on " << U8(text);
      if (expected) {
        ASSERT_EQ(found->start, expected->start) << U8(pattern) << " on " << U8(text);
        ASSERT_EQ(found->length, expected->length) << U8(pattern) << " on " << U8(text);
      }
      if (!format.empty()) {
        ASSERT_EQ(linear->ReplaceAll(text, format), written->ReplaceAll(text, format))
            << U8(pattern) << " on " << U8(text);
      }
    }
  }
  EXPECT_EQ(withForm, 14u);
}

// A search that gave up counts as "no match" for the rest of the text: the later sentences of
// a paragraph do not pay the step limit again.
TEST(MatchCache, RemembersASearchThatGaveUp) {
  const auto quadratic = CRegex::Compile(u"(?:([^:^ ]+)\\s+(,|\\:) )");
  const std::u16string text = std::u16string(20000, u'a') + u" x , b";
  CMatchCache cache;
  cache.Begin(text);
  const RegexWork before = RegexWorkSoFar();
  EXPECT_FALSE(cache.LeftmostMatch(*quadratic, text).has_value());
  EXPECT_EQ(RegexWorkSoFar().gaveUp, before.gaveUp + 1);
  const std::u16string_view rest = std::u16string_view(text).substr(100);
  cache.Begin(rest);
  EXPECT_FALSE(cache.LeftmostMatch(*quadratic, rest).has_value());
  EXPECT_EQ(RegexWorkSoFar().searches, before.searches + 1);
}

// A run with no white space makes these patterns backtrack quadratically; the step limit
// must turn that into "no match" instead of minutes of work.
TEST(Regex, BacktrackingRunsStopAtTheStepLimit) {
  const std::u16string letters(65535, u'a');
  const std::u16string digits(65535, u'7');
  const struct {
    const char16_t* pattern;
    const std::u16string* text;
  } cases[] = {
      {u"(?:([^:^ ]+)\\s+(,|\\:) )", &letters},
      {u"([a-z\u00EBA-Z0-9]+\\.(?:lv|lt))", &letters},
      {u"(?:(\\d+)(%|kg))", &digits},
      {u"(\\d+\\.\\d+\\.(\\d+\\.?)*)", &digits},
  };
  for (const auto& c : cases) {
    const auto regex = CRegex::Compile(c.pattern);
    ASSERT_NE(regex, nullptr);
    EXPECT_FALSE(regex->FindFirst(*c.text).has_value()) << U8(c.pattern);
    EXPECT_FALSE(regex->ReplaceAll(*c.text, u"x").has_value()) << U8(c.pattern);
  }
}

}  // namespace
}  // namespace Ondrix::Grammar
