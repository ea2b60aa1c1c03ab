// The main dictionary reader through the registry, over file sets built by oxdic-build:
// Init and its description values, title lists, scored searches, lookups, the handshake gate
// and the answers when the set is gone.
#include <gtest/gtest.h>
#include <atomic>

#include <cstdlib>
#include <fstream>

#include <functional>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/locale.h"
#include "platform/stop_request.h"
#include "wordhold/dictionary/entry_attributes.h"
#include "wordhold/tests/dictionary_fixtures.h"
#include "wordhold/tests/reader_fixture.h"
#include "wordhold/tests/unchecked_set.h"
#include "wordhold/tests/user_csv_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace ReaderTesting;
using Ondrix::BStr;
using Ondrix::ComPtr;
using UserCsvTesting::GetTitles;
using UserCsvTesting::Lookup;
using UserCsvTesting::Shown;
using UserCsvTesting::Titles;

// Search records: the title is the item, then display, entry, sense, member key, group key,
// weight, lookup flag. Group 1's member-2 record comes first in the file but last in key
// order, so its display text is the group's.
constexpr char kScoringSource[] =
    "lcid\t1062\n"
    "description\t<resource id=\"S1\" type=\"main\" order=\"3\" name=\"Scores\"/>\n"
    "entry\tx\t<entry ><t>x</t></entry>\n"
    "fwd\ta1\tone\tx\t0\t2\t1\t30\t0\n"
    "fwd\ta1\tfirst\tx\t0\t1\t1\t40\t0\n"
    "fwd\ta1\tfirst\tx\t0\t1\t1\t60\t0\n"
    "fwd\ta1\ttwo\tx\t0\t5\t2\t80\t0\n"
    "fwd\tb1\tfull\tx\t0\t1\t10\t90\t0\n"
    "fwd\tb1\tfull\tx\t0\t2\t10\t90\t0\n"
    "fwd\tb1\tfull\tx\t0\t3\t10\t90\t0\n"
    "fwd\tc1\tsame\tx\t0\t1\t20\t30\t0\n"
    "fwd\tc1\tsame\tx\t0\t1\t21\t70\t0\n"
    "fwd\td1\tzero-group\tx\t0\t7\t0\t50\t0\n"
    "fwd\te1\tnil\tx\t0\t1\t30\t0\t0\n";

// Lookups, forward and reverse: the two index files hold different titles.
constexpr char kWordsSource[] =
    "lcid\t1062\n"
    "description\t<resource id=\"W1\" type=\"main\" order=\"2\"/>\n"
    "entry\tfirst\t<entry lang=\"lv\"><t>first</t></entry>\n"
    "entry\tsecond\t<entry ><t>second</t></entry>\n"
    "entry\tbare\t<item><t>bare</t></item>\n"
    "entry\tempty\t<entry/>\n"
    "fwd\ttwo\ttwo\tfirst\t0\t1\t1\t50\t1\n"
    "fwd\ttwo\ttwo\tsecond\t0\t2\t1\t50\t1\n"
    "fwd\tbare\tbare\tbare\t0\t3\t2\t50\t1\n"
    "fwd\tempty\tempty\tempty\t0\t5\t4\t50\t1\n"
    "fwd\thidden\thidden\tfirst\t0\t4\t3\t50\t0\n"
    "rev\trev-one\trev-one\tfirst\t0\t1\t1\t50\t1\n"
    "rev\trev-two\trev-two\tsecond\t0\t2\t2\t50\t1\n";

constexpr char kNoOrderSource[] =
    "lcid\t1062\n"
    "description\t<resource id=\"N1\" type=\"dict\"/>\n"
    "entry\tword\t<entry ><t>word</t></entry>\n"
    "fwd\tword\tword\tword\t0\t1\t1\t50\t1\n";

std::u16string U16(const std::string& text) { return Ondrix::Utf8ToUtf16(text); }

// Titles as they come, NULs shown as '|'.
std::u16string Bars(std::u16string text) {
  for (char16_t& c : text)
    if (c == u'\0') c = u'|';
  return text;
}

class MainReader : public RegisteredWordhold {
 protected:
  static void SetUpTestSuite() {
    folder_ = new Ondrix::Testing::TempDir;
    key_ = Ondrix::Testing::RandomKey();
    const fs::path& dir = folder_->Path();
    scoring_ = Ondrix::Testing::BuildSet(dir, "scoring", kScoringSource, key_);
    // Its "item" entry is one that the builder no longer writes.
    words_ = Ondrix::Testing::BuildUncheckedSet(dir, "words", kWordsSource, key_);
    noOrder_ = Ondrix::Testing::BuildSet(dir, "noorder", kNoOrderSource, key_);
    titles_ =
        Ondrix::Testing::BuildSet(dir, "titles", Ondrix::Testing::TitlesSource({"a", "b"}), key_);
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }

  void SetUp() override {
    RegisteredWordhold::SetUp();
    Ondrix::Testing::StoreFileKey(key_);
  }

  // An enabled reader bound to location (UTF-8).
  static ComPtr<IDictionaryReader2> Opened(const std::string& location,
                                           VARIANT_BOOL expected = VARIANT_TRUE) {
    ComPtr<IDictionaryReader2> reader = CreateEnabled(CLSID_OXDictionaryDataHandlerMain);
    EXPECT_EQ(Init(reader.Get(), U16(location)), expected) << location;
    return reader;
  }

