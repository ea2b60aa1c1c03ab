// The transducer engine over the sample lexicons: analysis with its case variants, homonyms,
// form listing with German verb prefixes, synthesis with letter case, base forms, and the
// lazy lexicon loading.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "flexana/fst_word_forms.h"
#include "flexana/tests/server_fixtures.h"
#include "platform/locale.h"

namespace Ondrix::Testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr size_t kLetterCase = 26;
constexpr std::string_view kMissingFile = "Cannot open dictionary file";

// A 28-character tag from its leading positions, with a letter-case class at position 26.
std::string Tag(std::string_view head, char caseClass = '0') {
  std::string tag(head);
  tag.resize(28, '0');
  tag[kLetterCase] = caseClass;
  return tag;
}

std::string Line(std::string_view lemma, std::string_view start, std::string_view end,
                 const std::string& tag) {
  return std::string(lemma) + " " + std::string(start) + " " + std::string(end) + " 0000 " + tag +
         "\n";
}

std::string Cp1252(std::u16string_view text) {
  std::string bytes;
  EXPECT_TRUE(ToCodePage(1252, text, &bytes));
  return bytes;
}

size_t Count(const std::string& text, std::string_view what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class FstWordFormsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    lexicons_ = new TempDir;
    BuildSampleLexicons(lexicons_->Path());
  }
  static void TearDownTestSuite() { delete lexicons_; }

  // An engine of the language over the sample lexicons.
  static std::unique_ptr<CFSTWordForms> Engine(LCID lcid, int returnFormat = 0) {
    auto engine = std::make_unique<CFSTWordForms>(lexicons_->Path());
    EXPECT_EQ(engine->Init(lcid), 1);
    engine->SetReturnFormat(returnFormat);
    return engine;
  }

  static std::string Call(CFSTWordForms& engine,
                          int (CBaseWordForms::*operation)(std::u16string_view, std::u16string*),
                          std::string_view text, int expected = 1) {
    std::u16string out;
    EXPECT_EQ((engine.*operation)(Utf8ToUtf16(text), &out), expected) << text;
    return Utf16ToUtf8(out);
  }

  static TempDir* lexicons_;
};
TempDir* FstWordFormsTest::lexicons_ = nullptr;

TEST_F(FstWordFormsTest, LowerCaseNeedsAnUpperCaseFirstLetter) {
  const auto engine = Engine(1062);
  const struct {
    const char* word;
    bool lowerFirst;
    const char* expected;  // null: fails
  } cases[] = {
      {"VĀRDU", true, "vārdu"}, {"VĀRDU", false, "Vārdu"}, {"Ūdens", true, "ūdens"},
      {"ŽŪŅA", false, "Žūņa"},  {"vĀRDU", true, nullptr},  {"ĢIRTS", true, "ģirts"},
      {"ÄRGER", true, "ärger"}, {"Ω", true, nullptr},      {"", true, nullptr},
      {"A1-B", true, "a1-b"},
  };
  for (const auto& c : cases) {
    std::string lowered = "untouched";
    EXPECT_EQ(engine->LowerCase(c.word, c.lowerFirst, &lowered), c.expected != nullptr) << c.word;
    EXPECT_EQ(lowered, c.expected ? c.expected : "untouched") << c.word;
  }
}

TEST_F(FstWordFormsTest, CapitalisedWordAlsoGetsTheReadingsOfItsLowerCaseSpelling) {
  const auto engine = Engine(1062);
  const std::string tag = Tag("n0fsn", 'f');
  EXPECT_EQ(Call(*engine, &CBaseWordForms::Analyze, "Liepa"),
            Line("Liepa", "000", "004", tag) + Line("liepa", "000", "004", tag));
  EXPECT_EQ(Call(*engine, &CBaseWordForms::Analyze, "liepa"),
            Line("liepa", "000", "004", Tag("n0fsn", 'l')));
}

