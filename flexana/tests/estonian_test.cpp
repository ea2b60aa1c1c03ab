// The Estonian engine through registered copies of libflexana.so beside the stand-in engine:
// analysis, synthesis, form listing, base forms and the missing pieces; the tag tables alone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "flexana/estonian_tags.h"
#include "flexana/estonian_word_forms.h"
#include "flexana/tests/server_fixtures.h"
#include "platform/locale.h"

namespace Ondrix::Testing {
namespace {

using ::testing::HasSubstr;

constexpr std::u16string_view kNotInitialized = u"Estonian morphology is not initialized!";

std::string Padded(std::string tag) {
  tag.resize(28, '0');
  return tag;
}

class EstonianTest : public ::testing::Test {
 protected:
  ComPtr<IMorphology> Create(const std::filesystem::path& folder, VARIANT_BOOL expected) {
    EXPECT_EQ(RegisterMorphologyServer(folder), S_OK);
    ComPtr<IMorphology> morphology = CreateMorphology();
    VARIANT_BOOL result = 5;
    EXPECT_EQ(morphology->Init(1061, &result), S_OK);
    EXPECT_EQ(result, expected) << folder;
    return morphology;
  }
  ComPtr<IMorphology> CreateReady() {
    return Create(MorphologyServers::Get().WithEstonianEngine(), 1);
  }