  static VARIANT_BOOL Init(IDictionaryReader2* reader, std::u16string_view location) {
    VARIANT_BOOL success = 7;
    EXPECT_EQ(reader->Init(BStr(location).Get(), &success), S_OK);
    return success;
  }

  static std::u16string Search(IDictionaryReader2* reader, std::u16string_view query,
                               LONG maxCount = 10) {
    return UserCsvTesting::Search(reader, query, maxCount);
  }

  static std::u16string Description(IDictionaryReader2* reader) {
    BStr text;
    EXPECT_EQ(reader->GetDescription(text.Put()), S_OK);
    return text.Str();
  }

  static inline Ondrix::Testing::TempDir* folder_ = nullptr;
  static inline std::vector<uint8_t> key_;
  static inline std::string scoring_, words_, noOrder_, titles_;
};

// A score as the reply's one code unit before the text.
std::u16string Hit(char16_t score, std::u16string_view text) {
  std::u16string hit(1, score);
  hit += text;
  return hit;
}

TEST_F(MainReader, SearchScoresGroupsOfRuns) {
  const auto reader = Opened(scoring_);
  struct Row {
    const char* name;
    std::u16string query;
    LONG maxCount;
    std::u16string expected;
  };
  const std::u16string kOneTwo = Hit(90, u"one") + u"\t" + Hit(40, u"two");
  const Row rows[] = {
      {"runs 60 and 30 of N=2, one record of 80", u"2\ta1", 10, kOneTwo},
      {"N=1 takes one run's share", u"a1", 10, Hit(90, u"one") + u"\t" + Hit(80, u"two")},
      {"three runs of 90 with N=3", u"3\tb1", 10, Hit(100, u"full")},
      {"capped at 100", u"b1", 10, Hit(100, u"full")},
      {"equal texts merged, larger score kept", u"c1", 10, Hit(70, u"same")},
      {"group key 0", u"d1", 10, Hit(50, u"zero-group")},
      {"score 0", u"e1", 10, Hit(0, u"nil")},
      {"three results, by score", u"a1\tc1", 10, kOneTwo + u"\t" + Hit(35, u"same")},
      {"maxCount 1: no TAB", u"a1\tc1", 1, Hit(90, u"one")},
      {"maxCount 0", u"a1\tc1", 0, u""},
      {"maxCount negative", u"a1\tc1", -1, u""},
      {"no records", u"zz", 10, u""},
      {"empty query", u"", 10, u""},
      {"empty pieces dropped", u"\t\ta1\t\t", 10, Hit(90, u"one") + u"\t" + Hit(80, u"two")},
      {"blanks and sign before N", u" +2\ta1", 10, kOneTwo},
      {"N read up to a non-digit", u"2x\ta1", 10, kOneTwo},
      {"0 is an item, N counts pieces", u"0\ta1", 10, kOneTwo},
      {"negative is an item", u"-3\ta1", 10, kOneTwo},
      {"N saturates", u"99999999999\tb1", 10, Hit(0, u"full")},
      {"query ends at U+0000", std::u16string(u"a1\0junk", 7), 10,
       Hit(90, u"one") + u"\t" + Hit(80, u"two")},
  };
  for (const Row& row : rows)
    EXPECT_EQ(Shown(Search(reader.Get(), row.query, row.maxCount)), Shown(row.expected))
        << row.name << ": " << Shown(row.query);
}

TEST_F(MainReader, ScoreZeroIsAnEmbeddedNul) {
  const auto reader = Opened(scoring_);
  const std::u16string reply = Search(reader.Get(), u"e1");
  ASSERT_EQ(reply.size(), 4u);
  EXPECT_EQ(reply[0], u'\0');
}

// A profile manager stand-in: canned ParseQueryString replies, counted.
class FakeProfileManager : public Ondrix::ComClass<IProfileManager2> {
 public:
  std::u16string reply;
  HRESULT result = S_OK;
  int calls = 0;
  std::u16string lastQuery;

  HRESULT ParseQueryString(BSTR lookFor, BSTR* items) override {
    ++calls;
    lastQuery = Ondrix::BstrView(lookFor);
    *items = Ondrix::AllocBstr(reply);
    return result;
  }
  HRESULT LoadProfile(BSTR, VARIANT_BOOL*) override { return E_NOTIMPL; }
  HRESULT SetDictionaryState(BSTR, LONG) override { return E_NOTIMPL; }
  HRESULT SetReverseProfile(IUnknown*) override { return E_NOTIMPL; }
  HRESULT LookupEx(BSTR, ULONG, BSTR*) override { return E_NOTIMPL; }
  HRESULT AddExistingDictionary(BSTR, ULONG, VARIANT_BOOL*) override { return E_NOTIMPL; }
  HRESULT DeleteDictionary(BSTR, VARIANT_BOOL*) override { return E_NOTIMPL; }
  HRESULT SetDictionaryManager(IUnknown*) override { return E_NOTIMPL; }

  ULONG References() {
    AddRef();
    return Release();
  }
};

