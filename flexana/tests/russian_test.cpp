// The Russian engine through registered copies of libflexana.so beside the stand-in engine:
// initialisation, analysis with its buffer passes, numbering, synthesis, form listing, base
// forms, grammar record handles and the syntax lexicon; the tag conversions alone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "flexana/outside/morphrus_api.h"
#include "flexana/russian_tags.h"
#include "flexana/russian_word_forms.h"
#include "flexana/tests/server_fixtures.h"
#include "platform/locale.h"

namespace Ondrix::Testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr std::u16string_view kNotInitialized = u"Russian morphology is not initialized!";

class RussianTest : public ::testing::Test {
 protected:
  ComPtr<IMorphology> Create(const std::filesystem::path& folder, VARIANT_BOOL expected = 1) {
    EXPECT_EQ(RegisterMorphologyServer(folder), S_OK);
    ComPtr<IMorphology> morphology = CreateMorphology();
    VARIANT_BOOL result = 5;
    EXPECT_EQ(morphology->Init(1049, &result), S_OK);
    EXPECT_EQ(result, expected) << folder;
    return morphology;
  }
  ComPtr<IMorphology> CreateReady() { return Create(MorphologyServers::Get().WithRussianEngine()); }

  static std::string Call(HRESULT (IMorphology::*method)(BSTR, BSTR*), IMorphology* morphology,
                          std::string_view utf8, HRESULT expected = S_OK) {
    BStr out;
    EXPECT_EQ((morphology->*method)(BStr(Utf8ToUtf16(utf8)).Get(), out.Put()), expected) << utf8;
    return Utf16ToUtf8(out.View());
  }
  static std::u16string ErrorText() {
    ComPtr<IErrorInfo> info;
    if (GetErrorInfo(0, info.Put()) != S_OK || !info) return u"<no error info>";
    BStr description;
    info->GetDescription(description.Put());
    return std::u16string(description.View());
  }

  ScopedRegistry registry_;
  ComApartment apartment_;
  StandInLog log_{MorphologyServers::Get().WithRussianEngine(), "libmorphrus.so"};
};

TEST_F(RussianTest, MissingPiecesGiveResultZero) {
  const MorphologyServers& servers = MorphologyServers::Get();
  for (const auto& folder : {servers.WithoutRussianLoad(), servers.WithoutRussianBuild(),
                             servers.WithoutRussianLexicon()}) {
    const ComPtr<IMorphology> morphology = Create(folder, 0);
    EXPECT_EQ(Call(&IMorphology::Analyze, morphology.Get(), "дом"),
              "дом 000 002 0000 -000000000000000000000000000\n")
        << folder;
  }
}

TEST_F(RussianTest, AnalysisTable) {
  const ComPtr<IMorphology> morphology = CreateReady();
  EXPECT_EQ(Call(&IMorphology::Analyze, morphology.Get(), "дом"),
            "дом 000 002 0000 n0msn00000000000000000000nl0\n");
  const struct {
    const char* word;
    const char* contains;
    const char* lacks;
  } cases[] = {
      {"читает", "читать 000 005 0000 vp0s00300000000n0000i000y0l0\n", nullptr},
      {"читающий", "0000 gp0s0000000a0l0n0000i000y0l0\n", nullptr},
      {"его", "он 000 002 0000 p0msg0000000s0000000000000l0\n", nullptr},
      {"него", "он 000 003 0000 p0msg000000000000000000000l0\n", "0s00"},
      {"он", "он 000 001 0000 p0msn000000000000000000000l0\n", nullptr},
      {"учится", "учиться 000 005 0000 vp0s00300000000y0000i000y0l0\n", nullptr},
      {"несется", "нестись 000 006 0000 ", nullptr},
      {"Дом", "дом 000 002 0000 n0msn00000000000000000000nf0\n", nullptr},
      {"ура", "ура 000 002 0000 00000000000000000000000000l0\n", nullptr},
      {"ежи", "ёж 000 002 0000 n0mpn00000000000000000000nl0\n", nullptr},  // 1049.txt
  };
  for (const auto& c : cases) {
    const std::string lines = Call(&IMorphology::Analyze, morphology.Get(), c.word);
    EXPECT_THAT(lines, HasSubstr(c.contains)) << c.word;
    if (c.lacks) EXPECT_THAT(lines, Not(HasSubstr(c.lacks))) << c.word;
  }
  // The buffer passes grow: lemma capacity, text size and grammar capacity.
  log_.Take();
  Call(&IMorphology::Analyze, morphology.Get(), "бор");
  EXPECT_THAT(log_.Take(),
              HasSubstr("QueryLemmas бор 20 0 0 2 -> -1\nQueryLemmas бор 40 0 0 2 -> 25\n"));
  Call(&IMorphology::Analyze, morphology.Get(), "достопримечательности");
  EXPECT_THAT(log_.Take(),
              HasSubstr(" 20 20 0 2 -> -1\nQueryLemmas достопримечательности 20 40 0 2 -> 1\n"));
  Call(&IMorphology::Analyze, morphology.Get(), "кости");
  EXPECT_THAT(log_.Take(), HasSubstr(" 20 20 2 2 -> -1\nQueryLemmas кости 20 20 4 2 -> -1\n"
                                     "QueryLemmas кости 20 20 8 2 -> 1\n"));
}

