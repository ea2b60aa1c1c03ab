// The CSV text of user dictionaries: reading records, quoting fields, whole-word scores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wordhold/tests/user_csv_fixture.h"
#include "wordhold/user_csv.h"

namespace {

using Ondrix::CsvLine;
using Ondrix::CsvRecordReader;
using Ondrix::UserCsvRecord;
using UserCsvTesting::Shown;

// Every record of a file, or "<fourth field>" where a line has one, as one line of text.
std::string ParsedRecords(std::string_view bytes, bool* leadingSpace = nullptr) {
  const char separator = Ondrix::FindCsvSeparator(bytes);
  if (!separator) return "<no separator>";
  CsvRecordReader reader(bytes, separator);
  std::string out;
  for (UserCsvRecord record;;) {
    const CsvLine line = reader.Next(&record);
    if (line == CsvLine::kEnd) break;
    if (line == CsvLine::kExtraField) {
      out += "<fourth field>";
      continue;
    }
    out += "[" + Shown(record.word) + "|" + Shown(record.translation) + "|" +
           Shown(record.comment) + "]";
  }
  if (leadingSpace) *leadingSpace = reader.LeadingSpaceSeen();
  return out;
}

std::vector<UserCsvRecord> Records(std::string_view bytes) {
  CsvRecordReader reader(bytes, Ondrix::FindCsvSeparator(bytes));
  std::vector<UserCsvRecord> records;
  for (UserCsvRecord record; reader.Next(&record) == CsvLine::kRecord;) records.push_back(record);
  return records;
}

TEST(UserCsvFormat, ParsingTable) {
  struct Row {
    const char* name;
    std::string bytes;
    std::string expected;
    bool leadingSpace = false;
  };
  const Row rows[] = {
      {"standard file", "\xEF\xBB\xBFword;translation;comment\r\ncat;ka\xC4\xB7is;\r\n",
       "[cat|ka\\u0137is|]"},
      {"quoted fields", "word;translation;comment\n\"a;b\";\"say \"\"hi\"\"\";x\n",
       "[a;b|say \"hi\"|x]"},
      {"comma header makes ',' the separator", "word,translation,comment\na;b,c\n", "[a;b|c|]"},
      {"tab separator", "word\ttranslation\tcomment\ncat\tdog\tpet\n", "[cat|dog|pet]"},
      {"separator found anywhere, header included", "header\ncat,dog;x\n", "[cat|dog;x|]"},
      {"last line without LF", "h;\r\nant;a\r\ncat", "[ant|a|][cat||]"},
      {"empty remainder adds nothing", "h;\ncat\n", "[cat||]"},
      {"blank line is an empty record", "h;\ncat;a\n\ndog;b\n", "[cat|a|][||][dog|b|]"},
      {"header only", "h;\n", ""},
      {"no line end at all", "word;translation;comment", ""},
      {"unclosed quote runs to the end", "h;\n\"cat;a\ndog;b", "[cat;a\\u000Adog;b||]"},
      {"quote at the very end closes", "h;\ncat;\"a\"", "[cat|a|]"},
      {"text after the closing quote is appended", "h;\n\"ab\"cd;e\n", "[abcd|e|]"},
      {"quote inside an unquoted field is kept", "h;\nsa\"y;x\n", "[sa\"y|x|]"},
      {"CR dropped everywhere, also inside quotes", "h;\r\n\"a\r\nb\";c\r\r\n", "[a\\u000Ab|c|]"},
      {"leading spaces dropped, trailing kept", "h;\n   cat  ; a \n", "[cat  |a |]", true},
      {"spaces before an opening quote", "h;\n  \" x\";y\n", "[ x|y|]", true},
      {"fourth field", "h;\na;b;c;d\nok\n", "<fourth field>[ok||]"},
      {"separator after the comment is a fourth field", "h;\na;b;c;\n", "<fourth field>"},
      {"ill-formed UTF-8 becomes U+FFFD", "h;\nk\xFFz;a\n", "[k\\uFFFDz|a|]"},
      {"CR between split bytes does not join them", "h;\n\xC4\r\xB7;a\n", "[\\uFFFD\\uFFFD|a|]"},
      {"NUL is an ordinary character", std::string("h;\na\0b;c\n", 9), "[a\\u0000b|c|]"},
  };
  for (const Row& row : rows) {
    bool leadingSpace = false;
    EXPECT_EQ(ParsedRecords(row.bytes, &leadingSpace), row.expected)
        << row.name << "\n  input: " << Shown(Ondrix::Utf8ToUtf16(row.bytes));
    EXPECT_EQ(leadingSpace, row.leadingSpace) << row.name;
  }
}

TEST(UserCsvFormat, NoSeparatorIsFound) {
  EXPECT_EQ(Ondrix::FindCsvSeparator("word translation\ncat dog\n"), '\0');
  EXPECT_EQ(Ondrix::FindCsvSeparator("a\tb;c,d"), '\t');
}

TEST(UserCsvFormat, RecordSpansCoverTheLine) {
  const std::string bytes = "h;\r\ncat;a\r\n\"x\r\ny\";b\r\nlast";
  CsvRecordReader reader(bytes, ';');
  UserCsvRecord record;
  const std::pair<std::string, std::string> expected[] = {
      {"cat;a", "\r\n"}, {"\"x\r\ny\";b", "\r\n"}, {"last", ""}};
  for (const auto& [text, after] : expected) {
    ASSERT_EQ(reader.Next(&record), CsvLine::kRecord);
    const size_t start = reader.RecordStart(), end = reader.RecordEnd();
    EXPECT_EQ(bytes.substr(start, end - start), text + (after.empty() ? "" : "\r"));
  }
  EXPECT_EQ(reader.Next(&record), CsvLine::kEnd);
}

TEST(UserCsvFormat, QuoteCsvField) {
  struct Row {
    std::u16string field;
    char16_t separator;
    std::u16string expected;
  };
  const Row rows[] = {
      {u"a;b", u';', u"\"a;b\""},
      {u"say \"hi\"", u';', u"\"say \"\"hi\"\"\""},
      {u"kaķis", u';', u"kaķis"},
      {u"a,b", u';', u"a,b"},
      {u"a,b", u',', u"\"a,b\""},
      {u"a\tb", u'\t', u"\"a\tb\""},
      {u"line\nbreak", u';', u"\"line\nbreak\""},
      {u"cr\r", u';', u"\"cr\r\""},
      {u" lead", u';', u"\" lead\""},
      {u"trail ", u';', u"trail "},
      {u"", u';', u""},
  };
  for (const Row& row : rows)
    EXPECT_EQ(Ondrix::QuoteCsvField(row.field, row.separator), row.expected)
        << "field: " << Shown(row.field) << " separator " << Shown({&row.separator, 1});
}

TEST(UserCsvFormat, QuotedFieldsAreWrittenBackAsTheyStood) {
  const std::string line = "\"a;b\";\"say \"\"hi\"\"\";x";
  const std::vector<UserCsvRecord> records = Records("h;\n" + line + "\n");
  ASSERT_EQ(records.size(), 1u);
  std::string written;
  Ondrix::AppendCsvLine(&written, records[0], u';');
  EXPECT_EQ(written, line + "\r\n");
}

// What the rewrite produces reads back as the same records, whatever the source looked like.
TEST(UserCsvFormat, StandardFormReadsBackAsTheSameRecords) {
  const std::string sources[] = {
      "word,translation,comment\n   cat,ka\xC4\xB7is\nab;c,\"x\ny\"\n",
      "h;\n\"  spaced\";\" \"\"q\"\" \";\n\n;;\n",
      "h;\n\"unclosed;\nstill\"\"open",
      "h\tx\n\"a\"\"\"\t\"b\"\"\"\n",
  };
  for (const std::string& source : sources) {
    const std::vector<UserCsvRecord> records = Records(source);
    const std::string standard = Ondrix::StandardCsvFile(records);
    EXPECT_TRUE(standard.starts_with("\xEF\xBB\xBFword;translation;comment\r\n"));
    EXPECT_EQ(ParsedRecords(standard), ParsedRecords(source))
        << "source: " << Shown(Ondrix::Utf8ToUtf16(source));
  }
}

TEST(UserCsvFormat, WholeWordScore) {
  struct Row {
    std::u16string word, query;
    int expected;
  };
  const Row rows[] = {
      {u"wild cat", u"cat", 50},  {u"catalog", u"cat", 0},   {u"cat-fish", u"cat", 50},
      {u"a.cat!", u"cat", 50},    {u"x,cat?y", u"cat", 50},  {u"cat;", u"cat", 50},
      {u"bobcat cat", u"cat", 0}, {u"dog", u"cat", 0},       {u"cat", u"cat", 50},
      {u"Cat", u"cat", 0},        {u"wild\tcat", u"cat", 0},
  };
  for (const Row& row : rows)
    EXPECT_EQ(Ondrix::WholeWordScore(row.word, row.query), row.expected)
        << Shown(row.word) << " / " << Shown(row.query);
}

}  // namespace