TEST_F(MainReader, SearchItemsComeFromTheProfileManager) {
  struct Row {
    const char* name;
    std::u16string reply;
    HRESULT result;
    std::u16string query;
    std::u16string expected;
  };
  const Row rows[] = {
      {"its items are used", u"3\tb1", S_OK, u"zz", Hit(100, u"full")},
      {"its N applies", u"2\ta1", S_OK, u"a1", Hit(90, u"one") + u"\t" + Hit(40, u"two")},
      {"no items: the query is parsed", u"", S_OK, u"c1", Hit(70, u"same")},
      {"a failure: the query is parsed", u"3\tb1", E_FAIL, u"c1", Hit(70, u"same")},
      {"a count without items", u"2", S_OK, u"c1", u""},
  };
  for (const Row& row : rows) {
    const auto reader = Opened(scoring_);
    ComPtr<FakeProfileManager> manager(new FakeProfileManager);
    manager->reply = row.reply;
    manager->result = row.result;
    const ULONG references = manager->References();
    ASSERT_EQ(reader->SetProfileManager(manager.Get()), S_OK);
    EXPECT_EQ(manager->References(), references) << "kept without a reference";
    EXPECT_EQ(Shown(Search(reader.Get(), row.query)), Shown(row.expected)) << row.name;
    EXPECT_EQ(manager->calls, 1) << row.name;
    EXPECT_EQ(manager->lastQuery, row.query) << row.name;
    EXPECT_EQ(manager->References(), references) << row.name << ": interface released";
  }
}

TEST_F(MainReader, ObjectWithoutProfileInterfaceIsIgnored) {
  const auto reader = Opened(scoring_);
  const auto other = Create(CLSID_OXDictionaryDataHandlerWeb);
  ASSERT_EQ(reader->SetProfileManager(other.Get()), S_OK);
  EXPECT_EQ(Shown(Search(reader.Get(), u"c1")), Shown(Hit(70, u"same")));
}