TEST_F(RussianTest, TwoLemmasAreNumberedAndSynthesisUsesTheStoredLexeme) {
  const ComPtr<IMorphology> morphology = CreateReady();
  ASSERT_EQ(morphology->put_ReturnFormat(16), S_OK);
  const std::string stali = Call(&IMorphology::Analyze, morphology.Get(), "стали");
  EXPECT_THAT(stali, HasSubstr("сталь1 000 004 0000 n0fsg00000000000000000000nl0\n"));
  EXPECT_THAT(stali, HasSubstr("стать2 000 004 0000 vs0p00000000000n0000i000y0l0\n"));
  EXPECT_THAT(Call(&IMorphology::Analyze, morphology.Get(), "печь"), Not(HasSubstr("печь1")));
  EXPECT_THAT(Call(&IMorphology::Analyze, morphology.Get(), "дом"), HasSubstr("дом 000"));

  log_.Take();
  EXPECT_EQ(Call(&IMorphology::Synthesize, morphology.Get(), "сталь1 n0fsg00000000000000000000nl0"),
            "стали");
  EXPECT_THAT(log_.Take(), HasSubstr("BuildFormGI - 500 2 4096 2 200 -> 1\n"));
}

TEST_F(RussianTest, SynthesisTable) {
  const ComPtr<IMorphology> morphology = CreateReady();
  const struct {
    const char* line;
    const char* forms;
    const char* log;  // a piece of the call log, or null
  } cases[] = {
      {"дом n0msg00000000000000000000nl0", "дома", "BuildFormGI дом 0 2 4096 2 200 -> 1\n"},
      {"дом n0mpn00000000000000000000nl0", "дома", "BuildFormGI дом 0 2 2048 2 200 -> 2\n"},
      {"x -000000000000000000000000000\ny d000000000000000000000000000", "x y", nullptr},
      {"учиться vp0s00300000000y0000i000y0l0", "учится", "BuildFormGI учить 0 2 32796 3 200"},
      {"писать vp0s00300000000n0000i000y0l0", "пишет/писает",
       "BuildFormGI - 7020 2 28 3 200 -> 1\nBuildFormGI - 21030 2 28 3 200 -> 1\n"},
      {"кто-то p00sg000000000000000000000l0", "кого-то", nullptr},
      {"новый a0fsnp000000000n0000000000l0", "новая", nullptr},
      {"абвгд n0msg00000000000000000000nl0", "", nullptr},
      // A line whose lemma code page 1251 cannot hold adds nothing (not "??uolas").
      {"ąžuolas -000000000000000000000000000\ny d000000000000000000000000000", "y", nullptr},
  };
  for (const auto& c : cases) {
    log_.Take();
    EXPECT_EQ(Call(&IMorphology::Synthesize, morphology.Get(), c.line), c.forms) << c.line;
    if (c.log) EXPECT_THAT(log_.Take(), HasSubstr(c.log)) << c.line;
  }
  EXPECT_EQ(Call(&IMorphology::SynthesizeOtherPOS, morphology.Get(),
                 "дом n n0msg00000000000000000000nl0\nx - -000000000000000000000000000\nbad"),
            "дома x");
  // A text that code page 1251 cannot hold is not synthesised at all.
  EXPECT_EQ(Call(&IMorphology::SynthesizeOtherPOS, morphology.Get(),
                 "ąžuolas - -000000000000000000000000000", E_FAIL),
            "");
  EXPECT_EQ(Call(&IMorphology::NormalformsForWord, morphology.Get(), "домž", E_FAIL), "");
}

