#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

#include "common/entry_budget.h"
#include "platform/locale.h"
#include "tools/oxdic-build/dictionary_source.h"
#include "wordhold/dictionary/dictionary.h"
#include "wordhold/dictionary/entry_attributes.h"
#include "wordhold/tests/dictionary_fixtures.h"

namespace {

using namespace Ondrix;
using namespace Ondrix::Testing;

bool SetExists(const std::string& base) {
  for (const char* ext : {".oxdic", ".oxidx", ".oxrev"})
    if (std::filesystem::exists(base + ext)) return true;
  return false;
}

TEST(OxdicBuild, RefusesABadLineNamingItAndWritesNothing) {
  struct Row {
    const char* name;
    std::string line;
    std::string message;
  };
  const std::string head = "lcid\t1062\nentry\tx\t<entry >x</entry>\n";
  const Row rows[] = {
      {"U+0000 in a title", std::string("fwd\ta\0b\ta\tx\t0\t0\t0\t0\t1", 21), "U+0000"},
      {"undefined label", "fwd\ta\ta\tnone\t0\t0\t0\t0\t1", "undefined label"},
      {"missing field", "fwd\ta\ta\tx\t0\t0\t0\t0", "missing field"},
      {"sense out of range", "fwd\ta\ta\tx\t256\t0\t0\t0\t1", "sense out of range"},
      {"member out of range", "rev\ta\ta\tx\t1\t4294967296\t0\t0\t1", "member out of range"},
      {"negative weight", "fwd\ta\ta\tx\t1\t0\t0\t-1\t1", "weight out of range"},
      {"language id out of range", "lcid\t9999", "language id"},
      {"simple without translation", "simple\tmāja\t ; ", "missing field"},
      {"unknown directive", "word\tmāja", "unknown directive"},
      {"ill-formed UTF-8", "simple\tm\xC3\tx", "UTF-8"},
      // The reader sets its attributes on the root: nothing else can be shown.
      {"entry without a root entry element", "entry\ty\t<item>y</item>", "\"entry\" element"},
      {"entry written <entry> with a duplicate attribute",
       "entry\ty\t<entry a=\"1\" a=\"2\">y</entry>", "\"entry\" element"},
      {"entry not closed", "entry\ty\t<entry >y", "\"entry\" element"},
      {"two entries on one line", "entry\ty\t<entry/><entry/>", "\"entry\" element"},
      {"entry declaring entities",
       "entry\ty\t<!DOCTYPE entry [<!ENTITY e \"x\">]><entry>&e;</entry>", "\"entry\" element"},
      {"entry in a namespace", "entry\ty\t<entry xmlns=\"urn:x\"/>", "\"entry\" element"},
      // One past each budget a lookup applies; the attribute bombs cost the parser the square
      // of their count, so the builder must not parse them either.
      {"entry nested one level deeper than a lookup shows",
       "entry\ty\t" + NestedEntry(kMaxEntryDepth + 1, "y"), EntryCostText(EntryCost::kTooDeep)},
      {"entry of one element more than a lookup shows",
       "entry\ty\t" + EntryOfElements(kMaxEntryElements + 1),
       EntryCostText(EntryCost::kTooManyElements)},
      {"entry with an element of one attribute more than a lookup shows",
       "entry\ty\t" + EntryOfAttributes(kMaxEntryAttributes + 1),
       EntryCostText(EntryCost::kTooManyAttributes)},
      {"entry one byte longer than a lookup shows", "entry\ty\t" + EntryOfBytes(kMaxEntryBytes + 1),
       EntryCostText(EntryCost::kTooLong)},
      {"30,000 empty attributes on one element", "entry\ty\t" + EntryOfAttributes(30000),
       EntryCostText(EntryCost::kTooManyAttributes)},
      {"100,000 empty attributes on one element", "entry\ty\t" + EntryOfAttributes(100000),
       EntryCostText(EntryCost::kTooLong)},
      {"simple entry longer than a lookup shows",
       "simple\tgarš\t" + std::string(kMaxEntryBytes, 'x'), EntryCostText(EntryCost::kTooLong)},
      // The profile's description document holds every dictionary's description.
      {"description not closed", "description\t<resource id=\"d\" type=\"main\"><title>d",
       "description"},
      {"description declaring a document type",
       "description\t<!DOCTYPE resource [<!ENTITY e \"x\">]><resource id=\"d\">&e;</resource>",
       "description"},
      {"description with an XML declaration",
       "description\t<?xml version=\"1.0\"?><resource id=\"d\"/>", "description"},
      {"description of two elements", "description\t<resource id=\"d\"/><resource id=\"e\"/>",
       "description"},
      {"description with an undeclared entity", "description\t<resource id=\"d\">&nbsp;</resource>",
       "description"},
      {"description of text alone", "description\tLatvian-English", "description"},
  };
  TempDir dir;
  for (const Row& row : rows) {
    const std::filesystem::path source = dir.Path() / "bad.txt";
    std::ofstream(source, std::ios::binary) << head << "# comment\n\n" << row.line << "\n";
    const std::string base = (dir.Path() / "bad").string();
    std::string output;
    EXPECT_NE(RunProgram("oxdic-build", {source.string(), base, "--key-hex", "00112233"}, &output),
              0)
        << row.name;
    EXPECT_NE(output.find("line 5: "), std::string::npos) << row.name << ": " << output;
    EXPECT_NE(output.find(row.message), std::string::npos) << row.name << ": " << output;
    EXPECT_FALSE(SetExists(base)) << row.name;
  }
}

// Entries at each budget a lookup applies, and one short of it, are taken and read back whole.
TEST(OxdicBuild, TakesEntriesUpToEachBudgetALookupApplies) {
  struct Row {
    const char* name;
    std::string entry;
  };
  std::vector<Row> rows;
  for (const size_t below : {size_t{1}, size_t{0}}) {
    rows.push_back({"depth", NestedEntry(kMaxEntryDepth - below, "deep")});
    rows.push_back({"elements", EntryOfElements(kMaxEntryElements - below)});
    rows.push_back({"attributes", EntryOfAttributes(kMaxEntryAttributes - below)});
    rows.push_back({"bytes", EntryOfBytes(kMaxEntryBytes - below)});
  }
  TempDir dir;
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(std::string(row.name) + (i < rows.size() / 2 ? " - 1" : ""));
    const std::filesystem::path source = dir.Path() / "budget.txt";
    std::ofstream(source, std::ios::binary)
        << "lcid\t1062\nentry\td\t" << row.entry << "\nfwd\tat\tat\td\t0\t1\t1\t50\t1\n";
    const std::string base = (dir.Path() / ("budget" + std::to_string(i))).string();
    std::string output;
    ASSERT_EQ(RunProgram("oxdic-build", {source.string(), base, "--key-hex", "00112233"}, &output),
              0)
        << output;
    const std::vector<uint8_t> key = {0x00, 0x11, 0x22, 0x33};
    Dictionary set{std::span<const uint8_t>(key)};
    ASSERT_TRUE(set.Open(base));
    const std::vector<std::u16string> entries = set.LookupXml(u"at");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(Utf16ToUtf8(entries[0]).substr(0, row.entry.size()), row.entry);
  }
}

