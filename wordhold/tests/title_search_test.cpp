#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <random>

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
      {"a probe inside a 600-unit title finds its start", "long-title", u"c", 10, 5,
       Utf16(Fixtures().at("long-title")), 2},
      {"a title after a 600-unit one", "long-title", u"o", 2, 1, {u"n", u"o"}, 1},
      {"the collection reads a 600-unit title whole and goes on", "long-title", u"", 10, 5,
       Utf16(Fixtures().at("long-title")), kUntouched},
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

// A set whose title area holds exactly these titles, in this order, repeats included: built
// from filler titles of the same total length, then the area is overwritten.
std::string RawAreaSet(const std::filesystem::path& folder, const std::string& name,
                       const std::vector<std::u16string>& titles, const std::vector<uint8_t>& key) {
  std::u16string area;
  for (const auto& t : titles) area += t + u'\0';
  std::vector<std::string> filler;
  for (size_t left = area.size(); left > 0;) {
    // Three distinct letters, padded: every filler title is 3 to 200 units plus its terminator.
    const size_t n = filler.size();
    std::string title = {static_cast<char>('a' + n / 676), static_cast<char>('a' + n / 26 % 26),
                         static_cast<char>('a' + n % 26)};
    size_t units = std::min<size_t>(left, 201);
    if (left - units > 0 && left - units < 4) units -= 4;
    title.resize(units - 1, 'x');
    filler.push_back(title);
    left -= units;
  }
  const std::string location = BuildSet(folder, name, TitlesSource(filler), key);
  std::fstream index(location + ".oxidx", std::ios::binary | std::ios::in | std::ios::out);
  EXPECT_EQ(ReadU32At(location + ".oxidx", 4), area.size() * 2) << name;
  index.seekp(static_cast<std::streamoff>(8));
  for (char16_t unit : area) {
    index.put(static_cast<char>(unit & 0xFF));
    index.put(static_cast<char>(unit >> 8));
  }
  EXPECT_TRUE(index.good()) << name;
  return location;
}

// Searches a set made of the sorted area for each query with maxCount 1, 6 and 20, expecting
// what a linear scan finds: the list starts up to five titles before the first title with the
// query as prefix and the position names that title. Returns the number of searches.
int SearchLikeALinearScan(const TempDir& dir, const std::string& name,
                          const std::vector<std::u16string>& area,
                          const std::vector<std::u16string>& queries) {
  static const std::vector<uint8_t> key = RandomKey();
  Dictionary dictionary(key);
  EXPECT_TRUE(dictionary.Open(RawAreaSet(dir.Path(), name, area, key)));
  int searches = 0;
  for (const std::u16string& query : queries) {
    const size_t first = static_cast<size_t>(
        std::find_if(area.begin(), area.end(),
                     [&](const std::u16string& title) { return title.starts_with(query); }) -
        area.begin());
    for (uint32_t maxCount : {1u, 6u, 20u}) {
      std::vector<std::u16string> want;
      uint32_t wantPosition = kUntouched;
      if (first < area.size()) {
        const size_t listStart = first >= 5 ? first - 5 : 0;
        if (first > 0) wantPosition = static_cast<uint32_t>(first - listStart);
        for (size_t i = listStart; i < std::min(area.size(), listStart + maxCount); ++i)
          want.push_back(area[i]);
      }
      std::vector<std::u16string> got;
      uint32_t position = kUntouched;
      dictionary.FindTitles(query, maxCount, 5, &got, &position);
      ++searches;
      EXPECT_EQ(got, want) << name << " query " << Utf16ToUtf8(query) << " max " << maxCount;
      EXPECT_EQ(position, wantPosition)
          << name << " query " << Utf16ToUtf8(query) << " max " << maxCount;
      if (::testing::Test::HasFailure()) return searches;
    }
  }
  return searches;
}

// Title areas with long titles and runs of matching titles, searched for prefixes of their
// titles, against a linear scan: the list starts up to five titles before the first title
// with the prefix and the position names that title.
TEST_F(TitleSearch, MatchesALinearScanOverGeneratedAreas) {
  std::vector<std::vector<std::u16string>> areas;
  {
    std::vector<std::u16string> area(100, u"b");
    area.push_back(u"c" + std::u16string(419, u'd'));
    for (const char16_t* t : {u"cz", u"d1", u"d2", u"e000"}) area.push_back(t);
    areas.push_back(area);
  }
  std::mt19937 random(54);
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  for (int round = 0; round < 10; ++round) {
    // Sorted runs over a few letters: titles of 1 to 4 letters, some of 100 to 500 units
    // (longer than the halves of a probe's window, short enough to be collected), repeats kept.
    std::vector<std::u16string> area;
    const int count = pick(100, 500);
    for (int i = 0; i < count; ++i) {
      std::u16string title;
      const int length = pick(0, 5) == 0 ? pick(100, 500) : pick(1, 4);
      for (int k = 0; k < length; ++k) title.push_back(static_cast<char16_t>(u'a' + pick(0, 3)));
      if (pick(0, 3) == 0) title.insert(0, static_cast<size_t>(pick(1, 3)), title[0]);
      area.push_back(title);
    }
    std::sort(area.begin(), area.end());
    areas.push_back(area);
  }

  TempDir dir;
  int queries = 0;
  for (size_t a = 0; a < areas.size(); ++a) {
    const std::vector<std::u16string>& area = areas[a];
    std::vector<std::u16string> wanted = {u"d", u"ab", u"bz", u"dddd", u"e"};
    for (size_t i = 0; i < area.size(); i += 5)
      for (size_t length : {1, 2, 3, 5}) wanted.push_back(area[i].substr(0, length));
    queries += SearchLikeALinearScan(dir, "area" + std::to_string(a), area, wanted);
    if (HasFailure()) return;
  }
  EXPECT_GT(queries, 3000);
}

// Areas of more titles than the binary search keeps probes for, so that its last steps read
// what is left in one window and end there: titles that are there, prefixes of runs, and misses
// that fall between two neighbours, before the first title or after the last.
TEST_F(TitleSearch, LargeAreasMatchALinearScan) {
  std::mt19937 random(1120);
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  TempDir dir;
  int queries = 0;
  for (const int count : {5000, 12000}) {
    std::vector<std::u16string> area;
    for (int i = 0; i < count; ++i) {
      std::u16string title;
      const int length = pick(0, 40) == 0 ? pick(200, 400) : pick(2, 9);
      for (int k = 0; k < length; ++k) title.push_back(static_cast<char16_t>(u'b' + pick(0, 3)));
      area.push_back(title);
    }
    std::sort(area.begin(), area.end());
    std::vector<std::u16string> wanted = {u"a", u"f", u"b", u"eeeeeeeeee"};
    for (size_t i = 0; i < area.size(); i += 53) {
      wanted.push_back(area[i]);
      wanted.push_back(area[i].substr(0, 3));
      // One unit past the title's last or a unit no title has: most of these are misses.
      wanted.push_back(area[i] + u"b");
      std::u16string changed = area[i];
      changed.back() = u'a';
      wanted.push_back(changed);
      wanted.push_back(area[i].substr(0, 4) + u"f");
    }
    queries += SearchLikeALinearScan(dir, "large" + std::to_string(count), area, wanted);
    if (HasFailure()) return;
  }
  EXPECT_GT(queries, 4000);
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
