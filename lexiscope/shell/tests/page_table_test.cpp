#include "lexiscope/shell/page_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "lexiscope/shell/native_bridge.h"
#include "platform/resources.h"

namespace Lexiscope {
namespace {

struct Row {
  std::string host, path, mime;
  uint32_t id;
};

std::vector<Row> ReadFixture() {
  std::ifstream in(LEXISCOPE_SHELL_TEST_DATA "/page_table.tsv");
  std::vector<Row> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::stringstream fields(line);
    Row row;
    std::string id;
    std::getline(fields, row.host, '\t');
    std::getline(fields, row.path, '\t');
    std::getline(fields, id, '\t');
    std::getline(fields, row.mime, '\t');
    row.id = static_cast<uint32_t>(std::stoul(id));
    rows.push_back(row);
  }
  return rows;
}

TEST(PageTableTest, MatchesTheTypedTableRowForRow) {
  const std::vector<Row> rows = ReadFixture();
  ASSERT_EQ(rows.size(), kPageCount);
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::string address = "lexiscope://" + rows[i].host + "/" + rows[i].path;
    EXPECT_EQ(PageTable[i].address, address) << "row " << i;
    EXPECT_EQ(PageTable[i].id, rows[i].id) << address;
    EXPECT_EQ(PageTable[i].mime, rows[i].mime) << address;

    std::string_view mime = "untouched";
    EXPECT_EQ(FindPageResource(address, &mime), rows[i].id) << address;
    EXPECT_EQ(mime, rows[i].mime) << address;
    const auto bytes = LoadPageResource(rows[i].id);
    ASSERT_TRUE(bytes) << address;
    EXPECT_FALSE(bytes->empty()) << address;
  }
}

TEST(PageTableTest, FindsOnlyExactAddresses) {
  struct Case {
    const char* address;
    uint32_t id;
  };
  const Case cases[] = {
      {"lexiscope://compact/", 59409},
      {"lexiscope://default/", 59422},
      {"lexiscope://default/dict.settings.html", 3280},
      {"lexiscope://default/dict.settings.js", 3287},
      {"lexiscope://compact/dict.ui.js", 59413},
      {"lexiscope://default/dict.ui.js", 59426},
      {"lexiscope://default/dict.full.html?x=1", 0},
      {"lexiscope://default/dict.full.html#top", 0},
      {"lexiscope://default/DICT.FULL.HTML", 0},
      {"LEXISCOPE://default/dict.full.html", 0},
      {"lexiscope://default", 0},
      {"lexiscope://compact", 0},
      {"lexiscope://compact/dict.full.html", 0},
      {"http://default/dict.full.html", 0},
      {"lexiscope://default/dict.full.html ", 0},
      {"", 0},
  };
  for (const Case& c : cases) {
    std::string_view mime = "untouched";
    EXPECT_EQ(FindPageResource(c.address, &mime), c.id) << c.address;
    if (c.id == 0) {
      EXPECT_EQ(mime, "untouched") << c.address;
    }
  }
  std::string_view mime;
  FindPageResource("lexiscope://compact/Images/301.gif", &mime);
  EXPECT_EQ(mime, "image/png");
}

TEST(PageTableTest, LoadsNothingForUnknownIds) {
  EXPECT_FALSE(LoadPageResource(0));
  EXPECT_FALSE(LoadPageResource(1));
  // The low 16 bits name the resource.
  EXPECT_TRUE(LoadPageResource(59422 + 0x10000));
}

TEST(PageTableTest, RastersArePngFiles) {
  for (const PageEntry& entry : PageTable) {
    if (entry.mime != "image/png") continue;
    const auto bytes = LoadPageResource(entry.id);
    ASSERT_TRUE(bytes && bytes->size() > 8) << entry.address;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes->data()) + 1, 3), "PNG")
        << entry.address;
  }
}

// Every page is served with the one shared head: the template's lines up to the title (the
// Content-Security-Policy among them) open it, once, and no head marker is left.
TEST(PageTableTest, EveryPageHasTheSharedHead) {
  std::ifstream in(LEXISCOPE_PAGES_DIR "/page_head.html", std::ios::binary);
  const std::string head((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string opening = head.substr(0, head.find("<title>"));
  ASSERT_NE(opening.find("Content-Security-Policy"), std::string::npos);
  size_t pages = 0;
  for (const PageEntry& entry : PageTable) {
    if (entry.mime != "text/html") continue;
    ++pages;
    const auto bytes = LoadPageResource(entry.id);
    ASSERT_TRUE(bytes) << entry.address;
    const std::string page(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    EXPECT_TRUE(page.starts_with(opening)) << entry.address;
    EXPECT_EQ(page.find("Content-Security-Policy", opening.size()), std::string::npos)
        << entry.address;
    EXPECT_EQ(page.find("page-head"), std::string::npos) << entry.address;
    EXPECT_NE(page.find("<script src=\"purify.min.js\"></script>"), std::string::npos)
        << entry.address;
  }
  EXPECT_EQ(pages, 12u);
}

// Both tables of one program answer: the engine's and the shell's.
TEST(PageTableTest, EngineAndShellTablesLiveSideBySide) {
  EXPECT_TRUE(Ondrix::FindResource(Ondrix::EngineResources(), "XSL", 381u));
  EXPECT_TRUE(Ondrix::FindResource(Ondrix::ShellResources(), "256", 59422u));
  EXPECT_FALSE(Ondrix::FindResource(Ondrix::EngineResources(), "256", 59422u));
  EXPECT_FALSE(Ondrix::FindResource(Ondrix::ShellResources(), "XSL", 381u));
}

TEST(PageTableTest, PageScriptDeclaresTheNativesInOrder) {
  const std::string source(DictExtensionSource());
  ASSERT_FALSE(source.empty());
  for (unsigned char c : source) ASSERT_LT(c, 0x80);
  const std::regex wrapper(
      R"re(m\.(\w+)=function\(([\w,]*)\)\{return call\("(\w+)",\[([\w,]*)\]\);\})re");
  size_t index = 0;
  for (auto it = std::sregex_iterator(source.begin(), source.end(), wrapper);
       it != std::sregex_iterator(); ++it, ++index) {
    ASSERT_LT(index, kNativeCount);
    const std::smatch& m = *it;
    const std::string params = m[2];
    EXPECT_EQ(m[1].str(), kNativeFunctions[index].name);
    EXPECT_EQ(m[3].str(), kNativeFunctions[index].name);
    EXPECT_EQ(m[4].str(), params) << m[1];
    const int count =
        params.empty() ? 0 : 1 + static_cast<int>(std::count(params.begin(), params.end(), ','));
    EXPECT_EQ(count, kNativeFunctions[index].parameters) << m[1];
  }
  EXPECT_EQ(index, kNativeCount);
}

}  // namespace
}  // namespace Lexiscope