  static std::string Call(HRESULT (IMorphology::*method)(BSTR, BSTR*), IMorphology* morphology,
                          std::u16string_view in, HRESULT expected = S_OK) {
    BStr out;
    EXPECT_EQ((morphology->*method)(BStr(in).Get(), out.Put()), expected) << Utf16ToUtf8(in);
    return Utf16ToUtf8(out.View());
  }
  static std::set<std::string> Lines(const std::string& text) {
    std::set<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
      const size_t end = text.find('\n', start);
      lines.insert(text.substr(start, end - start));
      start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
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
  StandInLog log_{MorphologyServers::Get().WithEstonianEngine(), "libfslinget.so"};
};

TEST_F(EstonianTest, AnalysisTable) {
  const ComPtr<IMorphology> morphology = CreateReady();
  const struct {
    const char16_t* word;
    std::set<std::string> lines;
  } cases[] = {
      {u"maja",
       {"maja 000 003 0000 " + Padded("n00sn"), "maja 000 003 0000 " + Padded("n00sg"),
        "maja 000 003 0000 " + Padded("n00sp")}},
      {u"teeb", {"tegema 000 003 0000 vp0s00300i0a0000a00000000000"}},
      {u"majja", {"maja 000 004 0000 " + Padded("n00st"), "maja 000 004 0000 " + Padded("n00st")}},
      {u"majagi",
       {"maja 000 005 0000 " + Padded("n00sn"), "maja 000 005 0000 " + Padded("n00sg"),
        "maja 000 005 0000 " + Padded("n00sp")}},
      {u"Tallinn", {"Tallinn 000 006 0000 " + Padded("n00sn00000000000000000f")}},
      {u"suurem", {"suur 000 005 0000 " + Padded("a00snc00000000000ab")}},
      {u"teine", {"teine 000 004 0000 " + Padded("m00sn000o")}},
      {u"kiiresti", {"kiiresti 000 007 0000 " + Padded("r")}},
      {u"majauks", {"majauks 000 006 0000 " + Padded("n00sn")}},
      {u"raudtee", {"raudtee 000 006 0000 " + Padded("n00sn")}},
      // The reading whose lemma code page 1257 cannot hold is skipped, not stored with '?'.
      {u"kala", {"kala 000 003 0000 " + Padded("n00sn")}},
      // The syntax lexicon: "suur" takes "ab" at 17; "tee" takes the 'y'-only record of
      // "tegema" on its negative readings.
      {u"suur", {"suur 000 003 0000 " + Padded("a00snp00000000000ab")}},
      {u"tee",
       {"tegema 000 002 0000 " + Padded("vp0s00200m0a0000yxyz"),
        "tegema 000 002 0000 " + Padded("vp0000000m0a0000yxyz"),
        "tegema 000 002 0000 " + Padded("vp0s00200m0a0000a"),
        "tegema 000 002 0000 " + Padded("vp0s00200i0a0000yxyz"),
        "tegema 000 002 0000 " + Padded("v000000000000000yxyz")}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Lines(Call(&IMorphology::Analyze, morphology.Get(), c.word)), c.lines)
        << Utf16ToUtf8(c.word);
  }
  log_.Take();
  EXPECT_EQ(Call(&IMorphology::Analyze, morphology.Get(), u"maja-"),
            "maja 000 003 0000 " + Padded("n00sn") + "\nmaja 000 003 0000 " + Padded("n00sg") +
                "\nmaja 000 003 0000 " + Padded("n00sp") + "\n- 004 004 0000 " +
                Padded("t").replace(27, 1, "-") + "\n");
  EXPECT_EQ(log_.Take(), "Analyse maja\n") << "a word ending in '-' never reaches the engine";

  ASSERT_EQ(morphology->put_ReturnFormat(5), S_OK);
  EXPECT_EQ(Call(&IMorphology::Analyze, morphology.Get(), u"teeb"),
            "tege|ma 000 003 0000 vp0s00300i0a0000a00000000000\n");
}

TEST(EstonianTags, ReadingsToTags) {
  using EstonianTags::TagsOf;
  const struct {
    const char16_t* pos;
    const char16_t* codes;
    std::vector<std::string> tags;
  } cases[] = {
      {u"S", u"sg g, sg p", {"n00sg000000000000000000", "n00sp000000000000000000"}},
      {u"S", u"", {"n0000000000000000"}},
      {u"S", u"adt", {"n00st000000000000000000"}},
      {u"S", u"pl", {"n00p0000000000000000000"}},
      {u"S", u" , ,sg  kom", {"n00sk000000000000000000"}},
      {u"H", u"sg n", {"n00sn00000000000000000f"}},
      {u"A", u"sg n", {"a00snp00000000000000000"}},
      {u"C", u"pl ab", {"a00pyc00000000000000000"}},
      {u"U", u"sg es", {"a00sws00000000000000000"}},
      {u"N", u"sg tr", {"m00sr000c00000000000000"}},
      {u"O", u"sg ter", {"m00su000o00000000000000"}},
      {u"P", u"pl abl", {"p00pb000000000000000000"}},
      {u"D", u"", {"r"}},
      {u"I", u"", {"i"}},
      {u"J", u"", {"c"}},
      {u"K", u"", {"s"}},
      {u"Y", u"", {"y"}},
      {u"G", u"", {"f"}},
      {u"X", u"", {"x"}},
      {u"Z", u"", {"z"}},
      {u"Q", u"sg n", {}},
      {u"V", u"da, b", {"v0000000000000000"}},
      {u"V", u"des", {"g000000000000o000"}},
      {u"V", u"neg", {"v000000000000000y"}},
      {u"V", u"neg ge", {"vp0p00200m0a0000y"}},
      {u"V",
       u"b, nud, xx, neg ks",
       {"vp0s00300i0a0000a", "vm0000000i0a0000y", "gs000000000a00000"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TagsOf(c.pos, c.codes), c.tags) << Utf16ToUtf8(c.pos) << " " << Utf16ToUtf8(c.codes);
  }
}

TEST(EstonianTags, TagsToSynthesisRequests) {
  const struct {
    std::string tag;
    std::u16string pos;
    std::u16string codes;
    std::u16string clitic;
  } cases[] = {
      {Padded("n00sg"), u"S", u"sg g", u""},
      {Padded("n00sg").replace(27, 1, "g"), u"S", u"sg g", u"gi"},
      {Padded("n00px"), u"S", u"adt", u""},
      {Padded("n000k"), u"S", u" kom", u""},
      {Padded("a00pnc"), u"C", u"pl n", u""},
      {Padded("m00sn000o"), u"O", u"sg n", u""},
      {Padded("m00sn"), u"", u"", u""},
      {Padded("vp0s00300i0a0000a"), u"V", u"b", u""},
      {Padded("vp0s00300i0a0000y"), u"V", u"neg o, o", u""},
      {Padded("vp0s00300i0p0000a"), u"V", u"takse, tagu", u""},
      {Padded("vp0s00300i0a00000"), u"V", u"b", u""},
      {Padded("vp0s00100m0a0000a"), u"V", u"", u""},
      {Padded("vp0s00200m0a0000y"), u"V", u"neg o, o", u""},
      {Padded("vm0s00100i0a0000a"), u"V", u"sin", u""},
      {Padded("vm0000100i0a0000a"), u"V", u"", u""},
      {Padded("vp0000300s0a0000a"), u"V", u"ksid", u""},
      {Padded("vs0p00100s0a0000a"), u"V", u"nuksime, nuks", u""},
      {Padded("vp0000000q0a0000y"), u"V", u"neg vat, vat", u""},
      {Padded("v00000000n0000000"), u"V", u"da", u""},
      {Padded("gs000000000a00000"), u"V", u"nud", u""},
      {Padded("gp000000000p00000"), u"V", u"tav", u""},
      {Padded("v00000000x0p00000"), u"V", u"tama", u""},
      {Padded("v00000000p0a00000"), u"V", u"ma", u""},
      {Padded("vp0s00300i0a0000z"), u"V", u"", u""},
      {Padded("v000000000000000y"), u"V", u"neg", u""},
  };
  for (const auto& c : cases) {
    const EstonianTags::SynthesisRequest request = EstonianTags::RequestForTag(c.tag);
    EXPECT_EQ(request.partOfSpeech, c.pos) << c.tag;
    EXPECT_EQ(request.codes, c.codes) << c.tag;
    EXPECT_EQ(request.clitic, c.clitic) << c.tag;
  }
}

TEST_F(EstonianTest, SynthesisAsksForTheCodesOfTheTag) {
  const ComPtr<IMorphology> morphology = CreateReady();
  const struct {
    std::u16string line;
    std::string forms;
    std::string log;
  } cases[] = {
      {u"maja n00sg00000000000000000000000", "maja", "Synthesise maja||S|sg g\n"},
      {u"maja n00sg0000000000000000000000g", "majagi", "Synthesise maja|gi|S|sg g\n"},
      {u"maja n00pp00000000000000000000000", "maju", "Synthesise maja||S|pl p\n"},
      {u"tegema vp0s00300i0a0000a00000000000", "teeb", "Synthesise tegema||V|b\n"},
      {u"tege vp0s00300i0a0000a00000000000", "teeb", "Synthesise tegema||V|b\n"},
      {u"tegema vp0s00300i0a0000y00000000000", "tee", "Synthesise tegema||V|neg o, o\n"},
      {u"tegema vp0s00300i0p0000a00000000000", "tehakse/tehtagu",
       "Synthesise tegema||V|takse, tagu\n"},
  };
  for (const auto& c : cases) {
    log_.Take();
    EXPECT_EQ(Call(&IMorphology::Synthesize, morphology.Get(), c.line), c.forms)
        << Utf16ToUtf8(c.line);
    EXPECT_EQ(log_.Take(), c.log) << Utf16ToUtf8(c.line);
  }
  EXPECT_EQ(Call(&IMorphology::SynthesizeOtherPOS, morphology.Get(),
                 u"bad\nmaja n n00sg00000000000000000000000"),
            " maja");
  EXPECT_EQ(Call(&IMorphology::SynthesizeOtherPOS, morphology.Get(),
                 u"maja n n00sg00000000000000000000000\r\ntegema v "
                 u"vp0s00300i0p0000a00000000000\n"),
            "maja tehakse/tehtagu");
}

TEST_F(EstonianTest, FormListsAndBaseForms) {
  const ComPtr<IMorphology> morphology = CreateReady();
  log_.Take();
  EXPECT_EQ(Call(&IMorphology::GetAllForms, morphology.Get(), u"maja c"), "");
  EXPECT_EQ(log_.Take(), "");

  EXPECT_EQ(
      Call(&IMorphology::GetAllForms, morphology.Get(), u"tegema g"),
      "tegema tehes 0000 " + Padded("g000000000000o000") + "\ntegema teinud 0000 " +
          Padded("vm0000000i0a0000y") + "\ntegema teinud 0000 " + Padded("gs000000000a00000") +
          "\ntegema tehtav 0000 " + Padded("gp000000000p00000") + "\ntegema tehtud 0000 " +
          Padded("vm0000000i0p0000y") + "\ntegema tehtud 0000 " + Padded("gs000000000p00000") +
          "\ntegema tegev 0000 " + Padded("gp000000000a00000") + "\n");
  EXPECT_EQ(log_.Take(), "Synthesise tegema||V|des, nud, tav, tud, v\n");

  // Syntax properties go by form: "majas" takes 'z' at 17.
  const std::string maja = Call(&IMorphology::GetAllForms, morphology.Get(), u"maja n");
  EXPECT_THAT(maja, HasSubstr("maja majas 0000 " + Padded("n00ss000000000000z") + "\n"));
  EXPECT_THAT(maja, HasSubstr("maja majadega 0000 " + Padded("n00pk") + "\n"));
  EXPECT_EQ(Lines(maja).size(), 28u) << "sg ill and adt share a line";
  EXPECT_THAT(log_.Take(), HasSubstr("Synthesise maja||S|sg n, sg g, sg p, sg ill, sg in,"));
  EXPECT_THAT(Call(&IMorphology::GetAllFormsXML2, morphology.Get(), u"maja n"),
              HasSubstr("majadega"));

  EXPECT_EQ(Call(&IMorphology::NormalformsForWord, morphology.Get(), u"maja"), "maja|\n");
  EXPECT_EQ(Call(&IMorphology::NormalformsForWord, morphology.Get(), u"koolimaja"), "koolimaja|\n");
  EXPECT_EQ(Call(&IMorphology::NormalformsForWord, morphology.Get(), u"raudtee"), "raud=tee|\n");
  EXPECT_EQ(Call(&IMorphology::NormalformsForWord, morphology.Get(), u"suurem"), "suur|\n");
  EXPECT_EQ(Call(&IMorphology::NormalformsForWord, morphology.Get(), u"xyz"), "\n");
}

TEST_F(EstonianTest, MissingPiecesLeaveTheEngineUninitialized) {
  const MorphologyServers& servers = MorphologyServers::Get();
  const struct {
    const char* name;
    std::filesystem::path folder;
    VARIANT_BOOL result;
  } cases[] = {
      {"no stand-in", servers.WithoutLexicons(), 0},
      {"no CreateFSLinguistic", servers.WithoutEstonianExport(), 0},
      {"no fslinget.lex", servers.WithoutEstonianLexicon(), 0},
      {"syntax lexicon of 100 bytes", servers.WithShortSyntaxLexicon(), 0},
      {"no syntax lexicon", servers.WithoutSyntaxLexicon(), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ComPtr<IMorphology> morphology = Create(c.folder, c.result);
    if (c.result) {
      EXPECT_EQ(Call(&IMorphology::Analyze, morphology.Get(), u"suur"),
                "suur 000 003 0000 " + Padded("a00snp") + "\n");
      continue;
    }
    EXPECT_EQ(Call(&IMorphology::Analyze, morphology.Get(), u"maja"),
              "maja 000 003 0000 -000000000000000000000000000\n");
    EXPECT_EQ(
        Call(&IMorphology::Synthesize, morphology.Get(), u"maja n00sg00000000000000000000000"), "");
    for (const auto method : {&IMorphology::SynthesizeOtherPOS, &IMorphology::NormalformsForWord}) {
      EXPECT_EQ(Call(method, morphology.Get(), u"maja", E_FAIL), "");
      EXPECT_EQ(ErrorText(), kNotInitialized);
    }
  }
}

TEST_F(EstonianTest, InitAgainReleasesWhatTheLastInitOpened) {
  const std::filesystem::path folder = MorphologyServers::Get().WithEstonianEngine();
  CEstonianWordForms engine(folder);
  EXPECT_EQ(engine.GetReturnFormat(), 1);
  log_.Take();
  ASSERT_EQ(engine.Init(1061), 1);
  EXPECT_EQ(log_.Take(), "Create fslinget.lex\n");
  ASSERT_EQ(engine.Init(1061), 1);
  EXPECT_EQ(log_.Take(), "Destroy\nCreate fslinget.lex\n");
  engine.Terminate();
  engine.Terminate();
  EXPECT_EQ(log_.Take(), "Destroy\n");
  std::u16string out;
  EXPECT_EQ(engine.NormalformsForWord(u"maja", &out), 0);
  EXPECT_EQ(engine.LastError(), "Estonian morphology is not initialized!");
}

}  // namespace
}  // namespace Ondrix::Testing
