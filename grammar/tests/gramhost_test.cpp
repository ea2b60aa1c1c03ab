// gramhost over the paragraphs in grammar/tests/data: its output must match the expected
// records written beside them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/testing/test_support.h"

namespace {

namespace fs = std::filesystem;
using Ondrix::Testing::BinDir;
using Ondrix::Testing::ReadFileBytes;
using Ondrix::Testing::RunProgram;
using Ondrix::Testing::SourceDir;

fs::path DataDir() { return SourceDir() / "grammar" / "tests" / "data"; }
std::string Library() { return (BinDir() / "libgrammar.so").string(); }

// The file "in.txt" in dir holding text.
fs::path WriteInput(const Ondrix::Testing::TempDir& dir, const char* text) {
  const fs::path path = dir.Path() / "in.txt";
  FILE* file = std::fopen(path.c_str(), "wb");
  std::fputs(text, file);
  std::fclose(file);
  return path;
}

TEST(Gramhost, OutputMatchesTheExpectedRecords) {
  const struct {
    const char* name;
    std::vector<std::string> options;
  } cases[] = {
      {"typography", {}},
      {"brackets", {}},
      {"sentences", {}},
      {"ignore", {"--ignore"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--lib", Library()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back((DataDir() / (std::string(c.name) + ".txt")).string());
    std::string output;
    EXPECT_EQ(RunProgram("gramhost", args, &output), 0) << c.name << "\n" << output;
    EXPECT_EQ(output, ReadFileBytes(DataDir() / (std::string(c.name) + ".expected"))) << c.name;
  }
}

TEST(Gramhost, FindsTheLibraryBesideItselfAndOpensRules) {
  Ondrix::Testing::TempDir rules;
  std::fclose(std::fopen((rules.Path() / "gramrules.grm").c_str(), "wb"));
  Ondrix::Testing::TempDir input;
  const fs::path text = input.Path() / "in.txt";
  std::fclose(std::fopen(text.c_str(), "wb"));
  std::string output;
  ASSERT_EQ(RunProgram("gramhost", {"--rules", (rules.Path() / "x.mdt").string(), text.string()},
                       &output),
            0)
      << output;
  EXPECT_NE(output.find("rules rc=0 language=1063\n"), std::string::npos) << output;
  ASSERT_EQ(RunProgram("gramhost", {"--rules", (input.Path() / "x.mdt").string(), text.string()},
                       &output),
            0);
  EXPECT_NE(output.find("rules rc=6 language=1063\n"), std::string::npos) << output;
}

TEST(Gramhost, RejectsCharactersOutsideTheCodePage) {
  Ondrix::Testing::TempDir dir;
  const fs::path text = WriteInput(dir, "Labas.\nTai Жodis\n");
  std::string output;
  EXPECT_EQ(RunProgram("gramhost", {"--lib", Library(), text.string()}, &output), 2);
  EXPECT_NE(output.find("line 2, column 5"), std::string::npos) << output;
}

TEST(Gramhost, BadOptionsGiveTheUsageAndStatusTwo) {
  Ondrix::Testing::TempDir dir;
  const fs::path text = WriteInput(dir, "Labas.\n");
  // "IN" stands for the input file.
  const std::vector<std::vector<std::string>> cases = {
      {"--mode", "x", "IN"},
      {"--mode", "", "IN"},
      {"--mode", "-1", "IN"},
      {"--mode", "65536", "IN"},
      {"--mode", "99999999999999999999", "IN"},
      {"--mode", "1x", "IN"},
      {"--mode", " 1", "IN"},
      {"--mode", "+1", "IN"},
      {"IN", "--mode"},
      {"--bogus", "IN"},
      {"IN", "--rules"},
      {"IN", "IN"},
      {"--lib"},
  };
  for (const auto& options : cases) {
    std::vector<std::string> args;
    std::string shown;
    for (const auto& o : options) {
      args.push_back(o == "IN" ? text.string() : o);
      shown += "[" + o + "]";
    }
    if (options.front() != "--lib") args.insert(args.begin(), {"--lib", Library()});
    std::string output;
    EXPECT_EQ(RunProgram("gramhost", args, &output), 2) << shown;
    EXPECT_NE(output.find("usage: gramhost"), std::string::npos) << shown << output;
    EXPECT_EQ(output.find("version rc="), std::string::npos) << shown << output;
  }
  std::string output;
  EXPECT_EQ(RunProgram("gramhost", {"--lib", Library(), "--mode", "65535", text.string()}, &output),
            0)
      << output;
}

TEST(Gramhost, ReportsALibraryThatBreaksTheErrorBuffer) {
  Ondrix::Testing::TempDir dir;
  const fs::path text = WriteInput(dir, "Labas.\n");
  std::string output;
  EXPECT_EQ(
      RunProgram("gramhost",
                 {"--lib", (BinDir() / "libgrammar_fake_abi.so").string(), text.string()}, &output),
      3);
  EXPECT_NE(output.find("abi: GramGetError wrote past byte 1788"), std::string::npos) << output;
}

}  // namespace
