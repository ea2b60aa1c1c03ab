#include "common/fst/fst_lexicon.h"

#include <fst/fstlib.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <new>
#include <random>

#include "common/fst/symbol_scramble.h"
#include "platform/testing/test_support.h"

// Counts every allocation of the test program, for the lookups' allocation check.
namespace {
std::atomic<size_t> allocations{0};
}  // namespace

void* operator new(size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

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

// A file whose header says the transducer is in error cannot be composed with: it does not
// load, rather than load and find nothing.
TEST_F(HandMadeLexiconTest, TransducerMarkedInErrorDoesNotLoad) {
  auto f = WithStates(2);
  f.AddArc(0, Arc(1, 3, 1));
  f.SetFinal(1, 0);
  ASSERT_TRUE(Load(f));
  f.SetProperties(fst::kError, fst::kError);
  EXPECT_FALSE(Load(f));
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

TEST_F(HandMadeLexiconTest, SymbolsCoverLabelsOnlyWhenEveryLabelHasOne) {
  const struct {
    const char* name;
    fst::StdArc arc;
    const char* symbols;
    bool covered;
  } cases[] = {
      {"both sides named", Arc(1, 3, 1), "x 1 a 3", true},
      {"ε needs no symbol", Arc(1, 0, 1), "x 1", true},
      {"input label without a symbol", Arc(7, 3, 1), "x 1 a 3", false},
      {"output label without a symbol", Arc(1, 7, 1), "x 1 a 3", false},
      {"no symbols at all", Arc(1, 3, 1), "", false},
  };
  for (const auto& c : cases) {
    auto f = WithStates(2);
    f.AddArc(0, c.arc);
    f.SetFinal(1, 0);
    ASSERT_TRUE(Load(f, c.symbols)) << c.name;
    EXPECT_EQ(lexicon_.SymbolsCoverLabels(), c.covered) << c.name;
  }
  CFstLexicon empty;
  EXPECT_FALSE(empty.SymbolsCoverLabels());
}

// The lexicon's shapes that the walk must treat as the composition does. Each case is looked
// up both ways. Symbols: x=1 y=2 a=3 b=4 " "=5 c=6; label 7 has no symbol.
TEST_F(HandMadeLexiconTest, WalkAndCompositionTable) {
  constexpr std::string_view kSymbols = "<eps> 0 x 1 y 2 a 3 b 4 <space> 5 c 6";
  constexpr int X = 1, Y = 2, A = 3, B = 4, Space = 5, NoSymbol = 7;
  struct Edge {
    int from, in, out, to;
  };
  const struct {
    const char* name;
    std::vector<Edge> edges;
    std::vector<int> finals;
    const char* word;
    const char* lines;  // null: not found
  } cases[] = {
      {"unsorted arcs keep their order",
       {{0, X, B, 1}, {0, Y, A, 1}, {0, X, A, 2}},
       {1, 2},
       "a",
       "y\nx\n"},
      {"ε output inside the word", {{0, X, A, 1}, {1, Y, 0, 2}, {2, X, B, 3}}, {3}, "ab", "xyx\n"},
      {"ε output before the word", {{0, Y, 0, 1}, {1, X, A, 2}}, {2}, "a", "yx\n"},
      {"empty word", {{0, X, 0, 1}}, {1}, "  ", "x\n"},
      {"final state with a live arc writes no line of its own",
       {{0, X, A, 1}, {1, Y, 0, 2}, {1, A, B, 3}},
       {1, 2, 3},
       "a",
       "xy\n"},
      {"final state whose arcs all die", {{0, X, A, 1}, {1, Y, B, 2}}, {1}, "a", "x\n"},
      {"final state with arcs, word goes on",
       {{0, X, A, 1}, {1, Y, 0, 2}, {1, A, B, 3}},
       {1, 2, 3},
       "ab",
       "xa\n"},
      {"dead branch beside a live one",
       {{0, X, A, 1}, {1, Y, B, 2}, {0, Y, A, 3}, {3, X, B, 4}},
       {4},
       "ab",
       "yx\n"},
      {"two equal paths", {{0, X, A, 1}, {0, X, A, 2}}, {1, 2}, "a", "x\nx\n"},
      {"label without a symbol", {{0, NoSymbol, A, 1}, {1, X, 0, 2}}, {2}, "a", "x\n"},
      {"line of no symbols", {{0, NoSymbol, A, 1}}, {1}, "a", "\n"},
      {"trailing space dropped", {{0, X, A, 1}, {1, Space, 0, 2}}, {2}, "a", "x\n"},
      {"single space kept", {{0, Space, A, 1}}, {1}, "a", " \n"},
      {"start state is never a line", {{0, X, A, 1}}, {0, 1}, "", nullptr},
      {"word runs past the lexicon", {{0, X, A, 1}}, {1}, "aa", nullptr},
      {"word ends inside the lexicon", {{0, X, A, 1}, {1, X, A, 2}}, {2}, "a", nullptr},
      {"symbol missing from the table", {{0, X, A, 1}}, {1}, "d", nullptr},
      {"ε-output cycle off the path (composition)",
       {{0, X, A, 1}, {0, Y, B, 2}, {2, X, 0, 3}, {3, Y, 0, 2}},
       {1},
       "a",
       "x\n"},
      {"ε-output cycle on the path (composition)",
       {{0, X, A, 1}, {1, Y, 0, 2}, {2, Y, 0, 1}, {1, X, 0, 3}},
       {3},
       "a",
       nullptr},
  };
  for (const auto& c : cases) {
    fst::StdVectorFst f;
    int states = 1;
    for (const Edge& e : c.edges) states = std::max({states, e.from + 1, e.to + 1});
    f = WithStates(states);
    for (const Edge& e : c.edges) f.AddArc(e.from, Arc(e.in, e.out, e.to));
    for (const int final : c.finals) f.SetFinal(final, 0);
    ASSERT_TRUE(Load(f, kSymbols)) << c.name;
    for (const bool composition : {false, true}) {
      lexicon_.UseCompositionOnly(composition);
      std::string out = "kept\n";
      EXPECT_EQ(lexicon_.Lookup(c.word, out), c.lines != nullptr) << c.name << " " << composition;
      EXPECT_EQ(out, std::string("kept\n") + (c.lines ? c.lines : ""))
          << c.name << " " << composition;
    }
  }
}

// Random small lexicons looked up by the walk and by the composition: the same answer and
// the same lines, in the same order.
TEST_F(HandMadeLexiconTest, WalkMatchesCompositionOnRandomLexicons) {
  // a b c are the word's letters; "z 0" makes a letter that the table numbers as ε.
  constexpr std::string_view kSymbols = "<eps> 0 x 1 y 2 a 3 b 4 c 5 <space> 6";
  constexpr std::string_view kSymbolsWithEpsilonLetter = "<eps> 0 x 1 y 2 a 3 b 4 c 5 z 0";
  std::vector<std::string> words = {""};
  for (size_t i = 0; i < words.size() && words.size() < 13; ++i) {
    for (const char letter : {'a', 'b', 'c'}) words.push_back(words[i] + letter);
  }
  words.insert(words.end(), {" ab", "az", "aab", "bca", "cab"});
  std::mt19937 random(17);
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int round = 0; round < 1500; ++round) {
    const int states = 1 + pick(9);
    fst::StdVectorFst f = WithStates(states);
    const bool sortAll = pick(3) == 0;
    for (int s = 0; s < states; ++s) {
      std::vector<fst::StdArc> arcs;
      for (int n = pick(4); n > 0; --n) {
        // Input: ε, x, y, a, b, c, space or a label without a symbol; output: ε, a, b, c.
        const int out = pick(4) == 0 ? 0 : 3 + pick(3);
        // Mostly forward, so that most lexicons are walked and not composed.
        const int next = s + 1 == states || pick(5) == 0
                             ? pick(states)
                             : s + 1 + pick(std::min(2, states - s - 1));
        arcs.push_back(Arc(pick(8), out, next));
      }
      if (sortAll || pick(2) == 0) {
        std::stable_sort(arcs.begin(), arcs.end(),
                         [](const auto& l, const auto& r) { return l.olabel < r.olabel; });
      }
      for (const auto& arc : arcs) f.AddArc(s, arc);
      if (pick(3) == 0) f.SetFinal(s, pick(2) == 0 ? 0.0f : 2.5f);
    }
    ASSERT_TRUE(Load(f, pick(5) == 0 ? kSymbolsWithEpsilonLetter : kSymbols));
    for (const std::string& word : words) {
      std::string byWalk = "pre\n", byComposition = "pre\n";
      lexicon_.UseCompositionOnly(false);
      const bool walked = lexicon_.Lookup(word, byWalk);
      lexicon_.UseCompositionOnly(true);
      const bool composed = lexicon_.Lookup(word, byComposition);
      ASSERT_EQ(walked, composed) << "round " << round << " word '" << word << "'";
      ASSERT_EQ(byWalk, byComposition) << "round " << round << " word '" << word << "'";
    }
  }
}

// A chain of steps with two parallel arcs each has 2^K paths: a dead end behind them must not
// be searched path by path, and the live chain stops at the line limit.
TEST_F(HandMadeLexiconTest, FanOutChainAnswersFalse) {
  constexpr int K = 60;
  constexpr int X = 1, Y = 2, A = 3, B = 4;
  const struct {
    const char* name;
    bool deadEnd;
  } cases[] = {{"dead end", true}, {"every path live", false}};
  for (const auto& c : cases) {
    fst::StdVectorFst f = WithStates(K + 2);
    for (int s = 0; s < K; ++s) {
      f.AddArc(s, Arc(X, A, s + 1));
      f.AddArc(s, Arc(Y, A, s + 1));
    }
    f.AddArc(K, Arc(X, B, K + 1));
    f.SetFinal(c.deadEnd ? K + 1 : K, 0);
    ASSERT_TRUE(Load(f, "<eps> 0 x 1 y 2 a 3 b 4 c 5"));
    std::string word(K, 'a');
    if (c.deadEnd) word += 'c';
    std::string out = "kept";
    EXPECT_FALSE(lexicon_.Lookup(word, out)) << c.name;
    EXPECT_EQ(out, "kept") << c.name;
  }
}

TEST_F(PairLexiconTest, LookupsAllocateNothingOnceWarm) {
  const std::vector<std::string> words = {"ab", "q", "r", "a", "abz", "  ab"};
  std::string out;
  out.reserve(4096);
  for (const std::string& word : words) lexicon_.Lookup(word, out);
  const size_t before = allocations.load();
  for (int round = 0; round < 3; ++round) {
    for (const std::string& word : words) {
      out.clear();
      lexicon_.Lookup(word, out);
    }
  }
  EXPECT_EQ(allocations.load() - before, 0u);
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