TEST_F(MainReader, LookupInsertsTheDescriptionValues) {
  const auto reader = Opened(words_);
  const std::u16string attributes = u"resource_id=\"W1\" type=\"main\" order=\"2\"";
  struct Row {
    std::u16string word, expected;
  };
  const Row rows[] = {
      {u"two", u"<entry " + attributes + u" lang=\"lv\"><t>first</t></entry><entry " + attributes +
                   u"><t>second</t></entry>"},
      {u"empty", u"<entry " + attributes + u"/>"},
      {u"bare", u"<item><t>bare</t></item>"},
      {u"hidden", u""},
      {u"none", u""},
      {u"TWO", u""},
      {std::u16string(u"bare\0two", 8), u"<item><t>bare</t></item>"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(Shown(Lookup(reader.Get(), row.word)), Shown(row.expected)) << Shown(row.word);
}

// Entries as a careless or hostile source holds them: each is shown with the reader's values
// set on its root, or left out alone with an event-log line.
TEST_F(MainReader, LookupSetsTheValuesThroughTheTreeAndLeavesOutBrokenEntries) {
  struct Row {
    const char* word;
    std::string entry;
    std::u16string shown;  // empty: left out
  };
  const std::u16string values = u"resource_id=\"H&amp;1\" type=\"main\" order=\"4\"";
  // An entry written "<entry>..." as the reader shows it.
  const auto withValues = [&](const std::string& entry) {
    std::u16string shown = Ondrix::Utf8ToUtf16(entry);
    return shown.insert(std::u16string_view(u"<entry").size(), u" " + values);
  };
  using Ondrix::Testing::EntryOfAttributes;
  using Ondrix::Testing::EntryOfBytes;
  using Ondrix::Testing::EntryOfElements;
  using Ondrix::Testing::NestedEntry;
  // Each budget a lookup applies: one short of it, at it, one past it (left out unparsed), and
  // the attribute bombs, which would cost the parser the square of their count.
  const std::string deep = NestedEntry(Ondrix::kMaxEntryDepth, "deep");
  const std::string many = EntryOfElements(Ondrix::kMaxEntryElements);
  const std::string attributes = EntryOfAttributes(Ondrix::kMaxEntryAttributes);
  const std::string longest = EntryOfBytes(Ondrix::kMaxEntryBytes);
  const Row rows[] = {
      {"deep", NestedEntry(Ondrix::kMaxEntryDepth - 1, "deep"),
       withValues(NestedEntry(Ondrix::kMaxEntryDepth - 1, "deep"))},
      {"deepest", deep, withValues(deep)},
      {"too deep", NestedEntry(Ondrix::kMaxEntryDepth + 1, "deep"), u""},
      {"many", EntryOfElements(Ondrix::kMaxEntryElements - 1),
       withValues(EntryOfElements(Ondrix::kMaxEntryElements - 1))},
      {"most", many, withValues(many)},
      {"too many", EntryOfElements(Ondrix::kMaxEntryElements + 1), u""},
      {"attributed", EntryOfAttributes(Ondrix::kMaxEntryAttributes - 1),
       withValues(EntryOfAttributes(Ondrix::kMaxEntryAttributes - 1))},
      {"most attributed", attributes, withValues(attributes)},
      {"too attributed", EntryOfAttributes(Ondrix::kMaxEntryAttributes + 1), u""},
      {"long", EntryOfBytes(Ondrix::kMaxEntryBytes - 1),
       withValues(EntryOfBytes(Ondrix::kMaxEntryBytes - 1))},
      {"longest", longest, withValues(longest)},
      {"too long", EntryOfBytes(Ondrix::kMaxEntryBytes + 1), u""},
      {"bomb", EntryOfAttributes(30000), u""},
      {"big bomb", EntryOfAttributes(100000), u""},
      {"held", "<entry type=\"evil\" resource_id=\"x\" order=\"9\" lang=\"lv\"><t>held</t></entry>",
       u"<entry " + values + u" lang=\"lv\"><t>held</t></entry>"},
      {"tight", "<entry><t>tight</t></entry>", u"<entry " + values + u"><t>tight</t></entry>"},
      // The note "shortened" is the reader's and the lookup's to give, not a file's.
      {"marked", "<entry shortened=\"true\"><t>marked</t></entry>",
       u"<entry " + values + u"><t>marked</t></entry>"},
      {"spaced", "<entry   type = 'x' ><t>a &amp; b</t></entry>",
       u"<entry " + values + u"><t>a &amp; b</t></entry>"},
      {"twice", "<entry a=\"1\" a=\"2\"><t>twice</t></entry>", u""},
      {"open", "<entry ><t>open</t>", u""},
      {"two roots", "<entry ><t>one</t></entry><entry ><t>two</t></entry>", u""},
      {"entity", "<!DOCTYPE entry [<!ENTITY e \"x\">]><entry >&e;</entry>", u""},
      {"undeclared", "<entry >&nbsp;</entry>", u""},
      {"script", "<entry onload=\"x()\"><t><![CDATA[</t></entry><script>]]></t></entry>",
       u"<entry " + values + u" onload=\"x()\"><t><![CDATA[</t></entry><script>]]></t></entry>"},
  };
  std::string source =
      "lcid\t1062\ndescription\t<resource id=\"H&amp;1\" type=\"main\" order=\"4\"/>\n";
  for (size_t i = 0; i < std::size(rows); ++i) {
    const std::string label = "e" + std::to_string(i);
    source += "entry\t" + label + "\t" + rows[i].entry + "\n";
    source += "fwd\t" + std::string(rows[i].word) + "\t" + rows[i].word + "\t" + label + "\t0\t" +
              std::to_string(i + 1) + "\t" + std::to_string(i + 1) + "\t50\t1\n";
    // Every entry under one word too, all within what one lookup shows: the longest beside the
    // long one would fill its bytes.
    if (rows[i].entry != longest)
      source += "fwd\tall\tall\t" + label + "\t0\t" + std::to_string(i + 100) + "\t100\t50\t1\n";
  }
  const std::string hostile =
      Ondrix::Testing::BuildUncheckedSet(folder_->Path(), "hostile", source, key_);
  Ondrix::Testing::TempDir logFolder;
  const std::string log = (logFolder.Path() / "events.log").string();
  setenv("ONDRIX_EVENTLOG_FILE", log.c_str(), 1);
  const auto reader = Opened(hostile);
  std::u16string all;
  int dropped = 0;
  for (const Row& row : rows) {
    EXPECT_EQ(Shown(Lookup(reader.Get(), U16(row.word))), Shown(row.shown)) << row.word;
    if (row.entry != longest) all += row.shown;
    dropped += row.shown.empty() ? 1 : 0;
  }
  EXPECT_EQ(Shown(Lookup(reader.Get(), u"all")), Shown(all));
  unsetenv("ONDRIX_EVENTLOG_FILE");
  const std::string events = Ondrix::Testing::ReadFileBytes(log);
  size_t lines = 0;
  for (size_t at = 0; (at = events.find('\n', at)) != std::string::npos; ++at) ++lines;
  EXPECT_EQ(lines, static_cast<size_t>(dropped * 2)) << events;
  EXPECT_NE(events.find("Ondrix Dictionary\t4\t0xC0020001\tDictionary entry not shown: an entry "
                        "of \"H&amp;1\" for \"twice\" is not well-formed XML\n"),
            std::string::npos)
      << events;
  for (const auto& [word, cost] : {std::pair{"too deep", Ondrix::EntryCost::kTooDeep},
                                   {"too many", Ondrix::EntryCost::kTooManyElements},
                                   {"too attributed", Ondrix::EntryCost::kTooManyAttributes},
                                   {"too long", Ondrix::EntryCost::kTooLong},
                                   {"bomb", Ondrix::EntryCost::kTooManyAttributes}}) {
    EXPECT_NE(events.find("Dictionary entry not shown: an entry of \"H&amp;1\" for \"" +
                          std::string(word) + "\" " + Ondrix::EntryCostText(cost) +
                          ", more than a lookup shows\n"),
              std::string::npos)
        << word << "\n"
        << events;
  }
}

// The entry budgets hold for an entry as stored, as the builder checked it: the highlight that
// a lookup adds to the sense looked up does not take an entry at a budget past it.
TEST_F(MainReader, AnEntryAtTheBudgetsIsShownWithItsSenseHighlighted) {
  std::string entry = "<entry><mean nr=\"1\"";
  for (size_t i = 1; i < Ondrix::kMaxEntryAttributes; ++i)
    entry += " a" + std::to_string(i) + "=\"\"";
  entry += "/>";
  entry += std::string(Ondrix::kMaxEntryBytes - entry.size() - std::string("</entry>").size(), 'x');
  entry += "</entry>";
  ASSERT_EQ(Ondrix::MeasureEntry(entry), Ondrix::EntryCost::kWithin);
  const std::string set = Ondrix::Testing::BuildSet(
      folder_->Path(), "highlighted",
      "lcid\t1062\ndescription\t<resource id=\"H\" type=\"main\" order=\"1\"/>\nentry\te\t" +
          entry + "\nfwd\tsense\tsense\te\t1\t1\t1\t50\t1\n",
      key_);
  const std::u16string shown = Lookup(Opened(set).Get(), u"sense");
  EXPECT_NE(shown.find(u"<mean highlight=\"true\" nr=\"1\""), std::u16string::npos)
      << Shown(shown.substr(0, 200));
}

// A word of thousands of entries, each within the entry budgets, is read only until the lookup's
// budgets are full: the entries after them are not read at all (damaged ones there would be
// reported), and the last entry shown carries the mark the page shows as "shortened".
TEST_F(MainReader, AWordOfManyEntriesIsReadOnlyUpToTheLookupsBudgets) {
  // Five elements below the entry, a few bytes of text: the element budget fills first.
  constexpr size_t kElementsEach = 5;
  constexpr size_t kFilling = Ondrix::kMaxLookupElements / kElementsEach;
  const auto good = [](size_t i) {
    return "<entry><title>t" + std::to_string(i) +
           "</title><transl>a</transl><transl>b</transl><transl>c</transl><transl>d</transl>"
           "</entry>";
  };
  ASSERT_EQ(kFilling * kElementsEach, Ondrix::kMaxLookupElements);
  struct Row {
    const char* word;
    size_t good;     // entries within the budgets, first
    size_t damaged;  // not well-formed entries after them
    size_t shown;
    bool shortened;
  };
  const Row rows[] = {
      {"under", kFilling - 1, 0, kFilling - 1, false},
      {"at", kFilling, 0, kFilling, false},
      {"over", kFilling, 1, kFilling, true},
      {"well over", kFilling, 2000, kFilling, true},
  };
  std::string source = "lcid\t1062\ndescription\t<resource id=\"M\" type=\"main\" order=\"1\"/>\n";
  size_t label = 0;
  for (const Row& row : rows) {
    for (size_t i = 0; i < row.good + row.damaged; ++i) {
      const std::string name = "e" + std::to_string(++label);
      source += "entry\t" + name + "\t" + (i < row.good ? good(i) : "<entry><t>damaged</t>") +
                "\nfwd\t" + row.word + "\t" + row.word + "\t" + name + "\t0\t" +
                std::to_string(label) + "\t" + std::to_string(label) + "\t50\t1\n";
    }
  }
  const std::string set = Ondrix::Testing::BuildUncheckedSet(folder_->Path(), "many", source, key_);
  Ondrix::Testing::TempDir logFolder;
  const std::string log = (logFolder.Path() / "events.log").string();
  setenv("ONDRIX_EVENTLOG_FILE", log.c_str(), 1);
  const auto reader = Opened(set);
  const std::string mark = std::string(Ondrix::kShortenedAttribute) + "=\"true\"";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.word);
    const std::string shown = Ondrix::Utf16ToUtf8(Lookup(reader.Get(), U16(row.word)));
    size_t entries = 0;
    size_t last = 0;
    for (size_t at = 0; (at = shown.find("<entry ", at)) != std::string::npos; ++at, ++entries)
      last = at;
    EXPECT_EQ(entries, row.shown);
    EXPECT_EQ(shown.find("<title>t0</title>"), shown.find('>') + 1) << "the first entry first";
    EXPECT_NE(shown.find("<title>t" + std::to_string(row.shown - 1) + "</title>"),
              std::string::npos);
    EXPECT_EQ(shown.find(mark), row.shortened ? shown.find(' ', last) + 1 : std::string::npos)
        << "marked on the last entry shown, once";
    EXPECT_EQ(shown.find(mark, shown.find(mark) + 1), std::string::npos);
  }
  unsetenv("ONDRIX_EVENTLOG_FILE");
  EXPECT_EQ(Ondrix::Testing::ReadFileBytes(log), "") << "a damaged entry after the budget was read";
}

