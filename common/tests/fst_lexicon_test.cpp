#include "common/fst/fst_lexicon.h"

#include <fst/fstlib.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "common/fst/symbol_scramble.h"
#include "platform/testing/test_support.h"

namespace Ondrix {
namespace {

using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

void WriteBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Builds a lexicon from "returned<TAB>looked-up" lines with the lexicon builder.
class PairLexiconTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteBytes(Pairs(), "ab<X>\tab\nab<Y>\tab\na \tq\n \tr\n");
    std::string output;
    ASSERT_EQ(Testing::RunProgram(
                  "lexicon-build",
                  {"--pairs", Pairs().string(), "--fst", Fst().string(), "--chr", Chr().string()},
                  &output),
              0)
        << output;
    ASSERT_TRUE(lexicon_.Load(Chr().string(), Fst().string()));
  }
  fs::path Pairs() const { return dir_.Path() / "pairs.tsv"; }
  fs::path Fst() const { return dir_.Path() / "t.fst"; }
  fs::path Chr() const { return dir_.Path() / "t.chr"; }

  Testing::TempDir dir_;
  CFstLexicon lexicon_;
};

TEST_F(PairLexiconTest, LookupTable) {
  const struct {
    std::string word;
    bool found;
    std::string lines;
  } cases[] = {
      {"ab", true, "ab<X>\nab<Y>\n"},
      {"  ab", true, "ab<X>\nab<Y>\n"},
      {"q", true, "a\n"},    // a trailing space is dropped ...
      {"r", true, " \n"},    // ... but not from a line of one space
      {"a", false, ""},      // a prefix of an entry
      {"abz", false, ""},    // 'z' is not in the table
      {"a\xC3", false, ""},  // a character cut off by the end
      {"a\x80"
       "b",
       false, ""},
      {std::string("ab\0b", 4), false, ""},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    std::string out = "before\n";
    EXPECT_EQ(lexicon_.Lookup(c.word, out), c.found) << "word: " << c.word;
    EXPECT_EQ(out, "before\n" + c.lines) << "word: " << c.word;
  }
}

TEST_F(PairLexiconTest, LookupsAccumulate) {
  std::string out;
  ASSERT_TRUE(lexicon_.Lookup("ab", out));
  ASSERT_TRUE(lexicon_.Lookup("ab", out));
  EXPECT_EQ(out, "ab<X>\nab<Y>\nab<X>\nab<Y>\n");
}

TEST_F(PairLexiconTest, BadFilesLeaveTheLexiconEmpty) {
  std::string fstBytes = Testing::ReadFileBytes(Fst());
  const std::string chrBytes = Testing::ReadFileBytes(Chr());
  const fs::path bad = dir_.Path() / "bad";
  const struct {
    const char* name;
    std::string chr;
    std::string fst;
  } cases[] = {
      {"truncated fst", chrBytes, fstBytes.substr(0, fstBytes.size() / 2)},
      {"header only", chrBytes, fstBytes.substr(0, 40)},
      {"empty fst", chrBytes, ""},
      {"text as fst", chrBytes, "0 1 a a\n1\n"},
  };
  for (const auto& c : cases) {
    WriteBytes(bad.string() + ".chr", c.chr);
    WriteBytes(bad.string() + ".fst", c.fst);
    ASSERT_TRUE(lexicon_.Load(Chr().string(), Fst().string()));
    EXPECT_FALSE(lexicon_.Load(bad.string() + ".chr", bad.string() + ".fst")) << c.name;
    std::string out;
    EXPECT_FALSE(lexicon_.Lookup("ab", out)) << c.name;
    EXPECT_EQ(out, "") << c.name;
  }
}

TEST_F(PairLexiconTest, MissingSymbolFileIsReported) {
  const std::string missing = (dir_.Path() / "none.chr").string();
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(lexicon_.Load(missing, Fst().string()));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "\nError: Cannot open dictionary file " + missing + "\n\n");
  std::string out;
  EXPECT_FALSE(lexicon_.Lookup("ab", out));
}

TEST_F(PairLexiconTest, PlainSymbolFileGivesNoWorkingLexicon) {
  const std::string plain = UnscrambleSymbolText(Testing::ReadFileBytes(Chr()));
  ASSERT_NE(plain.find("<eps> 0\n"), std::string::npos);
  const fs::path plainPath = dir_.Path() / "plain.chr";
  WriteBytes(plainPath, plain);
  std::string out;
  lexicon_.Load(plainPath.string(), Fst().string());
  EXPECT_FALSE(lexicon_.Lookup("ab", out));
  // The same text read as plain is the working table.
  ASSERT_TRUE(lexicon_.Load(plainPath.string(), Fst().string(), false));
  EXPECT_TRUE(lexicon_.Lookup("ab", out));
}

