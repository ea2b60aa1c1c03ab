// The tokenizer: sentence ends, token kinds, gaps and the characters each sentence consumes;
// the check of a sentence's first word that reads its tokens.
#include <gtest/gtest.h>

#include <memory>

#include "common/morph_tag.h"
#include "grammar/engine/sentence_start.h"
#include "grammar/engine/tokenizer.h"
#include "test_engine.h"

namespace Ondrix::Grammar {
namespace {

using Testing::Describe;
using Testing::SharedEngine;

struct TokenizeCase {
  const char* name;
  const char* text;
  const char* tokens;  // [type|gap|text] per token
  size_t consumed;
};

TEST(Tokenizer, CutsTheFirstSentenceIntoTokens) {
  const TokenizeCase cases[] = {
      {"plain sentence", "Labas rytas.", "[0||Labas][0| |rytas][3||.][3||]", 12},
      {"second sentence left over", "Labas. Kitas sakinys", "[0||Labas][3||.][3| |]", 7},
      {"only A-Z capitals start a sentence", "Labas. Šiandien",
       "[0||Labas][3||.][0| |Šiandien][3||]", 15},
      {"lower case goes on", "Labas. šiandien", "[0||Labas][3||.][0| |šiandien][3||]", 15},
      {"initial abbreviation", "J. Basanavičius gimė.",
       "[2||J.][0| |Basanavičius][0| |gimė][3||.][3||]", 21},
      {"initial outside A-Z ends", "Č. Darvinas", "[0||Č][3||.][3| |]", 3},
      {"shortest abbreviation wins", "p. m. e.", "[2||p.][2| |m.][0| |e][3||.][3||]", 8},
      {"sentence-final abbreviation", "Obuoliai, kriaušės ir pan. Kita",
       "[0||Obuoliai][3||,][0| |kriaušės][0| |ir][2| |pan.][3| |]", 27},
      {"typographic span", "Kaina 5kg.", "[0||Kaina][5| |5kg][3||.][3||]", 10},
      {"number", "Kaina 5 kg.", "[0||Kaina][1| |5][0| |kg][3||.][3||]", 11},
      {"decimal number", "3,14", "[1||3,14]", 4},
      {"one separator per number", "3,14,15", "[1||3,14][3||,][1||15]", 7},
      {"ordinal suffix", "5-asis ir 10-ies", "[1||5-asis][0| |ir][1| |10-ies]", 16},
      {"range of numbers", "5-6", "[1||5][3||-][1||6]", 3},
      {"number needs a boundary", "5kb", "[0||5kb][3||]", 3},
      {"dotted number is a built-in span", "1.234.567", "[4||1.234.567]", 9},
      {"bracketed year", "Tai (2013) metai.", "[0||Tai][4| |(2013)][0| |metai][3||.][3||]", 17},
      {"list marker keeps its space", "tai 2) ir", "[0||tai][4|| 2)][0| |ir][3||]", 9},
      {"seven exclamation marks", "!!!!!!!", "[3||!][3||!][3||!][3||!][3||!][3||!][3||]", 6},
      {"three spaces", "   ", "[5|   |][3||]", 3},
      {"one space", " ", "[0| |]", 1},
      {"double space", "Labas  rytas.", "[0||Labas][5|  |][0||rytas][3||.][3||]", 13},
      {"span with its word", "Tai žodis .", "[0||Tai][5| |žodis .][3||]", 11},
      {"multi-word unit", "Vis tiek eisiu.", "[6||Vis tiek][0| |eisiu][3||.][3||]", 15},
      {"multi-word unit needs a space after", "vis tiekis", "[0||vis][0| |tiekis][3||]", 10},
      {"abbreviation opening a bracket closed later", "(angl. A (B)) c. D",
       "[3||(][0||angl][3||.][0| |A][3| |(][0||B][5||))][0| |c][3||.][3| |]", 17},
      {"abbreviation opening a bracket never closed", "(angl. A b. C",
       "[3||(][0||angl][3||.][3| |]", 7},
      {"abbreviation after a slash", "aukštyn/Psl. žemyn", "[0||aukštyn/][2||Psl.][0| |žemyn][3||]",
       18},
      {"word after a slash ends", "aukštyn/žemyn. Kitas", "[0||aukštyn/žemyn][3||.][3| |]", 15},
      {"line end ends the sentence", "Labas\nrytas", "[0||Labas][3|\n|]", 6},
      // Spaces doubled before the next sentence become the first one's typographic span.
      {"trailing spaces are consumed", "Labas.   Kitas", "[0||Labas][3||.][5|   |][3||]", 9},
      {"one space is the end token's gap", "Labas. Kitas", "[0||Labas][3||.][3| |]", 7},
      {"spaces before a line break stay in the end token's gap", "Labas.  \nKitas",
       "[0||Labas][3||.][3|  \n|]", 9},
      {"spaces at the text's end stay in the end token's gap", "Labas.  ",
       "[0||Labas][3||.][3|  |]", 8},
      {"empty text", "", "", 0},
  };
  const CTokenizer& tokenizer = SharedEngine().Tokenizer();
  for (const TokenizeCase& c : cases) {
    TokenList tokens;
    auto text = std::make_shared<const std::u16string>(Utf8ToUtf16(c.text));
    const size_t consumed = tokenizer.Tokenize(text, tokens);
    EXPECT_EQ(Describe(tokens), c.tokens) << c.name << ": \"" << c.text << "\"";
    EXPECT_EQ(consumed, c.consumed) << c.name << ": \"" << c.text << "\"";
    for (const CToken& t : tokens) {
      EXPECT_TRUE(t.gapStart <= t.start && t.start <= t.end) << c.name;
      EXPECT_EQ(t.sentence.get(), text.get()) << c.name << ": tokens share one text";
    }
  }
}

TEST(Tokenizer, SentenceEndAndNumberRules) {
  const struct {
    const char16_t* text;
    size_t i;
    bool end;
  } ends[] = {
      {u"a.", 2, true},    {u"a\rb", 1, true},  {u"a. B", 2, true},       {u"a. Š", 2, false},
      {u"a. (b", 2, true}, {u"a. „b", 2, true}, {u"a.\u00A0B", 2, false}, {u"a, B", 2, false},
      {u"a. ", 2, true},   {u"a.  b", 2, true}, {u" ", 0, false},
  };
  for (const auto& c : ends) {
    EXPECT_EQ(CTokenizer::IsSentenceEnd(c.text, c.i), c.end) << Utf16ToUtf8(c.text) << " @" << c.i;
  }
  const struct {
    const char16_t* text;
    size_t length;
  } numbers[] = {{u"12", 2},  {u"12.5", 4},  {u"12.", 2}, {u"1,5,6", 3}, {u"5-", 1}, {u"5- a", 1},
                 {u"5-6", 1}, {u"5-ių,", 4}, {u"x5", 0},  {u"", 0},      {u"٣", 0}};
  for (const auto& c : numbers) {
    EXPECT_EQ(CTokenizer::NumberLength(c.text, 0), c.length) << Utf16ToUtf8(c.text);
  }
  EXPECT_TRUE(CTokenizer::IsPunctuation(u'\u2014'));
  EXPECT_FALSE(CTokenizer::IsPunctuation(u'/'));
  EXPECT_FALSE(CTokenizer::IsPunctuation(u'\u2026'));
  EXPECT_TRUE(CTokenizer::IsSpace(u'\u00A0'));
  EXPECT_FALSE(CTokenizer::IsSpace(u'\u2003'));
}

TEST(Tokenizer, EachPatternGivesOneSpanPerText) {
  const CTokenizer& tokenizer = SharedEngine().Tokenizer();
  const SpanMap spans =
      tokenizer.FindPatternSpans(u"Tai 15% ir 5% dar", WordList{u"(?:(\\d+)(%|kg))"});
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(spans.begin()->first, 4u);
  EXPECT_EQ(spans.begin()->second, 3u);
  // A later pattern replaces an earlier one at the same position.
  const SpanMap both = tokenizer.FindPatternSpans(u"a  )", WordList{u"( {2,})", u"(\\s+\\))"});
  ASSERT_EQ(both.size(), 1u);
  EXPECT_EQ(both.begin()->first, 1u);
  EXPECT_EQ(both.begin()->second, 3u);
}

// The words that start a sentence, through the tokenizer: the first word and words after a
// sentence end inside the tokens, letters that no code page 1257 text holds, and the code,
// message and explanation that the rule gives.
TEST(SentenceStart, TheWordsThatStartASentence) {
  const SentenceStartRule rule{0x2000077, u"Mažoji", u"Didžiąja"};
  const struct {
    const char* text;
    const char* error;  // "" when the sentence is left alone
  } cases[] = {
      {"labas rytas.", "0+5 0x2000077 0 Mažoji {Didžiąja|Labas}"},
      {"„šiandien“ – šalta?!", "1+8 0x2000077 0 Mažoji {Didžiąja|Šiandien}"},
      {"labas rytas…", "0+5 0x2000077 0 Mažoji {Didžiąja|Labas}"},
      {"ǆiaugsmas.", "0+9 0x2000077 0 Mažoji {Didžiąja|ǅiaugsmas}"},
      {"labas rytas.“", "0+5 0x2000077 0 Mažoji {Didžiąja|Labas}"},
      {"Labas rytas.", ""},
      {"labas rytas", ""},
      {"labas rytas,", ""},
      {"μικρό σπίτι.", ""},
      {"eBay yra.", ""},
      {"x𝐀 yra.", ""},
      {"v2 yra.", ""},
      {"a) labas.", ""},
      {"b. labas.", ""},
      {"– labas.", ""},
      {"[labas].", ""},
      {"pvz. labas.", ""},
      {"http://labas.lt.", ""},
      {" ", ""},
      {"", ""},
      // After a sentence end inside the tokens (the tokenizer goes on before a lower case).
      {"Tai namelis. jis didelis.", "13+3 0x2000077 0 Mažoji {Didžiąja|Jis}"},
      {"Tai namelis! jis didelis.", "13+3 0x2000077 0 Mažoji {Didžiąja|Jis}"},
      {"Ar namelis?! taip.", "13+4 0x2000077 0 Mažoji {Didžiąja|Taip}"},
      {"Tai namelis.“ jis tylėjo.", "14+3 0x2000077 0 Mažoji {Didžiąja|Jis}"},
      {"tai namelis. jis didelis.",
       "0+3 0x2000077 0 Mažoji {Didžiąja|Tai}; 13+3 0x2000077 0 Mažoji {Didžiąja|Jis}"},
      {"Jis tylėjo... ir išėjo.", ""},
      {"Jis tylėjo… ir išėjo.", ""},
      {"Gimė 1990. gruodžio mėnesį.", ""},
      {"Žr. a. punktą.", ""},
      {"Kaina 5 proc. didesnė.", ""},
      {"Tai namelis.jis didelis.", ""},
      {"Tai failas.txt vardu.", ""},
      {"Tai namelis. 5 vaikai.", ""},
      {"Tai namelis. a) jis.", ""},
      // Text without an end mark: its start is left alone, one after a full stop is not; a
      // "!" there may belong to a name ("Yahoo! serveriai").
      {"tai namelis. jis didelis", "13+3 0x2000077 0 Mažoji {Didžiąja|Jis}"},
      {"Tai namelis! jis didelis", ""},
      {"Tai namelis . jis didelis.", ""},
      // A word joined by hyphens to an identifier; a hyphenated word is checked.
      {"x-content/image-dcf yra tipas.", ""},
      {"x-y_z yra vardas.", ""},
      {"e-paštas yra.", "0+1 0x2000077 0 Mažoji {Didžiąja|E}"},
      {"Tai namelis. x-content/unknown yra.", ""},
  };
  const CTokenizer& tokenizer = SharedEngine().Tokenizer();
  for (const auto& c : cases) {
    TokenList tokens;
    tokenizer.Tokenize(std::make_shared<const std::u16string>(Utf8ToUtf16(c.text)), tokens);
    EXPECT_EQ(Describe(FindLowerCaseSentenceStarts(tokens, rule)), c.error) << c.text;
  }
}

// Where the tokenizer ends a sentence at an abbreviation, a number or an ellipsis (before two
// spaces or a line break), or inside a long run of marks, the sentence goes on; at a full stop
// after a word it ends. The
// first word of the rest is then not a sentence start.
TEST(SentenceStart, ASentenceEndingAtAnAbbreviationGoesOn) {
  const struct {
    const char* text;  // its first sentence
    bool goesOn;
  } cases[] = {
      {"Yra knygų ir kt.  tekstas", true},
      {"Yra knygų ir kt.\ntekstas", true},
      {"Gimė 1990.\ngruodį", true},
      {"Jis tylėjo...\nir išėjo", true},
      {"Jis tylėjo…\nir išėjo", true},
      {"Yra laikraščių.  tekstas", false},
      {"Yra laikraščių!\ntekstas", false},
      {"Yra laikraščių .\ntekstas", false},
      {"Yra laikraščių\ntekstas", false},
      // Cut inside a long run of marks the sentence goes on; at a line break after a mark that
      // is no end mark, or after closing marks, it ends.
      {"Taip,,,,,,, ir ne", true},
      {"Sąrašas: a, b,\nkitas", false},
      {"Jis sakė: „Eik.“\nkitas", false},
  };
  const CTokenizer& tokenizer = SharedEngine().Tokenizer();
  const SentenceStartRule rule{0x2000077, u"Mažoji", u"Didžiąja"};
  for (const auto& c : cases) {
    TokenList tokens;
    tokenizer.Tokenize(std::make_shared<const std::u16string>(Utf8ToUtf16(c.text)), tokens);
    EXPECT_EQ(EndsAtAnAbbreviation(tokens), c.goesOn) << c.text;
  }
  // The first word of a sentence that goes on is not checked; later ones are.
  TokenList tokens;
  tokenizer.Tokenize(std::make_shared<const std::u16string>(u"tekstas yra. jis"), tokens);
  EXPECT_EQ(Describe(FindLowerCaseSentenceStarts(tokens, rule, true)), "");
  tokens.clear();
  tokenizer.Tokenize(std::make_shared<const std::u16string>(u"tekstas yra didelis. jis yra."),
                     tokens);
  EXPECT_EQ(Describe(FindLowerCaseSentenceStarts(tokens, rule, true)),
            "21+3 0x2000077 0 Mažoji {Didžiąja|Jis}");
}

// A short word before a period ends a sentence when the lexicon knows it; unknown, it is
// taken for an abbreviation.
TEST(SentenceStart, AShortWordEndsASentenceWhenTheLexiconKnowsIt) {
  const SentenceStartRule rule{0x2000077, u"Mažoji", u"Didžiąja"};
  for (const bool known : {false, true}) {
    TokenList tokens;
    SharedEngine().Tokenizer().Tokenize(
        std::make_shared<const std::u16string>(u"Tai namas. jis didelis."), tokens);
    ASSERT_EQ(Utf16ToUtf8(tokens[1].Text()), "namas");
    std::string tag(MorphTag::kLength, MorphTag::kNotApplicable);
    tag[0] = 'n';
    tag[25] = known ? 'k' : '0';
    tokens[1].readings = {{u"namas", tag}};
    EXPECT_EQ(Describe(FindLowerCaseSentenceStarts(tokens, rule)),
              known ? "11+3 0x2000077 0 Mažoji {Didžiąja|Jis}" : "")
        << known;
  }
}

}  // namespace
}  // namespace Ondrix::Grammar
