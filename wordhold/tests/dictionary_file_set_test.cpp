#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "common/entry_budget.h"
#include "platform/locale.h"
#include "wordhold/dictionary/blowfish.h"
#include "wordhold/dictionary/dictionary.h"
#include "wordhold/tests/dictionary_fixtures.h"
#include "wordhold/tests/unchecked_set.h"

namespace {

using namespace Ondrix;
using namespace Ondrix::Testing;

constexpr uint32_t kHuge = 0xFFFFFFF0;

TEST(HashTitle, KnownValuesAndBuckets) {
  struct Row {
    std::u16string text;
    uint32_t hash;
    uint32_t bucketOf7;
  };
  const Row rows[] = {{u"", 0, 0}, {u"abc", 0xED131F5B, 0}, {u"A", 0x820103F0, 6}};
  for (const Row& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.text));
    EXPECT_EQ(Dictionary::HashTitle(row.text), row.hash);
    EXPECT_EQ(Dictionary::HashTitle(row.text) % 7, row.bucketOf7);
  }
}

// One small set for lookups: the data file holds the entries in this order.
constexpr char kLookupSource[] =
    "lcid\t1062\n"
    "description\t<resource id=\"d1\" type=\"main\" order=\"2\">Vārdnīca</resource>\n"
    "entry\tsenses\t<entry ><a nr=\"1\">x</a><b nr=\"3\">y</b><c nr=\"1\">z</c></entry>\n"
    "entry\ttwelve\t<entry ><a nr=\"12\">x</a></entry>\n"
    "entry\tsecond\t<entry ><t>second</t></entry>\n"
    "entry\tshort\t<entry >ab</entry>\n"
    // Two records of one word at one data offset, senses 3 and 1.
    "fwd\tvārds\tvārds\tsenses\t3\t0\t1\t100\t1\n"
    "fwd\tvārds\tvārds\tsenses\t1\t0\t1\t100\t1\n"
    "fwd\tdivpadsmit\tdivpadsmit\ttwelve\t1\t0\t2\t100\t1\n"
    // Block order names the later entry first; lookups come out by data offset.
    "fwd\tdivi\tdivi\tsecond\t0\t0\t3\t100\t1\n"
    "fwd\tdivi\tdivi\tsenses\t0\t0\t3\t100\t1\n"
    "fwd\tslēpts\tslēpts\tsecond\t0\t7\t9\t40\t0\n"
    "fwd\tīss\tīss\tshort\t0\t0\t4\t100\t1\n"
    "rev\tword\tword\tsenses\t1\t0\t1\t100\t1\n";

class DictionaryFileSet : public ::testing::Test {
 protected:
  void SetUp() override { base_ = BuildSet(dir_.Path(), "set", kLookupSource, key_); }

  std::unique_ptr<Dictionary> OpenSet(bool reverse = false) {
    auto dictionary = std::make_unique<Dictionary>(key_);
    if (reverse) dictionary->SetReverse();
    EXPECT_TRUE(dictionary->Open(base_));
    return dictionary;
  }
  std::filesystem::path Path(const char* extension) const { return base_ + extension; }
  uint64_t Size(const char* extension) const { return std::filesystem::file_size(Path(extension)); }
  // The data offset of the first record of word.
  uint32_t DataOffsetOf(const std::u16string& word) {
    std::vector<IndexRecord> records;
    OpenSet()->CollectMatches(word, &records);
    return records.empty() ? 0 : records[0].dataOffset;
  }

  TempDir dir_;
  std::vector<uint8_t> key_ = RandomKey();
  std::string base_;
};

TEST_F(DictionaryFileSet, DescriptionAndHeaders) {
  auto dictionary = OpenSet();
  EXPECT_EQ(dictionary->CollationLcid(), 1062u);
  EXPECT_EQ(dictionary->ReadDescription(),
            u"<resource id=\"d1\" type=\"main\" order=\"2\">Vārdnīca</resource>");
}