TEST(OxdicBuild, TakesTheKeyFromTheSettingsAndNeverPrintsIt) {
  ScopedRegistry registry;
  TempDir dir;
  const std::filesystem::path source = dir.Path() / "s.txt";
  std::ofstream(source) << "lcid\t1062\nsimple\tmāja\thouse\n";
  const std::string base = (dir.Path() / "s").string();
  std::string output;
  EXPECT_NE(RunProgram("oxdic-build", {source.string(), base}, &output), 0);
  EXPECT_NE(output.find("DictionaryFileKey"), std::string::npos) << output;
  EXPECT_FALSE(SetExists(base));

  const std::vector<uint8_t> key = RandomKey();
  StoreFileKey(key);
  ASSERT_EQ(RunProgram("oxdic-build", {source.string(), base}, &output), 0) << output;
  EXPECT_EQ(output.find(HexOf(key)), std::string::npos);
  Dictionary dictionary(key);
  ASSERT_TRUE(dictionary.Open(base));
  EXPECT_EQ(dictionary.LookupXml(u"māja"),
            std::vector<std::u16string>{
                u"<entry ><title>māja</title><transl nr=\"1\">house</transl></entry>"});
}

TEST(OxdicBuild, SimpleLinesEscapeTextAndIndexBothDirections) {
  TempDir dir;
  const std::vector<uint8_t> key = RandomKey();
  const std::string base =
      BuildSet(dir.Path(), "s", "lcid\t1062\nsimple\tliela māja\tmanor <house>; big & old\n", key,
               {"--stardict", (dir.Path() / "sd").string()});
  Dictionary forward(key);
  ASSERT_TRUE(forward.Open(base));
  const std::u16string entry =
      u"<entry ><title>liela māja</title><transl nr=\"1\">manor &lt;house&gt;</transl>"
      u"<transl nr=\"2\">big &amp; old</transl></entry>";
  EXPECT_EQ(forward.LookupXml(u"liela māja"), std::vector<std::u16string>{entry});
  // Words of a multi-word headword are found by search only and not listed as titles.
  std::vector<IndexRecord> records;
  ASSERT_EQ(forward.CollectMatches(u"māja", &records), 1u);
  EXPECT_EQ(records[0].lookup, 0);
  EXPECT_EQ(records[0].display, u"liela māja");
  EXPECT_TRUE(forward.LookupXml(u"māja").empty());
  std::vector<std::u16string> titles;
  uint32_t position = 0;
  forward.FindTitles(u"", 10, 0, &titles, &position);
  EXPECT_EQ(titles, std::vector<std::u16string>{u"liela māja"});

  Dictionary reverse(key);
  reverse.SetReverse();
  ASSERT_TRUE(reverse.Open(base));
  std::u16string highlighted = entry;
  highlighted.insert(highlighted.find(u" nr=\"2\""), u" highlight=\"true\"");
  EXPECT_EQ(reverse.LookupXml(u"big & old"), std::vector<std::u16string>{highlighted});

  const std::string ifo = ReadFileBytes(dir.Path() / "sd" / "s.ifo");
  EXPECT_NE(ifo.find("version=2.4.2\n"), std::string::npos) << ifo;
  EXPECT_NE(ifo.find("sametypesequence=h\n"), std::string::npos) << ifo;
  EXPECT_NE(ifo.find("wordcount=1\n"), std::string::npos) << ifo;
  const std::string idx = ReadFileBytes(dir.Path() / "sd" / "s.idx");
  const std::string word = "liela māja";
  ASSERT_EQ(idx.size(), word.size() + 9);
  EXPECT_EQ(idx.substr(0, word.size() + 1), word + '\0');
  EXPECT_EQ(ReadFileBytes(dir.Path() / "sd" / "s.dict"), Utf16ToUtf8(entry));
}