TEST_F(FstWordFormsTest, WordInCapitalsIsFoundThroughItsLowerCaseVariants) {
  const auto engine = Engine(1062);
  const std::string analysis = Call(*engine, &CBaseWordForms::Analyze, "VĀRDU");
  EXPECT_THAT(analysis, HasSubstr(Line("vārds", "000", "004", Tag("n0msa", 'u'))));
  EXPECT_THAT(analysis, HasSubstr(Line("vārds", "000", "004", Tag("n0mpg", 'u'))));
  EXPECT_THAT(analysis, HasSubstr(Line("vārds", "000", "004", Tag("n0msi", 'u'))));
  EXPECT_EQ(Count(analysis, "\n"), 3u);
  // Only the first letter kept: a proper name found through "Rīgā".
  EXPECT_THAT(Call(*engine, &CBaseWordForms::Analyze, "RĪGĀ"),
              HasSubstr(Line("Rīga", "000", "003", Tag("n0fsl", 'f'))));
}

TEST_F(FstWordFormsTest, CaseMarkersOfTheLexiconSetTheClass) {
  const auto english = Engine(1033);
  EXPECT_EQ(Call(*english, &CBaseWordForms::Analyze, "nato"),
            Line("NATO", "000", "003", Tag("y", 'u')));
  EXPECT_EQ(Call(*english, &CBaseWordForms::Analyze, "books"),
            Line("book", "000", "004", Tag("n00pn", 'l')));
  const auto latvian = Engine(1062);
  EXPECT_EQ(Call(*latvian, &CBaseWordForms::Analyze, "rīgai"),
            Line("Rīga", "000", "004", Tag("n0fsd", 'f')));
}

TEST_F(FstWordFormsTest, NumberedHomonymDisplacesItsUnnumberedTwin) {
  const std::string numbered = Line("sēja1", "000", "003", Tag("n0fsn", 'l'));
  const std::string plain = Line("sēja", "000", "003", Tag("n0fsn", 'l'));
  const std::string verb = Line("sēt", "000", "003", Tag("vs0s00300i", 'l'));
  for (const int format : {0, 16}) {
    const auto engine = Engine(1062, format);
    const std::string analysis = Call(*engine, &CBaseWordForms::Analyze, "sēja");
    EXPECT_THAT(analysis, HasSubstr(numbered)) << format;
    EXPECT_THAT(analysis, HasSubstr(verb)) << format;
    if (format == 16) {
      EXPECT_THAT(analysis, Not(HasSubstr(plain)));
    } else {
      EXPECT_THAT(analysis, HasSubstr(plain));
    }
  }
}

TEST_F(FstWordFormsTest, GermanFiniteFormsMoveTheirSeparablePrefixBehind) {
  const auto engine = Engine(1031);
  const std::string forms = Call(*engine, &CBaseWordForms::GetAllForms, "aufmachen v");
  for (const std::string& line : {
           "aufmachen mache_auf 0000 " + Tag("vp0s00100i") + "\n",
           "aufmachen machst_auf 0000 " + Tag("vp0s00200i") + "\n",
           "aufmachen macht_auf 0000 " + Tag("vp0s00300i") + "\n",
           "aufmachen aufmachen 0000 " + Tag("v00000000n") + "\n",
       }) {
    EXPECT_THAT(forms, HasSubstr(line));
  }

  const struct {
    const char* form;
    const char* expected;
  } cases[] = {
      {"vorbeigehe", "gehe_vorbei"},  // the longer of "vor" and "vorbei"
      {"hinweggehe", "gehe_hinweg"},
      {"zurückgebe", "gebe_zurück"},
      {"anhäuser", "anhäuser"},  // the rest is no verb
  };
  for (const auto& c : cases) {
    const std::string form = Cp1252(Utf8ToUtf16(c.form));
    const std::string separated = engine->SeparateGermanVerbPrefix(form, Tag("vp0s00100i"));
    std::u16string wide;
    ASSERT_TRUE(FromCodePage(1252, separated, &wide));
    EXPECT_EQ(Utf16ToUtf8(wide), c.expected) << c.form;
  }
  const std::string infinitive = Cp1252(u"aufmachen");
  EXPECT_EQ(engine->SeparateGermanVerbPrefix(infinitive, Tag("v00000000n")), infinitive);
  EXPECT_EQ(engine->SeparateGermanVerbPrefix("aufmache", Tag("n0fsn")), "aufmache");

  // Only German moves prefixes.
  const auto latvian = Engine(1062);
  EXPECT_EQ(latvian->SeparateGermanVerbPrefix("aufmache", Tag("vp0s00100i")), "aufmache");
}