// A description that could not stand in the profile's document (as careless builders wrote
// them) is replaced alone by one made of its values, reported once per reader; the
// dictionary's entries are still there.
TEST_F(MainReader, DamagedDescriptionIsReplacedByItsValuesAndReportedOnce) {
  struct Row {
    const char* name;
    const char* description;
    std::u16string standIn;  // what the forward reader describes
  };
  const std::u16string damaged =
      u"<resource id=\"D&amp;1\" type=\"main\" order=\"5\">"
      u"<title>D&amp;1</title></resource>";
  const Row rows[] = {
      {"unclosed", "<resource id=\"D&amp;1\" type=\"main\" order=\"5\"><title>Broken", damaged},
      {"document type",
       "<!DOCTYPE resource [<!ENTITY t \"x\">]><resource id=\"D&amp;1\" type=\"main\" "
       "order=\"5\">&t;</resource>",
       damaged},
      {"undeclared entity", "<resource id=\"D&amp;1\" type=\"main\" order=\"5\">&nbsp;</resource>",
       damaged},
      {"values that are not attribute text", "<resource id=\"a<b\" type=\"main\" order=\"5\"",
       u"<resource id=\"a&lt;b\" type=\"main\" order=\"5\"><title>a&lt;b</title></resource>"},
      {"no values", "<resource",
       u"<resource id=\"\" type=\"\" order=\"\"><title></title></resource>"},
  };
  Ondrix::Testing::TempDir logFolder;
  const std::string log = (logFolder.Path() / "events.log").string();
  setenv("ONDRIX_EVENTLOG_FILE", log.c_str(), 1);
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].name);
    const std::string source =
        "lcid\t1062\ndescription\t" + std::string(rows[i].description) + "\nsimple\tmāja\thouse\n";
    const std::string set = Ondrix::Testing::BuildUncheckedSet(
        folder_->Path(), "damaged" + std::to_string(i), source, key_);
    const auto reader = Opened(set);
    EXPECT_EQ(Description(reader.Get()), rows[i].standIn);
    EXPECT_EQ(Description(reader.Get()), rows[i].standIn);
    EXPECT_NE(Lookup(reader.Get(), u"māja").find(u"house"), std::u16string::npos);
  }
  // The reverse reader names the stored kind, as it does for a sound description.
  const auto reverse = Opened(Ondrix::Testing::BuildUncheckedSet(
                                  folder_->Path(), "damaged-rev",
                                  "lcid\t1062\ndescription\t" + std::string(rows[0].description) +
                                      "\nsimple\tmāja\thouse\n",
                                  key_) +
                              "*Rev");
  EXPECT_EQ(Description(reverse.Get()), damaged);
  unsetenv("ONDRIX_EVENTLOG_FILE");
  const std::string events = Ondrix::Testing::ReadFileBytes(log);
  size_t reports = 0;
  for (size_t at = 0;
       (at = events.find("Dictionary description not shown", at)) != std::string::npos; ++at)
    ++reports;
  EXPECT_EQ(reports, std::size(rows) + 1) << events;
  EXPECT_NE(events.find("Dictionary description not shown: the description of \"D&amp;1\" is not "
                        "one well-formed element"),
            std::string::npos)
      << events;
}

