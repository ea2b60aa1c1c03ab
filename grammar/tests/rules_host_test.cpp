// Rules files built by grm-build from the checked-in descriptions, checked through gramhost
// as a host runs them: lexical rules with and without the lexicon, and the two grammars end
// to end with the tests' lexicon.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lexicon_fixture.h"
#include "platform/testing/test_support.h"

namespace Ondrix::Grammar {
namespace {

namespace fs = std::filesystem;
using Ondrix::Testing::ReadFileBytes;
using Ondrix::Testing::RunProgram;
using Ondrix::Testing::SourceDir;
using Ondrix::Testing::TempDir;

fs::path DataDir() { return SourceDir() / "grammar" / "tests" / "data"; }

// A rules folder: each description built into the file named beside it.
class RulesFolder {
 public:
  explicit RulesFolder(const std::vector<std::pair<fs::path, std::string>>& files) {
    for (const auto& [description, name] : files) {
      std::string output;
      EXPECT_EQ(RunProgram("grm-build", {description.string(), "-o", (dir_.Path() / name).string()},
                           &output),
                0)
          << output;
    }
  }

  // gramhost's records for one paragraph.
  std::string Check(const std::string& utf8, const std::vector<std::string>& options = {}) const {
    const fs::path input = dir_.Path() / "in.txt";
    std::ofstream(input, std::ios::binary | std::ios::trunc) << utf8 << "\n";
    std::vector<std::string> args = {"--rules", (dir_.Path() / "x.mdt").string()};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(input.string());
    std::string output;
    EXPECT_EQ(RunProgram("gramhost", args, &output), 0) << output;
    return output;
  }

