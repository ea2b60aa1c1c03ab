// The web dictionary reader through the registry, run from a folder without "QDR.xml": Init,
// the empty description and the methods it does not offer; and the description file read
// directly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/paths.h"
#include "wordhold/readers.h"
#include "wordhold/tests/reader_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace ReaderTesting;
using Ondrix::BStr;

using WebReader = RegisteredWordhold;

TEST_F(WebReader, InitTakesAnyLocation) {
  const auto reader = CreateEnabled(CLSID_OXDictionaryDataHandlerWeb);
  for (const std::u16string location : {u"https://terms.example/", u"", u"*Rev"}) {
    VARIANT_BOOL success = VARIANT_FALSE;
    EXPECT_EQ(reader->Init(BStr(location).Get(), &success), S_OK);
    EXPECT_EQ(success, VARIANT_TRUE);
  }
  VARIANT_BOOL success = 7;
  EXPECT_EQ(reader->Init(nullptr, &success), E_INVALIDARG);
  EXPECT_EQ(reader->Init(BStr(u"x").Get(), nullptr), E_INVALIDARG);
  // The handshake is not needed.
  const auto unchecked = Create(CLSID_OXDictionaryDataHandlerWeb);
  EXPECT_EQ(unchecked->Init(BStr(u"x").Get(), &success), S_OK);
  EXPECT_EQ(success, VARIANT_TRUE);
}

TEST_F(WebReader, NoDescriptionFileGivesAnEmptyText) {
  ASSERT_FALSE(fs::exists(Ondrix::ProgramFolder() / "QDR.xml"))
      << "this program must run from a folder without QDR.xml";
  const auto reader = Create(CLSID_OXDictionaryDataHandlerWeb);
  BStr description(u"untouched");
  EXPECT_EQ(reader->GetDescription(description.Put()), S_OK);
  EXPECT_NE(description.Get(), nullptr);
  EXPECT_EQ(description.View(), u"");
  EXPECT_EQ(reader->GetDescription(nullptr), E_INVALIDARG);
}

TEST_F(WebReader, OtherMethodsAreNotOffered) {
  const auto reader = CreateEnabled(CLSID_OXDictionaryDataHandlerWeb);
  BStr mark(u"untouched");
  BSTR out = mark.Get();
  LONG position = 99;
  BStr text(u"word");
  struct Row {
    const char* call;
    HRESULT actual;
  };
  const Row rows[] = {
      {"GetTitles", reader->GetTitles(text.Get(), 10, &position, &out)},
      {"Search", reader->Search(text.Get(), 10, &out)},
      {"Lookup", reader->Lookup(text.Get(), &out)},
      {"LookupQdic", reader->LookupQdic(text.Get(), 1, &out)},
      {"SetProfileManager", reader->SetProfileManager(reader.Get())},
  };
  for (const Row& row : rows) EXPECT_EQ(row.actual, E_NOTIMPL) << row.call;
  EXPECT_EQ(out, mark.Get());
  EXPECT_EQ(position, 99);
}

TEST(WebDescriptionFile, Contents) {
  Ondrix::Testing::TempDir dir;
  struct Row {
    const char* name;
    std::string bytes;
    std::u16string expected;
  };
  const Row rows[] = {
      {"byte-order mark kept", "\xEF\xBB\xBF<resource/>", u"\uFEFF<resource/>"},
      {"no mark", "<r t=\"v\xC4\x81rds\"/>", u"<r t=\"v\u0101rds\"/>"},
      {"empty", "", u""},
      {"ill-formed UTF-8",
       "a\xFF"
       "b",
       u"a\uFFFDb"},
      {"embedded NUL kept", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
  };
  for (const Row& row : rows) {
    const fs::path file = dir.Path() / "QDR.xml";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << row.bytes;
    EXPECT_EQ(COXDictionaryDataHandlerWeb::ReadDescriptionFile(file), row.expected) << row.name;
  }
  EXPECT_EQ(COXDictionaryDataHandlerWeb::ReadDescriptionFile(dir.Path() / "missing.xml"), u"");
  EXPECT_EQ(COXDictionaryDataHandlerWeb::ReadDescriptionFile(dir.Path()), u"") << "a folder";
}

}  // namespace