TEST_F(MainReader, ReverseLocationReadsTheReverseIndex) {
  const auto reader = Opened(words_ + "*Rev");
  EXPECT_EQ(Shown(Lookup(reader.Get(), u"rev-one")),
            Shown(u"<entry resource_id=\"W1\" type=\"main_reverse\" order=\"2\" lang=\"lv\">"
                  u"<t>first</t></entry>"));
  EXPECT_EQ(Lookup(reader.Get(), u"two"), u"");
  EXPECT_EQ(Bars(GetTitles(reader.Get(), u"", 10).text), u"rev-one|rev-two||");
  EXPECT_EQ(Description(reader.Get()), u"<resource id=\"W1\" type=\"main\" order=\"2\"/>");

  const auto forward = Opened(words_);
  EXPECT_EQ(Bars(GetTitles(forward.Get(), u"", 10).text), u"bare|empty|two||");
}

TEST_F(MainReader, InitLocations) {
  const fs::path dir = folder_->Path();
  struct Row {
    const char* name;
    std::u16string location;
    VARIANT_BOOL expected;
  };
  const Row rows[] = {
      {"a set", U16(words_), VARIANT_TRUE},
      {"its reverse", U16(words_) + u"*Rev", VARIANT_TRUE},
      {"marker is case-sensitive", U16(words_) + u"*rev", VARIANT_FALSE},
      {"location ends at U+0000", U16(words_) + std::u16string(u"\0junk", 5), VARIANT_TRUE},
      {"no such set", U16((dir / "missing").string()), VARIANT_FALSE},
      {"extension given", U16(words_) + u".oxdic", VARIANT_FALSE},
      {"empty", u"", VARIANT_FALSE},
      {"only the marker", u"*Rev", VARIANT_FALSE},
  };
  for (const Row& row : rows) {
    const auto reader = CreateEnabled(CLSID_OXDictionaryDataHandlerMain);
    EXPECT_EQ(Init(reader.Get(), row.location), row.expected) << row.name;
  }
}

TEST_F(MainReader, DescriptionValuesKeepTheirPreviousValueWhenMissing) {
  const auto fresh = Opened(noOrder_);
  EXPECT_EQ(Lookup(fresh.Get(), u"word"),
            u"<entry resource_id=\"N1\" type=\"dict\" order=\"\"><t>word</t></entry>");

  const auto reused = Opened(scoring_);
  EXPECT_EQ(Init(reused.Get(), U16(noOrder_)), VARIANT_TRUE);
  EXPECT_EQ(Lookup(reused.Get(), u"word"),
            u"<entry resource_id=\"N1\" type=\"dict\" order=\"3\"><t>word</t></entry>");
}

TEST_F(MainReader, FailedOpenKeepsTheLocation) {
  const fs::path dir = folder_->Path() / "later";
  fs::create_directory(dir);
  const std::string location = (dir / "set").string();
  const auto reader = Opened(location, VARIANT_FALSE);
  Ondrix::Testing::BuildSet(dir, "set", kNoOrderSource, key_);
  EXPECT_EQ(Description(reader.Get()), u"<resource id=\"N1\" type=\"dict\"/>");
  fs::remove_all(dir);
}

TEST_F(MainReader, TitlesAroundTheStart) {
  const auto reader = Opened(titles_);
  struct Row {
    std::u16string start;
    LONG maxCount;
    std::u16string titles;
    LONG position;
  };
  const Row rows[] = {
      {u"a", 10, u"a|b||", 0},
      {u"", 10, u"a|b||", 0},
      {u"b", 10, u"a|b||", 1},
      {u"B", 10, u"a|b||", 1},
      {u"b", 1, u"a||", 1},
      {u"zz", 10, u"|", 0},
      {u"a", 0, u"|", 0},
      {u"a", -1, u"|", 0},
      {std::u16string(u"b\0a", 3), 10, u"a|b||", 1},
  };
  for (const Row& row : rows) {
    const Titles titles = GetTitles(reader.Get(), row.start, row.maxCount);
    EXPECT_EQ(Bars(titles.text), row.titles) << Shown(row.start) << " max " << row.maxCount;
    EXPECT_EQ(titles.position, row.position) << Shown(row.start) << " max " << row.maxCount;
  }
  EXPECT_EQ(GetTitles(reader.Get(), u"a", 10).text.size(), 5u);
  EXPECT_EQ(GetTitles(reader.Get(), u"zz", 10).text.size(), 1u);
}

