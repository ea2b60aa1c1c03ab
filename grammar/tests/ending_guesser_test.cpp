// The ending tables, the ending guesser and the analysis fix-up, over hand-made readings.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "grammar/morphology/ending_guesser.h"
#include "grammar/morphology/generic_morphology.h"
#include "platform/locale.h"

namespace Ondrix::Grammar {
namespace {

const CEndingGuesser& Guesser(uint32_t language) {
  static std::map<uint32_t, std::unique_ptr<CEndingGuesser>> guessers;
  auto& g = guessers[language];
  if (!g) {
    g = std::make_unique<CEndingGuesser>();
    g->FillTables(language);
  }
  return *g;
}

// "ending_continues: id lemmaEnding, ..." of one entry, or "absent".
std::string Entry(const CEndingGuesser& g, std::u16string_view ending) {
  const auto it = g.Endings().find(std::u16string(ending));
  if (it == g.Endings().end()) return "absent";
  std::string out = it->second.continues ? "continues:" : "final:";
  for (const auto& [id, lemmaEnding] : it->second.readings)
    out += " " + std::to_string(id) + " " + Utf16ToUtf8(lemmaEnding);
  return out;
}

TEST(EndingTables, LithuanianCountsFollowFromTheParadigms) {
  const CEndingGuesser& g = Guesser(kLithuanian);
  EXPECT_EQ(g.LanguageId(), kLithuanian);
  EXPECT_EQ(g.Tags().size(), 123u);
  EXPECT_EQ(g.Endings().size(), 778u);
  std::map<size_t, size_t> byLength, byReadings;
  size_t readings = 0, finalWithReadings = 0, continuingWithReadings = 0, hyphenKeys = 0;
  for (const auto& [key, entry] : g.Endings()) {
    ++byLength[key.size()];
    ++byReadings[entry.readings.size()];
    readings += entry.readings.size();
    if (!entry.readings.empty()) ++(entry.continues ? continuingWithReadings : finalWithReadings);
    if (key[0] == u'-') ++hyphenKeys;
  }
  EXPECT_EQ(readings, 591u);
  EXPECT_EQ(byLength, (std::map<size_t, size_t>{{1, 13},
                                                {2, 99},
                                                {3, 194},
                                                {4, 208},
                                                {5, 148},
                                                {6, 65},
                                                {7, 24},
                                                {8, 16},
                                                {9, 9},
                                                {10, 2}}));
  EXPECT_EQ(byReadings, (std::map<size_t, size_t>{{0, 315}, {1, 367}, {2, 65}, {3, 30}, {4, 1}}));
  EXPECT_EQ(finalWithReadings, 401u);
  EXPECT_EQ(continuingWithReadings, 62u);
  EXPECT_EQ(hyphenKeys, 123u);
}

TEST(EndingTables, EntriesAndTags) {
  const struct {
    uint32_t language;
    std::u16string ending;
    std::string entry;
  } cases[] = {
      {kLithuanian, u"a", "continues:"},
      {kLithuanian, u"o", "continues: 116 as"},
      {kLithuanian, u"ojo", "continues: 116 ojas 565 oti 568 oti"},
      {kLithuanian, u"-ojo", "final: 376 -as"},
      {kLithuanian, u"ius", "continues: 115 ius 125 is 125 ius"},
      {kLithuanian, u"iai", "continues: 122 is 122 ius 142 is 142 ius"},
      {kLithuanian, u"seria", "final: 132 suo"},
      {kLithuanian, u"serimi", "final: 132 suo"},
      {kLithuanian, u"tosiose", "continues:"},
      {kLithuanian, u"-tas", "final: 1476 -tas 1494 -tas"},
      {kLithuanian, u"čias", "final: 143 čias 149 čias 167 čias"},
      {kLithuanian, u"z", "absent"},
      {kLatvian, u"i", "continues: 392 is 400 s 410 e"},
      {kLatvian, u"umus", "final: 403 ums"},
      {kLatvian, u"tin", "final: 656 tin"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Entry(Guesser(c.language), c.ending), c.entry) << Utf16ToUtf8(c.ending);
  }
  const std::map<int32_t, std::string> tags = {
      {116, "n0msg00000000000000000000000"}, {146, "a0msap0n00000000000000000000"},
      {376, "m0msg00yo0000000000000000000"}, {1479, "m0msg00no0000000000000000000"},
      {565, "vs0s00300i000000000000000000"}, {142, "n0mpv00000000000000000000000"},
      {519, "v00000000n000000000000000000"}, {1499, "m0mpd00no0000000000000000000"}};
  for (const auto& [id, tag] : tags) EXPECT_EQ(Guesser(kLithuanian).Tags().at(id), tag) << id;
  EXPECT_EQ(Guesser(kLatvian).Tags().at(389), "n0msn000000000n0000000000000");
  EXPECT_EQ(Guesser(kLatvian).Tags().at(656), "r0000p00000000000000000000l0");
}

TEST(EndingTables, InvariantsHoldForBothLanguages) {
  for (uint32_t language : {kLithuanian, kLatvian}) {
    const CEndingGuesser& g = Guesser(language);
    std::set<int32_t> used;
    for (const auto& [key, entry] : g.Endings()) {
      bool longerEndsWithIt = false;
      for (const auto& [other, unused] : g.Endings()) {
        if (other.size() > key.size() && other.ends_with(key)) longerEndsWithIt = true;
      }
      EXPECT_EQ(entry.continues, longerEndsWithIt) << Utf16ToUtf8(key);
      for (size_t k = 1; k < key.size(); ++k) {
        EXPECT_EQ(Entry(g, key.substr(key.size() - k)).rfind("continues:", 0), 0u)
            << Utf16ToUtf8(key) << " suffix " << k;
      }
      if (entry.readings.empty()) {
        EXPECT_TRUE(entry.continues) << Utf16ToUtf8(key);
      }
      for (const auto& [id, lemmaEnding] : entry.readings) {
        used.insert(id);
        EXPECT_FALSE(lemmaEnding.empty());
      }
    }
    std::set<int32_t> ids;
    for (const auto& [id, tag] : g.Tags()) {
      ids.insert(id);
      EXPECT_EQ(tag.size(), 28u) << id;
    }
    EXPECT_EQ(used, ids) << language;
  }
  EXPECT_EQ(Guesser(kLatvian).Tags().size(), 21u);
  EXPECT_EQ(Guesser(kLatvian).Endings().size(), 35u);
}

TEST(EndingTables, RefillingKeepsOrReplacesTheTables) {
  CEndingGuesser g;
  EXPECT_EQ(g.LanguageId(), 0u);
  g.FillTables(kLithuanian);
  g.FillTables(kLithuanian);
  EXPECT_EQ(g.Endings().size(), 778u);
  g.FillTables(kLatvian);
  EXPECT_EQ(g.Tags().size(), 21u);
  EXPECT_EQ(g.Endings().size(), 35u);
  g.FillTables(1061);
  EXPECT_EQ(g.LanguageId(), 1061u);
  EXPECT_TRUE(g.Tags().empty());
  EXPECT_TRUE(g.Endings().empty());
}

TEST(EndingTables, TheMorphologyFillsTheLithuanianTables) {
  struct Bare final : CGenericMorphology {
    int32_t AnalyseTokens(TokenList&) override { return 0; }
    std::u16string GenerateForm(const std::u16string& l, const std::string&) override { return l; }
  } morphology;
  EXPECT_EQ(morphology.Guesser().LanguageId(), kLithuanian);
  EXPECT_EQ(morphology.Guesser().Endings().size(), 778u);
}

// "lemma id case" per reading; the id is found by the tag without its case position.
std::string Describe(const CEndingGuesser& g, const std::vector<CAnalysis>& readings) {
  std::string out;
  for (const CAnalysis& r : readings) {
    std::string id = "?";
    for (const auto& [tagId, tag] : g.Tags()) {
      std::string bare = r.tag;
      if (bare.size() == 28) bare[26] = tag[26];
      if (bare == tag) id = std::to_string(tagId);
    }
    out += (out.empty() ? "" : ", ") + Utf16ToUtf8(r.lemma) + " " + id + " " +
           (r.tag.size() == 28 ? std::string(1, r.tag[26]) : "?");
  }
  return out;
}

TEST(EndingGuesser, GuessesByTheLongestEnding) {
  const struct {
    std::u16string word;
    bool result;
    std::string readings;
  } cases[] = {
      {u"Kaunui", true, "kaunas 117 f"},
      {u"namuose", true, "namas 127 l"},
      {u"bojo", true, "bojas 116 l, boti 565 l, boti 568 l"},
      {u"Bojo", true, "bojas 116 f, boti 565 f, boti 568 f"},
      {u"5-ojo", true, "5-as 376 l"},
      {u"kelius", true, "kelius 115 l, kelis 125 l, kelius 125 l"},
      {u"BOJO", false, ""},
      {u"ai", false, ""},
      {u"obuolz", false, ""},
      {u"Qojo", true, "Qojas 116 l, Qoti 565 l, Qoti 568 l"},
      {u"taks", false, ""},  // only a waypoint on the way
  };
  const CEndingGuesser& g = Guesser(kLithuanian);
  for (const auto& c : cases) {
    std::vector<CAnalysis> out;
    EXPECT_EQ(g.GuessByEnding(c.word, out), c.result) << Utf16ToUtf8(c.word);
    EXPECT_EQ(Describe(g, out), c.readings) << Utf16ToUtf8(c.word);
  }
}

// One token of its own text with the given readings.
CToken Token(std::u16string text, std::vector<CAnalysis> readings) {
  CToken token;
  token.sentence = std::make_shared<const std::u16string>(std::move(text));
  token.end = token.sentence->size();
  token.readings = std::move(readings);
  return token;
}

std::string Readings(const CToken& token) {
  std::string out;
  for (const CAnalysis& r : token.readings)
    out += (out.empty() ? "" : ", ") + Utf16ToUtf8(r.lemma) + "/" + r.tag;
  return out;
}

constexpr char kUnknown[] = "-000000000000000000000000000";
constexpr char kG[] = "g000000000000000000000000000";
constexpr char kN[] = "n000000000000000000000000000";
constexpr char kV[] = "v000000000000000000000000000";
constexpr char kQ[] = "q000000000000000000000000000";
constexpr char kNv[] = "n000v00000000000000000000000";

struct FixupCase {
  const char* what;
  uint32_t language;
  std::u16string text;
  std::vector<CAnalysis> readings;
  std::string expected;
};

TEST(AnalysisFixup, RevisesReadingsByTheGuessersLanguage) {
  const FixupCase cases[] = {
      {"guessed unknown",
       kLithuanian,
       u"Kaunui",
       {{u"Kaunui", kUnknown}},
       "kaunas/n0msd000000000000000000000f0"},
      {"capital the guesser cannot read",
       kLithuanian,
       u"Obuolz",
       {{u"Obuolz", kUnknown}},
       "Obuolz/y0000000000000000000000000u0"},
      {"capital beyond the 39 letters",
       kLithuanian,
       u"Łobz",
       {{u"Łobz", kUnknown}},
       "Łobz/y0000000000000000000000000u0"},
      {"acronym: every letter a capital",
       kLithuanian,
       u"HTTP",
       {{u"HTTP", kUnknown}},
       "HTTP/y0000000000000000000000000u0"},
      {"acronym with a digit",
       kLithuanian,
       u"MP3",
       {{u"MP3", kUnknown}},
       "MP3/y0000000000000000000000000u0"},
      {"lower case the guesser cannot read",
       kLithuanian,
       u"obuolz",
       {{u"obuolz", kUnknown}},
       "obuolz/-000000000000000000000000000"},
      {"number as long as its lemma",
       kLithuanian,
       u"5-ojo",
       {{u"5-ojo", "d000000000000000000000000000"}},
       "5-ojo/d000000000000000000000000000"},
      {"number with a shorter lemma",
       kLithuanian,
       u"5-ojo",
       {{u"5", "d000000000000000000000000000"}},
       "5-as/m0msg00yo00000000000000000l0"},
      {"one reading is always kept",
       kLithuanian,
       u"šilta",
       {{u"šiltas", kG}, {u"šiltas", kG}},
       "šiltas/" + std::string(kG)},
      {"only the listed lemma goes",
       kLithuanian,
       u"šalta",
       {{u"šaltas", kN}, {u"šaltas", kG}, {u"šaltis", kG}},
       "šaltas/" + std::string(kN) + ", šaltis/" + kG},
      {"no readings stay none", kLithuanian, u"Kaunui", {}, ""},
      {"a word of the lexicon keeps its letter case, capitals inside too",
       kLithuanian,
       u"MerGaitė",
       {{u"mergaitė", "n0fsn000000000000000000000f0"}},
       "mergaitė/n0fsn000000000000000000000f0"},
      {"Latvian: ir loses irt and q",
       kLatvian,
       u"ir",
       {{u"irt", kV}, {u"ir", kQ}, {u"būt", kV}},
       "būt/" + std::string(kV)},
      {"Latvian: ir keeps one",
       kLatvian,
       u"ir",
       {{u"irt", kV}, {u"ir", kQ}},
       "ir/" + std::string(kQ)},
      {"Latvian: capital without readings",
       kLatvian,
       u"Rīgz",
       {},
       "Rīgz/y0000000000000000000000000u0"},
      {"Latvian: capital with an unknown reading, as without readings",
       kLatvian,
       u"Rīgz",
       {{u"Rīgz", kUnknown}},
       "Rīgz/y0000000000000000000000000u0"},
      {"Latvian: guessed without readings",
       kLatvian,
       u"mājai",
       {},
       "māja/n0fsd000000000n00000000000l0"},
      {"Latvian: lower case unreadable stays", kLatvian, u"rīgz", {}, ""},
      {"Latvian: vocative equal to the text",
       kLatvian,
       u"māte",
       {{u"māte", kNv}, {u"māte", kN}},
       "māte/" + std::string(kN)},
      {"Latvian: verb lemma with a digit",
       kLatvian,
       u"iet",
       {{u"iet1", kV}, {u"iet", kV}},
       "iet/" + std::string(kV)},
      {"Latvian: spējš of any part",
       kLatvian,
       u"spējš",
       {{u"spējš", kN}, {u"spēja", kN}},
       "spēja/" + std::string(kN)},
      {"Lithuanian rules do not apply to Latvian",
       kLatvian,
       u"šilta",
       {{u"šiltas", kG}, {u"šiltas", kN}},
       "šiltas/" + std::string(kG) + ", šiltas/" + kN},
      {"other languages change nothing",
       1061,
       u"Kaunui",
       {{u"Kaunui", kUnknown}},
       "Kaunui/" + std::string(kUnknown)},
  };
  for (const auto& c : cases) {
    CEndingGuesser g;
    g.FillTables(c.language);
    TokenList tokens;
    tokens.push_back(Token(c.text, c.readings));
    g.AnalysisFixup(tokens);
    EXPECT_EQ(Readings(tokens[0]), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace Ondrix::Grammar