TEST(OxdicBuild, StarDictIndexIsSortedAsciiCaseInsensitivelyThenBytewise) {
  TempDir dir;
  BuildSet(dir.Path(), "s", "lcid\t1033\nsimple\tb\tx\nsimple\tB\tx\nsimple\ta\tx\nsimple\tC\tx\n",
           RandomKey(), {"--stardict", dir.Path().string()});
  const std::string idx = ReadFileBytes(dir.Path() / "s.idx");
  std::vector<std::string> words;
  for (size_t at = 0; at < idx.size();) {
    const size_t end = idx.find('\0', at);
    words.push_back(idx.substr(at, end - at));
    at = end + 9;
  }
  EXPECT_EQ(words, (std::vector<std::string>{"a", "B", "b", "C"}));
}

TEST(OxdicBuild, BuildsTheSampleDictionary) {
  const std::string reg = ReadFileBytes(SourceDir() / "data" / "setup" / "keys.reg");
  const size_t at = reg.find("\"DictionaryFileKey\"=hex:");
  ASSERT_NE(at, std::string::npos);
  std::vector<uint8_t> key;
  for (size_t i = reg.find(':', at) + 1; i + 1 < reg.size() && isxdigit(reg[i]); i += 3)
    key.push_back(static_cast<uint8_t>(std::stoul(reg.substr(i, 2), nullptr, 16)));
  const std::string base = (BinDir() / "dictionaries" / "lv-en").string();
  Dictionary forward(key);
  ASSERT_TRUE(forward.Open(base));
  EXPECT_NE(forward.ReadDescription().find(u"id=\"ondrix-lv-en\""), std::u16string::npos);
  const auto house = forward.LookupXml(u"māja");
  ASSERT_EQ(house.size(), 1u);
  EXPECT_NE(house[0].find(u">house<"), std::u16string::npos);
  std::vector<std::u16string> titles;
  uint32_t position = 0;
  EXPECT_GE(forward.FindTitles(u"", 250000, 5, &titles, &position), 250u);

  Dictionary reverse(key);
  reverse.SetReverse();
  ASSERT_TRUE(reverse.Open(base));
  EXPECT_EQ(reverse.LookupXml(u"house").size(), 2u) << "māja and nams";
}

