#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "common/fst/fst_lexicon.h"
#include "platform/testing/test_support.h"

namespace Ondrix {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;
using Strings = std::vector<std::string>;

const std::string kVards = "v\xC4\x81rds";  // vārds
std::string NounTag(const char* genderNumberCase) {
  return "n0" + std::string(genderNumberCase) + std::string(23, '0');
}

Strings Lines(const std::string& text) {
  Strings lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

Strings FilesIn(const fs::path& dir) {
  Strings names;
  if (!fs::exists(dir)) return names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

int Build(const Strings& args, std::string* output = nullptr) {
  return Testing::RunProgram("lexicon-build", args, output);
}

class LatvianLexiconTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new Testing::TempDir();
    words_ = (Testing::SourceDir() / "data/lexicon/1062.tsv").string();
    std::string output;
    ASSERT_EQ(Build({"--lang", "1062", "--words", words_, "--out", Out().string()}, &output), 0)
        << output;
  }
  static void TearDownTestSuite() { delete dir_; }
  static fs::path Out() { return dir_->Path() / "out"; }

  static Strings Lookup(const char* lexicon, const char* chr, const std::string& word) {
    CFstLexicon l;
    EXPECT_TRUE(l.Load((Out() / chr).string(), (Out() / lexicon).string()));
    std::string out;
    l.Lookup(word, out);
    return Lines(out);
  }

  static Testing::TempDir* dir_;
  static std::string words_;
};
Testing::TempDir* LatvianLexiconTest::dir_ = nullptr;
std::string LatvianLexiconTest::words_;

TEST_F(LatvianLexiconTest, WritesTheFiveFilesTheSameEachTime) {
  EXPECT_EQ(FilesIn(Out()),
            (Strings{"1062.chr", "1062_a.fst", "1062_f.fst", "1062_s.fst", "1062f.chr"}));
  const fs::path again = dir_->Path() / "again";
  ASSERT_EQ(Build({"--lang", "1062", "--words", words_, "--out", again.string()}), 0);
  for (const std::string& name : FilesIn(Out())) {
    EXPECT_EQ(Testing::ReadFileBytes(Out() / name), Testing::ReadFileBytes(again / name)) << name;
  }
}

TEST_F(LatvianLexiconTest, AnalysisSynthesisAndFormListing) {
  EXPECT_THAT(
      Lookup("1062_a.fst", "1062.chr", "v\xC4\x81rdu"),
      UnorderedElementsAre(kVards + "<" + NounTag("msa") + ">", kVards + "<" + NounTag("msi") + ">",
                           kVards + "<" + NounTag("mpg") + ">"));
  EXPECT_THAT(Lookup("1062_a.fst", "1062.chr", "r\xC4\xAbg\xC4\x81"),
              UnorderedElementsAre("R\xC4\xAbga<" + NounTag("fsl") + "><F>"));
  EXPECT_THAT(Lookup("1062_s.fst", "1062.chr", kVards + "<" + NounTag("msg") + ">"),
              UnorderedElementsAre("v\xC4\x81rda"));
  const Strings forms = Lookup("1062_f.fst", "1062f.chr", kVards + "<n>");
  EXPECT_EQ(forms.size(), 14u);  // seven cases in both numbers
  EXPECT_THAT(forms, ::testing::Contains("v\xC4\x81rdos<" + NounTag("mpl") + ">"));
  EXPECT_TRUE(Lookup("1062_a.fst", "1062.chr", "v\xC4\x81rdz").empty());
}

TEST(LexiconBuildTest, EntryThatIsAPrefixOfAnotherKeepsItsReading) {
  Testing::TempDir dir;
  const std::string tag = NounTag("msn");
  std::ofstream(dir.Path() / "w.tsv") << "x\tx\t" << tag << "\nx\tx\t" << tag << "\tU\n";
  for (const char* sort : {"--lang", "--no-arcsort"}) {
    Strings args = {"--lang",  "1062",
                    "--words", (dir.Path() / "w.tsv").string(),
                    "--out",   (dir.Path() / sort).string()};
    if (std::string(sort) == "--no-arcsort") args.push_back(sort);
    ASSERT_EQ(Build(args), 0);
    CFstLexicon l;
    ASSERT_TRUE(l.Load((dir.Path() / sort / "1062.chr").string(),
                       (dir.Path() / sort / "1062_a.fst").string()));
    std::string out;
    ASSERT_TRUE(l.Lookup("x", out)) << sort;
    EXPECT_THAT(Lines(out), UnorderedElementsAre("x<" + tag + ">", "x<" + tag + "><U>")) << sort;
  }
}

TEST(LexiconBuildTest, BadLinesNameFileAndLineAndWriteNothing) {
  const std::string tag = NounTag("msn");
  const struct {
    const char* name;
    std::string line;
  } cases[] = {
      {"27-character tag", "a\ta\t" + tag.substr(1)},
      {"missing field", "a\t" + tag},
      {"invalid UTF-8", "a\xC3\ta\t" + tag},
      {"bracket", "a<\ta\t" + tag},
      {"space", "a b\ta\t" + tag},
      {"bad marker", "a\ta\t" + tag + "\tX"},
      {"empty field", "\ta\t" + tag},
  };
  for (const auto& c : cases) {
    Testing::TempDir dir;
    const fs::path words = dir.Path() / "words.tsv", out = dir.Path() / "out";
    fs::create_directory(out);
    std::ofstream(words) << "# comment\n\nb\tb\t" << tag << "\n" << c.line << "\n";
    std::string output;
    EXPECT_NE(Build({"--lang", "1062", "--words", words.string(), "--out", out.string()}, &output),
              0)
        << c.name;
    EXPECT_THAT(output, HasSubstr(words.string() + ":4: ")) << c.name;
    EXPECT_TRUE(FilesIn(out).empty()) << c.name;
  }
}

TEST(LexiconBuildTest, PropertiesBecomeUtf16Text) {
  Testing::TempDir dir;
  const std::string tag = NounTag("msn");
  std::ofstream(dir.Path() / "w.tsv") << "a\ta\t" << tag << "\n";
  std::ofstream(dir.Path() / "p.tsv") << "v\xC4\x81rds\tv\xC4\x81rdu\tn0msa\n";
  ASSERT_EQ(Build({"--lang", "1062", "--words", (dir.Path() / "w.tsv").string(), "--properties",
                   (dir.Path() / "p.tsv").string(), "--out", (dir.Path() / "o").string()}),
            0);
  const std::string expected(
      "\xFF\xFEv\0\x01\x01r\0d\0s\0 \0v\0\x01\x01r\0d\0u\0 \0n\0"
      "0\0m\0s\0a\0\r\0\n\0",
      40);
  EXPECT_EQ(Testing::ReadFileBytes(dir.Path() / "o/1062.txt"), expected);
}

TEST(LexiconBuildTest, PairErrorsAndUsage) {
  Testing::TempDir dir;
  const struct {
    const char* name;
    const char* pairs;
    const char* error;
  } cases[] = {
      {"no tab", "a\tb\nno tab here\n", "p.tsv:2: "},
      // A looked-up side that begins with a space could never be found.
      {"leading space", "a\tb\nc\t d\n", "p.tsv:2: what is looked up must not begin with a space"},
  };
  for (const auto& c : cases) {
    std::ofstream(dir.Path() / "p.tsv") << c.pairs;
    std::string output;
    EXPECT_NE(Build({"--pairs", (dir.Path() / "p.tsv").string(), "--fst",
                     (dir.Path() / "x.fst").string(), "--chr", (dir.Path() / "x.chr").string()},
                    &output),
              0)
        << c.name;
    EXPECT_THAT(output, HasSubstr(c.error)) << c.name;
    EXPECT_THAT(FilesIn(dir.Path()), UnorderedElementsAre("p.tsv")) << c.name;
  }
  EXPECT_NE(Build({"--lang", "4242", "--generate", "10", "--out", dir.Path().string()}), 0);
  EXPECT_NE(Build({"--bogus"}), 0);
}

TEST(LexiconBuildTest, GeneratedListsAreRepeatableAndExportable) {
  Testing::TempDir dir;
  for (const char* run : {"one", "two"}) {
    ASSERT_EQ(Build({"--lang", "1062", "--generate", "2000", "--seed", "7", "--out",
                     (dir.Path() / run).string(), "--export-hfst",
                     (dir.Path() / run / "strings.txt").string()}),
              0);
  }
  for (const std::string& name : FilesIn(dir.Path() / "one")) {
    EXPECT_EQ(Testing::ReadFileBytes(dir.Path() / "one" / name),
              Testing::ReadFileBytes(dir.Path() / "two" / name))
        << name;
  }
  const Strings strings = Lines(Testing::ReadFileBytes(dir.Path() / "one/strings.txt"));
  ASSERT_GE(strings.size(), 2000u);
  // Every exported surface is found by the analysis lexicon with the exported reading.
  CFstLexicon l;
  ASSERT_TRUE(
      l.Load((dir.Path() / "one/1062.chr").string(), (dir.Path() / "one/1062_a.fst").string()));
  for (size_t i = 0; i < strings.size(); i += 97) {
    const size_t colon = strings[i].find(':');
    std::string out;
    ASSERT_TRUE(l.Lookup(strings[i].substr(0, colon), out)) << strings[i];
    EXPECT_THAT(Lines(out), ::testing::Contains(strings[i].substr(colon + 1)));
  }
  EXPECT_THAT(Testing::ReadFileBytes(dir.Path() / "one/strings.txt.multichar"), HasSubstr("<v0"));
}

}  // namespace
}  // namespace Ondrix