TEST_F(DictionaryFileSet, ForwardAndReverseOpenTheirOwnIndex) {
  EXPECT_EQ(OpenSet(false)->LookupXml(u"īss"), std::vector<std::u16string>{u"<entry >ab</entry>"});
  EXPECT_TRUE(OpenSet(false)->LookupXml(u"word").empty());
  EXPECT_EQ(OpenSet(true)->LookupXml(u"word").size(), 1u);
  EXPECT_TRUE(OpenSet(true)->LookupXml(u"īss").empty());
}

TEST_F(DictionaryFileSet, BothFilesAndAUsableKeyAreNeeded) {
  EXPECT_FALSE(Dictionary(std::vector<uint8_t>{}).Open(base_));
  EXPECT_FALSE(Dictionary(std::vector<uint8_t>(57, 1)).Open(base_));
  EXPECT_FALSE(Dictionary(key_).Open(base_ + "-missing"));

  std::filesystem::rename(Path(".oxrev"), Path(".keep"));
  Dictionary reverse(key_);
  reverse.SetReverse();
  EXPECT_FALSE(reverse.Open(base_)) << "a missing .oxrev fails the reverse direction";
  EXPECT_TRUE(Dictionary(key_).Open(base_)) << "the forward direction does not need it";

  std::filesystem::rename(Path(".oxidx"), Path(".keep2"));
  EXPECT_FALSE(Dictionary(key_).Open(base_)) << "the data file alone does not open";
  std::filesystem::rename(Path(".keep2"), Path(".oxidx"));
  std::filesystem::remove(Path(".oxdic"));
  EXPECT_FALSE(Dictionary(key_).Open(base_)) << "the index alone does not open";
}

// A FIFO would block the open until a writer came; a folder cannot be read as a file.
TEST_F(DictionaryFileSet, FilesThatAreNotRegularAreRefusedAtOnce) {
  for (const char* extension : {".oxidx", ".oxdic"}) {
    for (const bool fifo : {true, false}) {
      SCOPED_TRACE(std::string(extension) + (fifo ? " as a FIFO" : " as a folder"));
      std::filesystem::remove(Path(extension));
      if (fifo)
        ASSERT_EQ(mkfifo(Path(extension).c_str(), 0600), 0);
      else
        std::filesystem::create_directory(Path(extension));
      EXPECT_FALSE(Dictionary(key_).Open(base_));
      std::filesystem::remove(Path(extension));
      BuildSet(dir_.Path(), "set", kLookupSource, key_);
    }
  }
}

TEST_F(DictionaryFileSet, ShortHeadersDoNotOpen) {
  TruncateFile(Path(".oxidx"), 7);
  EXPECT_FALSE(Dictionary(key_).Open(base_));
  BuildSet(dir_.Path(), "set", kLookupSource, key_);
  TruncateFile(Path(".oxdic"), 11);
  EXPECT_FALSE(Dictionary(key_).Open(base_));
}

TEST_F(DictionaryFileSet, HighlightsEverySenseOnceBeforeItsFirstNeedle) {
  EXPECT_EQ(OpenSet()->LookupXml(u"vārds"),
            std::vector<std::u16string>{u"<entry ><a highlight=\"true\" nr=\"1\">x</a>"
                                        u"<b highlight=\"true\" nr=\"3\">y</b><c nr=\"1\">z</c>"
                                        u"</entry>"});
  EXPECT_EQ(OpenSet()->LookupXml(u"divpadsmit"),
            std::vector<std::u16string>{u"<entry ><a nr=\"12\">x</a></entry>"})
      << "sense 1 does not match nr=\"12\"";
}

TEST_F(DictionaryFileSet, LookupMatchesExactlyAndOrdersByDataOffset) {
  auto dictionary = OpenSet();
  const auto texts = dictionary->LookupXml(u"divi");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_TRUE(texts[0].starts_with(u"<entry ><a nr=")) << Utf16ToUtf8(texts[0]);
  EXPECT_EQ(texts[1], u"<entry ><t>second</t></entry>");
  EXPECT_TRUE(dictionary->LookupXml(u"Divi").empty()) << "no case folding";
  EXPECT_TRUE(dictionary->LookupXml(u"div").empty());
}

