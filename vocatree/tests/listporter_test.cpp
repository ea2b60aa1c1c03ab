// The word-list converter: the conversion of word-list bytes, and the library's export with
// its result codes, loaded from the build folder as the profile manager loads it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/dynlib.h"
#include "platform/testing/test_support.h"
#include "vocatree/outside/listporter/listporter.h"
#include "vocatree/outside/listporter/word_list.h"

namespace {

namespace fs = std::filesystem;
using namespace Ondrix::Testing;

constexpr std::string_view kHeader = "\xEF\xBB\xBFword;translation;comment\r\n";

TEST(WordListToCsv, ConvertsWordListsOfEitherEncoding) {
  using namespace std::string_literals;
  struct Row {
    const char* name;
    std::string list;
    std::string records;  // the lines after the header
  };
  const Row rows[] = {
      {"UTF-8 with LF", "cat\ndog\n", "cat;;\r\ndog;;\r\n"},
      {"UTF-8 with BOM and CR LF",
       "\xEF\xBB\xBF"
       "cat\r\ndog",
       "cat;;\r\ndog;;\r\n"},
      {"UTF-16LE with BOM",
       "\xFF\xFE"
       "c\0a\0t\0\r\0\n\0\x7E\x01"s,
       "cat;;\r\n\xC5\xBE;;\r\n"},
      {"surrogate pair", "\xFF\xFE\x3D\xD8\x00\xDE"s, "\xF0\x9F\x98\x80;;\r\n"},
      {"trimmed, empty lines skipped",
       " \t cat  \r\n\r\n   \n\xC2\xA0"
       "dog\xC2\xA0\n",
       "cat;;\r\ndog;;\r\n"},
      {"separator and quote are quoted", "a;b\nsay \"hi\"\n",
       "\"a;b\";;\r\n\"say \"\"hi\"\"\";;\r\n"},
      {"empty list", "", ""},
      {"BOM only", "\xFF\xFE", ""},
  };
  for (const Row& row : rows) {
    std::string csv = "untouched";
    EXPECT_TRUE(Listporter::WordListToCsv(row.list, &csv)) << row.name;
    EXPECT_EQ(csv, std::string(kHeader) + row.records)
        << row.name << ": input " << HexBytes(row.list) << "\n got " << HexBytes(csv);
  }
}

TEST(WordListToCsv, RefusesWhatIsNoWordList) {
  using namespace std::string_literals;
  struct Row {
    const char* name;
    std::string list;
  };
  const Row rows[] = {
      {"ill-formed UTF-8", "caf\xC3(\n"},
      {"overlong UTF-8", "\xC0\xAF\n"},
      {"encoded surrogate", "\xED\xA0\x80\n"},
      {"UTF-16BE byte-order mark", "\xFE\xFF\0c"s},
      {"UTF-32LE byte-order mark", "\xFF\xFE\0\0c\0\0\0"s},
      {"odd UTF-16 byte count",
       "\xFF\xFE"
       "c\0a"s},
      {"lone high surrogate",
       "\xFF\xFE\x3D\xD8"
       "a\0"s},
      {"lone low surrogate", "\xFF\xFE\x00\xDE"s},
      {"NUL in UTF-8", "ca\0t\n"s},
  };
  for (const Row& row : rows) {
    std::string csv = "untouched";
    EXPECT_FALSE(Listporter::WordListToCsv(row.list, &csv))
        << row.name << ": input " << HexBytes(row.list);
    EXPECT_EQ(csv, "untouched") << row.name;
  }
}

class ListporterLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    library_ = Ondrix::SharedLibrary::Load((BinDir() / "liblistporter.so").string(), &error);
    ASSERT_TRUE(library_.IsLoaded()) << error;
    convert_ =
        reinterpret_cast<FromUDFiletoCSVFunction>(library_.Symbol("FromUDFiletoCSV", &error));
    ASSERT_NE(convert_, nullptr) << error;
  }

  fs::path Write(const char* name, std::string_view bytes) {
    const fs::path path = dir_.Path() / name;
    std::ofstream(path, std::ios::binary).write(bytes.data(), bytes.size());
    return path;
  }

  TempDir dir_;
  Ondrix::SharedLibrary library_;
  FromUDFiletoCSVFunction convert_ = nullptr;
};

TEST_F(ListporterLibrary, WritesANewDictionary) {
  const fs::path list = Write("list.udc", "žodis\n");
  const fs::path csv = dir_.Path() / "out.txt";
  EXPECT_EQ(convert_(list.c_str(), csv.c_str(), kListporterModeCsv), kListporterOk);
  EXPECT_EQ(ReadFileBytes(csv), std::string(kHeader) + "žodis;;\r\n");
}

TEST_F(ListporterLibrary, ReportsEachFailureByItsCode) {
  const fs::path list = Write("list.udc", "word\n");
  const fs::path bad = Write("bad.udc", "\xFF\xFF");
  const fs::path existing = Write("existing.txt", "keep");
  const fs::path fresh = dir_.Path() / "fresh.txt";
  const fs::path noFolder = dir_.Path() / "absent" / "out.txt";
  struct Row {
    const char* name;
    const char* list;
    const char* csv;
    int mode;
    int expected;
  };
  const Row rows[] = {
      {"mode 0", list.c_str(), fresh.c_str(), 0, kListporterBadMode},
      {"mode 2", list.c_str(), fresh.c_str(), 2, kListporterBadMode},
      {"not a word list", bad.c_str(), fresh.c_str(), 1, kListporterBadInput},
      {"missing list", "/nonexistent/list.udc", fresh.c_str(), 1, kListporterBadInput},
      {"null list", nullptr, fresh.c_str(), 1, kListporterBadInput},
      {"list is a folder", dir_.Path().c_str(), fresh.c_str(), 1, kListporterBadInput},
      {"existing output", list.c_str(), existing.c_str(), 1, kListporterCannotWrite},
      {"output folder missing", list.c_str(), noFolder.c_str(), 1, kListporterCannotWrite},
      {"null output", list.c_str(), nullptr, 1, kListporterCannotWrite},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(convert_(row.list, row.csv, row.mode), row.expected) << row.name;
    EXPECT_FALSE(fs::exists(fresh)) << row.name;
  }
  EXPECT_EQ(ReadFileBytes(existing), "keep");
}

}  // namespace
