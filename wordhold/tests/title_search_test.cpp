#include <gtest/gtest.h>

#include <map>

#include "platform/locale.h"
#include "wordhold/dictionary/dictionary.h"
#include "wordhold/tests/dictionary_fixtures.h"

namespace {

using namespace Ondrix;
using namespace Ondrix::Testing;

constexpr uint32_t kUntouched = 99;  // the position a search must leave alone

std::vector<std::string> Numbered(const std::string& prefix, int count) {
  std::vector<std::string> titles;
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(1000 + i);
    titles.push_back(prefix + n);
  }
  return titles;
}

template <typename Text>
std::vector<Text> Concat(std::vector<Text> a, const std::vector<Text>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The title lists of the fixtures, by name. Titles of 9 units take 20 bytes, so 80 of them
// make a run of 1600 bytes.
const std::map<std::string, std::vector<std::string>>& Fixtures() {
  static const std::map<std::string, std::vector<std::string>> fixtures = {
      {"letters", {"a", "b", "ba", "bb", "c", "d", "e", "f", "g", "h"}},
      {"prefixes", {"a", "ab", "abc"}},
      {"long-run-middle",
       Concat(Concat(Numbered("aaaa", 30), Numbered("runs", 80)), Numbered("zzzz", 30))},
      {"long-run-first", Concat(Numbered("runs", 80), Numbered("zzzz", 30))},
      {"accents", {"d", "e", "é", "f"}},
      {"long-title", {"a", "b", "c", "m" + std::string(599, 'x'), "n", "o", "p"}},
      // A title of 511 units in a run: the walk back needs only its first units.
      {"long-in-run", Concat({"a1", std::string(511, 'a')}, Numbered("c", 40))},
      {"long-run-start", Concat({std::string(511, 'a'), "ab"}, Numbered("c", 3))},
      {"empty", {}},
  };
  return fixtures;
}

std::vector<std::u16string> Utf16(const std::vector<std::string>& titles) {
  std::vector<std::u16string> out;
  for (const std::string& t : titles) out.push_back(Utf8ToUtf16(t));
  return out;
}

std::vector<std::u16string> Slice(const std::string& fixture, size_t from, size_t count) {
  const auto& titles = Fixtures().at(fixture);
  return Utf16(std::vector<std::string>(titles.begin() + from, titles.begin() + from + count));
}

class TitleSearch : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    key_ = RandomKey();
    for (const auto& [name, titles] : Fixtures())
      BuildSet(dir_->Path(), name, TitlesSource(titles), key_);
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static std::unique_ptr<Dictionary> OpenFixture(const std::string& name) {
    auto dictionary = std::make_unique<Dictionary>(key_);
    EXPECT_TRUE(dictionary->Open((dir_->Path() / name).string())) << name;
    return dictionary;
  }

  static TempDir* dir_;
  static std::vector<uint8_t> key_;
};

TempDir* TitleSearch::dir_ = nullptr;
std::vector<uint8_t> TitleSearch::key_;

std::string Show(const std::vector<std::u16string>& titles) {
  std::string text = "[";
  for (const auto& t : titles) text += (text.size() > 1 ? ", " : "") + Utf16ToUtf8(t);
  return text + "]";
}

TEST_F(TitleSearch, EdgeCases) {
  struct Row {
    const char* name;
    std::string fixture;
    std::u16string query;
    uint32_t maxCount;
    uint32_t context;
    std::vector<std::u16string> list;
    uint32_t position;
  };
  const Row rows[] = {
      {"empty query starts at the first title", "prefixes", u"", 2, 5, {u"a", u"ab"}, kUntouched},
      {"context counts the area start", "letters", u"bb", 4, 5, {u"a", u"b", u"ba", u"bb"}, 3},
      {"case is ignored", "letters", u"B", 4, 5, {u"a", u"b", u"ba", u"bb"}, 1},
      {"nothing begins with the query", "letters", u"bz", 4, 5, {}, kUntouched},
      {"walk back over a long run in the middle", "long-run-middle", u"runs", 7, 5,
       Concat(Slice("long-run-middle", 25, 5), Slice("long-run-middle", 30, 2)), 5},
      {"walk back over a long run at the area start", "long-run-first", u"runs1", 3, 5,
       Slice("long-run-first", 0, 3), kUntouched},
      {"a late member of a long run", "long-run-middle", u"runs1079", 3, 2,
       Slice("long-run-middle", 107, 3), 2},
      {"diacritics are ignored", "accents", u"e", 4, 5, {u"d", u"e", u"é", u"f"}, 1},
      {"an accented query matches the plain letter",
       "accents",
       u"é",
       2,
       0,
       {u"e", u"é"},
       kUntouched},
      {"a 600-unit title blinds the probe", "long-title", u"c", 10, 5, {}, kUntouched},
      {"the collection stops at a 600-unit title",
       "long-title",
       u"",
       10,
       5,
       {u"a", u"b", u"c"},
       kUntouched},
      {"maxCount 0 still sets the position", "letters", u"c", 0, 5, {}, 4},
      {"an empty title area", "empty", u"", 10, 5, {}, kUntouched},
      {"a 511-unit title inside the run", "long-in-run", u"a", 3, 5, Slice("long-in-run", 0, 3),
       kUntouched},
      {"a 511-unit title first in the run", "long-run-start", u"a", 3, 5,
       Slice("long-run-start", 0, 3), kUntouched},
      {"an empty title area with a query", "empty", u"a", 10, 5, {}, kUntouched},
  };
  for (const Row& row : rows) {
    auto dictionary = OpenFixture(row.fixture);
    std::vector<std::u16string> titles;
    uint32_t position = kUntouched;
    const size_t count =
        dictionary->FindTitles(row.query, row.maxCount, row.context, &titles, &position);
    EXPECT_EQ(titles, row.list) << row.name << ": got " << Show(titles) << ", want "
                                << Show(row.list);
    EXPECT_EQ(count, row.list.size()) << row.name;
    EXPECT_EQ(position, row.position) << row.name;
  }
}