TEST_F(FstWordFormsTest, SynthesisAppliesTheLetterCaseClass) {
  const auto engine = Engine(1062);
  const struct {
    char caseClass;
    const char* expected;
  } cases[] = {{'0', "vārda"}, {'l', "vārda"}, {'f', "Vārda"}, {'u', "VĀRDA"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Call(*engine, &CBaseWordForms::Synthesize, "vārds " + Tag("n0msg", c.caseClass)),
              c.expected)
        << c.caseClass;
  }
  // Two forms of one tag, the present stem first.
  EXPECT_EQ(Call(*engine, &CBaseWordForms::Synthesize, "tikt " + Tag("vp0s00300i")), "tiek/tapa");
  EXPECT_EQ(Call(*engine, &CBaseWordForms::Synthesize, "patikt " + Tag("vp0s00300i")),
            "patīk/patika");

  std::string tag = Tag("n0msg", 'u');
  EXPECT_EQ(engine->SynthesizeForm(tag, "v\xE2rds"), 1);
  EXPECT_EQ(tag, Tag("n0msg")) << "the caller's tag loses its class";
}

TEST_F(FstWordFormsTest, NormalformsListTheLemmasOfEveryReading) {
  const auto engine = Engine(1062);
  // Accusative and instrumental singular, genitive plural.
  EXPECT_EQ(Call(*engine, &CBaseWordForms::NormalformsForWord, "vārdu"), "vārds|vārds|vārds|\n");
  EXPECT_EQ(Call(*engine, &CBaseWordForms::NormalformsForWord, "VĀRDS"), "vārds|\n");
  // The class comes from the word itself, not from the word analysed before.
  Call(*engine, &CBaseWordForms::Analyze, "Liepa");
  EXPECT_EQ(Call(*engine, &CBaseWordForms::NormalformsForWord, "liepa"), "liepa|\n");
  EXPECT_EQ(Call(*engine, &CBaseWordForms::NormalformsForWord, "Liepa"), "Liepa|liepa|\n");
  for (const char* unknown : {"nekas", "Nekas", "ωμέγα", ""}) {
    Call(*engine, &CBaseWordForms::NormalformsForWord, unknown, 0);
    EXPECT_EQ(engine->LastError(), "No base form found for this word") << unknown;
  }
}

TEST_F(FstWordFormsTest, SynthesizeOtherPOSIsNotImplemented) {
  const auto engine = Engine(1033);
  Call(*engine, &CBaseWordForms::SynthesizeOtherPOS, "book", 0);
  EXPECT_EQ(engine->LastError(), "This function is not imlemented for this language");
}

TEST_F(FstWordFormsTest, PropertyTableAndPhrasesOfTheLanguage) {
  const auto engine = Engine(1062);
  EXPECT_THAT(Call(*engine, &CBaseWordForms::Analyze, "zzx"), HasSubstr("zzz 000 002 0000 T\n"));
  EXPECT_THAT(Call(*engine, &CBaseWordForms::Analyze, "pēc tam kad"),
              HasSubstr(Line("pēc_tam", "000", "006", Tag("c", 'l'))));
}