 private:
  TempDir dir_{"gramrules"};
};

// The lines of the output that begin with one of the prefixes.
std::string Lines(const std::string& output, std::vector<std::string> prefixes = {"entry "}) {
  std::string out;
  for (size_t start = 0; start < output.size();) {
    size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    const std::string line = output.substr(start, end - start);
    for (const auto& prefix : prefixes) {
      if (line.rfind(prefix, 0) == 0) out += line + "\n";
    }
    start = end + 1;
  }
  return out;
}

std::string Entry(int index, int kind, int start, int length, const std::string& text,
                  const std::string& replacement) {
  return "entry " + std::to_string(index) + " kind=" + std::to_string(kind) +
         " start=" + std::to_string(start) + " length=" + std::to_string(length) + " text=\"" +
         text + "\" replacement=\"" + replacement + "\"\n";
}

constexpr char kLexMessage[] = "Netinkamas žodis";

// A lexical-rule error with its suggestion pairs.
std::string LexError(int start, int length,
                     const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::string out = Entry(0, 0, start, length, kLexMessage, "");
  int index = 1;
  for (const auto& [first, second] : pairs) out += Entry(index++, 2, start, length, first, second);
  return out;
}

struct Case {
  const char* text;
  std::string entries;
};

RulesFolder LexicalFolder() {
  return RulesFolder({{DataDir() / "norules.desc", "gramrules.grm"},
                      {DataDir() / "lexrules.desc", "Lexrules.grm"}});
}

TEST(RulesThroughGramhost, LexicalRulesWithoutALexicon) {
  const RulesFolder rules = LexicalFolder();
  const Case cases[] = {
      {"Jis vistiek atėjo.", LexError(4, 7, {{"vis tiek", "vis tiek"}})},
      {"Jis atėjo nežiūrint į lietų.", LexError(10, 11, {{"nepaisant", "nepaisant"}})},
      {"Prie namo.", LexError(5, 4, {})},
      {"Jis vistiek ir vistiek.", LexError(4, 7, {{"vis tiek", "vis tiek"}})},
  };
  for (const auto& c : cases) EXPECT_EQ(Lines(rules.Check(c.text)), c.entries) << c.text;
}

TEST(RulesThroughGramhost, LexicalRulesWithTheLexicon) {
  Testing::ScopedLexicon lexicon;
  const RulesFolder rules = LexicalFolder();
  const Case cases[] = {
      {"Vistiek jis atėjo.", LexError(0, 7, {{"Vis tiek", "Vis tiek"}})},
      {"Prie namo.", LexError(5, 4, {{"pastato", "pastato"}})},
      {"Ten namai.", LexError(4, 5, {{"pastatai", "pastatai"}})},
  };
  for (const auto& c : cases) EXPECT_EQ(Lines(rules.Check(c.text)), c.entries) << c.text;
}

RulesFolder EndToEndFolder() {
  return RulesFolder({{DataDir() / "e2e" / "gramrules.desc", "gramrules.grm"},
                      {DataDir() / "e2e" / "CAPrules.desc", "CAPrules.grm"},
                      {DataDir() / "lexrules.desc", "Lexrules.grm"}});
}

TEST(RulesThroughGramhost, GrammarsEndToEnd) {
  Testing::ScopedLexicon lexicon;
  const RulesFolder rules = EndToEndFolder();
  const std::vector<std::string> records = {"sentence ", "entry ", "ignore "};
  EXPECT_EQ(Lines(rules.Check("Tai gražus mergaitė."), records),
            "sentence start=0 length=20 rc=1 status=2 errors=1\n" +
                Entry(0, 0, 4, 15, "Nesuderinta giminė", "") +
                Entry(1, 2, 4, 15, "Derinkite giminę", "graži mergaitė"));
  EXPECT_EQ(Lines(rules.Check("Tai graži mergaitė."), records),
            "sentence start=0 length=19 rc=0 status=0 errors=0\n");
  // A capitalisation error keeps the main grammar off; an explanation without a
  // replacement reaches the host as a remark.
  const std::string capitalRemark = Entry(0, 0, 0, 3, "Abejotina didžioji raidė", "") +
                                    Entry(1, 0, 0, 3, "Patikrinkite didžiąją raidę", "");
  EXPECT_EQ(Lines(rules.Check("Xyz gražus mergaitė."), records),
            "sentence start=0 length=20 rc=1 status=2 errors=1\n" + capitalRemark);
  // A typographic error still keeps the main grammar off.
  const std::string spaced = Lines(rules.Check("Xyz gražus  mergaitė."), records);
  EXPECT_NE(spaced.find("errors=2\n"), std::string::npos) << spaced;
  EXPECT_NE(spaced.find("kind=0 start=10 length=2 "), std::string::npos) << spaced;
  EXPECT_EQ(spaced.find("Nesuderinta"), std::string::npos) << spaced;
  // These rules have no sentence-start rule: a lower-case start is not checked.
  EXPECT_EQ(Lines(rules.Check("tai graži mergaitė."), records),
            "sentence start=0 length=19 rc=0 status=0 errors=0\n");
  const std::string ignored = rules.Check("Tai gražus mergaitė.", {"--ignore"});
  EXPECT_NE(ignored.find("ignore rc=0 byte=2\n"), std::string::npos) << ignored;
}

// A capitalisation grammar that says so lets the main grammar run after its errors: both
// errors of the sentence show; a typographic error still keeps the main grammar off.
TEST(RulesThroughGramhost, TheCapitalGrammarCanLetTheMainGrammarRunAfterItsErrors) {
  Testing::ScopedLexicon lexicon;
  TempDir descriptions("gramafter");
  const fs::path cap = descriptions.Path() / "CAPrules.desc";
  std::ofstream(cap) << ReadFileBytes(DataDir() / "e2e" / "CAPrules.desc")
                     << "main-grammar-after-capitals 9\n";
  const RulesFolder rules(
      {{DataDir() / "e2e" / "gramrules.desc", "gramrules.grm"}, {cap, "CAPrules.grm"}});
  const std::vector<std::string> records = {"sentence ", "entry "};
  const std::string capital = Lines(rules.Check("Xyz gražus mergaitė."), records);
  EXPECT_EQ(capital, "sentence start=0 length=20 rc=1 status=2 errors=2\n" +
                         Entry(0, 0, 0, 3, "Abejotina didžioji raidė", "") +
                         Entry(1, 0, 0, 3, "Patikrinkite didžiąją raidę", "") +
                         Entry(0, 0, 4, 15, "Nesuderinta giminė", "") +
                         Entry(1, 2, 4, 15, "Derinkite giminę", "graži mergaitė"));
  const std::string spaced = Lines(rules.Check("Xyz gražus  mergaitė."), records);
  EXPECT_NE(spaced.find("errors=2\n"), std::string::npos) << spaced;
  EXPECT_EQ(spaced.find("Nesuderinta"), std::string::npos) << spaced;
}

// The capitalisation grammar switches the check of lower-case sentence starts on with its
// own rule, whose id, description and explanation the errors carry; resetting any other rule
// byte leaves the check's ignored code in place.
TEST(RulesThroughGramhost, TheSentenceStartCheckIsARuleOfTheCapitalGrammar) {
  TempDir descriptions("gramstart");
  const fs::path cap = descriptions.Path() / "CAPrules.desc";
  std::ofstream(cap) << "symbol 0\nsymbol a\n"
                        "sentence-start 300\n"
                        "  description \"Mažoji pradžia\"\n"
                        "  custom \"SUGGEXPLAN:Didžiąja\\n\"\n";
  const RulesFolder rules({{DataDir() / "norules.desc", "gramrules.grm"}, {cap, "CAPrules.grm"}});
  const std::vector<std::string> records = {"entry ", "ignore "};
  EXPECT_EQ(Lines(rules.Check("Tai namelis. jis didelis."), records),
            Entry(0, 0, 13, 3, "Mažoji pradžia", "") + Entry(1, 2, 13, 3, "Didžiąja", "Jis"));
  // Rule 300 XOR the capitalisation flag: the host learns the low byte 300 & 0xFF = 44.
  const std::string ignored = rules.Check("jis didelis.", {"--ignore"});
  EXPECT_NE(ignored.find("ignore rc=0 byte=44\n"), std::string::npos) << ignored;
}

}  // namespace
}  // namespace Ondrix::Grammar