TEST_F(DictionaryFileSet, SearchOnlyRecordsAreMatchedButNotLookedUp) {
  auto dictionary = OpenSet();
  EXPECT_TRUE(dictionary->LookupXml(u"slēpts").empty());
  std::vector<IndexRecord> records;
  ASSERT_EQ(dictionary->CollectMatches(u"slēpts", &records), 1u);
  EXPECT_EQ(records[0].display, u"slēpts");
  EXPECT_EQ(records[0].searchKey, (uint64_t{9} << 32) | 7);
  EXPECT_EQ(records[0].weight, 40);
  EXPECT_EQ(records[0].lookup, 0);
  EXPECT_EQ(dictionary->CollectMatches(u"vārds", &records), 3u) << "appends";
}

TEST_F(DictionaryFileSet, AWordOfAnotherTitlesBucketOrOfAnEmptyBucketHasNoEntries) {
  // One bucket: every record shares it, so the absent word meets other titles only.
  BuildSet(dir_.Path(), "set", kLookupSource, key_, {"--buckets", "1"});
  EXPECT_TRUE(OpenSet()->LookupXml(u"nav").empty());
  EXPECT_EQ(OpenSet()->LookupXml(u"īss").size(), 1u);

  BuildSet(dir_.Path(), "set", kLookupSource, key_, {"--buckets", "101"});
  auto dictionary = OpenSet();
  std::u16string empty = u"a";
  while (dictionary->ReadTitleOffset(Dictionary::HashTitle(empty) % 101) != 0) empty += u"a";
  EXPECT_TRUE(dictionary->LookupXml(empty).empty());
}

// Damaged sets: each gives its documented result, never more than the file holds.
TEST_F(DictionaryFileSet, ZeroBucketsMeanNoRecordsButTitlesStillList) {
  PatchU32(Path(".oxidx"), 0, 0);
  auto dictionary = OpenSet();
  EXPECT_TRUE(dictionary->LookupXml(u"īss").empty());
  std::vector<IndexRecord> records;
  EXPECT_EQ(dictionary->CollectMatches(u"īss", &records), 0u);
  std::vector<std::u16string> titles;
  uint32_t position = 0;
  EXPECT_EQ(dictionary->FindTitles(u"", 100, 5, &titles, &position), 4u);
}

TEST_F(DictionaryFileSet, ARecordRunningPastItsBlockEndsTheBlock) {
  BuildSet(dir_.Path(), "set", kLookupSource, key_, {"--buckets", "1"});
  const uint64_t blockAt = ReadU32At(Path(".oxidx"), 8 + ReadU32At(Path(".oxidx"), 4));
  const uint32_t length = ReadU32At(Path(".oxidx"), blockAt);
  PatchU32(Path(".oxidx"), blockAt, length - 1);
  auto dictionary = OpenSet();
  std::vector<IndexRecord> records;
  dictionary->ReadIndexBlock(static_cast<uint32_t>(blockAt), &records);
  ASSERT_EQ(records.size(), 6u) << "the last of the 7 records is lost, the others kept";
  EXPECT_EQ(records.back().title, u"slēpts");
  EXPECT_EQ(dictionary->LookupXml(u"vārds").size(), 1u);
}

TEST_F(DictionaryFileSet, AnUnpaddedLengthIsDecipheredWithZeroPadding) {
  const uint32_t at = DataOffsetOf(u"vārds");
  PatchU32(Path(".oxdic"), at, 13);
  const std::vector<uint8_t> bytes = OpenSet()->ReadEntry(at);
  ASSERT_EQ(bytes.size(), 16u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "<entry >")
      << "the first block is whole; the padded one deciphers to whatever it gives";
}

