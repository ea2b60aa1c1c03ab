// Syntax lexicons written by the synlex-build library and read back: the lookup that writes
// property letters into tags, the binary search, and files cut or corrupted on disk.
#include "flexana/syntax_lexicon.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/positioned_file.h"
#include "platform/locale.h"
#include "platform/testing/test_support.h"
#include "tools/synlex-build/synlex_builder.h"

namespace Ondrix {
namespace {

using SynlexBuild::SyntaxLine;

constexpr std::string_view kLexicon =
    "-\ta\tx10000\t2\n"
    "-\tab\tx20000\t2\n"
    "-\tõun\to10000\t2\n"
    "-\tzoo\tz10000\t2\n"
    "-\tkassa\tk10000\t2\n"
    "-\tkassid\tk20000\t2\n"
    "-\tmaja\tm10q00\t2\n"
    "-\tlill\tl10000\t2\n"
    "-\tmaja\tm20000\t2\n"
    "v\ttegema\tabc0de\t3\n"
    "v\ttegema\tabcqde\t6\n"
    "-\tnull\tzzz0zz\t0\n"
    "-\tnine\tabc0ef\t9\n";

std::string Tag(char pos, char at16 = '0') {
  std::string tag(28, '0');
  tag[0] = pos;
  tag[16] = at16;
  return tag;
}

std::string With(std::string tag, std::string_view letters) {
  tag.replace(17, letters.size(), letters);
  return tag;
}

class SyntaxLexiconTest : public ::testing::Test {
 protected:
  // Writes the lexicon of the TSV lines (code page 1257) and returns its path.
  std::string Write(std::string_view tsv, const std::string& name = "ee_flexana.lex") {
    std::vector<SyntaxLine> lines;
    std::string error;
    EXPECT_TRUE(SynlexBuild::ParseSyntaxList(tsv, "test.tsv", 1257, &lines, &error)) << error;
    std::string image;
    EXPECT_TRUE(SynlexBuild::BuildSyntaxLexicon(lines, "Thu Jan  1 00:00:00 1970", &image, &error))
        << error;
    return Save(image, name);
  }
  std::string Save(const std::string& bytes, const std::string& name) {
    const std::string path = (dir_.Path() / name).string();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path;
  }
  static std::vector<std::string> Apply(SyntaxLexicon& lexicon, std::string_view utf8Word,
                                        const std::string& tag) {
    std::string word;
    ToCodePage(1257, Utf8ToUtf16(utf8Word), &word);
    std::vector<std::string> emitted;
    const bool applied =
        lexicon.Apply(word, tag, [&](std::string_view changed) { emitted.emplace_back(changed); });
    EXPECT_EQ(applied, !emitted.empty());
    return emitted;
  }