// A title list asked on a thread whose stop flag is set fails whole, as quitting during a
// profile's export needs; the same reader answers in full once the flag is down.
TEST_F(MainReader, StoppedTitleListFailsWhole) {
  const auto reader = Opened(titles_);
  std::atomic<bool> stop{true};
  {
    const Ondrix::StopScope scope(stop);
    for (const std::u16string start : {u"", u"a", u"b"}) {
      BStr mark(u"untouched");
      BSTR out = mark.Get();
      LONG position = 99;
      EXPECT_EQ(reader->GetTitles(BStr(start).Get(), 0x7FFFFFFF, &position, &out), E_ABORT)
          << Shown(start);
      EXPECT_EQ(out, mark.Get());
      EXPECT_EQ(position, 99);
    }
    stop = false;
    EXPECT_EQ(Bars(GetTitles(reader.Get(), u"", 10).text), u"a|b||");
  }
  stop = true;
  EXPECT_EQ(Bars(GetTitles(reader.Get(), u"", 10).text), u"a|b||") << "outside its scope";
}

TEST_F(MainReader, DescriptionIsReturnedAsStored) {
  const auto reader = Opened(scoring_);
  EXPECT_EQ(Description(reader.Get()),
            u"<resource id=\"S1\" type=\"main\" order=\"3\" name=\"Scores\"/>");
}

TEST_F(MainReader, NothingIsServedBeforeTheHandshake) {
  const auto reader = Create(CLSID_OXDictionaryDataHandlerMain);
  VARIANT_BOOL success = VARIANT_TRUE;
  EXPECT_EQ(reader->Init(BStr(U16(words_)).Get(), &success), S_OK);
  EXPECT_EQ(success, VARIANT_FALSE);

  BStr mark(u"untouched");
  BSTR out = mark.Get();
  LONG position = 99;
  EXPECT_EQ(reader->Lookup(BStr(u"two").Get(), &out), S_OK);
  EXPECT_EQ(out, mark.Get());
  EXPECT_EQ(reader->Search(BStr(u"two").Get(), 10, &out), S_OK);
  EXPECT_EQ(out, mark.Get());
  EXPECT_EQ(reader->GetTitles(BStr(u"").Get(), 10, &position, &out), S_OK);
  EXPECT_EQ(out, mark.Get());
  EXPECT_EQ(position, 99);
  EXPECT_EQ(reader->GetDescription(&out), S_OK);
  EXPECT_EQ(out, mark.Get());
  EXPECT_EQ(reader->Init(BStr(U16(words_)).Get(), nullptr), S_OK);

  // Unprotected methods work; after the handshake the same Init succeeds.
  EXPECT_EQ(reader->LookupQdic(BStr(u"two").Get(), 0, &out), S_OK);
  EXPECT_EQ(out, mark.Get());
  ASSERT_TRUE(Ondrix::PassHandshake(reader.Get()));
  EXPECT_EQ(Init(reader.Get(), U16(words_)), VARIANT_TRUE);
}

TEST_F(MainReader, GoneSetAborts) {
  const fs::path dir = folder_->Path() / "gone";
  fs::create_directory(dir);
  const std::string location = Ondrix::Testing::BuildUncheckedSet(dir, "set", kWordsSource, key_);
  const auto reader = Opened(location);
  const auto unbound = CreateEnabled(CLSID_OXDictionaryDataHandlerMain);
  fs::remove(location + ".oxidx");

  for (IDictionaryReader2* r : {reader.Get(), unbound.Get()}) {
    BStr out;
    LONG position = 0;
    EXPECT_TRUE(ReaderTesting::Eventually([&] { return r->GetDescription(out.Put()) == E_ABORT; }));
    EXPECT_EQ(r->GetTitles(BStr(u"t").Get(), 10, &position, out.Put()), E_ABORT);
    EXPECT_EQ(r->Search(BStr(u"two").Get(), 10, out.Put()), E_ABORT);
    EXPECT_EQ(r->Lookup(BStr(u"two").Get(), out.Put()), E_ABORT);
    EXPECT_EQ(out.Get(), nullptr);
  }
  fs::remove_all(dir);
}

