// Compiled rules files: the hash functions, the writer and reader agreeing on every table,
// the texts and their caches, and damaged files read without a read past their end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "grammar/engine/parse_rules.h"
#include "grammar/engine/rule_file.h"
#include "platform/locale.h"
#include "platform/testing/test_support.h"
#include "rule_fixtures.h"

namespace Ondrix::Grammar {
namespace {

namespace fs = std::filesystem;
using Testing::GrammarBytes;
using Testing::SampleGrammar;

TEST(RuleFile, HashCheckValues) {
  EXPECT_EQ(HashText("abc"), 1122305946u);
  EXPECT_EQ(HashText("\xC5\xA1"), 346711765u);
  EXPECT_EQ(HashText(""), 2109337876u);
  EXPECT_EQ(HashNumber(1), 1624386513u);
  EXPECT_EQ(HashText("abc") & 1023, 922u);
  std::set<uint32_t> buckets;
  for (uint32_t k = 0; k < 1000; ++k) buckets.insert(HashNumber(k) & 5);
  EXPECT_EQ(buckets, (std::set<uint32_t>{0, 1, 4, 5}));
}

// A grammar file of bytes in a scratch folder, loaded with stderr captured.
struct Loaded {
  Ondrix::Testing::TempDir dir{"gramrules"};
  fs::path path = dir.Path() / "gramrules.grm";
  std::unique_ptr<CParseRules> rules;
  std::string messages;