  Testing::TempDir dir_;
};

TEST_F(SyntaxLexiconTest, LookupTable) {
  SyntaxLexicon lexicon;
  ASSERT_EQ(lexicon.Open(Write(kLexicon)), SyntaxLexicon::OpenResult::kOpened);
  const struct {
    const char* name;
    const char* word;
    std::string tag;
    std::vector<std::string> emitted;
  } cases[] = {
      {"one-byte lemma, NUL-padded key", "a", Tag('n'), {With(Tag('n'), "x1")}},
      {"two-byte lemma", "ab", Tag('n'), {With(Tag('n'), "x2")}},
      {"key byte above 0x7F", "õun", Tag('n'), {With(Tag('n'), "o1")}},
      {"last key", "zoo", Tag('n'), {With(Tag('n'), "z1")}},
      {"second child of a key", "kassid", Tag('n'), {With(Tag('n'), "k2")}},
      {"first of two same headers, none applying", "maja", Tag('n'), {}},
      {"first of two same headers, 'y' tag", "maja", Tag('n', 'y'), {With(Tag('n', 'y'), "m1")}},
      {"'0' records only", "tegema", Tag('v'), {With(Tag('v'), "abc")}},
      {"'y' takes every record",
       "tegema",
       Tag('v', 'y'),
       {With(Tag('v', 'y'), "abc"), With(Tag('v', 'y'), "abcqde")}},
      {"count 0 emits the tag unchanged", "null", Tag('n'), {Tag('n')}},
      {"count 9 copies six letters", "nine", Tag('n'), {With(Tag('n'), "abc0ef")}},
      {"other part of speech, other key", "tegema", Tag('n'), {}},
      {"rest not under the key", "kassx", Tag('n'), {}},
      {"rest differs", "lilx", Tag('n'), {}},
      {"key before the first", "", Tag('n'), {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Apply(lexicon, c.word, c.tag), c.emitted) << c.name;
  }
}

TEST_F(SyntaxLexiconTest, FindOnSmallSegments) {
  FileSegmentWithoutHeader segment(nullptr, -1, 3, 2);
  const uint8_t key[] = {'b', 'b', 'b'};
  EXPECT_EQ(segment.Count(), 0u);
  EXPECT_EQ(segment.Find(key, 3), -1);
  EXPECT_TRUE(segment.GetNext().empty());

  const uint8_t b[] = {'b', 'b', 'b'};
  ASSERT_EQ(segment.Append(b), 1);
  EXPECT_EQ(segment.Find(key, 3), 0);
  const uint8_t a[] = {'a', 'a', 'a'};
  EXPECT_EQ(segment.Find(a, 3), -1);

  FileSegmentWithoutHeader two(nullptr, -1, 3, 2);
  const uint8_t c[] = {'c', 'c', 'c'};
  two.Append(a);
  two.Append(c);
  EXPECT_EQ(two.Find(key, 3), -1) << "between two records";
  EXPECT_EQ(two.Find(c, 3), 1);
  const uint8_t high[] = {0xF5, 0, 0};
  EXPECT_EQ(two.Find(high, 3), -1);
  EXPECT_EQ(two.CompareKey(high, c, 3), 1) << "unsigned bytes";
}

TEST_F(SyntaxLexiconTest, ScramblingRoundTrips) {
  for (int value = 0; value < 256; ++value) {
    uint8_t byte = static_cast<uint8_t>(value);
    ScrambleSegmentBytes(&byte, 1, kSegmentScrambleKey, ScrambleDirection::kScramble);
    EXPECT_EQ(byte, static_cast<uint8_t>(kSegmentScrambleKey + (kSegmentScrambleKey ^ value)));
    ScrambleSegmentBytes(&byte, 1, kSegmentScrambleKey, ScrambleDirection::kUnscramble);
    EXPECT_EQ(byte, value);
  }
}

TEST_F(SyntaxLexiconTest, TheTreeLoadsWritesAndSizesAsOnFile) {
  const std::string path = Write(kLexicon);
  const std::string original = Testing::ReadFileBytes(path);
  PositionedFile file;
  ASSERT_TRUE(file.Open(path));
  CWordSyntaxProperties onFile(&file, kLexFileHeaderSize);
  onFile.SetScrambled(true);
  EXPECT_EQ(onFile.GetSize(), original.size() - kLexFileHeaderSize);
  ASSERT_EQ(onFile.Load(), 1);
  EXPECT_TRUE(onFile.IsLoaded());
  EXPECT_EQ(onFile.GetSize(), original.size() - kLexFileHeaderSize);
  std::string image(original.substr(0, kLexFileHeaderSize));
  ASSERT_TRUE(onFile.Write(&image, kLexFileHeaderSize));
  EXPECT_EQ(image, original);
}

// Index record 0 of a written lexicon: its child count set to a value past the file's end.
std::string WithChildCount(std::string bytes, uint16_t count) {
  constexpr size_t kFirstIndexRecord = kLexFileHeaderSize + 1 + 2;
  auto* record = reinterpret_cast<uint8_t*>(bytes.data()) + kFirstIndexRecord;
  ScrambleSegmentBytes(record, 14, kSegmentScrambleKey, ScrambleDirection::kUnscramble);
  record[12] = static_cast<uint8_t>(count);
  record[13] = static_cast<uint8_t>(count >> 8);
  ScrambleSegmentBytes(record, 14, kSegmentScrambleKey, ScrambleDirection::kScramble);
  return bytes;
}

TEST_F(SyntaxLexiconTest, CutAndCorruptFilesAreRefusedOrEndTheLookup) {
  const std::string whole = Testing::ReadFileBytes(Write(kLexicon));
  std::string offsetPastEnd = whole;
  offsetPastEnd[kLexIndexOffsetAt + 1] = 0x7F;
  std::string countPastEnd = whole;
  countPastEnd[kLexFileHeaderSize + 1] = static_cast<char>(0xFF);  // index count
  const struct {
    const char* name;
    std::string bytes;
    SyntaxLexicon::OpenResult result;
  } cases[] = {
      {"100 bytes", whole.substr(0, 100), SyntaxLexicon::OpenResult::kShortHeader},
      {"header only", whole.substr(0, kLexFileHeaderSize), SyntaxLexicon::OpenResult::kAbsent},
      {"index offset past the end", offsetPastEnd, SyntaxLexicon::OpenResult::kAbsent},
      {"index count past the end", countPastEnd, SyntaxLexicon::OpenResult::kAbsent},
      {"cut in the children", whole.substr(0, whole.size() - 20),
       SyntaxLexicon::OpenResult::kOpened},
      {"child count past the end", WithChildCount(whole, 0xFFFF),
       SyntaxLexicon::OpenResult::kOpened},
  };
  for (const auto& c : cases) {
    SyntaxLexicon lexicon;
    EXPECT_EQ(lexicon.Open(Save(c.bytes, "cut.lex")), c.result) << c.name;
    for (const char* word : {"a", "ab", "kassid", "maja", "nine", "tegema", "zoo", "zzzz"}) {
      for (const char pos : {'n', 'v'}) Apply(lexicon, word, Tag(pos, 'y'));
    }
  }
  SyntaxLexicon missing;
  EXPECT_EQ(missing.Open((dir_.Path() / "none.lex").string()), SyntaxLexicon::OpenResult::kAbsent);
  EXPECT_FALSE(missing.Apply("maja", Tag('n'), [](std::string_view) {}));
}

}  // namespace
}  // namespace Ondrix
