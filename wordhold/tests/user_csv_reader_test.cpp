// The user dictionary reader through IDictionaryReader2, over CSV files written by the tests.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/entry_budget.h"
#include "wordhold/tests/user_csv_fixture.h"

namespace {

namespace fs = std::filesystem;
using Ondrix::BStr;
using Ondrix::ComPtr;
using namespace UserCsvTesting;

constexpr LCID kLatvian = 1062;
constexpr LCID kLithuanian = 1063;
constexpr LCID kEnglish = 1033;
constexpr char kHeader[] = "\xEF\xBB\xBFword;translation;comment\r\n";

class UserCsvReader : public ::testing::Test {
 protected:
  // Writes name.csv and name.xml; returns the CSV path.
  fs::path WriteDictionary(std::string_view csv, LCID langFrom = kLatvian,
                           std::string_view name = "mine") {
    const fs::path path = dir_.Path() / (std::string(name) + ".csv");
    WriteBytes(path, csv);
    WriteBytes(fs::path(path).replace_extension(".xml"), Description(langFrom));
    return path;
  }

  ComPtr<IDictionaryReader2> Loaded(const fs::path& csv, VARIANT_BOOL expected = VARIANT_TRUE) {
    ComPtr<IDictionaryReader2> reader = NewReader();
    VARIANT_BOOL success = 7;
    EXPECT_EQ(reader->Init(BStr(U16(csv)).Get(), &success), S_OK);
    EXPECT_EQ(success, expected) << csv;
    return reader;
  }

  static std::u16string Search(IDictionaryReader2* reader, std::u16string_view query,
                               LONG max = -1) {
    return UserCsvTesting::Search(reader, query, max);
  }