TEST_F(RussianTest, FormListsAndBaseForms) {
  const ComPtr<IMorphology> morphology = CreateReady();
  EXPECT_EQ(Call(&IMorphology::GetAllForms, morphology.Get(), "абвгд n"),
            "абвгд абвгд 0000 n000000000000000000000000000\n");
  const std::string on = Call(&IMorphology::GetAllForms, morphology.Get(), "он p");
  EXPECT_THAT(on, HasSubstr("он его 0000 p0msg0000000s0000000000000l0\n"));
  EXPECT_THAT(on, HasSubstr("он него 0000 p0msg000000000000000000000l0\n"));
  EXPECT_THAT(on, Not(HasSubstr("он него 0000 p0msg0000000s")));
  const std::string dom = Call(&IMorphology::GetAllForms, morphology.Get(), "дом n");
  EXPECT_THAT(dom, HasSubstr("дом дому 0000 n0msd"));
  EXPECT_THAT(dom, Not(HasSubstr("домы")));
  EXPECT_EQ(Call(&IMorphology::NormalformsForWord, morphology.Get(), "стали"), "сталь|стать|");
  EXPECT_EQ(Call(&IMorphology::NormalformsForWord, morphology.Get(), "абвгд", E_FAIL), "");
}

TEST_F(RussianTest, GrammarRecordHandles) {
  const ComPtr<IMorphology> morphology = CreateReady();
  const auto convert = [&](int64_t handle, HRESULT expected) {
    BStr out;
    EXPECT_EQ(morphology->ConvertSGramInfo2MorphProp(handle, out.Put()), expected) << handle;
    return Utf16ToUtf8(out.View());
  };
  EXPECT_EQ(convert(0, S_OK), std::string(28, '0'));
  const MlmaruGramRecord dom{7, 0, 0, 0};
  EXPECT_EQ(convert(static_cast<int64_t>(MlmaruGramRecordHandle(dom)), S_OK),
            "n0msn00000000000000000000n00");
  const MlmaruGramRecord verb{1, 0, 28, 1};
  EXPECT_EQ(convert(static_cast<int64_t>(MlmaruGramRecordHandle(verb)), S_OK),
            "vp0s00300000000n0000i000yy00");
  EXPECT_EQ(convert(0x00007FFD12345678LL, E_INVALIDARG), "");
  EXPECT_EQ(ErrorText(), u"Invalid grammar record handle");
  EXPECT_EQ(convert(0x80, E_INVALIDARG), "");
}

TEST_F(RussianTest, SyntaxLexicon) {
  const ComPtr<IMorphology> morphology = Create(MorphologyServers::Get().WithRussianSyntax());
  EXPECT_EQ(Call(&IMorphology::Analyze, morphology.Get(), "дом"),
            "дом 000 002 0000 n0msn000000000000abc00000nl0\n");
  EXPECT_THAT(Call(&IMorphology::Analyze, morphology.Get(), "читает"),
              HasSubstr("читать 000 005 0000 vp0s00300000000n0000i000y0l0\n"));
  EXPECT_EQ(Call(&IMorphology::Analyze, morphology.Get(), "он"),
            "он 000 001 0000 p0msn000000000000000000000l0\n");
}