// A lexicon that failed is not read again until its files change: a damaged large one would
// cost a full read at every call.
TEST_F(FstWordFormsTest, FailedLexiconsAreReadAgainOnlyWhenTheirFilesChange) {
  TempDir empty;
  CFSTWordForms engine(empty.Path());
  ASSERT_EQ(engine.Init(1062), 1) << "Init loads no lexicon";
  for (int attempt = 0; attempt < 2; ++attempt) {
    ::testing::internal::CaptureStderr();
    std::u16string out;
    ASSERT_EQ(engine.Analyze(u"vārdu", &out), 1);
    EXPECT_EQ(Utf16ToUtf8(out), Line("vārdu", "000", "004", "-000000000000000000000000000"));
    EXPECT_EQ(Count(::testing::internal::GetCapturedStderr(), kMissingFile), attempt == 0 ? 1u : 0u)
        << attempt;
  }
  std::u16string out;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(engine.GetAllForms(u"vārds n", &out), 1);
  EXPECT_EQ(out, u"");
  EXPECT_EQ(engine.Synthesize(u"vārds n0msg00000000000000000000000", &out), 1);
  EXPECT_EQ(out, u"");
  EXPECT_EQ(Count(::testing::internal::GetCapturedStderr(), kMissingFile), 2u);

  // The files arrive: the next use loads them; Terminate drops them again.
  BuildSampleLexicons(empty.Path());
  EXPECT_EQ(engine.Analyze(u"vārds", &out), 1);
  EXPECT_EQ(Utf16ToUtf8(out), Line("vārds", "000", "004", Tag("n0msn", 'l')));
  engine.Terminate();
  std::filesystem::remove(empty.Path() / "1062_a.fst");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(engine.Analyze(u"vārds", &out), 1);
  ::testing::internal::GetCapturedStderr();
  EXPECT_THAT(Utf16ToUtf8(out), HasSubstr("-000000000000000000000000000"));
}

// The tables give what the general conversion gives, or refuse: every byte of each code page,
// and UTF-8 texts with characters outside the tables and malformed sequences.
TEST(CodePageUtf8TablesTest, AgreeWithTheGeneralConversionOrRefuse) {
  std::string allBytes;
  for (int b = 1; b < 256; ++b) allBytes.push_back(static_cast<char>(b));
  const std::string utf8Texts[] = {
      "",
      "abc ABC 123",
      "v\xC4\x81rds \xC5\xA1\xC4\xB7\xC4\x93rs",  // vārds šķērs
      "\xE2\x82\xAC",                             // € (three bytes)
      "\xCE\xA9",                                 // Ω, in no Baltic or Western table
      "\xC3\xA4\xC3\xB6\xC3\xBC",                 // äöü
      "a\xC4",                                    // cut off
      "\xC0\xAF",                                 // overlong
      "\x80z",
      std::string("a\0b", 3),
  };
  for (const UINT codePage : {1257u, 1252u, 1251u}) {
    const CodePageUtf8Tables tables(codePage);
    std::string out;
    size_t taken = 0;
    for (int b = 0; b < 256; ++b) {
      const std::string byte(1, static_cast<char>(b));
      if (!tables.ToUtf8(byte, &out)) continue;
      ++taken;
      EXPECT_EQ(out, CodePageToUtf8(codePage, byte)) << codePage << " byte " << b;
      std::string back;
      if (tables.FromUtf8(out, &back)) EXPECT_EQ(back, Utf8ToCodePage(codePage, out)) << b;
    }
    EXPECT_GT(taken, 200u) << codePage;  // the tables serve nearly every byte
    if (tables.ToUtf8(allBytes, &out)) {
      EXPECT_EQ(out, CodePageToUtf8(codePage, allBytes)) << codePage;
    }
    for (const std::string& text : utf8Texts) {
      if (tables.FromUtf8(text, &out)) {
        EXPECT_EQ(out, Utf8ToCodePage(codePage, text)) << codePage << " " << text;
      }
    }
    EXPECT_TRUE(tables.FromUtf8("abc ABC 123", &out)) << codePage;
    EXPECT_FALSE(tables.FromUtf8("a\xC4", &out)) << codePage;
    EXPECT_FALSE(tables.FromUtf8("\xE2\x82\xAC", &out)) << codePage;
  }
}

}  // namespace
}  // namespace Ondrix::Testing
