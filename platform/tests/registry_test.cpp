// Tests of the registry store: exact bytes, names, keys, enumeration, deletion, the classes
// view, transactions, read-only and damaged files, and two processes writing at once.
#include "platform/registry.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/registry_cache.h"
#include "platform/testing/missing_tool.h"
#include "platform/testing/test_support.h"

namespace Ondrix {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using Testing::ScopedRegistry;

Bytes Utf16Bytes(std::u16string_view s) {
  Bytes b;
  for (char16_t c : s) {
    b.push_back(static_cast<uint8_t>(c & 0xFF));
    b.push_back(static_cast<uint8_t>(c >> 8));
  }
  return b;
}

void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class RegistryTest : public ::testing::Test {
 protected:
  RegKey CreateKey(RegRoot root, std::u16string_view path) {
    RegKey k;
    EXPECT_EQ(RegKey::Create(root, path, &k), ERROR_SUCCESS);
    return k;
  }
  ScopedRegistry reg_;
};

// --- Values keep their exact bytes

struct StringBytesCase {
  const char* what;
  Bytes stored;
  LONG queryStringResult;
  std::u16string text;  // what QueryString gives when it succeeds
};

TEST_F(RegistryTest, RegSzBytesComeBackExactly) {
  const StringBytesCase cases[] = {
      {"with terminator", Utf16Bytes(std::u16string(u"abc\0", 4)), ERROR_SUCCESS, u"abc"},
      {"without terminator", Utf16Bytes(u"abc"), ERROR_SUCCESS, u"abc"},
      {"embedded U+0000", Utf16Bytes(std::u16string(u"a\0b\0", 4)), ERROR_SUCCESS,
       std::u16string(u"a\0b", 3)},
      {"two terminators: one is dropped", Utf16Bytes(std::u16string(u"a\0\0", 3)), ERROR_SUCCESS,
       std::u16string(u"a\0", 2)},
      {"empty", {}, ERROR_SUCCESS, u""},
      {"terminator only", {0, 0}, ERROR_SUCCESS, u""},
      {"non-BMP and Latvian", Utf16Bytes(std::u16string(u"Ķēķis \U0001F600\0", 9)), ERROR_SUCCESS,
       u"Ķēķis \U0001F600"},
      {"odd byte count", {0x61, 0x00, 0x62}, ERROR_INVALID_DATA, u""},
  };
  RegKey k = CreateKey(RegRoot::CurrentUser, u"Software\\Bytes");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(k.SetValue(u"v", REG_SZ, c.stored.data(), c.stored.size()), ERROR_SUCCESS);
    DWORD type = 0;
    Bytes back;
    ASSERT_EQ(k.QueryValue(u"v", &type, &back), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(back, c.stored);
    std::u16string text;
    EXPECT_EQ(k.QueryString(u"v", &text), c.queryStringResult);
    if (c.queryStringResult == ERROR_SUCCESS) {
      EXPECT_EQ(text, c.text);
    }
  }
}

TEST_F(RegistryTest, SetStringStoresTheTerminator) {
  RegKey k = CreateKey(RegRoot::CurrentUser, u"Software\\Bytes");
  ASSERT_EQ(k.SetString(u"s", u"Hi"), ERROR_SUCCESS);
  DWORD type = 0;
  Bytes back;
  ASSERT_EQ(k.QueryValue(u"s", &type, &back), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(back, (Bytes{'H', 0, 'i', 0, 0, 0}));
}

TEST_F(RegistryTest, RawValuesOfEveryTypeAndSize) {
  RegKey k = CreateKey(RegRoot::CurrentUser, u"Software\\Raw");
  Bytes big(1 << 20);
  std::mt19937 rng(7);
  for (auto& b : big) b = static_cast<uint8_t>(rng());
  const std::pair<DWORD, Bytes> cases[] = {
      {REG_BINARY, {}},
      {REG_BINARY, {0, 1, 2, 255}},
      {REG_NONE, {9}},
      {REG_MULTI_SZ, Utf16Bytes(std::u16string(u"a\0b\0\0", 5))},
      {REG_EXPAND_SZ, Utf16Bytes(std::u16string(u"%HOME%\0", 7))},
      {0xFFFFFFFF, {1, 2, 3}},
      {REG_BINARY, big},
  };
  for (const auto& [type, data] : cases) {
    ASSERT_EQ(k.SetValue(u"x", type, data.data(), data.size()), ERROR_SUCCESS);
    DWORD t = 0;
    Bytes back{42};
    ASSERT_EQ(k.QueryValue(u"x", &t, &back), ERROR_SUCCESS);
    EXPECT_EQ(t, type);
    EXPECT_EQ(back, data);
  }
  EXPECT_EQ(k.SetValue(u"x", REG_BINARY, nullptr, 3), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryTest, TypedGettersCheckTypeAndSize) {
  RegKey k = CreateKey(RegRoot::CurrentUser, u"Software\\Typed");
  ASSERT_EQ(k.SetDword(u"d", 0x0A0B0C0D), ERROR_SUCCESS);
  DWORD type = 0;
  Bytes raw;
  ASSERT_EQ(k.QueryValue(u"d", &type, &raw), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(raw, (Bytes{0x0D, 0x0C, 0x0B, 0x0A}));
  DWORD d = 0;
  EXPECT_EQ(k.QueryDword(u"d", &d), ERROR_SUCCESS);
  EXPECT_EQ(d, 0x0A0B0C0Du);

  const uint8_t three[] = {1, 2, 3};
  ASSERT_EQ(k.SetValue(u"short", REG_DWORD, three, 3), ERROR_SUCCESS);
  ASSERT_EQ(k.SetString(u"s", u"text"), ERROR_SUCCESS);
  ASSERT_EQ(k.SetValue(u"bin", REG_BINARY, three, 3), ERROR_SUCCESS);
  std::u16string s;
  EXPECT_EQ(k.QueryDword(u"short", &d), ERROR_INVALID_DATA);
  EXPECT_EQ(k.QueryDword(u"s", &d), ERROR_INVALID_DATA);
  EXPECT_EQ(k.QueryString(u"d", &s), ERROR_INVALID_DATA);
  EXPECT_EQ(k.QueryString(u"bin", &s), ERROR_INVALID_DATA);
  EXPECT_EQ(k.QueryDword(u"missing", &d), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(k.QueryString(u"missing", &s), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(k.QueryValue(u"missing", &type, &raw), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, NarrowReadConvertsStringTypesOnly) {
  struct Case {
    const char* what;
    DWORD type;
    Bytes stored;
    std::string narrow;
  };
  const Case cases[] = {
      {"REG_SZ with terminator", REG_SZ, Utf16Bytes(std::u16string(u"C:/lt_a.fst\0", 12)),
       std::string("C:/lt_a.fst\0", 12)},
      {"REG_SZ without terminator", REG_SZ, Utf16Bytes(u"C:/lt_a.fst"), "C:/lt_a.fst"},
      {"REG_SZ beyond Latin-1", REG_SZ, Utf16Bytes(u"/žodžiai"), "/žodžiai"},
      {"REG_EXPAND_SZ is not expanded", REG_EXPAND_SZ, Utf16Bytes(u"%HOME%/x"), "%HOME%/x"},
      {"REG_MULTI_SZ keeps its separators", REG_MULTI_SZ,
       Utf16Bytes(std::u16string(u"a\0b\0\0", 5)), std::string("a\0b\0\0", 5)},
      {"odd trailing byte of a string", REG_SZ, {0x61, 0x00, 0x62}, "a"},
      {"REG_BINARY as stored",
       REG_BINARY,
       {'/', 0xC5, 0xBE, 0, 'x'},
       std::string("/\xC5\xBE\0x", 5)},
      {"REG_DWORD as stored", REG_DWORD, {1, 2, 3, 4}, "\x01\x02\x03\x04"},
  };
  RegKey k = CreateKey(RegRoot::LocalMachine, u"Software\\Narrow");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(k.SetValue(u"v", c.type, c.stored.data(), c.stored.size()), ERROR_SUCCESS);
    DWORD type = 0;
    std::string narrow = "old";
    ASSERT_EQ(k.QueryNarrow(u"v", &type, &narrow), ERROR_SUCCESS);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(narrow, c.narrow);
  }
  std::string narrow = "kept";
  EXPECT_EQ(k.QueryNarrow(u"missing", nullptr, &narrow), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(narrow, "kept");
}

TEST_F(RegistryTest, DefaultValueHasTheEmptyName) {
  RegKey k = CreateKey(RegRoot::CurrentUser, u"Software\\Default");
  ASSERT_EQ(k.SetString(u"", u"dflt"), ERROR_SUCCESS);
  std::u16string s;
  EXPECT_EQ(k.QueryString(u"", &s), ERROR_SUCCESS);
  EXPECT_EQ(s, u"dflt");
}

// --- Names

struct NameCase {
  const char* what;
  std::u16string stored;
  std::u16string lookup;
  bool same;
};

const NameCase kNameCases[] = {
    {"ASCII", u"Value", u"VALUE", true},
    {"Latvian", u"Ķēķis", u"ķĒĶIS", true},
    {"Greek final sigma folds to sigma", u"ΟΔΟΣ", u"οδος", true},
    {"Cyrillic", u"Ёлка", u"ёЛКА", true},
    {"sharp s is not ss (simple folding)", u"Straße", u"STRASSE", false},
    {"different letters", u"abc", u"abd", false},
};

TEST_F(RegistryTest, KeyNamesCompareCaseInsensitivelyAndKeepCase) {
  for (const auto& c : kNameCases) {
    SCOPED_TRACE(c.what);
    RegKey parent = CreateKey(RegRoot::CurrentUser, u"Software\\Names");
    ASSERT_EQ(parent.DeleteTree(u""), ERROR_SUCCESS);
    RegKey k;
    DWORD disp = 0;
    ASSERT_EQ(parent.CreateSub(c.stored, &k, &disp), ERROR_SUCCESS);
    EXPECT_EQ(disp, DWORD{REG_CREATED_NEW_KEY});
    RegKey again;
    EXPECT_EQ(parent.OpenSub(c.lookup, RegAccess::Read, &again),
              c.same ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(parent.CreateSub(c.lookup, &again, &disp), ERROR_SUCCESS);
    EXPECT_EQ(disp, DWORD{c.same ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY});
    std::vector<std::u16string> names;
    ASSERT_EQ(parent.SubKeyNames(&names), ERROR_SUCCESS);
    ASSERT_FALSE(names.empty());
    EXPECT_NE(std::find(names.begin(), names.end(), c.stored), names.end());
    EXPECT_EQ(names.size(), c.same ? 1u : 2u);
  }
}

TEST_F(RegistryTest, ValueNamesCompareCaseInsensitivelyAndKeepCase) {
  for (const auto& c : kNameCases) {
    SCOPED_TRACE(c.what);
    RegKey k = CreateKey(RegRoot::CurrentUser, u"Software\\ValueNames");
    ASSERT_EQ(k.DeleteTree(u""), ERROR_SUCCESS);
    ASSERT_EQ(k.SetDword(c.stored, 1), ERROR_SUCCESS);
    DWORD d = 0;
    EXPECT_EQ(k.QueryDword(c.lookup, &d), c.same ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(k.SetDword(c.lookup, 2), ERROR_SUCCESS);  // overwrites when same
    std::vector<RegValue> values;
    ASSERT_EQ(k.Values(&values), ERROR_SUCCESS);
    ASSERT_EQ(values.size(), c.same ? 1u : 2u);
    if (c.same) {
      EXPECT_EQ(values[0].name, c.stored);  // the first spelling stays
      EXPECT_EQ(k.QueryDword(c.stored, &d), ERROR_SUCCESS);
      EXPECT_EQ(d, 2u);
    }
  }
}

struct PathCase {
  const char* what;
  std::u16string path;
  LONG result;
};

TEST_F(RegistryTest, KeyPathsAreCheckedAndLiteral) {
  const PathCase cases[] = {
      {"plain", u"Software\\A", ERROR_SUCCESS},
      {"one leading backslash is dropped", u"\\Software\\B", ERROR_SUCCESS},
      {"one trailing backslash is dropped", u"Software\\C\\", ERROR_SUCCESS},
      {"double backslash", u"Software\\\\D", ERROR_INVALID_PARAMETER},
      {"two leading backslashes", u"\\\\Software", ERROR_INVALID_PARAMETER},
      {"two trailing backslashes", u"Software\\\\", ERROR_INVALID_PARAMETER},
      {"U+0000 in a name", std::u16string(u"Soft\0ware", 9), ERROR_INVALID_PARAMETER},
      {"unpaired surrogate", std::u16string(1, char16_t(0xD800)), ERROR_INVALID_PARAMETER},
      {"name of 255 units", std::u16string(255, u'k'), ERROR_SUCCESS},
      {"name of 256 units", std::u16string(256, u'k'), ERROR_INVALID_PARAMETER},
      {"dot-dot is a name", u"Software\\..", ERROR_SUCCESS},
      {"slashes are a name", u"Software\\/etc/passwd", ERROR_SUCCESS},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RegKey k;
    EXPECT_EQ(RegKey::Create(RegRoot::CurrentUser, c.path, &k), c.result);
    EXPECT_EQ(k.IsOpen(), c.result == ERROR_SUCCESS);
  }
  RegKey software;
  ASSERT_EQ(RegKey::Open(RegRoot::CurrentUser, u"Software", RegAccess::Read, &software),
            ERROR_SUCCESS);
  std::vector<std::u16string> names;
  ASSERT_EQ(software.SubKeyNames(&names), ERROR_SUCCESS);
  EXPECT_NE(std::find(names.begin(), names.end(), u"/etc/passwd"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), u".."), names.end());
  EXPECT_FALSE(fs::exists(reg_.Dir() / "etc"));
}

TEST_F(RegistryTest, CreateReportsNewOrExistingAndMakesIntermediates) {
  RegKey k;
  DWORD disp = 0;
  ASSERT_EQ(RegKey::Create(RegRoot::CurrentUser, u"Software\\A\\B\\C", &k, &disp), ERROR_SUCCESS);
  EXPECT_EQ(disp, DWORD{REG_CREATED_NEW_KEY});
  ASSERT_EQ(RegKey::Create(RegRoot::CurrentUser, u"software\\a\\b\\c", &k, &disp), ERROR_SUCCESS);
  EXPECT_EQ(disp, DWORD{REG_OPENED_EXISTING_KEY});
  RegKey mid;
  EXPECT_EQ(RegKey::Open(RegRoot::CurrentUser, u"Software\\A\\B", RegAccess::Read, &mid),
            ERROR_SUCCESS);
  ASSERT_EQ(RegKey::Create(RegRoot::CurrentUser, u"Software\\A\\B\\D", &k, &disp), ERROR_SUCCESS);
  EXPECT_EQ(disp, DWORD{REG_CREATED_NEW_KEY});
  ASSERT_EQ(RegKey::Create(RegRoot::CurrentUser, u"", &k, &disp), ERROR_SUCCESS);
  EXPECT_EQ(disp, DWORD{REG_OPENED_EXISTING_KEY});
  // The hives are separate.
  EXPECT_EQ(RegKey::Open(RegRoot::LocalMachine, u"Software\\A", RegAccess::Read, &k),
            ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(k.IsOpen());
}

TEST_F(RegistryTest, MissingHiveReadsAsEmptyAndIsNotCreatedByReads) {
  RegKey root;
  ASSERT_EQ(RegKey::Open(RegRoot::LocalMachine, u"", RegAccess::Read, &root), ERROR_SUCCESS);
  std::u16string name;
  EXPECT_EQ(root.EnumKey(0, &name), ERROR_NO_MORE_ITEMS);
  RegValue v;
  EXPECT_EQ(root.EnumValue(0, &v), ERROR_NO_MORE_ITEMS);
  EXPECT_EQ(root.QueryValue(u"x", nullptr, nullptr), ERROR_FILE_NOT_FOUND);
  RegKey k;
  EXPECT_EQ(RegKey::Open(RegRoot::LocalMachine, u"Software", RegAccess::Read, &k),
            ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(fs::exists(reg_.Dir() / "machine.sqlite"));
  ASSERT_EQ(RegKey::Create(RegRoot::LocalMachine, u"Software", &k), ERROR_SUCCESS);
  EXPECT_TRUE(fs::exists(reg_.Dir() / "machine.sqlite"));
}

TEST_F(RegistryTest, ReadHandlesRefuseWritesAndClosedHandlesRefuseAll) {
  CreateKey(RegRoot::CurrentUser, u"Software\\R");
  RegKey k;
  ASSERT_EQ(RegKey::Open(RegRoot::CurrentUser, u"Software\\R", RegAccess::Read, &k), ERROR_SUCCESS);
  EXPECT_EQ(k.SetDword(u"x", 1), ERROR_ACCESS_DENIED);
  EXPECT_EQ(k.DeleteTree(u""), ERROR_ACCESS_DENIED);
  RegKey closed;
  EXPECT_EQ(closed.QueryValue(u"x", nullptr, nullptr), ERROR_INVALID_HANDLE);
  EXPECT_EQ(closed.SetDword(u"x", 1), ERROR_INVALID_HANDLE);
  RegKey w;
  ASSERT_EQ(RegKey::Open(RegRoot::CurrentUser, u"Software\\R", RegAccess::Write, &w),
            ERROR_SUCCESS);
  EXPECT_EQ(w.SetDword(u"x", 1), ERROR_SUCCESS);
}

TEST_F(RegistryTest, HandlesGoStaleWhenTheStoresAreClosed) {
  RegKey k = CreateKey(RegRoot::CurrentUser, u"Software\\Stale");
  ASSERT_EQ(k.SetDword(u"x", 1), ERROR_SUCCESS);
  RegistryCloseStores();
  EXPECT_EQ(k.QueryDword(u"x", nullptr), ERROR_INVALID_HANDLE);
  RegKey again;
  ASSERT_EQ(RegKey::Open(RegRoot::CurrentUser, u"Software\\Stale", RegAccess::Read, &again),
            ERROR_SUCCESS);
  DWORD d = 0;
  EXPECT_EQ(again.QueryDword(u"x", &d), ERROR_SUCCESS);
  EXPECT_EQ(d, 1u);
}

// --- Deleting

TEST_F(RegistryTest, DeleteSubKeyRefusesAKeyWithSubkeys) {
  CreateKey(RegRoot::CurrentUser, u"Software\\Del\\Parent\\Child");
  RegKey del = CreateKey(RegRoot::CurrentUser, u"Software\\Del");
  EXPECT_EQ(del.DeleteSubKey(u"Parent"), ERROR_KEY_HAS_CHILDREN);
  EXPECT_EQ(del.DeleteSubKey(u"PARENT\\child"), ERROR_SUCCESS);
  EXPECT_EQ(del.DeleteSubKey(u"Parent\\Child"), ERROR_FILE_NOT_FOUND);
  RegKey parent;
  ASSERT_EQ(del.OpenSub(u"Parent", RegAccess::Write, &parent), ERROR_SUCCESS);
  ASSERT_EQ(parent.SetDword(u"v", 1), ERROR_SUCCESS);  // values do not stop the delete
  EXPECT_EQ(del.DeleteSubKey(u"Parent"), ERROR_SUCCESS);
  EXPECT_EQ(parent.QueryDword(u"v", nullptr), ERROR_KEY_DELETED);
  EXPECT_EQ(del.DeleteSubKey(u""), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryTest, DeleteValue) {
  RegKey k = CreateKey(RegRoot::CurrentUser, u"Software\\DelValue");
  ASSERT_EQ(k.SetDword(u"Name", 1), ERROR_SUCCESS);
  EXPECT_EQ(k.DeleteValue(u"NAME"), ERROR_SUCCESS);
  EXPECT_EQ(k.DeleteValue(u"Name"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(k.QueryValue(u"Name", nullptr, nullptr), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, DeleteTreeRemovesEverythingBelow) {
  RegKey top = CreateKey(RegRoot::CurrentUser, u"Software\\Tree");
  RegKey deep = CreateKey(RegRoot::CurrentUser, u"Software\\Tree\\A\\B\\C");
  ASSERT_EQ(deep.SetDword(u"v", 1), ERROR_SUCCESS);
  CreateKey(RegRoot::CurrentUser, u"Software\\Tree\\A\\D");
  CreateKey(RegRoot::CurrentUser, u"Software\\Tree\\Keep");
  ASSERT_EQ(top.SetDword(u"top", 1), ERROR_SUCCESS);

  EXPECT_EQ(top.DeleteTree(u"a"), ERROR_SUCCESS);
  EXPECT_EQ(deep.QueryDword(u"v", nullptr), ERROR_KEY_DELETED);
  EXPECT_EQ(deep.SetDword(u"v", 2), ERROR_KEY_DELETED);
  RegKey sub;
  EXPECT_EQ(deep.CreateSub(u"X", &sub), ERROR_KEY_DELETED);
  std::u16string name;
  EXPECT_EQ(deep.EnumKey(0, &name), ERROR_KEY_DELETED);
  std::vector<std::u16string> names;
  ASSERT_EQ(top.SubKeyNames(&names), ERROR_SUCCESS);
  EXPECT_EQ(names, std::vector<std::u16string>{u"Keep"});
  EXPECT_EQ(top.DeleteTree(u"A"), ERROR_FILE_NOT_FOUND);

  // An empty path empties the key and keeps it.
  EXPECT_EQ(top.DeleteTree(u""), ERROR_SUCCESS);
  ASSERT_EQ(top.SubKeyNames(&names), ERROR_SUCCESS);
  EXPECT_TRUE(names.empty());
  EXPECT_EQ(top.QueryDword(u"top", nullptr), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(top.SetDword(u"again", 1), ERROR_SUCCESS);
}

TEST_F(RegistryTest, RecreatedKeyIsANewKey) {
  RegKey k = CreateKey(RegRoot::CurrentUser, u"Software\\Again");
  RegKey parent = CreateKey(RegRoot::CurrentUser, u"Software");
  ASSERT_EQ(parent.DeleteSubKey(u"Again"), ERROR_SUCCESS);
  CreateKey(RegRoot::CurrentUser, u"Software\\Again");
  EXPECT_EQ(k.SetDword(u"x", 1), ERROR_KEY_DELETED);
}

// --- Enumeration

TEST_F(RegistryTest, EnumerationIsInFoldedNameOrder) {
  RegKey k = CreateKey(RegRoot::CurrentUser, u"Software\\Order");
  const std::u16string inserted[] = {u"beta",   u"Alpha", u"ķēķis",  u"Zulu",
                                     u"alphA2", u"Ēna",   u"charlie"};
  for (const auto& n : inserted) {
    RegKey sub;
    ASSERT_EQ(k.CreateSub(n, &sub), ERROR_SUCCESS);
    ASSERT_EQ(k.SetDword(n, 1), ERROR_SUCCESS);
  }
  const std::vector<std::u16string> expected = {u"Alpha", u"alphA2", u"beta", u"charlie",
                                                u"Zulu",  u"Ēna",    u"ķēķis"};
  for (int round = 0; round < 2; ++round) {
    std::vector<std::u16string> keys, values;
    std::u16string name;
    DWORD i = 0;
    for (; k.EnumKey(i, &name) == ERROR_SUCCESS; ++i) keys.push_back(name);
    EXPECT_EQ(k.EnumKey(i, &name), ERROR_NO_MORE_ITEMS);
    RegValue v;
    for (i = 0; k.EnumValue(i, &v) == ERROR_SUCCESS; ++i) values.push_back(v.name);
    EXPECT_EQ(k.EnumValue(i, &v), ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(values, expected);
    std::vector<std::u16string> all;
    ASSERT_EQ(k.SubKeyNames(&all), ERROR_SUCCESS);
    EXPECT_EQ(all, expected);
  }
  std::u16string name;
  EXPECT_EQ(k.EnumKey(1000000, &name), ERROR_NO_MORE_ITEMS);
}

// --- The classes view

class ClassesTest : public RegistryTest {
 protected:
  void SetUp() override {
    RegKey k = CreateKey(RegRoot::LocalMachine, u"Software\\Classes\\.txt");
    ASSERT_EQ(k.SetString(u"", u"machinetxt"), ERROR_SUCCESS);
    ASSERT_EQ(k.SetString(u"Content Type", u"text/plain"), ERROR_SUCCESS);
    CreateKey(RegRoot::LocalMachine, u"Software\\Classes\\CLSID\\{A}");
    CreateKey(RegRoot::LocalMachine, u"Software\\Classes\\CLSID\\{Both}");
    CreateKey(RegRoot::LocalMachine, u"Software\\Classes\\MachineOnly");
    RegKey u = CreateKey(RegRoot::CurrentUser, u"Software\\Classes\\.TXT");
    ASSERT_EQ(u.SetString(u"", u"usertxt"), ERROR_SUCCESS);
    CreateKey(RegRoot::CurrentUser, u"Software\\Classes\\CLSID\\{B}");
    CreateKey(RegRoot::CurrentUser, u"Software\\Classes\\CLSID\\{both}");
  }
  std::u16string Str(RegRoot root, std::u16string_view path, std::u16string_view name) {
    RegKey k;
    std::u16string s;
    if (RegKey::Open(root, path, RegAccess::Read, &k) != ERROR_SUCCESS) return u"<no key>";
    if (k.QueryString(name, &s) != ERROR_SUCCESS) return u"<no value>";
    return s;
  }
};

TEST_F(ClassesTest, ReadsPreferTheUser) {
  EXPECT_EQ(Str(RegRoot::ClassesRoot, u".txt", u""), u"usertxt");
  EXPECT_EQ(Str(RegRoot::ClassesRoot, u".txt", u"Content Type"), u"text/plain");
  RegKey k;
  EXPECT_EQ(RegKey::Open(RegRoot::ClassesRoot, u"MachineOnly", RegAccess::Read, &k), ERROR_SUCCESS);
  EXPECT_EQ(RegKey::Open(RegRoot::ClassesRoot, u"Nowhere", RegAccess::Read, &k),
            ERROR_FILE_NOT_FOUND);
  ASSERT_EQ(RegKey::Open(RegRoot::ClassesRoot, u".txt", RegAccess::Read, &k), ERROR_SUCCESS);
  std::vector<RegValue> values;
  ASSERT_EQ(k.Values(&values), ERROR_SUCCESS);
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0].name, u"");
  EXPECT_EQ(values[0].data, Utf16Bytes(std::u16string(u"usertxt\0", 8)));
}

TEST_F(ClassesTest, SubkeysAreTheUnion) {
  RegKey clsid;
  ASSERT_EQ(RegKey::Open(RegRoot::ClassesRoot, u"CLSID", RegAccess::Read, &clsid), ERROR_SUCCESS);
  std::vector<std::u16string> names;
  ASSERT_EQ(clsid.SubKeyNames(&names), ERROR_SUCCESS);
  // Folded order: "{both}" sorts before "{b}" because 'o' < '}'.
  EXPECT_EQ(names, (std::vector<std::u16string>{u"{A}", u"{both}", u"{B}"}));
  std::u16string name;
  EXPECT_EQ(clsid.EnumKey(2, &name), ERROR_SUCCESS);
  EXPECT_EQ(name, u"{B}");
  EXPECT_EQ(clsid.EnumKey(3, &name), ERROR_NO_MORE_ITEMS);
  RegKey root;
  ASSERT_EQ(RegKey::Open(RegRoot::ClassesRoot, u"", RegAccess::Read, &root), ERROR_SUCCESS);
  ASSERT_EQ(root.SubKeyNames(&names), ERROR_SUCCESS);
  EXPECT_EQ(names, (std::vector<std::u16string>{u".TXT", u"CLSID", u"MachineOnly"}));
}

TEST_F(ClassesTest, WritesGoToTheUsersKeyWhenItExists) {
  RegKey txt, machineOnly;
  ASSERT_EQ(RegKey::Open(RegRoot::ClassesRoot, u".txt", RegAccess::Write, &txt), ERROR_SUCCESS);
  ASSERT_EQ(txt.SetString(u"New", u"u"), ERROR_SUCCESS);
  EXPECT_EQ(Str(RegRoot::CurrentUser, u"Software\\Classes\\.txt", u"New"), u"u");
  EXPECT_EQ(Str(RegRoot::LocalMachine, u"Software\\Classes\\.txt", u"New"), u"<no value>");

  ASSERT_EQ(RegKey::Open(RegRoot::ClassesRoot, u"MachineOnly", RegAccess::Write, &machineOnly),
            ERROR_SUCCESS);
  ASSERT_EQ(machineOnly.SetString(u"New", u"m"), ERROR_SUCCESS);
  EXPECT_EQ(Str(RegRoot::LocalMachine, u"Software\\Classes\\MachineOnly", u"New"), u"m");

  // New keys go where their deepest existing ancestor is; new top-level keys are machine-wide.
  RegKey k;
  DWORD disp = 0;
  ASSERT_EQ(RegKey::Create(RegRoot::ClassesRoot, u".txt\\ShellNew", &k, &disp), ERROR_SUCCESS);
  EXPECT_EQ(disp, DWORD{REG_CREATED_NEW_KEY});
  EXPECT_EQ(Str(RegRoot::CurrentUser, u"Software\\Classes\\.txt\\ShellNew", u"x"), u"<no value>");
  ASSERT_EQ(RegKey::Create(RegRoot::ClassesRoot, u"MachineOnly\\Sub", &k, &disp), ERROR_SUCCESS);
  EXPECT_EQ(Str(RegRoot::LocalMachine, u"Software\\Classes\\MachineOnly\\Sub", u"x"),
            u"<no value>");
  ASSERT_EQ(RegKey::Create(RegRoot::ClassesRoot, u"Brand.New", &k, &disp), ERROR_SUCCESS);
  EXPECT_EQ(disp, DWORD{REG_CREATED_NEW_KEY});
  EXPECT_EQ(Str(RegRoot::LocalMachine, u"Software\\Classes\\Brand.New", u"x"), u"<no value>");
  EXPECT_EQ(Str(RegRoot::CurrentUser, u"Software\\Classes\\Brand.New", u"x"), u"<no key>");
  ASSERT_EQ(RegKey::Create(RegRoot::ClassesRoot, u"brand.new", &k, &disp), ERROR_SUCCESS);
  EXPECT_EQ(disp, DWORD{REG_OPENED_EXISTING_KEY});

  // Deleting takes the user's copy first; the machine's then shows through.
  RegKey root;
  ASSERT_EQ(RegKey::Open(RegRoot::ClassesRoot, u"", RegAccess::Write, &root), ERROR_SUCCESS);
  ASSERT_EQ(root.DeleteTree(u".txt"), ERROR_SUCCESS);
  EXPECT_EQ(Str(RegRoot::ClassesRoot, u".txt", u""), u"machinetxt");
  EXPECT_EQ(txt.SetString(u"After", u"m"), ERROR_SUCCESS);  // now the machine's copy
  EXPECT_EQ(Str(RegRoot::LocalMachine, u"Software\\Classes\\.txt", u"After"), u"m");
  ASSERT_EQ(root.DeleteTree(u".txt"), ERROR_SUCCESS);
  EXPECT_EQ(txt.QueryValue(u"", nullptr, nullptr), ERROR_KEY_DELETED);
  EXPECT_EQ(root.DeleteSubKey(u".txt"), ERROR_FILE_NOT_FOUND);
}

TEST_F(ClassesTest, OverrideMeansTheUsersClassesOnly) {
  {
    ClassesRootOverride over;
    RegKey k;
    EXPECT_EQ(RegKey::Open(RegRoot::ClassesRoot, u"MachineOnly", RegAccess::Read, &k),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Str(RegRoot::ClassesRoot, u".txt", u"Content Type"), u"<no value>");
    RegKey clsid;
    ASSERT_EQ(RegKey::Open(RegRoot::ClassesRoot, u"CLSID", RegAccess::Read, &clsid), ERROR_SUCCESS);
    std::vector<std::u16string> names;
    ASSERT_EQ(clsid.SubKeyNames(&names), ERROR_SUCCESS);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"{both}", u"{B}"}));
    DWORD disp = 0;
    ASSERT_EQ(RegKey::Create(RegRoot::ClassesRoot, u"CLSID\\{A}\\InprocServer32", &k, &disp),
              ERROR_SUCCESS);
    EXPECT_EQ(disp, DWORD{REG_CREATED_NEW_KEY});
    ASSERT_EQ(k.SetString(u"", u"/opt/lib.so"), ERROR_SUCCESS);
    ASSERT_EQ(RegKey::Create(RegRoot::ClassesRoot, u"MachineOnly", &k, &disp), ERROR_SUCCESS);
    EXPECT_EQ(disp, DWORD{REG_CREATED_NEW_KEY});
  }
  EXPECT_EQ(Str(RegRoot::CurrentUser, u"Software\\Classes\\CLSID\\{A}\\InprocServer32", u""),
            u"/opt/lib.so");
  EXPECT_EQ(Str(RegRoot::LocalMachine, u"Software\\Classes\\CLSID\\{A}\\InprocServer32", u""),
            u"<no key>");
  EXPECT_EQ(Str(RegRoot::ClassesRoot, u"CLSID\\{A}\\InprocServer32", u""), u"/opt/lib.so");
}

TEST_F(RegistryTest, ClassesRootOpensWhenNoHiveHasClasses) {
  RegKey root;
  ASSERT_EQ(RegKey::Open(RegRoot::ClassesRoot, u"", RegAccess::Write, &root), ERROR_SUCCESS);
  std::vector<std::u16string> names;
  ASSERT_EQ(root.SubKeyNames(&names), ERROR_SUCCESS);
  EXPECT_TRUE(names.empty());
  ASSERT_EQ(root.SetString(u"", u"root default"),
            ERROR_SUCCESS);  // makes the machine's classes key
  std::u16string s;
  RegKey m;
  ASSERT_EQ(RegKey::Open(RegRoot::LocalMachine, u"Software\\Classes", RegAccess::Read, &m),
            ERROR_SUCCESS);
  EXPECT_EQ(m.QueryString(u"", &s), ERROR_SUCCESS);
  EXPECT_EQ(s, u"root default");
}

// --- Transactions

TEST_F(RegistryTest, TransactionRollsBackUnlessCommitted) {
  RegKey a = CreateKey(RegRoot::CurrentUser, u"Software\\Txn\\A");
  RegKey b = CreateKey(RegRoot::CurrentUser, u"Software\\Txn\\B");
  {
    RegTransaction t(RegRoot::CurrentUser);
    ASSERT_EQ(t.Status(), ERROR_SUCCESS);
    ASSERT_EQ(a.SetDword(u"x", 1), ERROR_SUCCESS);
    ASSERT_EQ(b.SetDword(u"y", 2), ERROR_SUCCESS);
    RegKey c;
    ASSERT_EQ(RegKey::Create(RegRoot::CurrentUser, u"Software\\Txn\\C", &c), ERROR_SUCCESS);
    DWORD d = 0;
    EXPECT_EQ(a.QueryDword(u"x", &d), ERROR_SUCCESS);  // visible inside
  }
  EXPECT_EQ(a.QueryDword(u"x", nullptr), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(b.QueryDword(u"y", nullptr), ERROR_FILE_NOT_FOUND);
  RegKey c;
  EXPECT_EQ(RegKey::Open(RegRoot::CurrentUser, u"Software\\Txn\\C", RegAccess::Read, &c),
            ERROR_FILE_NOT_FOUND);
  {
    RegTransaction t(RegRoot::CurrentUser);
    ASSERT_EQ(a.SetDword(u"x", 1), ERROR_SUCCESS);
    ASSERT_EQ(b.DeleteTree(u""), ERROR_SUCCESS);
    EXPECT_EQ(t.Commit(), ERROR_SUCCESS);
    EXPECT_EQ(t.Commit(), ERROR_INVALID_HANDLE);
  }
  DWORD d = 0;
  EXPECT_EQ(a.QueryDword(u"x", &d), ERROR_SUCCESS);
  RegistryCloseStores();  // from the file, not the connection
  ASSERT_EQ(RegKey::Open(RegRoot::CurrentUser, u"Software\\Txn\\A", RegAccess::Read, &a),
            ERROR_SUCCESS);
  EXPECT_EQ(a.QueryDword(u"x", &d), ERROR_SUCCESS);
  EXPECT_EQ(d, 1u);
}

TEST_F(RegistryTest, NestedTransactionsAndFailedOperationsInside) {
  RegKey a = CreateKey(RegRoot::CurrentUser, u"Software\\Nest");
  {
    RegTransaction outer(RegRoot::CurrentUser);
    ASSERT_EQ(a.SetDword(u"outer", 1), ERROR_SUCCESS);
    {
      RegTransaction inner(RegRoot::CurrentUser);
      ASSERT_EQ(inner.Status(), ERROR_SUCCESS);
      ASSERT_EQ(a.SetDword(u"inner", 2), ERROR_SUCCESS);
    }  // inner rolled back alone
    EXPECT_EQ(a.QueryDword(u"inner", nullptr), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(a.DeleteSubKey(u"missing"), ERROR_FILE_NOT_FOUND);  // a failed operation
    {
      RegTransaction inner(RegRoot::CurrentUser);
      ASSERT_EQ(a.SetDword(u"inner2", 3), ERROR_SUCCESS);
      EXPECT_EQ(inner.Commit(), ERROR_SUCCESS);
    }
    EXPECT_EQ(outer.Commit(), ERROR_SUCCESS);
  }
  EXPECT_EQ(a.QueryDword(u"outer", nullptr), ERROR_SUCCESS);
  EXPECT_EQ(a.QueryDword(u"inner2", nullptr), ERROR_SUCCESS);
  EXPECT_EQ(a.QueryDword(u"inner", nullptr), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, ClassesTransactionCoversTheHiveWritesGoTo) {
  CreateKey(RegRoot::LocalMachine, u"Software\\Classes\\M");
  {
    RegTransaction t(RegRoot::ClassesRoot);
    RegKey k;
    ASSERT_EQ(RegKey::Create(RegRoot::ClassesRoot, u"M\\Sub", &k), ERROR_SUCCESS);
    ASSERT_EQ(k.SetDword(u"v", 1), ERROR_SUCCESS);
  }
  RegKey k;
  EXPECT_EQ(RegKey::Open(RegRoot::ClassesRoot, u"M\\Sub", RegAccess::Read, &k),
            ERROR_FILE_NOT_FOUND);
  {
    ClassesRootOverride over;
    RegTransaction t(RegRoot::ClassesRoot);
    ASSERT_EQ(RegKey::Create(RegRoot::ClassesRoot, u"U", &k), ERROR_SUCCESS);
  }
  EXPECT_EQ(RegKey::Open(RegRoot::CurrentUser, u"Software\\Classes\\U", RegAccess::Read, &k),
            ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, OtherThreadsWaitForATransaction) {
  RegKey k = CreateKey(RegRoot::CurrentUser, u"Software\\Threads");
  std::atomic<bool> began{false}, committed{false}, otherWrote{false};
  std::thread holder([&] {
    RegTransaction t(RegRoot::CurrentUser);
    RegKey mine;
    RegKey::Open(RegRoot::CurrentUser, u"Software\\Threads", RegAccess::Write, &mine);
    mine.SetDword(u"holder", 1);
    began = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(otherWrote.load());
    committed = t.Commit() == ERROR_SUCCESS;
  });
  while (!began) std::this_thread::yield();
  EXPECT_EQ(k.SetDword(u"other", 2), ERROR_SUCCESS);
  otherWrote = true;
  holder.join();
  EXPECT_TRUE(committed.load());
  EXPECT_EQ(k.QueryDword(u"holder", nullptr), ERROR_SUCCESS);
  EXPECT_EQ(k.QueryDword(u"other", nullptr), ERROR_SUCCESS);
}

// --- Processes

// Runs body in a child process (optionally as user "nobody"); "" means it passed.
std::string RunInChild(const std::function<std::string()>& body, bool asNobody) {
  RegistryCloseStores();  // a child must not inherit open connections
  int fds[2];
  if (pipe(fds) != 0) return "pipe failed";
  pid_t pid = fork();
  if (pid < 0) return "fork failed";
  if (pid == 0) {
    close(fds[0]);
    std::string result;
    if (asNobody && (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 ||
                     setresuid(65534, 65534, 65534) != 0)) {
      result = "SKIP: cannot become nobody";
    } else {
      result = body();
    }
    if (write(fds[1], result.data(), result.size()) < 0) _exit(2);
    _exit(0);
  }
  close(fds[1]);
  std::string result;
  char buf[512];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) result.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child crashed: " + result;
  return result;
}

TEST_F(RegistryTest, TwoProcessesWritingAtOnce) {
  constexpr int kPerChild = 500;
  CreateKey(RegRoot::CurrentUser, u"Software\\Race");
  RegistryCloseStores();
  pid_t children[2];
  for (int c = 0; c < 2; ++c) {
    children[c] = fork();
    ASSERT_GE(children[c], 0);
    if (children[c] == 0) {
      RegKey k;
      if (RegKey::Open(RegRoot::CurrentUser, u"Software\\Race", RegAccess::Write, &k) !=
          ERROR_SUCCESS)
        _exit(3);
      for (int i = 0; i < kPerChild; ++i) {
        std::u16string name = c == 0 ? u"single" : u"txn";
        for (char ch : std::to_string(i)) name.push_back(static_cast<char16_t>(ch));
        if (c == 0) {  // one value per write, each its own transaction
          if (k.SetDword(name, static_cast<DWORD>(i)) != ERROR_SUCCESS) _exit(4);
        } else {  // ten values per explicit transaction
          static std::unique_ptr<RegTransaction> t;
          if (i % 10 == 0) t = std::make_unique<RegTransaction>(RegRoot::CurrentUser);
          if (t->Status() != ERROR_SUCCESS) _exit(5);
          if (k.SetDword(name, static_cast<DWORD>(i)) != ERROR_SUCCESS) _exit(6);
          if (i % 10 == 9 && t->Commit() != ERROR_SUCCESS) _exit(7);
        }
      }
      _exit(0);
    }
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  RegKey k;
  ASSERT_EQ(RegKey::Open(RegRoot::CurrentUser, u"Software\\Race", RegAccess::Read, &k),
            ERROR_SUCCESS);
  std::vector<RegValue> values;
  ASSERT_EQ(k.Values(&values), ERROR_SUCCESS);
  EXPECT_EQ(values.size(), 2u * kPerChild);
  DWORD d = 0;
  EXPECT_EQ(k.QueryDword(u"single499", &d), ERROR_SUCCESS);
  EXPECT_EQ(d, 499u);
  EXPECT_EQ(k.QueryDword(u"TXN0", &d), ERROR_SUCCESS);
  EXPECT_EQ(d, 0u);
}

// --- Read-only and unreadable files

// Checks what a process sees when the machine hive is read-only and the user hive
// unreadable for it; "" when all is as expected.
std::string CheckReadOnlyMachineAndUnreadableUser() {
  std::string fails;
  auto expect = [&](bool ok, const char* what) {
    if (!ok) fails += std::string(what) + "; ";
  };
  RegKey k;
  expect(RegKey::Open(RegRoot::LocalMachine, u"Software\\RO", RegAccess::Read, &k) == ERROR_SUCCESS,
         "read-only hive opens for reading");
  DWORD d = 0;
  expect(k.QueryDword(u"v", &d) == ERROR_SUCCESS && d == 7, "read-only hive reads");
  RegKey w;
  expect(RegKey::Open(RegRoot::LocalMachine, u"Software\\RO", RegAccess::Write, &w) ==
             ERROR_ACCESS_DENIED,
         "open for writing is denied");
  expect(RegKey::Create(RegRoot::LocalMachine, u"Software\\New", &w) == ERROR_ACCESS_DENIED,
         "create is denied");
  RegTransaction t(RegRoot::LocalMachine);
  expect(t.Status() == ERROR_ACCESS_DENIED, "transaction is denied");
  expect(
      RegKey::Open(RegRoot::CurrentUser, u"Software", RegAccess::Read, &k) == ERROR_ACCESS_DENIED,
      "unreadable user hive is denied");
  expect(RegistryLastErrorText().find("user.sqlite") != std::string::npos,
         "error text names the file");
  return fails;
}

TEST_F(RegistryTest, ReadOnlyMachineHiveAndUnreadableUserHive) {
  // Root passes permission checks, so as root the check runs in a child that has become
  // "nobody"; otherwise it runs here against files without write (or read) permission.
  RegKey m = CreateKey(RegRoot::LocalMachine, u"Software\\RO");
  ASSERT_EQ(m.SetDword(u"v", 7), ERROR_SUCCESS);
  CreateKey(RegRoot::CurrentUser, u"Software");
  RegistryCloseStores();
  const fs::path machine = reg_.Dir() / "machine.sqlite";
  const fs::path user = reg_.Dir() / "user.sqlite";
  const std::string machineBefore = Testing::ReadFileBytes(machine);
  std::string result;
  if (geteuid() == 0) {
    ASSERT_EQ(chmod(reg_.Dir().c_str(), 0755), 0);  // nobody may enter, not write
    ASSERT_EQ(chmod(machine.c_str(), 0644), 0);
    ASSERT_EQ(chmod(user.c_str(), 0600), 0);
    result = RunInChild(CheckReadOnlyMachineAndUnreadableUser, true);
    if (result.rfind("SKIP", 0) == 0) ONDRIX_MISSING_TOOL(result);
  } else {
    ASSERT_EQ(chmod(machine.c_str(), 0444), 0);
    ASSERT_EQ(chmod(user.c_str(), 0), 0);
    result = CheckReadOnlyMachineAndUnreadableUser();
    RegistryCloseStores();
    chmod(user.c_str(), 0600);
  }
  EXPECT_EQ(result, "");
  EXPECT_EQ(Testing::ReadFileBytes(machine), machineBefore);
}

TEST_F(RegistryTest, MissingMachineHiveInAReadOnlyFolderReadsEmpty) {
  const fs::path sub = reg_.Dir() / "ro";
  fs::create_directory(sub);
  setenv("ONDRIX_REGISTRY_DIR", sub.c_str(), 1);  // ScopedRegistry restores it
  auto check = [] {
    RegKey k;
    std::string fails;
    if (RegKey::Open(RegRoot::LocalMachine, u"", RegAccess::Read, &k) != ERROR_SUCCESS)
      fails += "open; ";
    std::u16string name;
    if (k.EnumKey(0, &name) != ERROR_NO_MORE_ITEMS) fails += "not empty; ";
    if (RegKey::Create(RegRoot::LocalMachine, u"Software", &k) != ERROR_ACCESS_DENIED)
      fails += "create; ";
    return fails;
  };
  std::string result;
  if (geteuid() == 0) {
    ASSERT_EQ(chmod(reg_.Dir().c_str(), 0755), 0);
    ASSERT_EQ(chmod(sub.c_str(), 0755), 0);
    result = RunInChild(check, true);
    if (result.rfind("SKIP", 0) == 0) ONDRIX_MISSING_TOOL(result);
  } else {
    ASSERT_EQ(chmod(sub.c_str(), 0555), 0);
    RegistryCloseStores();
    result = check();
    chmod(sub.c_str(), 0755);
  }
  EXPECT_EQ(result, "");
  EXPECT_FALSE(fs::exists(sub / "machine.sqlite"));
}

// --- Changes seen through the change stamp

// Runs body in a child process that keeps this process's stores as they are; true when the
// child ran body to its end.
bool InOtherProcess(const std::function<bool()>& body) {
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) _exit(body() ? 0 : 1);
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

DWORD CachedDword(RegRoot root, std::u16string_view path, std::u16string_view name) {
  DWORD type = REG_NONE;
  Bytes data;
  if (CachedQueryValue(root, path, name, &type, &data) != ERROR_SUCCESS || data.size() != 4)
    return 0xFFFFFFFF;
  DWORD value = 0;
  std::memcpy(&value, data.data(), 4);
  return value;
}

// Another process's writes to either hive, however made, show in this process's next stamp and
// in the values read through the cache; what changes no hive (reads, other files beside the
// hives) leaves the stamp as it was, so that the values stay served from memory.
TEST_F(RegistryTest, ChangeStampSeesOtherProcessesWritesOnly) {
  const std::u16string kPath = u"Software\\Watched";
  CreateKey(RegRoot::CurrentUser, kPath).SetDword(u"n", 1);
  const fs::path dir = reg_.Dir();
  const auto write = [&](RegRoot root, DWORD value) {
    RegKey k;
    return RegKey::Create(root, kPath, &k) == ERROR_SUCCESS &&
           k.SetDword(u"n", value) == ERROR_SUCCESS;
  };
  struct Row {
    const char* what;
    std::function<bool()> elsewhere;
    bool changes;
    RegRoot root;
    DWORD seen;  // the value then read through the cache
  };
  const Row rows[] = {
      {"reads",
       [&] {
         RegKey k;
         DWORD v = 0;
         return RegKey::Open(RegRoot::CurrentUser, kPath, RegAccess::Read, &k) == ERROR_SUCCESS &&
                k.QueryDword(u"n", &v) == ERROR_SUCCESS && v == 1;
       },
       false, RegRoot::CurrentUser, 1},
      {"writes a user value", [&] { return write(RegRoot::CurrentUser, 2); }, true,
       RegRoot::CurrentUser, 2},
      {"makes a file beside the hives and removes it",
       [&] {
         WriteFile(dir / "user.sqlite-notes", "x");
         return fs::remove(dir / "user.sqlite-notes");
       },
       false, RegRoot::CurrentUser, 2},
      {"makes the machine hive", [&] { return write(RegRoot::LocalMachine, 7); }, true,
       RegRoot::LocalMachine, 7},
      {"writes a machine value", [&] { return write(RegRoot::LocalMachine, 8); }, true,
       RegRoot::LocalMachine, 8},
      {"deletes the user key",
       [&] {
         RegKey k;
         return RegKey::Open(RegRoot::CurrentUser, u"Software", RegAccess::Write, &k) ==
                    ERROR_SUCCESS &&
                k.DeleteTree(u"Watched") == ERROR_SUCCESS;
       },
       true, RegRoot::CurrentUser, 0xFFFFFFFF},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const RegistryStamp before = RegistryChangeStamp();
    ASSERT_TRUE(before.valid);
    EXPECT_TRUE(RegistryChangeStamp() == before) << "nothing happened in between";
    ASSERT_TRUE(InOtherProcess(row.elsewhere));
    const RegistryStamp after = RegistryChangeStamp();
    EXPECT_EQ(!(after == before), row.changes);
    EXPECT_EQ(CachedDword(row.root, kPath, u"n"), row.seen);
  }
}

// --- Damaged and foreign files

std::string ValidStoreBytes(const fs::path& dir) {
  RegKey k;
  EXPECT_EQ(RegKey::Create(RegRoot::CurrentUser, u"Software\\X", &k), ERROR_SUCCESS);
  EXPECT_EQ(k.SetDword(u"v", 1), ERROR_SUCCESS);
  RegistryCloseStores();
  return Testing::ReadFileBytes(dir / "user.sqlite");
}

std::string PatchBigEndian(std::string bytes, size_t offset, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>(v >> (24 - 8 * i));
  return bytes;
}

struct DamagedCase {
  const char* what;
  std::function<std::string(const std::string& valid)> make;
  const char* textPart;
};

TEST_F(RegistryTest, DamagedOrForeignStoreGivesAClearErrorAndIsLeftAsItIs) {
  constexpr size_t kUserVersionOffset = 60, kApplicationIdOffset = 68;
  const DamagedCase cases[] = {
      {"random bytes",
       [](const std::string&) {
         std::string s(8192, '\0');
         std::mt19937 rng(1);
         for (auto& c : s) c = static_cast<char>(rng());
         return s;
       },
       "not a database"},
      {"text file", [](const std::string&) { return std::string("REGEDIT4\n[HKCU\\x]\n"); },
       "not a database"},
      {"SQLite file of another program (other application id)",
       [&](const std::string& v) { return PatchBigEndian(v, kApplicationIdOffset, 0x12345678); },
       "another program"},
      {"SQLite file of another program (no application id, has tables)",
       [&](const std::string& v) { return PatchBigEndian(v, kApplicationIdOffset, 0); },
       "another program"},
      {"newer format version",
       [&](const std::string& v) { return PatchBigEndian(v, kUserVersionOffset, 99); },
       "version 99"},
      {"truncated store", [](const std::string& v) { return v.substr(0, 100); }, "registry store"},
  };
  const fs::path file = reg_.Dir() / "user.sqlite";
  const std::string valid = ValidStoreBytes(reg_.Dir());
  ASSERT_GT(valid.size(), 1024u);
  RegKey m = CreateKey(RegRoot::LocalMachine, u"Software\\Fine");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RegistryCloseStores();
    const std::string bytes = c.make(valid);
    WriteFile(file, bytes);
    RegKey k;
    LONG open = RegKey::Open(RegRoot::CurrentUser, u"Software\\X", RegAccess::Read, &k);
    EXPECT_EQ(open, ERROR_BADDB);
    std::string text = RegistryLastErrorText();
    EXPECT_NE(text.find(file.string()), std::string::npos) << text;
    EXPECT_NE(text.find(c.textPart), std::string::npos) << text;
    EXPECT_EQ(RegKey::Create(RegRoot::CurrentUser, u"Software\\Y", &k), ERROR_BADDB);
    EXPECT_EQ(RegKey::Open(RegRoot::CurrentUser, u"", RegAccess::Write, &k), ERROR_BADDB);
    RegTransaction t(RegRoot::CurrentUser);
    EXPECT_EQ(t.Status(), ERROR_BADDB);
    RegistryCloseStores();
    EXPECT_EQ(Testing::ReadFileBytes(file), bytes);
    // The other hive is unaffected.
    RegKey fine;
    EXPECT_EQ(RegKey::Open(RegRoot::LocalMachine, u"Software\\Fine", RegAccess::Read, &fine),
              ERROR_SUCCESS);
  }
}

// Damage below the header: the store is refused before any read answers from it or any
// write builds on it, and the file keeps every byte.
TEST_F(RegistryTest, DamagedPagesAreRefusedOnFirstUse) {
  constexpr int kValues = 300;
  constexpr size_t kPage = 4096;
  {
    RegKey k = CreateKey(RegRoot::CurrentUser, u"Software\Many");
    RegTransaction t(RegRoot::CurrentUser);
    for (int i = 0; i < kValues; ++i) {
      const std::string name = "value " + std::to_string(i);
      ASSERT_EQ(k.SetDword(std::u16string(name.begin(), name.end()), static_cast<DWORD>(i)),
                ERROR_SUCCESS);
    }
    ASSERT_EQ(t.Commit(), ERROR_SUCCESS);
  }
  RegistryCloseStores();
  const fs::path file = reg_.Dir() / "user.sqlite";
  const std::string valid = Testing::ReadFileBytes(file);
  ASSERT_GT(valid.size(), 4 * kPage);
  const struct {
    const char* what;
    std::function<std::string(std::string)> damage;
  } cases[] = {
      {"cut short by 1,234 bytes", [](std::string v) { return v.substr(0, v.size() - 1234); }},
      {"a page header overwritten", [](std::string v) { return v.replace(kPage, 8, 8, '\xEE'); }},
      {"the last page zeroed",
       [](std::string v) { return v.replace(v.size() - kPage, kPage, kPage, '\0'); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bytes = c.damage(valid);
    WriteFile(file, bytes);
    RegKey k;
    EXPECT_EQ(RegKey::Open(RegRoot::CurrentUser, u"Software\Many", RegAccess::Read, &k),
              ERROR_BADDB);
    EXPECT_NE(RegistryLastErrorText().find("damaged"), std::string::npos)
        << RegistryLastErrorText();
    EXPECT_EQ(RegKey::Create(RegRoot::CurrentUser, u"Software\Y", &k), ERROR_BADDB);
    RegistryCloseStores();
    // A first use for writing is refused as well.
    EXPECT_EQ(RegKey::Create(RegRoot::CurrentUser, u"Software\Y", &k), ERROR_BADDB);
    RegistryCloseStores();
    EXPECT_TRUE(Testing::ReadFileBytes(file) == bytes);
  }
}

TEST_F(RegistryTest, EmptyFileIsANewStore) {
  WriteFile(reg_.Dir() / "user.sqlite", "");
  RegKey k;
  EXPECT_EQ(RegKey::Open(RegRoot::CurrentUser, u"Software", RegAccess::Read, &k),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegKey::Create(RegRoot::CurrentUser, u"Software", &k), ERROR_SUCCESS);
}

// --- Files named by the environment

TEST(RegistryFilesTest, UserHiveUnderXdgConfigHome) {
  Testing::TempDir tmp;
  const char* prevDir = std::getenv("ONDRIX_REGISTRY_DIR");
  const std::string savedDir = prevDir ? prevDir : "";
  const char* prevXdg = std::getenv("XDG_CONFIG_HOME");
  const std::string savedXdg = prevXdg ? prevXdg : "";
  unsetenv("ONDRIX_REGISTRY_DIR");
  setenv("XDG_CONFIG_HOME", (tmp.Path() / "config").c_str(), 1);
  RegistryCloseStores();

  RegKey k;
  // Even under an open umask: another user must not be able to plant a journal beside it.
  const mode_t previousMask = umask(0);
  EXPECT_EQ(RegKey::Create(RegRoot::CurrentUser, u"Software\\Xdg", &k), ERROR_SUCCESS);
  umask(previousMask);
  const fs::path file = tmp.Path() / "config" / "ondrix" / "user.sqlite";
  EXPECT_TRUE(fs::exists(file));
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);  // the user's hive holds secrets
  for (const fs::path& folder : {file.parent_path(), file.parent_path().parent_path()}) {
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
  }

  RegistryCloseStores();
  if (prevDir) setenv("ONDRIX_REGISTRY_DIR", savedDir.c_str(), 1);
  if (prevXdg)
    setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace Ondrix