TEST_F(DictionaryFileSet, EntryTextStopsAtItsPaddingAndEmptyTextsAreKept) {
  auto dictionary = OpenSet();
  const uint32_t at = DataOffsetOf(u"īss");
  EXPECT_EQ(dictionary->ReadEntry(at).size(), 24u) << "18 bytes padded to 24";
  EXPECT_EQ(dictionary->LookupXml(u"īss")[0], u"<entry >ab</entry>");
  PatchU32(Path(".oxdic"), at, 0);
  EXPECT_EQ(OpenSet()->LookupXml(u"īss"), std::vector<std::u16string>{u""});
}

// Deciphered bytes that are not UTF-8 (as a wrong file key gives) make the empty text, never
// replacement characters in the lookup document.
TEST_F(DictionaryFileSet, EntryTextThatIsNotUtf8IsEmpty) {
  const uint32_t at = DataOffsetOf(u"īss");
  std::vector<uint8_t> block = {'a', 0xFF, '<', '/', 'e', 'n', 't', 'r'};
  BlowfishEncipherBlocks(*MakeFileCipher(key_), block);
  for (size_t half = 0; half < 2; ++half) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value |= uint32_t{block[half * 4 + i]} << (8 * i);
    PatchU32(Path(".oxdic"), at + 4 + kBlowfishBlockSize + half * 4, value);
  }
  auto dictionary = OpenSet();
  const std::vector<uint8_t> bytes = dictionary->ReadEntry(at);
  ASSERT_EQ(std::string(bytes.begin(), bytes.begin() + 10), "<entry >a\xFF");
  EXPECT_EQ(dictionary->LookupXml(u"īss"), std::vector<std::u16string>{u""});
}

TEST_F(DictionaryFileSet, DescriptionStopsAtAnInnerTerminator) {
  PatchU32(Path(".oxdic"), 12 + 2 * 9, 0);  // units 9 and 10 of the description
  EXPECT_EQ(OpenSet()->ReadDescription(), u"<resource");
}

TEST_F(DictionaryFileSet, HugeLengthsAskOnlyForTheBytesLeftInTheFile) {
  {
    PatchU32(Path(".oxdic"), 8, kHuge);
    auto dictionary = OpenSet();
    const uint64_t before = dictionary->BytesRequested();
    const std::u16string description = dictionary->ReadDescription();
    EXPECT_EQ(dictionary->BytesRequested() - before, Size(".oxdic") - 12);
    EXPECT_TRUE(description.starts_with(u"<resource id=\"d1\""));
  }
  {
    const uint32_t at = DataOffsetOf(u"īss");
    PatchU32(Path(".oxdic"), at, kHuge);
    auto dictionary = OpenSet();
    const uint64_t before = dictionary->BytesRequested();
    const std::vector<uint8_t> bytes = dictionary->ReadEntry(at);
    const uint64_t left = Size(".oxdic") - at - 4;
    EXPECT_EQ(dictionary->BytesRequested() - before, 4 + left);
    EXPECT_EQ(bytes.size(), (left + 7) / 8 * 8);
  }
  BuildSet(dir_.Path(), "set", kLookupSource, key_, {"--buckets", "1"});
  const uint64_t blockAt = ReadU32At(Path(".oxidx"), 8 + ReadU32At(Path(".oxidx"), 4));
  const uint64_t fileSize = Size(".oxidx");
  struct Row {
    const char* field;
    uint64_t offset;
    size_t recordsLeft;
  };
  const uint32_t t = ReadU32At(Path(".oxidx"), blockAt + 4);
  const Row rows[] = {{"L", blockAt, 7}, {"t", blockAt + 4, 0}, {"d", blockAt + 8 + t, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.field);
    BuildSet(dir_.Path(), "set", kLookupSource, key_, {"--buckets", "1"});
    PatchU32(Path(".oxidx"), row.offset, kHuge);
    auto dictionary = OpenSet();
    const uint64_t before = dictionary->BytesRequested();
    std::vector<IndexRecord> records;
    dictionary->ReadIndexBlock(static_cast<uint32_t>(blockAt), &records);
    EXPECT_EQ(records.size(), row.recordsLeft);
    EXPECT_LE(dictionary->BytesRequested() - before, fileSize - blockAt);
  }
}