// A reader keeps its set open between calls; a set changed on disk in between is answered as
// a reader opened after the change answers it. The other set has the same description values,
// which a reader takes at Init.
TEST_F(MainReader, ChangedSetAnswersAsAFreshOpen) {
  constexpr char kOtherSource[] =
      "lcid\t1062\n"
      "description\t<resource id=\"W1\" type=\"main\" order=\"2\"/>\n"
      "entry\tother\t<entry ><t>other two</t></entry>\n"
      "fwd\ttwo\ttwo\tother\t0\t1\t1\t50\t1\n"
      "fwd\ttwofold\ttwofold\tother\t0\t2\t2\t50\t1\n";
  const fs::path dir = folder_->Path() / "changed";
  const std::string other = Ondrix::Testing::BuildSet(folder_->Path(), "other", kOtherSource, key_);
  const auto copyOver = [&](const std::string& base, const char* ext) {
    std::ifstream in(other + ext, std::ios::binary);
    std::ofstream(base + ext, std::ios::binary | std::ios::in) << in.rdbuf();  // same inode
  };
  struct Row {
    const char* name;
    std::function<void(const std::string& base)> change;
  };
  const Row rows[] = {
      {"both files renamed over",
       [&](const std::string& base) {
         for (const char* ext : {".oxdic", ".oxidx"}) {
           fs::copy_file(other + ext, base + ext + ".new");
           fs::rename(base + ext + ".new", base + ext);
         }
       }},
      {"both files rewritten in place",
       [&](const std::string& base) {
         copyOver(base, ".oxdic");
         copyOver(base, ".oxidx");
       }},
      {"index truncated in place",
       [](const std::string& base) { fs::resize_file(base + ".oxidx", 6); }},
      {"data truncated in place",
       [](const std::string& base) { fs::resize_file(base + ".oxdic", 40); }},
      {"data removed", [](const std::string& base) { fs::remove(base + ".oxdic"); }},
      {"index removed", [](const std::string& base) { fs::remove(base + ".oxidx"); }},
  };
  struct Answer {
    HRESULT lookup, titles;
    std::u16string entries, list;
    LONG position;
    bool operator==(const Answer&) const = default;
  };
  const auto ask = [](IDictionaryReader2* reader) {
    Answer answer{};
    BStr out, list;
    answer.lookup = reader->Lookup(BStr(u"two").Get(), out.Put());
    answer.entries = out.Str();
    answer.position = -7;
    answer.titles = reader->GetTitles(BStr(u"tw").Get(), 10, &answer.position, list.Put());
    answer.list = Bars(list.Str());
    return answer;
  };
  for (const Row& row : rows) {
    fs::remove_all(dir);
    fs::create_directory(dir);
    const std::string base = Ondrix::Testing::BuildUncheckedSet(dir, "set", kWordsSource, key_);
    const auto kept = Opened(base);
    const Answer before = ask(kept.Get());
    ASSERT_EQ(before.lookup, S_OK) << row.name;
    row.change(base);
    const auto fresh = CreateEnabled(CLSID_OXDictionaryDataHandlerMain);
    Init(fresh.Get(), U16(base));
    const Answer want = ask(fresh.Get());
    EXPECT_FALSE(want == before) << row.name << ": the change must show";
    Answer got;
    EXPECT_TRUE(ReaderTesting::Eventually([&] { return (got = ask(kept.Get())) == want; }))
        << row.name;
    EXPECT_EQ(got.lookup, want.lookup) << row.name;
    EXPECT_EQ(Shown(got.entries), Shown(want.entries)) << row.name;
    EXPECT_EQ(got.titles, want.titles) << row.name;
    EXPECT_EQ(Shown(got.list), Shown(want.list)) << row.name;
    EXPECT_EQ(got.position, want.position) << row.name;
  }
  fs::remove_all(dir);
}

TEST_F(MainReader, MissingFileKeyOpensNothing) {
  Ondrix::RegKey keys;
  ASSERT_EQ(Ondrix::RegKey::Open(Ondrix::RegRoot::CurrentUser, Ondrix::kSecretsKey,
                                 Ondrix::RegAccess::Write, &keys),
            ERROR_SUCCESS);
  ASSERT_EQ(keys.DeleteValue(Ondrix::kDictionaryFileKey), ERROR_SUCCESS);
  Opened(words_, VARIANT_FALSE);
}

TEST_F(MainReader, NullArguments) {
  const auto reader = CreateEnabled(CLSID_OXDictionaryDataHandlerMain);
  BStr text(u"two");
  BStr out;
  LONG position = 0;
  VARIANT_BOOL success = 0;
  struct Row {
    const char* call;
    HRESULT actual, expected;
  };
  const Row rows[] = {
      {"Init location", reader->Init(nullptr, &success), E_INVALIDARG},
      {"Init success", reader->Init(text.Get(), nullptr), E_INVALIDARG},
      {"GetDescription", reader->GetDescription(nullptr), E_INVALIDARG},
      {"GetTitles start", reader->GetTitles(nullptr, 10, &position, out.Put()), E_INVALIDARG},
      {"GetTitles position", reader->GetTitles(text.Get(), 10, nullptr, out.Put()), E_INVALIDARG},
      {"GetTitles titles", reader->GetTitles(text.Get(), 10, &position, nullptr), E_INVALIDARG},
      {"Search query", reader->Search(nullptr, 10, out.Put()), E_POINTER},
      {"Search results", reader->Search(text.Get(), 10, nullptr), E_POINTER},
      {"Lookup word", reader->Lookup(nullptr, out.Put()), E_POINTER},
      {"Lookup result", reader->Lookup(text.Get(), nullptr), E_POINTER},
      {"LookupQdic", reader->LookupQdic(text.Get(), 0, nullptr), E_INVALIDARG},
      {"SetProfileManager", reader->SetProfileManager(nullptr), E_INVALIDARG},
      {"GetSecurityKey", reader->GetSecurityKey(nullptr), E_INVALIDARG},
      {"Enable success", reader->Enable(text.Get(), nullptr), E_INVALIDARG},
  };
  for (const Row& row : rows) EXPECT_EQ(row.actual, row.expected) << row.call;
}

}  // namespace