// Lexicons made with the library directly, for shapes the builder never writes.
class HandMadeLexiconTest : public ::testing::Test {
 protected:
  // Symbols: x=1, y=2, a=3.
  bool Load(const fst::StdVectorFst& lexicon, std::string_view symbols = "<eps> 0 x 1 y 2 a 3") {
    const fs::path chr = dir_.Path() / "h.chr", fstPath = dir_.Path() / "h.fst";
    WriteBytes(chr, ScrambleSymbolText(symbols));
    lexicon.Write(fstPath.string());
    return lexicon_.Load(chr.string(), fstPath.string());
  }
  static fst::StdArc Arc(int in, int out, int next) {
    return fst::StdArc(in, out, fst::StdArc::Weight::One(), next);
  }
  static fst::StdVectorFst WithStates(int n) {
    fst::StdVectorFst f;
    for (int i = 0; i < n; ++i) f.AddState();
    f.SetStart(0);
    return f;
  }

  Testing::TempDir dir_;
  CFstLexicon lexicon_;
};

TEST_F(HandMadeLexiconTest, EqualPathsGiveEqualLines) {
  auto f = WithStates(3);
  f.AddArc(0, Arc(1, 3, 1));
  f.AddArc(0, Arc(1, 3, 2));
  f.SetFinal(1, 0);
  f.SetFinal(2, 0);
  ASSERT_TRUE(Load(f));
  std::string out;
  ASSERT_TRUE(lexicon_.Lookup("a", out));
  EXPECT_EQ(out, "x\nx\n");
}

TEST_F(HandMadeLexiconTest, LoopingResultIsNotFound) {
  // After 'a' the input side may loop on y:ε without consuming the word.
  auto f = WithStates(4);
  f.AddArc(0, Arc(1, 3, 1));
  f.AddArc(1, Arc(2, 0, 2));
  f.AddArc(2, Arc(2, 0, 1));
  f.AddArc(1, Arc(1, 0, 3));
  f.SetFinal(3, 0);
  ASSERT_TRUE(Load(f));
  std::string out = "kept";
  EXPECT_FALSE(lexicon_.Lookup("a", out));
  EXPECT_EQ(out, "kept");
}

TEST_F(HandMadeLexiconTest, OutOfRangeStatesAndLabelsDoNotLoad) {
  const struct {
    const char* name;
    fst::StdArc arc;
    int start;
  } cases[] = {
      {"next state past the end", Arc(1, 3, 9), 0},      {"negative input label", Arc(-4, 3, 1), 0},
      {"negative output label", Arc(1, -4, 1), 0},       {"start past the end", Arc(1, 3, 1), 5},
      {"no start state", Arc(1, 3, 1), fst::kNoStateId},
  };
  for (const auto& c : cases) {
    auto f = WithStates(2);
    f.AddArc(0, c.arc);
    f.SetFinal(1, 0);
    f.SetStart(c.start);
    EXPECT_FALSE(Load(f)) << c.name;
    std::string out;
    EXPECT_FALSE(lexicon_.Lookup("a", out)) << c.name;
  }
}

TEST_F(HandMadeLexiconTest, SymbolTextRules) {
  auto f = WithStates(2);
  f.AddArc(0, Arc(1, 1, 1));
  f.SetFinal(1, 0);
  const struct {
    const char* name;
    const char* symbols;
    const char* word;
    bool found;
  } cases[] = {
      {"plain", "x 1", "x", true},
      {"space symbol", "<space> 1", " x", false},  // leading spaces are skipped
      {"later pair wins", "x 5 x 1", "x", true},
      {"eps is not a symbol", "<eps> 1", "x", false},
      {"bad label ends the table", "q 1z x 1", "x", false},
      {"signed label ends the table", "x -1 x 1", "x", false},
      {"label past int32 ends the table", "x 2147483648 x 1", "x", false},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Load(f, c.symbols)) << c.name;
    std::string out;
    EXPECT_EQ(lexicon_.Lookup(c.word, out), c.found) << c.name;
  }
}

TEST(SplitSymbolsTest, Table) {
  const struct {
    std::string text;
    Strings symbols;
  } cases[] = {
      {"", {}},
      {"ab<X>", {"a", "b", "<X>"}},
      {"<X>", {"<", "X", ">"}},
      {"a<X><Y>", {"a", "<X>", "<", "Y", ">"}},
      {"a<b", {"a", "<", "b"}},
      {"v\xC4\x81rds<n>", {"v", "\xC4\x81", "r", "d", "s", "<n>"}},
      {"\xF0\x9F\x98\x80z", {"\xF0\x9F\x98\x80", "z"}},
      {"a\x80"
       "b",
       {"a"}},
      {"a\xC3", {"a"}},
      {std::string("a\0b", 3), {"a"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SplitSymbols(c.text), c.symbols) << "text: " << c.text;
    Strings into = {"stale"};
    EXPECT_EQ(SplitSymbols(c.text, into), c.symbols.size()) << "text: " << c.text;
    EXPECT_EQ(into, c.symbols) << "text: " << c.text;
  }
}

TEST(SymbolScrambleTest, RoundTripsAndHidesText) {
  std::string all;
  for (int i = 0; i < 512; ++i) all.push_back(static_cast<char>(i * 7));
  EXPECT_EQ(UnscrambleSymbolText(ScrambleSymbolText(all)), all);
  const std::string text = "<eps> 0\na 1\nb 2\n";
  EXPECT_EQ(ScrambleSymbolText(text).find("<eps>"), std::string::npos);
  EXPECT_EQ(ScrambleSymbolText(""), "");
}

}  // namespace
}  // namespace Ondrix