TEST_F(DictionaryFileSet, HugeTitleAreaLengthIsClampedToTheFile) {
  PatchU32(Path(".oxidx"), 4, kHuge);
  auto dictionary = OpenSet();
  EXPECT_EQ(static_cast<uint64_t>(dictionary->TitleAreaEnd()), Size(".oxidx"));
  std::vector<std::u16string> titles;
  uint32_t position = 0;
  dictionary->FindTitles(u"", 250000, 5, &titles, &position);
  EXPECT_GE(titles.size(), 4u);
  EXPECT_TRUE(dictionary->LookupXml(u"īss").empty()) << "the bucket table is read past the end";
}

// An entry over its own budgets costs a lookup no more than what was read of it: one stored
// longer than an entry may be is not read at all, and a word of many entries over the element
// budget is read only until what they cost fills the lookup's budgets.
TEST_F(DictionaryFileSet, EntriesOverTheirBudgetsCostOnlyWhatWasReadOfThem) {
  const std::string good = "<entry><t>good</t></entry>";
  const std::string tooLong = "<entry>" + std::string(kMaxEntryBytes, 'x') + "</entry>";
  std::string manyElements = "<entry>";
  for (size_t i = 0; i <= kMaxEntryElements; ++i) manyElements += "<a/>";
  manyElements += "</entry>";
  constexpr size_t kBombs = 100;
  ASSERT_GT(kBombs * manyElements.size(), 2 * kMaxLookupBytes) << "the bombs must fill the budget";

  std::string source = "lcid\t1062\ndescription\t<resource id=\"d\" type=\"main\" order=\"1\"/>\n";
  size_t label = 0;
  const auto add = [&](const char* word, const std::string& entry) {
    const std::string name = "e" + std::to_string(++label);
    source += "entry\t" + name + "\t" + entry + "\nfwd\t" + word + "\t" + word + "\t" + name +
              "\t0\t" + std::to_string(label) + "\t" + std::to_string(label) + "\t50\t1\n";
  };
  add("long", tooLong);
  add("long", good);
  for (size_t i = 0; i < kBombs; ++i) add("bombs", manyElements);
  add("bombs", good);
  Dictionary dictionary(key_);
  ASSERT_TRUE(dictionary.Open(BuildUncheckedSet(dir_.Path(), "over", source, key_)));

  std::vector<EntryCost> costs;
  bool shortened = true;
  uint64_t before = dictionary.BytesRequested();
  EXPECT_EQ(dictionary.LookupXml(u"long", &costs, &shortened),
            (std::vector<std::u16string>{u"", u"<entry><t>good</t></entry>"}));
  EXPECT_EQ(costs, (std::vector<EntryCost>{EntryCost::kTooLong, EntryCost::kWithin}));
  EXPECT_FALSE(shortened);
  EXPECT_LT(dictionary.BytesRequested() - before, 64u << 10) << "the long entry was read";

  before = dictionary.BytesRequested();
  const std::vector<std::u16string> texts = dictionary.LookupXml(u"bombs", &costs, &shortened);
  EXPECT_TRUE(shortened);
  EXPECT_LT(texts.size(), kBombs) << "every bomb was read";
  EXPECT_EQ(costs, std::vector<EntryCost>(texts.size(), EntryCost::kTooManyElements));
  EXPECT_LE(dictionary.BytesRequested() - before,
            kMaxLookupBytes + manyElements.size() + (64u << 10));

  // Without measuring, as a caller that wants every entry whatever it costs, all are read.
  EXPECT_EQ(dictionary.LookupXml(u"long")[0].size(), tooLong.size());
}

}  // namespace
