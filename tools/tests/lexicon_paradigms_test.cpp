// lexicon-paradigms as a program: the forms it declines from a lemma list, what it takes from
// a hunspell dictionary, and its errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/testing/test_support.h"

namespace {

namespace fs = std::filesystem;
using Ondrix::Testing::ReadFileBytes;
using Ondrix::Testing::RunProgram;
using Ondrix::Testing::TempDir;

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Line(const std::string& surface, const std::string& lemma, std::string tag) {
  tag.resize(28, '0');
  tag[25] = 'k';
  return surface + "\t" + lemma + "\t" + tag + "\n";
}

TEST(LexiconParadigms, DeclinesTheListsAndTheDictionary) {
  TempDir dir;
  Write(dir.Path() / "list.txt",
        "# comment\nnf mergaitė naktis\nnm žodis\na gražus\nv matyti mato matė\n"
        "v nešti neša nešė\nv turėti turi turėjo\nv baigti baigia baigė\n"
        "t m0000000c du - - - - - - du dviejų dviem du dviem dviejuose - - - - - - dvi dviejų "
        "dviem dvi dviem dviejose\n");
  // ISO 8859-13: "mat\xEB" is "matė", a noun there and a verb form of the list: the list
  // wins over the dictionary for that form.
  // "matytas" is a dictionary adjective and a participle of the list: both stay.
  Write(dir.Path() / "lt.dic", "5\nnamas/D\nsavas/B\ngeras/BNQ\nmat\xEB/D\nmatytas/BN\n");
  std::string out;
  ASSERT_EQ(RunProgram("lexicon-paradigms",
                       {"--hunspell", (dir.Path() / "lt.dic").string(), "--out",
                        (dir.Path() / "words.tsv").string(), (dir.Path() / "list.txt").string()},
                       &out),
            0)
      << out;
  const std::string words = ReadFileBytes(dir.Path() / "words.tsv");
  for (const std::string& line :
       {Line("mergaičių", "mergaitė", "n0fpg"), Line("nakčiai", "naktis", "n0fsd"),
        Line("naktyse", "naktis", "n0fpl"), Line("žodžio", "žodis", "n0msg"),
        Line("graži", "gražus", "a0fsnp0n"), Line("gražaus", "gražus", "a0msgp0n"),
        Line("gražių", "gražus", "a0fpgp0n"), Line("mačiau", "matyti", "vs0s00100i"),
        Line("matysime", "matyti", "vf0p00100i"), Line("dvi", "du", "m0fpn000c"),
        Line("namo", "namas", "n0msg"), Line("gero", "geras", "a0msgp0n"),
        Line("matytas", "matytas", "a0msnp0n")}) {
    EXPECT_NE(words.find(line), std::string::npos) << line;
  }
  // Participles, with the verb as their lemma: passive past and present, active past and
  // present; "surface tag" pairs.
  const struct {
    const char* lemma;
    const char* forms;
  } participles[] = {
      {"matyti",
       "matytas gsmsn000000p0l matytoje gsfsl000000p0l matomi gpmpn000000p0l "
       "matęs gsmsn000000a0l mačiusi gsfsn000000a0l mačiusių gsmpg000000a0l "
       "matantis gpmsn000000a0l matančią gpfsa000000a0l"},
      {"nešti", "nešusi gsfsn000000a0l neštas gsmsn000000p0l nešamos gpfsg000000p0l"},
      {"turėti",
       "turintys gpmpn000000a0l turimą gpmsa000000p0l turėjęs gsmsn000000a0l "
       "turėjusiam gsmsd000000a0l"},
      {"baigti", "baigiantis gpmsn000000a0l baigusi gsfsn000000a0l baigę gsmpn000000a0l"},
  };
  for (const auto& p : participles) {
    std::istringstream forms(p.forms);
    for (std::string surface, tag; forms >> surface >> tag;) {
      EXPECT_NE(words.find(Line(surface, p.lemma, tag)), std::string::npos) << surface;
    }
  }
  EXPECT_EQ(words.find("\tsavas\t"), std::string::npos) << "B alone is not an adjective";
  EXPECT_EQ(words.find("matė\tmatė\t"), std::string::npos) << "the list holds \"matė\"";
}

TEST(LexiconParadigms, ErrorsNameTheLineAndWriteNothing) {
  const struct {
    const char* list;
    const char* message;
  } cases[] = {
      {"nm namas\nnm namo\n", "list.txt:2: no paradigm for the ending of namo"},
      {"v eiti\n", "list.txt:1: a verb needs"},
      {"t n0 x a b\n", "list.txt:1: a table needs"},
      {"q word\n", "list.txt:1: unknown statement q"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    Write(dir.Path() / "list.txt", c.list);
    std::string out;
    EXPECT_EQ(RunProgram("lexicon-paradigms",
                         {"--out", (dir.Path() / "words.tsv").string(),
                          (dir.Path() / "list.txt").string()},
                         &out),
              1)
        << c.list;
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(dir.Path() / "words.tsv")) << c.list;
  }
  std::string out;
  EXPECT_EQ(RunProgram("lexicon-paradigms", {"--out"}, &out), 2);
}

}  // namespace
