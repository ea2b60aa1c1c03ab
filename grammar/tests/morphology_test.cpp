// The lexicon-backed morphology over the tests' own word list: loading through the registry,
// analysis with letter case, token analysis and word-form generation.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/fst/fst_lexicon.h"
#include "grammar/engine/gram_engine.h"
#include "grammar/engine/host_records.h"
#include "grammar/engine/result_block.h"
#include "grammar/morphology/duzarev_morph.h"
#include "lexicon_fixture.h"
#include "platform/locale.h"
#include "test_engine.h"

namespace Ondrix::Grammar {
namespace {

namespace fs = std::filesystem;
using Testing::FixtureLexicon;
using Testing::ScopedLexicon;

// A morphology built under a registry whose "LexFile" names path.
std::unique_ptr<CDuzArevMorph> MorphologyFor(const std::string& path) {
  ScopedLexicon registry(path);
  return std::make_unique<CDuzArevMorph>();
}

const CDuzArevMorph& Fixture() {
  static const std::unique_ptr<CDuzArevMorph> morphology =
      MorphologyFor(FixtureLexicon::Get().AnalysisPath());
  return *morphology;
}
CDuzArevMorph& MutableFixture() { return const_cast<CDuzArevMorph&>(Fixture()); }

// ---- Loading --------------------------------------------------------------------------------

TEST(MorphologyLoading, EveryFormOfTheValueGivesTheSamePath) {
  const std::string path = FixtureLexicon::Get().AnalysisPath();
  const std::u16string wide = Utf8ToUtf16(path);
  std::vector<uint8_t> binary(path.begin(), path.end());
  binary.push_back(0);
  binary.insert(binary.end(), {'j', 'u', 'n', 'k'});
  const std::vector<uint8_t> values[] = {Ondrix::Testing::SzBytes(wide, true),
                                         Ondrix::Testing::SzBytes(wide, false), binary};
  const DWORD types[] = {REG_SZ, REG_SZ, REG_BINARY};
  for (size_t i = 0; i < std::size(values); ++i) {
    Ondrix::Testing::ScopedRegistry registry("gramreg");
    Ondrix::Testing::SeedRegistry({Ondrix::Testing::RegistrySeed(true, Testing::kLexFileKey,
                                                                 u"LexFile", types[i], values[i])});
    EXPECT_EQ(ConfiguredLexiconPath(), path) << i;
    EXPECT_TRUE(CDuzArevMorph().IsLoaded()) << i;
  }
  Ondrix::Testing::ScopedRegistry empty("gramreg");
  const std::string fallback = ConfiguredLexiconPath();
  EXPECT_EQ(fs::path(fallback).filename(), "1063_a.fst");
  EXPECT_TRUE(fs::path(fallback).is_absolute()) << fallback;
}

// Copies the fixture's three files under other names into a fresh folder.
struct Renamed {
  const char* chr;
  const char* analysis;
  const char* synthesis;
};

TEST(MorphologyLoading, FileNamesDeriveFromTheLastUnderscore) {
  const struct {
    const char* what;
    const char* value;  // "LexFile", relative to the folder
    Renamed files;      // empty names are not copied
    bool loaded;
    bool initialised;
    const char* message;  // the missing file named on stderr, or ""
  } cases[] = {
      {"last underscore",
       "lt_main_a.fst",
       {"lt_main.chr", "lt_main_a.fst", "lt_main_s.fst"},
       true,
       true,
       ""},
      {"no underscore",
       "lexicon.fst",
       {"lexicon.fst.chr", "lexicon.fst", "lexicon.fst_s.fst"},
       true,
       true,
       ""},
      {"symbol file missing",
       "lt_main_a.fst",
       {"", "lt_main_a.fst", "lt_main_s.fst"},
       false,
       true,
       "lt_main.chr"},
      {"no underscore, symbol file missing",
       "lexicon.fst",
       {"", "lexicon.fst", ""},
       false,
       true,
       "lexicon.fst.chr"},
      {"synthesis missing",
       "lt_main_a.fst",
       {"lt_main.chr", "lt_main_a.fst", ""},
       false,
       true,
       "lt_main_s.fst"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Ondrix::Testing::TempDir dir("gramfiles");
    const fs::path from = FixtureLexicon::Get().Folder();
    const std::pair<const char*, const char*> copies[] = {{"1063.chr", c.files.chr},
                                                          {"1063_a.fst", c.files.analysis},
                                                          {"1063_s.fst", c.files.synthesis}};
    for (const auto& [source, target] : copies) {
      if (*target) fs::copy_file(from / source, dir.Path() / target);
    }
    ::testing::internal::CaptureStderr();
    auto morphology = MorphologyFor((dir.Path() / c.value).string());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(morphology->IsLoaded(), c.loaded);
    EXPECT_EQ(morphology->IsInitialised(), c.initialised);
    EXPECT_EQ(err, *c.message ? "\nError: Cannot open dictionary file " +
                                    (dir.Path() / c.message).string() + "\n\n"
                              : "");
    TokenList tokens(1);
    tokens[0].sentence = std::make_shared<const std::u16string>(u"namas");
    tokens[0].end = 5;
    EXPECT_EQ(morphology->AnalyseTokens(tokens), c.loaded ? 1 : 0);
    EXPECT_EQ(tokens[0].readings.size(), c.loaded ? 1u : 0u);
  }
}

TEST(MorphologyLoading, PathsThatLoadNothing) {
  const struct {
    const char* value;
    bool initialised;
  } cases[] = {{"_a.fst", true}, {".fst", false}};
  for (const auto& c : cases) {
    ::testing::internal::CaptureStderr();
    auto morphology = MorphologyFor(c.value);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << c.value;
    EXPECT_FALSE(morphology->IsLoaded()) << c.value;
    EXPECT_EQ(morphology->IsInitialised(), c.initialised) << c.value;
    EXPECT_EQ(morphology->GenerateForm(u"namas", "n0msg00000000000000000000000"), u"namas")
        << c.value;
  }
}

// ---- Transducer analysis and synthesis ------------------------------------------------------

TEST(FstMorphology, TheLexiconGivesItsPathsInLemmaOrder) {
  CFstLexicon lexicon;
  const fs::path folder = FixtureLexicon::Get().Folder();
  ASSERT_TRUE(lexicon.Load((folder / "1063.chr").string(), (folder / "1063_a.fst").string()));
  std::string raw;
  ASSERT_TRUE(lexicon.Lookup("keturi", raw));
  EXPECT_EQ(raw,
            "a1<n0mpn00000000000000000000000>\nb1<n0mpg00000000000000000000000>\nc1<"
            "vp0p00300i000000000000000000>\nd1<a0mpgp0n00000000000000000000>\n");
}

TEST(FstMorphology, AnalysisCarriesTheLetterCase) {
  const struct {
    const char* word;
    bool found;
    std::string lines;
  } cases[] = {
      {"keturi", true,
       "c1\tvp0p00300i0000000000000000l0\na1\tn0mpn000000000000000000000l0\nb1\tn0mpg00000000000000"
       "0000000l0\nd1\ta0mpgp0n000000000000000000l0\n"},
      {"Rasa", true,
       "rasa\tn0fsn000000000000000000000f0\nRasa\tn0fsn000000000000000000000f0\nrasa\tn0fsv00000000"
       "0000000000000f0\n"},
      {"KAUNAS", true, "Kaunas\tn0msn000000000000000000000u0\n"},
      {"Kauno", true, "Kaunas\tn0msg000000000000000000000f0\n"},
      {"kaunas", false, ""},
      {"NAMO", true, "namas\tn0msg000000000000000000000u0\n"},
      {"Namo", true, "namas\tn0msg000000000000000000000f0\n"},
      {"9namo", false, ""},
  };
  const CFstMorphology& fst = Fixture().Transducers();
  for (const auto& c : cases) {
    std::string out = "untouched";
    EXPECT_EQ(fst.Analyse(c.word, out), c.found) << c.word;
    if (c.found) {
      EXPECT_EQ(out, c.lines) << c.word;
    }
  }
}

TEST(FstMorphology, CaseClassesAndCaseChanges) {
  const CFstMorphology& fst = Fixture().Transducers();
  const struct {
    const char* word;
    char caseClass;
    const char* lowerAll;  // LowerCase(lowerFirst = true), or null when it fails
    const char* capitals;  // ApplyCase(word, 'u')
  } cases[] = {
      {"ABc", 'u', "abc", "ABC"},       {"A-B", 'f', "a-b", "A-B"},
      {"Žodis", 'f', "žodis", "ŽODIS"}, {"Ž", 'u', "ž", "Ž"},
      {"žodis", 'l', nullptr, "ŽODIS"}, {"Łódź", 'l', nullptr, "ŁóDź"},
      {"\x80x", 'l', nullptr, "\x80x"}, {"", 'l', nullptr, ""},
      {"ÄÖÜ", 'u', "äöü", "ÄÖÜ"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fst.CaseClass(c.word), c.caseClass) << c.word;
    std::string lower;
    EXPECT_EQ(fst.LowerCase(c.word, lower, true), c.lowerAll != nullptr) << c.word;
    EXPECT_EQ(lower, c.lowerAll ? c.lowerAll : c.word) << c.word;
    EXPECT_EQ(fst.ApplyCase(c.word, 'u'), c.capitals) << c.word;
  }
  std::string kept;
  EXPECT_TRUE(fst.LowerCase("ŽODIS", kept, false));
  EXPECT_EQ(kept, "Žodis");
  EXPECT_EQ(fst.ApplyCase("žODIS", 'f'), "Žodis");
  EXPECT_EQ(fst.ApplyCase("ŽODIS", 'l'), "žodis");
  EXPECT_EQ(fst.ApplyCase("ŽODIS", 'x'), "ŽODIS");
}

TEST(FstMorphology, SynthesisAppliesTheCaseOfTheTag) {
  const struct {
    const char* lemma;
    std::string tag;
    bool found;
    const char* form;
  } cases[] = {
      {"žodis", "n0msn000000000000000000000u0", true, "ŽODIS"},
      {"žodis", "n0msn000000000000000000000f0", true, "Žodis"},
      {"žodis", "n0msn000000000000000000000l0", true, "žodis"},
      {"Kaunas", "n0msn000000000000000000000l0", true, "Kaunas"},
      {"greitai", "r0000p00000000000000000000f0", true, "Greitai"},
      {"greitai", "r0000p00000000000000000000l0", true, "greitai"},
      {"žodis", "n0msd00000000000000000000000", false, ""},
  };
  for (const auto& c : cases) {
    std::string form;
    EXPECT_EQ(Fixture().Transducers().Synthesise(c.lemma, c.tag, form), c.found) << c.tag;
    EXPECT_EQ(form, c.form) << c.tag;
  }
}

TEST(FstMorphology, TextHelpers) {
  EXPECT_EQ(SplitString("a\tb\t", '\t'), (std::vector<std::string>{"a", "b", ""}));
  EXPECT_EQ(SplitString("", '\n'), (std::vector<std::string>{""}));
  const std::string longLemma(600, 'x');
  EXPECT_EQ(FormatString("%s\t%.28s\n", longLemma.c_str(), "abcdefghijklmnopqrstuvwxyz0123456789"),
            longLemma + "\tabcdefghijklmnopqrstuvwxyz01\n");
}

// ---- Token analysis -------------------------------------------------------------------------

struct TokenCase {
  TokenType type;
  std::u16string text;
  std::string readings;  // "lemma|tag" joined by ", "
};

TEST(TokenAnalysis, ReadingsByTokenType) {
  const TokenCase cases[] = {
      {TokenType::kNumber, u"1", "1|d00s000000000000000000000000"},
      {TokenType::kNumber, u"11", "11|d00pg00000000000000000000000"},
      {TokenType::kNumber, u"21", "21|d00s000000000000000000000000"},
      {TokenType::kNumber, u"111", "111|d00s000000000000000000000000"},
      {TokenType::kNumber, u"10", "10|d00pg00000000000000000000000"},
      {TokenType::kNumber, u"15", "15|d00pg00000000000000000000000"},
      {TokenType::kNumber, u"0", "0|d00p000000000000000000000000"},
      {TokenType::kNumber, u"1,5", "1,5|d00p000000000000000000000000"},
      {TokenType::kNumber, u"2,0", "2,0|d00pg00000000000000000000000"},
      {TokenType::kAbbreviation, u"a. k.", "a._k.|y0000000000000000000000000l0"},
      {TokenType::kAbbreviation, u"A.", "a.|y0000000000000000000000000f0"},
      {TokenType::kAbbreviation, u"Ö.", "Ö.|y0000000000000000000000000l0"},
      {TokenType::kPunctuation, u"„", "„|t00000000000000000000000000\x84"},
      {TokenType::kPunctuation, u"—", "—|t00000000000000000000000000\x97"},
      {TokenType::kPunctuation, u"/", "/|t000000000000000000000000000"},
      {TokenType::kMultiWordUnit, u"kas gi", "kas_gi|q0000000000000000000000000l0"},
      {TokenType::kMultiWordUnit, u"kur gi", "kur_gi|-000000000000000000000000000"},
      {TokenType::kWord, u"daeina", "daeiti|vp0s00300i0000000000000000l0"},
      {TokenType::kWord, u"Daeina", "daeiti|vp0s00300i0000000000000000l0"},
      {TokenType::kWord, u"nedaeina", "nedaeiti|vp0s00300i000000y000000000l0"},
      {TokenType::kWord, u"da", "da|-000000000000000000000000000"},
      {TokenType::kTypoSpan, u"namo", "namas|n0msg000000000000000000000l0"},
      {TokenType::kWord, u"Kaunui", "Kaunui|-000000000000000000000000000"},
  };
  for (const auto& c : cases) {
    TokenList tokens(1);
    tokens[0].sentence = std::make_shared<const std::u16string>(c.text);
    tokens[0].end = c.text.size();
    tokens[0].type = c.type;
    tokens[0].readings.push_back({u"kept", "first"});
    EXPECT_EQ(MutableFixture().AnalyseTokens(tokens), 1) << Utf16ToUtf8(c.text);
    std::string out;
    for (size_t i = 1; i < tokens[0].readings.size(); ++i) {
      const CAnalysis& r = tokens[0].readings[i];
      out += (out.empty() ? "" : ", ") + Utf16ToUtf8(r.lemma) + "|" + r.tag;
    }
    EXPECT_EQ(tokens[0].readings[0].tag, "first");
    EXPECT_EQ(out, c.readings) << Utf16ToUtf8(c.text);
  }
}

// The readings of the token at [start, end) of a sentence, with the gap before it from gapStart,
// under the given switches.
struct SwitchCase {
  const char* what;
  std::u16string sentence;
  uint64_t gapStart, start, end;
  TokenType type;
  ReadingSwitches switches;
  std::string readings;  // "lemma|tag" joined by ", "
};

TEST(TokenAnalysis, SpecialReadingsOnlyWhenSwitchedOn) {
  ReadingSwitches quote, apostrophe, capitalLast;
  quote.foreignOpeningQuote = true;
  apostrophe.nameBeforeApostrophe = true;
  capitalLast.nameWithCapitalLast = true;
  const SwitchCase cases[] = {
      {"opening mark",
       u"tarė “Eik”",
       4,
       5,
       6,
       TokenType::kPunctuation,
       {},
       "“|t00000000000000000000000000\x93"},
      {"opening mark, switched", u"tarė “Eik”", 4, 5, 6, TokenType::kPunctuation, quote,
       "„|t00000000000000000000000000\x84"},
      {"closing mark, switched", u"Eik” namo", 3, 3, 4, TokenType::kPunctuation, quote,
       "”|t00000000000000000000000000\x94"},
      {"opening mark as the typography's span",
       u"tarė “Eik”",
       4,
       5,
       6,
       TokenType::kTypoSpan,
       {},
       "“|-000000000000000000000000000"},
      {"opening mark as the typography's span, switched", u"tarė “Eik”", 4, 5, 6,
       TokenType::kTypoSpan, quote, "„|t00000000000000000000000000\x84"},
      {"before an apostrophe",
       u"namas'ui",
       0,
       0,
       5,
       TokenType::kWord,
       {},
       "namas|n0msn000000000000000000000l0"},
      {"before an apostrophe, switched", u"namas'ui", 0, 0, 5, TokenType::kWord, apostrophe,
       "namas|-000000000000000000000000000"},
      {"before an apostrophe and no letter, switched", u"namas' ", 0, 0, 5, TokenType::kWord,
       apostrophe, "namas|n0msn000000000000000000000l0"},
      {"capital last",
       u"NaMaS",
       0,
       0,
       5,
       TokenType::kWord,
       {},
       "namas|n0msn000000000000000000000f0"},
      {"capital last, switched", u"NaMaS", 0, 0, 5, TokenType::kWord, capitalLast,
       "namas|n0msn000000000000000000000u0"},
      {"capital inside, switched", u"MerGaitė", 0, 0, 8, TokenType::kWord, capitalLast,
       "mergaitė|n0fsn000000000000000000000f0"},
  };
  for (const auto& c : cases) {
    TokenList tokens(1);
    tokens[0].sentence = std::make_shared<const std::u16string>(c.sentence);
    tokens[0].gapStart = c.gapStart;
    tokens[0].start = c.start;
    tokens[0].end = c.end;
    tokens[0].type = c.type;
    MutableFixture().SetSwitches(c.switches);
    EXPECT_EQ(MutableFixture().AnalyseTokens(tokens), 1) << c.what;
    std::string out;
    for (const CAnalysis& r : tokens[0].readings) {
      out += (out.empty() ? "" : ", ") + Utf16ToUtf8(r.lemma) + "|" + r.tag;
    }
    EXPECT_EQ(out, c.readings) << c.what;
  }
  MutableFixture().SetSwitches({});
}

TEST(TokenAnalysis, CountsEmptyAndBuiltInTokensAndSkipsBrokenText) {
  auto text = std::make_shared<const std::u16string>(std::u16string(u"x\xD800y namas") + u"\xDC00");
  TokenList tokens(5);
  for (auto& t : tokens) t.sentence = text;
  tokens[0].start = 0, tokens[0].end = 3;  // unpaired high surrogate
  tokens[1].start = 4, tokens[1].end = 9;  // namas
  tokens[2].start = 4, tokens[2].end = 9, tokens[2].type = TokenType::kBuiltInSpan;
  tokens[3].start = tokens[3].end = 9, tokens[3].type = TokenType::kPunctuation;  // sentence end
  tokens[4].start = 9, tokens[4].end = 10;  // unpaired low surrogate
  EXPECT_EQ(MutableFixture().AnalyseTokens(tokens), 3);
  EXPECT_TRUE(tokens[0].readings.empty());
  ASSERT_EQ(tokens[1].readings.size(), 1u);
  EXPECT_EQ(tokens[1].readings[0].lemma, u"namas");
  EXPECT_TRUE(tokens[2].readings.empty());
  EXPECT_TRUE(tokens[3].readings.empty());
  EXPECT_TRUE(tokens[4].readings.empty());
}

// ---- Word-form generation -------------------------------------------------------------------

TEST(WordForms, GenerateFormRewritesTheTagAndConverts) {
  const struct {
    const char* what;
    std::u16string lemma;
    std::string tag;
    std::u16string form;
  } cases[] = {
      {"negated verb asks for ne+lemma", u"eiti", "vp0s00300i000000y000000000l0", u"neeina"},
      {"'a' drops ne", u"nedirbti", "v00000000n000000a00000000000", u"dirbti"},
      {"'a' drops any leading ne", u"nešti", "v00000000n000000a00000000000", u"šti"},
      {"'a' without ne", u"dirbti", "v00000000n000000a00000000000", u"dirbti"},
      {"imperative clears the tense", u"eiti", "vp0s00200m000000000000000000", u"eik"},
      {"ordinal numeral", u"penktas", "m0msn000p0000000000000000000", u"penktas"},
      {"other numeral", u"penki", "m0mpn000c0000000000010000000", u"penki"},
      {"multi-word form", u"kas_gi", "q000000000000000000000000000", u"kas gi"},
      {"capitalised form", u"namas", "n0msg000000000000000000000f0", u"Namo"},
      {"positive adverb without lexicon", u"greitai", "r0000p00000000000000000000u0", u"GREITAI"},
      {"unknown pair", u"žodis", "n0msd00000000000000000000000", u""},
      {"short tag", u"namas", "n0msg", u""},
      {"unpaired surrogate", u"nam\xD800", "n0msg000000000000000000000f0", u"nam\xD800"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MutableFixture().GenerateForm(c.lemma, c.tag), c.form) << c.what;
  }
}

// ---- Through the engine ---------------------------------------------------------------------

TEST(MorphologyInEngine, AnUnknownWordGetsTheGuessedReading) {
  ScopedLexicon registry;
  Ondrix::Testing::TempDir rules("gramrules");
  {
    std::FILE* f = std::fopen((rules.Path() / "gramrules.grm").c_str(), "wb");
    ASSERT_TRUE(f);
    std::fclose(f);
  }
  CGramEngine engine;
  ASSERT_EQ(engine.OpenRules((rules.Path().string() + "/").c_str()), 0);
  const std::string paragraph = Testing::Cp1257("Mes einame į Kaunui.");
  unsigned char block[Host::kBlockSize] = {};
  CResultBlock result(block);
  engine.Check(1, {0, static_cast<uint16_t>(paragraph.size()), paragraph.data()}, result);
  const CSentenceResult* held = result.Held();
  ASSERT_NE(held, nullptr);
  std::string kaunui, einame;
  for (const CToken& t : held->Tokens()) {
    for (const CAnalysis& r : t.readings) {
      if (t.Text() == u"Kaunui") kaunui += Utf16ToUtf8(r.lemma) + "|" + r.tag + " ";
      if (t.Text() == u"einame") einame += Utf16ToUtf8(r.lemma) + "|" + r.tag + " ";
    }
  }
  EXPECT_EQ(kaunui, "kaunas|n0msd000000000000000000000f0 ");
  EXPECT_EQ(einame, "eiti|vp0p00100i0000000000000000l0 ");
  result.Free();
}

}  // namespace
}  // namespace Ondrix::Grammar