// Runs of 3, 10 and 100 KiB of matching titles at the area's start, in its middle and at its
// end, against a walk over the title list itself.
TEST_F(TitleSearch, LongRunsMatchAReferenceWalk) {
  constexpr int kTitleBytes = 16;  // "m" and six digits, and the terminator
  const auto run = [](const std::string& letter, int count) {
    std::vector<std::string> titles;
    for (int i = 0; i < count; ++i) {
      const std::string n = std::to_string(1000000 + i).substr(1);
      titles.push_back(letter + n);
    }
    return titles;
  };
  TempDir dir;
  for (int kib : {3, 10, 100}) {
    const int count = kib * 1024 / kTitleBytes;
    for (const char* place : {"start", "middle", "end"}) {
      const std::string where = place;
      std::vector<std::string> titles;
      if (where != "start") titles = run("a", 300);
      titles = Concat(titles, run("m", count));
      if (where != "end") titles = Concat(titles, run("z", 300));
      const std::string name = "run" + std::to_string(kib) + where;
      BuildSet(dir.Path(), name, TitlesSource(titles), key_);
      Dictionary dictionary(key_);
      ASSERT_TRUE(dictionary.Open((dir.Path() / name).string()));
      const std::string late = run("m", count).back().substr(0, 5);
      for (const std::string& query : {std::string("m"), std::string("m0001"), late}) {
        size_t first = 0;
        while (titles[first].rfind(query, 0) != 0) ++first;
        const size_t listStart = first >= 5 ? first - 5 : 0;
        std::vector<std::u16string> want;
        for (size_t i = listStart; i < std::min(titles.size(), listStart + 8); ++i)
          want.push_back(Utf8ToUtf16(titles[i]));
        std::vector<std::u16string> got;
        uint32_t position = kUntouched;
        dictionary.FindTitles(Utf8ToUtf16(query), 8, 5, &got, &position);
        EXPECT_EQ(got, want) << name << " " << query;
        EXPECT_EQ(position, first == 0 ? kUntouched : first - listStart) << name << " " << query;
      }
    }
  }
}

TEST_F(TitleSearch, ScanTitlesFindsTheTitleAroundAPosition) {
  auto dictionary = OpenFixture("letters");
  const int64_t s = dictionary->TitleAreaStart();
  struct Row {
    int64_t offset;
    std::u16string title;
    int64_t start;
  };
  // Units: a 0 b 0 b a 0 b b 0 c 0 ...
  const Row rows[] = {{0, u"a", 0},  {1, u"a", 0},    {2, u"a", 0},   {4, u"b", 4},
                      {9, u"ba", 8}, {14, u"bb", 14}, {20, u"c", 20}, {-3, u"", 0}};
  for (const Row& row : rows) {
    const ScannedTitle scanned = dictionary->ScanTitles(s + row.offset);
    EXPECT_EQ(scanned.title, row.title) << "offset " << row.offset;
    if (!row.title.empty()) {
      EXPECT_EQ(scanned.start, s + row.start) << "offset " << row.offset;
    }
  }
  EXPECT_EQ(dictionary->ScanTitles(dictionary->TitleAreaEnd() + 2).title, u"");
}

TEST_F(TitleSearch, ReservesForWhatTheAreaCanHoldNotForMaxCount) {
  auto dictionary = OpenFixture("letters");
  for (uint32_t maxCount : {250000u, 0x7FFFFFFFu}) {
    std::vector<std::u16string> titles;
    uint32_t position = 0;
    EXPECT_EQ(dictionary->FindTitles(u"", maxCount, 5, &titles, &position), 10u);
    EXPECT_LE(titles.capacity(), 22u) << "44 bytes hold at most 22 titles";
  }
}

TEST_F(TitleSearch, UnknownCollationLanguageMatchesNothing) {
  const std::string base = (dir_->Path() / "letters").string();
  const std::string copy = (dir_->Path() / "unknown").string();
  for (const char* ext : {".oxdic", ".oxidx"})
    std::filesystem::copy_file(base + ext, copy + ext,
                               std::filesystem::copy_options::overwrite_existing);
  PatchU32(copy + ".oxdic", 0, 9999);
  Dictionary dictionary(key_);
  ASSERT_TRUE(dictionary.Open(copy));
  std::vector<std::u16string> titles;
  uint32_t position = kUntouched;
  EXPECT_EQ(dictionary.FindTitles(u"b", 5, 5, &titles, &position), 0u);
  EXPECT_TRUE(titles.empty());
}

}  // namespace