// The reader reads back everything the builder wrote.
TEST(OxdicBuild, SyntheticSetRoundTrips) {
  constexpr uint32_t kCount = 1500;
  constexpr uint64_t kSeed = 7;
  TempDir dir;
  const std::vector<uint8_t> key = RandomKey();
  const std::string base = (dir.Path() / "syn").string();
  std::string output;
  ASSERT_EQ(RunProgram("oxdic-build",
                       {"--synthetic", std::to_string(kCount), "--seed", std::to_string(kSeed),
                        "--lcid", "1062", base, "--key-hex", HexOf(key)},
                       &output),
            0)
      << output;
  const OxdicBuild::DictionarySource source = OxdicBuild::MakeSyntheticSource(kCount, kSeed, 1062);

  for (bool isReverse : {false, true}) {
    SCOPED_TRACE(isReverse ? "reverse" : "forward");
    Dictionary dictionary(key);
    if (isReverse) dictionary.SetReverse();
    ASSERT_TRUE(dictionary.Open(base));
    const auto& records = isReverse ? source.reverse : source.forward;
    std::map<std::u16string, std::set<size_t>> entriesOf;
    for (const auto& record : records) entriesOf[record.title].insert(record.entry);

    // Titles: each once, in collation order.
    std::vector<std::u16string> titles;
    uint32_t position = 0;
    ASSERT_EQ(dictionary.FindTitles(u"", 0x7FFFFFFF, 5, &titles, &position), entriesOf.size());
    for (size_t i = 1; i < titles.size(); ++i) {
      ASSERT_NE(
          CompareStringLang(1062, NORM_IGNORECASE | NORM_IGNORENONSPACE, titles[i - 1], titles[i]),
          CSTR_GREATER_THAN)
          << i;
    }
    EXPECT_EQ(std::set<std::u16string>(titles.begin(), titles.end()).size(), titles.size());

    // Entries: every title gives exactly its entries, highlights aside.
    for (const auto& [title, entries] : entriesOf) {
      std::vector<std::u16string> texts = dictionary.LookupXml(title);
      ASSERT_EQ(texts.size(), entries.size()) << Utf16ToUtf8(title);
      size_t i = 0;
      for (size_t entry : entries) {
        std::u16string text = texts[i++];
        for (size_t at; (at = text.find(u" highlight=\"true\"")) != std::u16string::npos;)
          text.erase(at, 17);
        ASSERT_EQ(Utf16ToUtf8(text), source.entries[entry]);
      }
      // Prefix search finds the title's run.
      std::vector<std::u16string> found;
      position = 0;
      ASSERT_GT(dictionary.FindTitles(title, 6, 5, &found, &position), position);
      ASSERT_EQ(CompareStringLang(1062, NORM_IGNORECASE | NORM_IGNORENONSPACE,
                                  found[position].substr(0, title.size()), title),
                CSTR_EQUAL);
    }
  }
}

}  // namespace