  explicit Loaded(const std::string& bytes) {
    Testing::WriteFile(path, bytes);
    ::testing::internal::CaptureStderr();
    rules = std::make_unique<CParseRules>(path.string(), kMainGrammarCodeFlag);
    messages = ::testing::internal::GetCapturedStderr();
  }
};

TEST(RuleFile, WriterAndReaderAgreeForEveryBucketCount) {
  for (uint32_t buckets : {0u, 1u, 6u, 8u}) {
    SCOPED_TRACE(buckets);
    Loaded file(GrammarBytes(SampleGrammar(buckets)));
    CParseRules& r = *file.rules;
    EXPECT_EQ(file.messages, "");
    const struct {
      std::u16string name;
      uint32_t id;  // 0: not found
    } names[] = {{u"0", 1},  {u"a", 2}, {u"n", 3},  {u"NP", 4}, {u"ERR", 5},
                 {u"np", 0}, {u"N", 0}, {u"ER", 0}, {u"", 0},   {u"ERRX", 0}};
    for (const auto& n : names) {
      uint32_t id = 77;
      EXPECT_EQ(r.FindWordId(n.name, &id), n.id != 0) << Utf16ToUtf8(n.name);
      EXPECT_EQ(id, n.id ? n.id : 77u) << Utf16ToUtf8(n.name);
    }
    std::u16string text = u"old";
    EXPECT_TRUE(r.GetRuleText(5, &text));
    EXPECT_EQ(text, u"ERR");
    EXPECT_FALSE(r.GetRuleText(4, &text));
    EXPECT_EQ(text, u"");
    EXPECT_EQ(r.SymbolFlags(2), 1);
    EXPECT_EQ(r.SymbolFlags(3), 2);
    EXPECT_EQ(r.SymbolFlags(4), 0);
    EXPECT_EQ(r.SymbolFlags(0), 0);
    EXPECT_EQ(r.SymbolFlags(6), 0);
    EXPECT_EQ(r.SymbolType(5), 3);
    EXPECT_EQ(r.SymbolType(4), 0);
    EXPECT_EQ(r.FunctionCount(), 2u);
    EXPECT_EQ(r.GetRuleDescription(2), u"Nesuderinta giminė");
    EXPECT_EQ(r.GetRuleCustomInfo(2),
              u"MARK:\nSUGGEXPLAN:Derinkite giminę\n1.2=2.2\nSUGGEST:1+2\n");
    EXPECT_EQ(r.GetRuleRebuildInfo(2), "2 1 'x'\n");
    for (uint32_t rule : {0u, 1u, 3u}) {
      EXPECT_EQ(r.GetRuleDescription(rule), u"") << rule;
      EXPECT_EQ(r.GetRuleCustomInfo(rule), u"") << rule;
      EXPECT_EQ(r.GetRuleRebuildInfo(rule), "") << rule;
    }
  }
}

// The file offset of a counted string's text.
size_t TextOffset(const std::string& bytes, std::string_view text) {
  const size_t at = bytes.find(text);
  EXPECT_NE(at, std::string::npos) << text;
  return at;
}

TEST(RuleFile, OnlyRebuildAndCustomTextsAreCached) {
  const std::string bytes = GrammarBytes(SampleGrammar());
  Loaded file(bytes);
  CParseRules& r = *file.rules;
  EXPECT_EQ(r.GetRuleDescription(2), u"Nesuderinta giminė");
  EXPECT_EQ(r.GetRuleRebuildInfo(2), "2 1 'x'\n");
  EXPECT_EQ(r.GetRuleCustomInfo(2).substr(0, 5), u"MARK:");
  // Rewrite the three texts in place: the description is read anew, the others come from
  // their caches.
  std::string changed = bytes;
  changed[TextOffset(bytes, "Nesuderinta")] = 'X';
  changed[TextOffset(bytes, "2 1 'x'")] = '3';
  changed[TextOffset(bytes, "MARK:")] = 'P';
  Testing::WriteFile(file.path, changed);
  EXPECT_EQ(r.GetRuleDescription(2), u"Xesuderinta giminė");
  EXPECT_EQ(r.GetRuleRebuildInfo(2), "2 1 'x'\n");
  EXPECT_EQ(r.GetRuleCustomInfo(2).substr(0, 5), u"MARK:");
}

TEST(RuleFile, FailedReadsOfTextsAreReportedAndRebuildFailuresCached) {
  std::string bytes = GrammarBytes(SampleGrammar());
  // The texts of rule 2 begin with the description's length: make it run past the end.
  const size_t description = TextOffset(bytes, "Nesuderinta") - 4;
  std::string broken = bytes;
  broken.replace(description, 4, std::string("\xF0\xFF\xFF\xFF", 4));
  Loaded file(broken);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(file.rules->GetRuleDescription(2), u"");
  // The rebuild and custom texts lie behind the description's stored size, which is intact.
  EXPECT_EQ(file.rules->GetRuleRebuildInfo(2), "2 1 'x'\n");
  EXPECT_EQ(
      ::testing::internal::GetCapturedStderr(),
      Testing::FileMessages(file.path, {"Failed to read rule description from grammar file"}));
}

void SetField(std::string& bytes, size_t offset, uint32_t v) {
  std::memcpy(bytes.data() + offset, &v, 4);
}

// A copy of bytes with the named fields of the writer's map set to new values.
std::string Damaged(const std::string& bytes,
                    std::initializer_list<std::pair<const char*, uint32_t>> changes) {
  std::string out = bytes;
  const auto map = GrmBuild::MapGrammarFile(bytes);
  for (const auto& [name, value] : changes) {
    const auto field = std::find_if(map.begin(), map.end(),
                                    [&](const GrmBuild::MapField& f) { return f.name == name; });
    EXPECT_NE(field, map.end()) << name;
    if (field != map.end()) SetField(out, field->offset, value);
  }
  return out;
}

TEST(RuleFile, DamagedFilesReadAsMissingTables) {
  const std::string good = GrammarBytes(SampleGrammar(8));
  const auto map = GrmBuild::MapGrammarFile(good);
  auto offsetOf = [&](std::string_view name) {
    for (const auto& f : map) {
      if (f.name == name) return f.offset;
    }
    ADD_FAILURE() << name;
    return uint32_t{0};
  };
  std::vector<std::string> empty = Testing::kZeroPositionMessages;
  empty.insert(empty.begin(), Testing::kShortHeaderMessage);
  const std::string symbolIdsUnread = "Could not read NT symbol to rule id map from data file";
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> messages;
    int namesFound;    // of the five symbol names
    uint16_t errType;  // the type read for the symbol ERR
  } cases[] = {
      {"empty file", "", empty, 0, 0},
      {"50 bytes", good.substr(0, 50), empty, 0, 0},
      {"all positions zero",
       Damaged(good, {{"ruleInfoPos", 0},
                      {"symbolIdTablePos", 0},
                      {"symbolTextTablePos", 0},
                      {"symbolTypesPos", 0},
                      {"functionTablePos", 0},
                      {"ruleMapPos", 0},
                      {"parentItemsPos", 0},
                      {"symbolFlagsPos", 0}}),
       Testing::kZeroPositionMessages, 0, 0},
      {"symbol bucket count 0xFFFFFFFF",
       Damaged(good, {{"symbolIds.buckets", 0xFFFFFFFF}}),
       {symbolIdsUnread},
       0,
       3},
      {"symbol data size past the end",
       Damaged(good, {{"symbolIds.dataSize", 0x7FFFFFF0}}),
       {symbolIdsUnread},
       0,
       3},
      {"an entry position outside the block",
       Damaged(good, {{"symbolIds.firstEntry", 0xFFFFFF00}}),
       {},
       4,
       3},
      {"a key length of 0xFFFFFFF0",
       Damaged(good, {{"symbolIds.firstKeyLength", 0xFFFFFFF0}}),
       {},
       4,
       3},
      {"a record list of 0xFFFFFFF0 records",
       Damaged(good, {{"ruleMap.firstListCount", 0xFFFFFFF0}}),
       {},
       5,
       3},
      {"symbol and rule counts of 0x7FFFFFFF",
       Damaged(good, {{"symbolCount", 0x7FFFFFFF}, {"ruleCount", 0x7FFFFFFF}}),
       {"Failed to read rule info from data file",
        "Could not read second items data from data file",
        "Could not read Symbol types data from data file"},
       5,
       0},
      {"cut right after the function buckets",
       good.substr(0, offsetOf("functions.count")),
       {"Could not read rule map from data file",
        "Could not read map to parent items from data file",
        "Could not read second items data from data file",
        "Could not read Symbol types data from data file", "Could not read number of functions"},
       5,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Loaded file(c.bytes);
    EXPECT_EQ(file.messages, Testing::FileMessages(file.path, c.messages));
    int found = 0;
    for (const char16_t* name : {u"0", u"a", u"n", u"NP", u"ERR"}) {
      uint32_t id = 0;
      found += file.rules->FindWordId(name, &id);
    }
    EXPECT_EQ(found, c.namesFound);
    std::u16string text;
    file.rules->GetRuleText(5, &text);
    file.rules->GetRuleDescription(2);
    std::vector<DiskRecord> results;
    std::vector<std::string> parents;
    file.rules->CheckRule(2, "a0msnp0n00000000000000000000", 3, "n0fsn00000000000000000000000",
                          &results, &parents);
    EXPECT_EQ(file.rules->SymbolType(5), c.errType);
  }
}

TEST(RuleFile, WriterRefusesUnknownSymbolsAndRepeatedRules) {
  GrmBuild::RuleSet unknown = SampleGrammar();
  unknown.rules[0].second = "x";
  GrmBuild::RuleSet twice = SampleGrammar();
  twice.rules[1].id = 1;
  for (const auto* g : {&unknown, &twice}) {
    std::string bytes = "kept", error;
    EXPECT_FALSE(GrmBuild::BuildGrammarFile(*g, &bytes, &error));
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace Ondrix::Grammar

namespace Ondrix::Grammar {
namespace {

// A grammar whose function 1 is the given text, loaded from a scratch file.
std::unique_ptr<Loaded> WithFunction(const std::string& text) {
  GrmBuild::RuleSet g = SampleGrammar();
  g.functions = {{1, text}};
  return std::make_unique<Loaded>(GrammarBytes(g));
}

TEST(RuleConditions, TheConditionLanguage) {
  const std::string a1 = "abcdefghijklmnopqrstuvwxyzAB";  // [3] 'd', [4] 'e', [5] 'f'
  const std::string zeros(56, '0');
  auto with = [&](std::string base, std::initializer_list<std::pair<size_t, char>> changes) {
    for (const auto& [at, c] : changes) base[at] = c;
    return base;
  };
  const struct {
    std::string text;
    std::string a1, a2;
    bool holds;
    std::string parent;  // after the run
  } cases[] = {
      {"1.3 === 2.3\n", a1, with(a1, {{3, '0'}}), true, zeros},
      {"1.3 === 2.3\n", with(a1, {{3, '0'}}), with(a1, {{3, 'x'}}), true, zeros},
      {"1.3 === 2.3\n", a1, with(a1, {{3, 'x'}}), false, zeros},
      {"1.3 == 2.3\n", a1, with(a1, {{3, '0'}}), false, zeros},
      {"1.3 == 2.3\n", a1, a1, true, zeros},
      {"1.3 != 2.3\n", a1, a1, false, zeros},
      {"2.3 == 1.4\n", a1, with(a1, {{3, 'e'}}), true, zeros},
      {"1.3 == 1.4\n", a1, a1, false, zeros},
      {"1.0 == 'n' || 1.0 == 'a'\n", a1, a1, true, zeros},
      {"1.0 == 'n' || 1.0 == 'a'\n", with(a1, {{0, 'n'}}), a1, true, zeros},
      {"1.0 == 'n' || 1.0 == 'a'\n", with(a1, {{0, 'v'}}), a1, false, zeros},
      {"1.3 == 2.4 || 1.3 == 2.3\n", a1, a1, true, zeros},
      {"0.27 = (1.0 == 'n' || 1.0 == 'a')\n", a1, a1, true, with(zeros, {{27, '1'}})},
      {"0.27 = (1.0 == 'n' || 1.0 == 'a')\n", with(a1, {{0, 'v'}}), a1, true, zeros},
      {"0.5 = 1.5\n", a1, a1, true, with(zeros, {{5, 'f'}})},
      {"0.5 = 1.5 \n", a1, a1, false, with(zeros, {{5, 'f'}})},
      {"0.30 = 2.3 0.31 = 2.4\n", a1, a1, true, with(zeros + "0", {{30, 'd'}, {31, 'e'}})},
      {"0.2 = 'f'\n", a1, a1, true, with(zeros, {{2, 'f'}})},
      {"1.2 = 'f'\n", a1, a1, false, zeros},
      {"1.3 == 2.3\n\n", a1, a1, false, zeros},
      {"1.3 == 2.3", a1, with(a1, {{3, 'x'}}), true, zeros},
      {"1.3 == 2.3\n1.4 == 'e'\n", a1, a1, true, zeros},
      {"1.3 == 2.3\n1.4 == 'x'\n", a1, a1, false, zeros},
      {"1.40 == 2.40\n", a1, a1, true, zeros},
      {"x.3 == 2.3\n", a1, a1, false, zeros},
      {"1.3 == 99999999999.3\n", a1, a1, false, zeros},
      {"1.3 == ''\n", a1, a1, false, zeros},
  };
  for (const auto& c : cases) {
    auto file = WithFunction(c.text);
    std::string parent = zeros;
    EXPECT_EQ(file->rules->EvalFunction(1, parent, c.a1, c.a2), c.holds) << c.text;
    EXPECT_EQ(parent, c.parent) << c.text;
  }
}

std::string Results(const std::vector<DiskRecord>& results,
                    const std::vector<std::string>& parents) {
  std::string out;
  for (size_t i = 0; i < results.size(); ++i) {
    out += std::to_string(results[i].first) + "->" + std::to_string(results[i].second) + "/" +
           std::to_string(parents[i].size()) + " ";
  }
  return out;
}

TEST(RuleConditions, CheckRuleAppliesTheRulesOfAPair) {
  GrmBuild::RuleSet g = SampleGrammar();
  g.functions.push_back({3, "1.3 == 1.4\n"});
  g.rules.push_back({3, "n", "n", "NP", 3, {}, {}, {}});  // its condition always fails
  g.rules.push_back({4, "n", "a", "NP", 9, {}, {}, {}});  // a function beyond the count
  g.rules.push_back({5, "n", "a", "NP", 0, {}, {}, {}});  // no condition
  Loaded file(GrammarBytes(g));
  CParseRules& r = *file.rules;
  const std::string masculine = "a0msnp0n00000000000000000000";
  const std::string feminineNoun = "n0fsn00000000000000000000000";
  const std::string masculineNoun = "n0msn00000000000000000000000";
  const struct {
    const char* what;
    uint32_t first, second;
    std::string a1, a2;
    bool known;
    std::string results;
  } cases[] = {
      {"agreeing pair", 2, 3, masculine, masculineNoun, true, "1->4/56 "},
      {"disagreeing pair", 2, 3, masculine, feminineNoun, true, "2->5/56 "},
      {"every condition fails", 3, 3, masculineNoun, masculineNoun, true, ""},
      {"beyond the count, and no condition", 3, 2, masculineNoun, masculine, true, "5->4/28 "},
      {"no rules for the pair", 2, 2, masculine, masculine, false, ""},
      {"first symbol never starts a rule", 4, 3, masculine, masculineNoun, false, ""},
  };
  for (const auto& c : cases) {
    std::vector<DiskRecord> results{{7, 7}};
    std::vector<std::string> parents{"kept"};
    EXPECT_EQ(r.CheckRule(c.first, c.a1, c.second, c.a2, &results, &parents), c.known) << c.what;
    results.erase(results.begin());
    parents.erase(parents.begin());
    EXPECT_EQ(Results(results, parents), c.results) << c.what;
  }
}

}  // namespace
}  // namespace Ondrix::Grammar
