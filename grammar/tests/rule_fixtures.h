// Grammar rules files for the tests, written with the grm-build library.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "grammar/engine/parse_rules.h"
#include "platform/testing/test_support.h"
#include "tools/grm-build/grm_builder.h"

namespace Ondrix::Grammar::Testing {

// The messages of a rules file on stderr: one line each, naming the file.
inline std::string FileMessages(const std::filesystem::path& path,
                                const std::vector<std::string>& messages) {
  std::string out;
  for (const std::string& m : messages) out += path.string() + ": " + m + "\n";
  return out;
}

inline constexpr char kShortHeaderMessage[] = "Failed to read parse rules file header";
// What a rules file whose header positions are all zero writes to stderr.
inline const std::vector<std::string> kZeroPositionMessages = {
    "Missing rule id to NT symbol and attribute vector map in data file",
    "Missing NT symbol to rule id map in data file",
    "Missing rule map in data file",
    "Missing map to parent items in data file",
    "Missing map to second items in data file",
    "Missing map to Symbol types in data file"};
// What an empty rules file writes to stderr.
inline std::string EmptyGrammarMessages(const std::filesystem::path& path) {
  return FileMessages(path, {kShortHeaderMessage}) + FileMessages(path, kZeroPositionMessages);
}

// Agreement of adjective and noun: NP when the genders agree, ERR when they do not.
inline GrmBuild::RuleSet SampleGrammar(uint32_t buckets = 0) {
  GrmBuild::RuleSet g;
  g.buckets = buckets;
  g.symbols = {{"0", 0, "", -1},
               {"a", 0, "", -1},
               {"n", 0, "", -1},
               {"NP", 0, "", -1},
               {"ERR", 3, "ERR", -1}};
  g.functions = {{1, "1.2 == 2.2\n"}, {2, "1.2 != 2.2\n"}};
  g.rules = {{1, "a", "n", "NP", 1, {}, {}, {}},
             {2, "a", "n", "ERR", 2, "Nesuderinta giminė", "2 1 'x'\n",
              "MARK:\nSUGGEXPLAN:Derinkite giminę\n1.2=2.2\nSUGGEST:1+2\n"}};
  return g;
}

inline std::string GrammarBytes(const GrmBuild::RuleSet& g) {
  std::string bytes, error;
  EXPECT_TRUE(GrmBuild::BuildGrammarFile(g, &bytes, &error)) << error;
  return bytes;
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline void WriteSampleGrammar(const std::filesystem::path& path) {
  WriteFile(path, GrammarBytes(SampleGrammar()));
}

// A "Lexrules.grm" of one rule.
inline void WriteSampleLexicalRules(const std::filesystem::path& path) {
  GrmBuild::LexicalRules rules;
  rules.message = "Klaida";
  rules.rules = {{"vistiek", 2, "vis tiek"}};
  std::string bytes, error;
  EXPECT_TRUE(GrmBuild::BuildLexicalRulesFile(rules, &bytes, &error)) << error;
  WriteFile(path, bytes);
}

// A grammar written to a scratch file and loaded from it.
struct LoadedGrammar {
  Ondrix::Testing::TempDir dir{"gramrules"};
  std::unique_ptr<CParseRules> rules;

  explicit LoadedGrammar(const GrmBuild::RuleSet& g, uint32_t flag = kMainGrammarCodeFlag) {
    const auto path = dir.Path() / "gramrules.grm";
    WriteFile(path, GrammarBytes(g));
    rules = std::make_unique<CParseRules>(path.string(), flag);
  }
};

}  // namespace Ondrix::Grammar::Testing