TEST_F(RussianTest, AfterTerminateTheNextAnalysisLoadsTheEngineAgain) {
  CRussianWordForms engine(MorphologyServers::Get().WithRussianEngine());
  log_.Take();
  ASSERT_EQ(engine.Init(1049), 1);
  EXPECT_EQ(log_.Take(), "LoadMbAPI -> 0\n");
  engine.Terminate();
  std::u16string out;
  EXPECT_EQ(engine.Analyze(u"дом", &out), 1);
  EXPECT_EQ(Utf16ToUtf8(out), "дом 000 002 0000 n0msn00000000000000000000nl0\n");
  EXPECT_THAT(log_.Take(), HasSubstr("LoadMbAPI -> 0\nQueryLemmas"));
}

std::string Tag(std::string_view prefix) {
  std::string tag(prefix);
  tag.resize(28, '0');
  return tag;
}

TEST(RussianTags, GrammarRecordsToTags) {
  const struct {
    MlmaruGramRecord record;
    std::string tag;
  } cases[] = {
      {{7, 0, 0, 0}, Tag("n0msn00000000000000000000n")},
      {{1, 0, 28, 0}, Tag("vp0s00300000000n0000i000y")},
      {{2, 0, 1, 0}, Tag("v00s00000n00000n0000i000n")},
      {{3, 0, 2, 0}, Tag("v00s00000m00000n0000p000y")},
      {{6, 0, 3, 0}, Tag("vf0s00000000000n0000t000n")},
      {{1, 0, 0x25, 0}, Tag("gs0s0000000a0l0n0000i000y")},
      {{1, 0, 0x44, 0}, Tag("gp0s0000000p0l0n0000i000y")},
      {{1, 0, 0x60, 0}, Tag("g00s000000000n0n0000i000y")},
      {{25, 0, 0x40, 0}, Tag("a00snp000000000n00000a")},
      {{26, 0, 0x80, 0}, Tag("a00snc000000000n00000d")},
      {{9, 0x11, 0x0800 | 0x7000, 1}, Tag("n0mpl00000000000000000000y")},
      {{15, 0, 0x0100, 2}, Tag("n0fsn000000000s0000000000n")},
      {{16 | 0x40, 0, 0x8000, 0}, Tag("n0bsn0000000000y0p0000000n")},
      {{19, 0, 0x3000, 0}, Tag("n0csa00000000000000000000n")},
      {{24, 0, 0x4000, 0}, Tag("n00si00000000000000000000n")},
      {{28, 0, 0x5000, 0}, Tag("a00scp000000000n00000m")},
      {{31, 0, 0x6000, 0}, Tag("p0fsp")},
      {{35, 0, 0, 0}, Tag("m00sn000k")},
      {{39, 0, 0, 0}, Tag("n0fsn00000i")},
      {{44, 0, 0, 0}, Tag("n0msn00000g")},
      {{48, 0, 0, 0}, Tag("q")},
      {{49, 0, 0, 0}, Tag("i")},
      {{50, 0, 0, 0}, Tag("v00s00000a00000n")},
      {{51, 0, 0, 0}, Tag("s")},
      {{52, 0, 0, 0}, Tag("c")},
      {{54, 0, 0, 0}, Tag("r")},
      {{57, 0, 0, 0}, Tag("y")},
      {{59, 0, 0, 0}, Tag("y0000000000000000000000000u")},
      {{60, 0, 0, 0}, Tag("y0000000000000000000000000l")},
      {{0, 0, 0x0200, 0}, Tag("00m")},
      {{63, 0, 0, 0}, Tag("")},
  };
  for (const auto& c : cases) {
    std::string tag(28, '0');
    RussianTags::GramInfoToTag(c.record, tag);
    EXPECT_EQ(tag, c.tag) << int{c.record.classAndFlag} << " " << c.record.info;
  }
}