  Ondrix::Testing::TempDir dir_;
};

// Titles as they come, NULs shown as '|'.
std::u16string Bars(std::u16string text) {
  for (char16_t& c : text)
    if (c == u'\0') c = u'|';
  return text;
}

TEST_F(UserCsvReader, LooksUpAWord) {
  const auto reader = Loaded(WriteDictionary(std::string(kHeader) + "cat;kaķis;\r\n"));
  EXPECT_EQ(Lookup(reader.Get(), u"cat"),
            u"<entry resource_id=\"ID\" type=\"user\"><title>cat</title>"
            u"<transl>kaķis</transl></entry>");
  EXPECT_EQ(Lookup(reader.Get(), u"dog"), u"");
}

TEST_F(UserCsvReader, LookupEntries) {
  const auto reader = Loaded(
      WriteDictionary(std::string(kHeader) +
                      "Cat;Kaķis;vārds\r\ncat;kaķis;dzīvnieks\r\ndog;suns;\r\ncat;runcis;\r\n"
                      "less;<b>&lt\x01;\"a\"\"b\"\r\nnote;;only a comment\r\n"));
  struct Row {
    std::u16string query, expected;
  };
  const std::u16string head = u"<entry resource_id=\"ID\" type=\"user\">";
  const Row rows[] = {
      // Equal words keep the file's order; translations come only from exact matches.
      {u"Cat", head + u"<title>Cat</title><transl>Kaķis</transl><comment>vārds</comment></entry>"},
      {u"cat", head + u"<title>Cat</title><transl>kaķis</transl><comment>dzīvnieks</comment>"
                      u"<transl>runcis</transl></entry>"},
      {u"CAT", head + u"<title>Cat</title></entry>"},
      {u"less", head + u"<title>less</title><transl>&lt;b&gt;&amp;lt\uFFFD</transl>"
                       u"<comment>a\"b</comment></entry>"},
      {u"note", head + u"<title>note</title><comment>only a comment</comment></entry>"},
      {u"ca", u""},
  };
  for (const Row& row : rows)
    EXPECT_EQ(Shown(Lookup(reader.Get(), row.query)), Shown(row.expected)) << Shown(row.query);
}

// A word's entry is measured against the entry budgets before it is built: one short of each,
// at it, and one past it (left out, with one event-log line). Its bytes are those of its text
// and attribute values (the id "ID", the type "user", the word and the fields).
TEST_F(UserCsvReader, AWordPastAnEntryBudgetIsLeftOutBeforeItsEntryIsBuilt) {
  const size_t fixedBytes = std::string_view("ID").size() + std::string_view("user").size() + 1;
  struct Row {
    const char* word;
    size_t translationBytes;  // one translation of this many bytes, or
    size_t translations;      // this many one-byte translations
    bool shown;
  };
  const size_t fields = Ondrix::kMaxEntryElements - 2;  // beside the entry and its title
  const Row rows[] = {
      {"a", Ondrix::kMaxEntryBytes - fixedBytes - 1, 1, true},
      {"b", Ondrix::kMaxEntryBytes - fixedBytes, 1, true},
      {"c", Ondrix::kMaxEntryBytes - fixedBytes + 1, 1, false},
      {"d", 1, fields - 1, true},
      {"e", 1, fields, true},
      {"f", 1, fields + 1, false},
  };
  std::string csv = kHeader;
  for (const Row& row : rows)
    for (size_t i = 0; i < row.translations; ++i)
      csv += std::string(row.word) + ";" + std::string(row.translationBytes, 'x') + ";\r\n";
  const auto reader = Loaded(WriteDictionary(csv));
  const std::string log = (dir_.Path() / "events.log").string();
  setenv("ONDRIX_EVENTLOG_FILE", log.c_str(), 1);
  for (const Row& row : rows) {
    const std::u16string entry = Lookup(reader.Get(), Ondrix::Utf8ToUtf16(row.word));
    EXPECT_EQ(!entry.empty(), row.shown) << row.word;
    if (row.shown) {
      EXPECT_TRUE(entry.starts_with(u"<entry resource_id=\"ID\" type=\"user\"><title>"));
    }
  }
  unsetenv("ONDRIX_EVENTLOG_FILE");
  const std::string events = ReadBytes(log);
  EXPECT_EQ(std::count(events.begin(), events.end(), '\n'), 2) << events;
  for (const auto& [word, cost] :
       {std::pair{"c", Ondrix::EntryCost::kTooLong}, {"f", Ondrix::EntryCost::kTooManyElements}})
    EXPECT_NE(events.find("an entry of \"ID\" for \"" + std::string(word) + "\" " +
                          Ondrix::EntryCostText(cost)),
              std::string::npos)
        << events;
}

TEST_F(UserCsvReader, TitlesAroundTheStart) {
  const auto reader = Loaded(WriteDictionary(std::string(kHeader) +
                                             "gnu\r\nfox\r\neel\r\ndog\r\ncow\r\ncat\r\nbee\r\n"
                                             "ant\r\ncow\r\n"));
  struct Row {
    std::u16string start;
    LONG max;
    std::u16string titles;
    LONG position;
  };
  const Row rows[] = {
      {u"ca", 20, u"ant|bee|cat|cow|dog|eel|fox|gnu||", 8},
      {u"zz", 20, u"cow|dog|eel|fox|gnu||", -1},
      {u"ca", 3, u"ant|bee|cat||", 8},
      {u"ca", -1, u"ant|bee|cat|cow|dog|eel|fox|gnu||", 8},
      {u"gnu", 2, u"cat|cow||", -1},  // found, but not among the first two titles
      {u"CA", 20, u"ant|bee|cat|cow|dog|eel|fox|gnu||", -1},
      {u"", 4, u"ant|bee|cat|cow||", 0},
      {u"ca", 0, u"|", -1},
  };
  for (const Row& row : rows) {
    const Titles titles = GetTitles(reader.Get(), row.start, row.max);
    EXPECT_EQ(Shown(Bars(titles.text)), Shown(row.titles))
        << Shown(row.start) << " max " << row.max;
    EXPECT_EQ(titles.position, row.position) << Shown(row.start) << " max " << row.max;
  }
}

TEST_F(UserCsvReader, TitlesOfAnEmptyDictionary) {
  const auto reader = Loaded(WriteDictionary(kHeader));
  const Titles titles = GetTitles(reader.Get(), u"a", 10);
  EXPECT_EQ(titles.text, std::u16string(1, u'\0'));
  EXPECT_EQ(titles.position, -1);
}

TEST_F(UserCsvReader, SearchScoresExactAndWholeWordHits) {
  const auto simple = Loaded(
      WriteDictionary(std::string(kHeader) + "cat\r\ncatalog\r\nwild cat\r\n", kLatvian, "simple"));
  EXPECT_EQ(Search(simple.Get(), u"cat"), u"Zcat\t2wild cat\t");

  const auto reader = Loaded(
      WriteDictionary(std::string(kHeader) + "wild cat\r\ncatalog\r\ncat\r\ncat\r\ncat-fish\r\n"));
  EXPECT_EQ(Search(reader.Get(), u"cat"), u"Zcat\t2cat-fish\t2wild cat\t");
  EXPECT_EQ(Search(reader.Get(), u"cat", 2), u"Zcat\t2cat-fish\t");
  EXPECT_EQ(Search(reader.Get(), u"cat", 0), u"");
  EXPECT_EQ(Search(reader.Get(), u"horse"), u"");
}

TEST_F(UserCsvReader, MissingCsvGivesEmptyAnswers) {
  const fs::path csv = WriteDictionary(std::string(kHeader) + "cat;kaķis;\r\n");
  const auto reader = Loaded(csv);
  fs::remove(csv);
  EXPECT_EQ(Lookup(reader.Get(), u"cat"), u"");
  EXPECT_EQ(Search(reader.Get(), u"cat"), u"");
  BStr titles;
  LONG position = 5;
  ASSERT_EQ(reader->GetTitles(BStr(u"c").Get(), 10, &position, titles.Put()), S_OK);
  EXPECT_EQ(position, -1);
  ASSERT_NE(titles.Get(), nullptr);
  EXPECT_EQ(titles.Length(), 0u);
}

TEST_F(UserCsvReader, InitFailures) {
  struct Row {
    const char* name;
    std::string csv;
    std::string description;  // empty: no description file
  };
  const std::string good = std::string(kHeader) + "cat;kaķis;\r\n";
  const std::string description = Description(kLatvian);
  const Row rows[] = {
      {"no description", good, ""},
      {"empty description", good, std::string()},
      {"no lang_from", good, "<resource id=\"ID\" type=\"user\"/>"},
      {"no type", good, "<resource id=\"ID\" lang_from=\"1062\"/>"},
      {"no id", good, "<resource lang_from=\"1062\" type=\"user\"/>"},
      {"unterminated id", good, "<resource lang_from=\"1062\" type=\"user\" id=\"ID"},
      {"empty CSV", "", description},
      {"no line end", "word;translation;comment", description},
      {"no separator", "word translation\ncat\n", description},
      {"four fields", std::string(kHeader) + "a;b;c;d\r\n", description},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& row = rows[i];
    const fs::path csv = dir_.Path() / ("case" + std::to_string(i) + ".csv");
    WriteBytes(csv, row.csv);
    if (i != 0) WriteBytes(fs::path(csv).replace_extension(".xml"), row.description);
    ComPtr<IDictionaryReader2> reader = NewReader();
    VARIANT_BOOL success = VARIANT_TRUE;
    EXPECT_EQ(reader->Init(BStr(U16(csv)).Get(), &success), S_OK) << row.name;
    EXPECT_EQ(success, VARIANT_FALSE) << row.name;
  }
  ComPtr<IDictionaryReader2> reader = NewReader();
  const fs::path missing = dir_.Path() / "missing.csv";
  WriteBytes(fs::path(missing).replace_extension(".xml"), description);
  VARIANT_BOOL success = VARIANT_TRUE;
  EXPECT_EQ(reader->Init(BStr(U16(missing)).Get(), &success), S_OK);
  EXPECT_EQ(success, VARIANT_FALSE);
}

TEST_F(UserCsvReader, DescriptionText) {
  const fs::path csv = WriteDictionary(kHeader);
  const std::string description = Description(kLatvian);
  WriteBytes(fs::path(csv).replace_extension(".xml"), description + std::string("\0tail", 5));
  // A description the reader cannot write to loads all the same.
  chmod(fs::path(csv).replace_extension(".xml").c_str(), 0444);
  const auto reader = Loaded(csv);
  BStr text;
  ASSERT_EQ(reader->GetDescription(text.Put()), S_OK);
  EXPECT_EQ(text.View(), Ondrix::Utf8ToUtf16(description));
  EXPECT_EQ(text.View().front(), u'\uFEFF');

  const auto unbound = NewReader();
  EXPECT_EQ(unbound->GetDescription(text.Put()), E_ABORT);
}

TEST_F(UserCsvReader, ArgumentsAndHandshake) {
  const auto reader = Loaded(WriteDictionary(kHeader));
  VARIANT_BOOL success;
  BStr text;
  LONG position;
  EXPECT_EQ(reader->Init(nullptr, &success), E_INVALIDARG);
  EXPECT_EQ(reader->Init(BStr(u"x").Get(), nullptr), E_INVALIDARG);
  EXPECT_EQ(reader->GetDescription(nullptr), E_INVALIDARG);
  EXPECT_EQ(reader->GetTitles(nullptr, 1, &position, text.Put()), E_INVALIDARG);
  EXPECT_EQ(reader->GetTitles(BStr(u"a").Get(), 1, nullptr, text.Put()), E_INVALIDARG);
  EXPECT_EQ(reader->GetTitles(BStr(u"a").Get(), 1, &position, nullptr), E_INVALIDARG);
  EXPECT_EQ(reader->Search(nullptr, 1, text.Put()), E_POINTER);
  EXPECT_EQ(reader->Search(BStr(u"a").Get(), 1, nullptr), E_POINTER);
  EXPECT_EQ(reader->Lookup(nullptr, text.Put()), E_POINTER);
  EXPECT_EQ(reader->Lookup(BStr(u"a").Get(), nullptr), E_POINTER);

  ASSERT_EQ(reader->GetSecurityKey(text.Put()), S_OK);
  EXPECT_EQ(text.Length(), 0u);
  success = VARIANT_FALSE;
  EXPECT_EQ(reader->Enable(BStr(u"anything").Get(), &success), S_OK);
  EXPECT_EQ(success, VARIANT_TRUE);
  EXPECT_EQ(reader->SetProfileManager(nullptr), S_OK);
  BSTR untouched = reinterpret_cast<BSTR>(&success);
  EXPECT_EQ(reader->LookupQdic(BStr(u"a").Get(), 1, &untouched), S_OK);
  EXPECT_EQ(untouched, reinterpret_cast<BSTR>(&success));
}

TEST_F(UserCsvReader, FailedLoadKeepsThePreviousRecords) {
  const fs::path csv = WriteDictionary(std::string(kHeader) + "cat;kaķis;\r\n");
  const auto reader = Loaded(csv);
  WriteBytes(csv, std::string(kHeader) + "dog;suns;\r\na;b;c;d\r\n");
  VARIANT_BOOL success = VARIANT_TRUE;
  ASSERT_EQ(reader->Init(BStr(U16(csv)).Get(), &success), S_OK);
  EXPECT_EQ(success, VARIANT_FALSE);
  EXPECT_NE(Lookup(reader.Get(), u"cat"), u"");
  EXPECT_EQ(Lookup(reader.Get(), u"dog"), u"");
}

TEST_F(UserCsvReader, FailedReloadAbortsOnceThenServesTheLoadedRecords) {
  const fs::path csv = WriteDictionary(std::string(kHeader) + "cat;kaķis;\r\n");
  const auto reader = Loaded(csv);
  WriteBytes(csv, std::string(kHeader) + "dog;suns;x;y\r\n");
  Lookup(reader.Get(), u"cat", E_ABORT);
  EXPECT_NE(Lookup(reader.Get(), u"cat"), u"");
}

TEST_F(UserCsvReader, SeesLinesWrittenOnDiskBetweenLookups) {
  const fs::path csv = WriteDictionary(std::string(kHeader) + "cat;kaķis;\r\n");
  const auto reader = Loaded(csv);
  EXPECT_EQ(Lookup(reader.Get(), u"dog"), u"");
  std::ofstream(csv, std::ios::binary | std::ios::app) << "dog;suns;\r\n";
  EXPECT_EQ(Lookup(reader.Get(), u"dog"),
            u"<entry resource_id=\"ID\" type=\"user\"><title>dog</title>"
            u"<transl>suns</transl></entry>");
  EXPECT_EQ(Bars(GetTitles(reader.Get(), u"d", -1).text), u"cat|dog||");
}

// In Lithuanian "y" sorts with "i"; in English after "x". Each reader keeps its own order
// and finds all its words, whichever was loaded last.
TEST_F(UserCsvReader, EachReaderKeepsItsOwnLanguage) {
  const std::string words = std::string(kHeader) + "ja\r\nyb\r\nia\r\nic\r\nk\r\nx\r\n";
  const auto lithuanian = Loaded(WriteDictionary(words, kLithuanian, "lt"));
  const auto english = Loaded(WriteDictionary(words, kEnglish, "en"));
  EXPECT_EQ(Bars(GetTitles(lithuanian.Get(), u"", -1).text), u"ia|yb|ic|ja|k|x||");
  EXPECT_EQ(Bars(GetTitles(english.Get(), u"", -1).text), u"ia|ic|ja|k|x|yb||");
  for (const auto* word : {u"ja", u"yb", u"ia", u"ic", u"k", u"x"}) {
    EXPECT_NE(Lookup(lithuanian.Get(), word), u"") << Shown(word);
    EXPECT_NE(Lookup(english.Get(), word), u"") << Shown(word);
  }
}

TEST_F(UserCsvReader, LeadingSpacesRewriteTheFileInTheStandardForm) {
  const fs::path csv = WriteDictionary(
      "word,translation,comment\nzebra,\"line\nbreak\"\n   cat,ka\xC4\xB7is\nab;c,d,\"say "
      "\"\"hi\"\"\"\n");
  const auto reader = Loaded(csv);
  EXPECT_EQ(ReadBytes(csv), std::string(kHeader) +
                                "zebra;\"line\r\nbreak\";\r\n"
                                "cat;ka\xC4\xB7is;\r\n"
                                "\"ab;c\";d;\"say \"\"hi\"\"\"\r\n");
  // The rewritten file loads again as the same records, without another rewrite.
  const std::string rewritten = ReadBytes(csv);
  const auto again = Loaded(csv);
  EXPECT_EQ(ReadBytes(csv), rewritten);
  for (IDictionaryReader2* r : {reader.Get(), again.Get()}) {
    EXPECT_EQ(Lookup(r, u"zebra"),
              u"<entry resource_id=\"ID\" type=\"user\"><title>zebra</title>"
              u"<transl>line\nbreak</transl></entry>");
    EXPECT_NE(Lookup(r, u"ab;c"), u"");
  }
}

TEST_F(UserCsvReader, FailedRewriteLeavesTheFileAsItWas) {
  const std::string original = "word;translation;comment\n   cat;ka\xC4\xB7is\n";
  const fs::path csv = WriteDictionary(original);
  ComPtr<IDictionaryReader2> reader;
  {
    const FileSizeLimit limit(8);
    reader = Loaded(csv);
  }
  EXPECT_EQ(ReadBytes(csv), original);
  EXPECT_EQ(FileNames(dir_.Path()), (std::vector<std::string>{"mine.csv", "mine.xml"}));
  EXPECT_NE(Lookup(reader.Get(), u"cat"), u"");
}

}  // namespace