TEST(RussianTags, EncodersAndSetters) {
  using namespace RussianTags;
  std::string tag = Tag("v");
  for (const auto& [position, letter] : {std::pair{1, 'f'},
                                         {3, 'p'},
                                         {5, 'c'},
                                         {6, '1'},
                                         {9, 'n'},
                                         {11, 'a'},
                                         {13, 'l'},
                                         {15, 'y'},
                                         {21, 'a'}}) {
    tag[position] = letter;
  }
  EXPECT_EQ(TenseMoodBits(tag), 1);
  EXPECT_EQ(TenseMoodBits(Tag("vf")), 3);
  EXPECT_EQ(TenseMoodBits(Tag("vs")), 5);
  EXPECT_EQ(PersonBits(tag), 8);
  EXPECT_EQ(KindBits(tag), 32);
  EXPECT_EQ(KindBits(Tag("g0000000000p0l")), 64);
  EXPECT_EQ(KindBits(Tag("g000000000000n")), 96);
  EXPECT_EQ(Mark21Bits(tag), 64);
  EXPECT_EQ(DegreeBits(tag), 128);
  EXPECT_EQ(Mark14Bits(Tag("n0000000000000s")), 256);
  EXPECT_EQ(GenderBits(Tag("n0b")), 1536);
  EXPECT_EQ(NumberBits(tag), 2048);
  EXPECT_EQ(CaseBits(Tag("n000l")), 28672);
  EXPECT_EQ(CaseBits(Tag("n000n")), 0);
  EXPECT_EQ(Mark15Bits(tag), 32768);

  const struct {
    const char* name;
    int (*setter)(std::string&, int);
    std::string start;
    int values;  // accepted: 0 … values − 1
    size_t position;
    const char* letters;  // written per value at position
  } setters[] = {
      {"SetNumber", SetNumber, Tag("n"), 2, 3, "sp"},
      {"SetCase", SetCase, Tag("n"), 8, 4, "ngdaicpl"},
      {"SetCase of a participle without 'l'", SetCase, Tag("g000a"), 1, 4, "0"},
      {"SetCase of a participle with 'l'", SetCase, Tag("g000000000000l"), 8, 4, "ngdaicpl"},
      {"SetDegree", SetDegree, Tag("a"), 2, 5, "pc"},
      {"SetMark14", SetMark14, Tag("a"), 2, 14, "0s"},
      {"SetGender", SetGender, Tag("a"), 4, 2, "0mfb"},
      {"SetMark15", SetMark15, Tag("a"), 2, 15, "ny"},
      {"SetMark21", SetMark21, Tag("a"), 2, 21, "0a"},
      {"SetPerson", SetPerson, Tag("v"), 4, 6, "0123"},
      {"SetMark25", SetMark25, Tag("v"), 3, 25, "0yn"},
      {"SetTenseMood", SetTenseMood, Tag("v"), 6, 28, nullptr},
      {"SetKind", SetKind, Tag("g"), 3, 28, nullptr},
  };
  for (const auto& s : setters) {
    for (int value = -1; value <= s.values; ++value) {
      std::string written = s.start;
      const bool accepted = value >= 0 && value < s.values;
      EXPECT_EQ(s.setter(written, value), accepted ? 1 : 0) << s.name << " " << value;
      if (!accepted) {
        EXPECT_EQ(written, s.start) << s.name << " " << value;
      } else if (s.letters) {
        EXPECT_EQ(written[s.position], s.letters[value]) << s.name << " " << value;
      }
    }
  }
  std::string verb = Tag("v0000000000");
  const struct {
    int value;
    char at1;
    char at9;
  } tenses[] = {{0, '0', '0'}, {1, '0', 'n'}, {2, '0', 'm'},
                {3, 'f', '0'}, {4, 'p', '0'}, {5, 's', '0'}};
  for (const auto& t : tenses) {
    std::string written = verb;
    SetTenseMood(written, t.value);
    EXPECT_EQ(written[1], t.at1) << t.value;
    EXPECT_EQ(written[9], t.at9) << t.value;
  }
  const struct {
    int value;
    char at11;
    char at13;
  } kinds[] = {{0, 'a', 'l'}, {1, 'p', 'l'}, {2, '0', 'n'}};
  for (const auto& k : kinds) {
    std::string written = Tag("g");
    SetKind(written, k.value);
    EXPECT_EQ(written[11], k.at11) << k.value;
    EXPECT_EQ(written[13], k.at13) << k.value;
  }
}

}  // namespace
}  // namespace Ondrix::Testing
