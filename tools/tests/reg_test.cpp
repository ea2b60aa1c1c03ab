// Tests of the REGEDIT4 parser, import and export, and the reg program.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/locale.h"
#include "platform/registry.h"
#include "platform/testing/test_support.h"
#include "tools/reg/regfile.h"

namespace Ondrix {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using Testing::ScopedRegistry;

std::string Hex(const Bytes& b) {
  std::string s;
  char buf[4];
  for (uint8_t x : b) {
    snprintf(buf, sizeof buf, "%02x", x);
    s += buf;
  }
  return s;
}

const char* ShortRoot(RegRoot r) {
  return r == RegRoot::LocalMachine ? "HKLM" : r == RegRoot::CurrentUser ? "HKCU" : "HKCR";
}

// One line per operation, for comparing parses.
std::string Dump(const RegFileOps& ops) {
  std::string out;
  for (const RegFileOp& op : ops.ops) {
    const RegFileKey& k = ops.keys.at(op.key);
    std::string key = std::string(ShortRoot(k.root)) + "\\" + Utf16ToUtf8(k.path);
    switch (op.kind) {
      case RegFileOp::Kind::CreateKey:
        out += "create " + key;
        break;
      case RegFileOp::Kind::DeleteTree:
        out += "delete-tree " + key;
        break;
      case RegFileOp::Kind::SetValue:
        out += "set " + key + " [" + Utf16ToUtf8(op.name) + "] " + std::to_string(op.type) + " " +
               Hex(op.data);
        break;
      case RegFileOp::Kind::DeleteValue:
        out += "delete-value " + key + " [" + Utf16ToUtf8(op.name) + "]";
        break;
    }
    out += "\n";
  }
  return out;
}

struct ParseCase {
  const char* what;
  std::string text;      // after the REGEDIT4 line unless it starts with '!'
  std::string expected;  // the Dump of a good parse, or the error of a bad one
};

std::string Text(const ParseCase& c) {
  return c.text.rfind('!', 0) == 0 ? c.text.substr(1) : "REGEDIT4\n" + c.text;
}

const ParseCase kGood[] = {
    {"header only", "", ""},
    {"BOM and CRLF", "!\xEF\xBB\xBFREGEDIT4\r\n[HKCU\\A]\r\n\"n\"=\"v\"\r\n",
     "create HKCU\\A\nset HKCU\\A [n] 1 76000000\n"},
    {"no newline at the end", "[HKCU\\A]", "create HKCU\\A\n"},
    {"long and short roots, any case",
     "[HKEY_LOCAL_MACHINE\\A]\n[hkcu\\B]\n[HKEY_CLASSES_ROOT\\C]\n[HKLM]\n",
     "create HKLM\\A\ncreate HKCU\\B\ncreate HKCR\\C\ncreate HKLM\\\n"},
    {"comments, blank and indented lines", "; top\n\n  ; indented\n[HKCU\\A]\n\t\"n\"=dword:1\n",
     "create HKCU\\A\nset HKCU\\A [n] 4 01000000\n"},
    {"escapes in names and strings", "[HKCU\\A]\n\"a\\\\b\\\"c\"=\"x\\\\y\\\"z\"\n",
     "create HKCU\\A\nset HKCU\\A [a\\b\"c] 1 78005c00790022007a000000\n"},
    {"default value", "[HKCU\\A]\n@=\"d\"\n", "create HKCU\\A\nset HKCU\\A [] 1 64000000\n"},
    {"spaces around '='", "[HKCU\\A]\n\"n\" = \"v\"  \n",
     "create HKCU\\A\nset HKCU\\A [n] 1 76000000\n"},
    {"dword forms", "[HKCU\\A]\n\"a\"=dword:0000000a\n\"b\"=DWORD:FFFFFFFF\n\"c\"=dword:1\n",
     "create HKCU\\A\nset HKCU\\A [a] 4 0a000000\nset HKCU\\A [b] 4 ffffffff\nset HKCU\\A [c] 4 "
     "01000000\n"},
    {"hex with continuation lines", "[HKCU\\A]\n\"n\"=hex:01,02,\\\n  03,\\\n\t04\n",
     "create HKCU\\A\nset HKCU\\A [n] 3 01020304\n"},
    {"hex with a trailing comma and one-digit bytes", "[HKCU\\A]\n\"n\"=hex:1,A,\n",
     "create HKCU\\A\nset HKCU\\A [n] 3 010a\n"},
    {"empty hex", "[HKCU\\A]\n\"n\"=hex:\n", "create HKCU\\A\nset HKCU\\A [n] 3 \n"},
    {"typed hex",
     "[HKCU\\A]\n\"e\"=hex(2):41,00,00,00\n\"m\"=hex(7):00,00\n\"q\"=HEX(B):01\n\"z\"=hex(0):\n",
     "create HKCU\\A\nset HKCU\\A [e] 2 41000000\nset HKCU\\A [m] 7 0000\nset HKCU\\A [q] 11 01\n"
     "set HKCU\\A [z] 0 \n"},
    {"delete value and tree", "[HKCU\\A]\n\"n\"=-\n[-HKCU\\A\\B]\n",
     "create HKCU\\A\ndelete-value HKCU\\A [n]\ndelete-tree HKCU\\A\\B\n"},
    {"UTF-8 names and text", "[HKCU\\Ķēķis]\n\"ņ\"=\"ž😀\"\n",
     "create HKCU\\Ķēķis\nset HKCU\\Ķēķis [ņ] 1 7e013dd800de0000\n"},
    {"brackets, semicolons and equals inside", "[HKCU\\a]]\n\"x=;]\"=\"a;b]c\"\n",
     "create HKCU\\a]\nset HKCU\\a] [x=;]] 1 61003b0062005d0063000000\n"},
    {"key names with spaces are literal", "[HKCU\\ a \\..\\/etc]\n",
     "create HKCU\\ a \\..\\/etc\n"},
};

TEST(ParseRegFileTest, GoodInputs) {
  for (const auto& c : kGood) {
    SCOPED_TRACE(c.what);
    RegFileOps ops;
    std::string error;
    ASSERT_TRUE(ParseRegFile(Text(c), &ops, &error)) << error;
    EXPECT_EQ(Dump(ops), c.expected) << "input: " << Text(c);
  }
}

const ParseCase kBad[] = {
    {"empty file", "!", "line 1: the first line must be REGEDIT4"},
    {"version 5 header", "!Windows Registry Editor Version 5.00\n",
     "line 1: the first line must be REGEDIT4"},
    {"header not first", "!\nREGEDIT4\n", "line 1: the first line must be REGEDIT4"},
    {"value before a key", "\"n\"=\"v\"\n", "line 2: a value before any [key] line"},
    {"unclosed key line", "[HKCU\\A\n", "line 2: a key line must end with ']'"},
    {"unknown root", "[HKEY_USERS\\A]\n", "line 2: unknown root key 'HKEY_USERS'"},
    {"empty root", "[]\n", "line 2: unknown root key ''"},
    {"double backslash", "[HKCU\\A\\\\B]\n", "line 2: empty key name in the path"},
    {"trailing backslash", "[HKCU\\A\\]\n", "line 2: empty key name in the path"},
    {"nothing after root backslash", "[HKCU\\]\n", "line 2: empty key name after '\\'"},
    {"deleting a root", "[-HKCU]\n", "line 2: a root key cannot be deleted"},
    {"key name too long", "[HKCU\\" + std::string(256, 'k') + "]\n",
     "line 2: a key name is longer than 255 characters"},
    {"value in a deleted section", "[-HKCU\\A]\n\"n\"=\"v\"\n",
     "line 3: a value in the section of a deleted key"},
    {"missing closing quote", "[HKCU\\A]\n\"n\"=\"v\n",
     "line 3: missing closing quote in the string"},
    {"missing closing quote in name", "[HKCU\\A]\n\"n=\"v\n",
     "line 3: expected '=' after the value name"},
    {"unknown escape", "[HKCU\\A]\n\"n\"=\"a\\nb\"\n",
     "line 3: unknown escape in the string (only \\\\ and \\\" are allowed)"},
    {"backslash at the end of a string", "[HKCU\\A]\n\"n\"=\"a\\\"\n",
     "line 3: missing closing quote in the string"},
    {"text after a string", "[HKCU\\A]\n\"n\"=\"v\" x\n",
     "line 3: unexpected text after the closing quote"},
    {"no '='", "[HKCU\\A]\n\"n\" \"v\"\n", "line 3: expected '=' after the value name"},
    {"no data", "[HKCU\\A]\n\"n\"=\n", "line 3: missing value data after '='"},
    {"unknown data", "[HKCU\\A]\n\"n\"=foo\n",
     "line 3: unknown value data (expected \"text\", -, dword:, hex: or hex(N):)"},
    {"empty value name", "[HKCU\\A]\n\"\"=\"v\"\n",
     "line 3: an empty value name (the default value is written @)"},
    {"dword too long", "[HKCU\\A]\n\"n\"=dword:123456789\n",
     "line 3: dword: needs 1 to 8 hex digits and nothing after them"},
    {"dword not hex", "[HKCU\\A]\n\"n\"=dword:xyz\n",
     "line 3: dword: needs 1 to 8 hex digits and nothing after them"},
    {"dword empty", "[HKCU\\A]\n\"n\"=dword:\n",
     "line 3: dword: needs 1 to 8 hex digits and nothing after them"},
    {"text after '-'", "[HKCU\\A]\n\"n\"=- x\n", "line 3: unexpected text after '-'"},
    {"double comma", "[HKCU\\A]\n\"n\"=hex:01,,02\n",
     "line 3: expected a byte of 1 or 2 hex digits"},
    {"byte of three digits", "[HKCU\\A]\n\"n\"=hex:012\n",
     "line 3: expected a byte of 1 or 2 hex digits"},
    {"no comma", "[HKCU\\A]\n\"n\"=hex:01 02\n", "line 3: expected ',' between bytes"},
    {"continuation at the end of the file", "[HKCU\\A]\n\"n\"=hex:01,\\\n",
     "line 3: the file ends inside a continued value"},
    {"bad byte on a continuation line", "[HKCU\\A]\n\"n\"=hex:01,\\\n  02,zz\n",
     "line 4: expected a byte of 1 or 2 hex digits"},
    {"hex type too long", "[HKCU\\A]\n\"n\"=hex(123456789):00\n",
     "line 3: hex(N): needs a type of 1 to 8 hex digits"},
    {"hex type unclosed", "[HKCU\\A]\n\"n\"=hex(2:00\n",
     "line 3: hex(N): needs a type of 1 to 8 hex digits"},
    {"hex without colon", "[HKCU\\A]\n\"n\"=hex(2)00\n", "line 3: expected ':' after hex"},
    {"invalid UTF-8 in a string", "[HKCU\\A]\n\"n\"=\"\xC3\x28\"\n",
     "line 3: invalid UTF-8 in the string"},
    {"invalid UTF-8 in a key", "[HKCU\\\xFF]\n", "line 2: invalid UTF-8 in the key name"},
    {"encoded surrogate", "[HKCU\\A]\n\"\xED\xA0\x80\"=\"v\"\n",
     "line 3: invalid UTF-8 in the value name"},
    {"U+0000 in a name", std::string("[HKCU\\A]\n\"a") + '\0' + "b\"=\"v\"\n",
     "line 3: U+0000 in the value name"},
    {"garbage line", "[HKCU\\A]\nxyz\n", "line 3: expected a [key] line, a value or a comment"},
    {"error after good lines", "[HKCU\\A]\n\"a\"=\"b\"\n\n; c\n[HKCU\\B]\n\"c\"=hex:zz\n",
     "line 7: expected a byte of 1 or 2 hex digits"},
};

TEST(ParseRegFileTest, BadInputsSayWhichLine) {
  for (const auto& c : kBad) {
    SCOPED_TRACE(c.what);
    RegFileOps ops;
    std::string error;
    EXPECT_FALSE(ParseRegFile(Text(c), &ops, &error)) << "input: " << Text(c);
    EXPECT_EQ(error, c.expected) << "input: " << Text(c);
    EXPECT_TRUE(ops.ops.empty());
    EXPECT_TRUE(ops.keys.empty());
  }
}

TEST(ParseRegFileTest, FixturesParse) {
  for (const char* name :
       {"all_types.reg", "bom_crlf.reg", "deletes.reg", "both_hives_and_classes.reg"}) {
    SCOPED_TRACE(name);
    RegFileOps ops;
    std::string error;
    EXPECT_TRUE(ParseRegFile(
        Testing::ReadFileBytes(Testing::SourceDir() / "tools/tests/data" / name), &ops, &error))
        << error;
    EXPECT_FALSE(ops.ops.empty());
  }
}

// --- Import and export

std::string Fixture(const char* name) {
  return Testing::ReadFileBytes(Testing::SourceDir() / "tools/tests/data" / name);
}

bool Import(const std::string& text, std::string* error) {
  RegFileOps ops;
  return ParseRegFile(text, &ops, error) && ApplyRegFile(ops, error);
}

std::string Export(RegRoot root, std::u16string_view path) {
  std::string out;
  EXPECT_EQ(ExportRegKey(root, path, &out), ERROR_SUCCESS);
  return out;
}

Bytes Utf16Le(std::u16string_view s) {
  Bytes b;
  for (char16_t c : s) {
    b.push_back(static_cast<uint8_t>(c & 0xFF));
    b.push_back(static_cast<uint8_t>(c >> 8));
  }
  return b;
}

struct StoredCase {
  std::u16string name;
  DWORD type;
  Bytes data;
};

TEST(RegImportTest, EveryTypeIsStoredExactlyAndRoundTrips) {
  ScopedRegistry reg;
  std::string error;
  ASSERT_TRUE(Import(Fixture("all_types.reg"), &error)) << error;
  Bytes longBytes;
  for (int i = 0; i < 64; ++i) longBytes.push_back(static_cast<uint8_t>(i));
  const StoredCase expected[] = {
      {u"", REG_SZ, Utf16Le(std::u16string(u"default text\0", 13))},
      {u"String", REG_SZ, Utf16Le(std::u16string(u"plain\0", 6))},
      {u"Escapes", REG_SZ, Utf16Le(std::u16string(u"C:\\Program Files\\\"quoted\"\0", 26))},
      {u"ķēķis", REG_SZ, Utf16Le(std::u16string(u"Ūdens ņ ž 😀\0", 13))},
      {u"Empty", REG_SZ, {0, 0}},
      {u"Dword", REG_DWORD, {10, 0, 0, 0}},
      {u"DwordMax", REG_DWORD, {255, 255, 255, 255}},
      {u"Binary", REG_BINARY, {0, 1, 0x7f, 0x80, 0xff}},
      {u"EmptyBinary", REG_BINARY, {}},
      {u"Expand", REG_EXPAND_SZ, Utf16Le(std::u16string(u"%HOME%\0", 7))},
      {u"Multi", REG_MULTI_SZ, Utf16Le(std::u16string(u"a\0bc\0\0", 6))},
      {u"Qword", 11, {1, 2, 3, 4, 5, 6, 7, 8}},
      {u"None", REG_NONE, {}},
      {u"NoTerminator", REG_SZ, Utf16Le(u"ab")},
      {u"EmbeddedNul", REG_SZ, Utf16Le(std::u16string(u"a\0b\0", 4))},
      {u"OddSize", REG_SZ, {0x61, 0, 0x62}},
      {u"OddType", 0x12345678, {0xde, 0xad, 0xbe, 0xef}},
      {u"ShortDword", REG_DWORD, {1, 2}},
      {u"Long", REG_BINARY, longBytes},
  };
  RegKey key;
  ASSERT_EQ(RegKey::Open(RegRoot::CurrentUser, u"Software\\OndrixRegTest", RegAccess::Read, &key),
            ERROR_SUCCESS);
  for (const auto& e : expected) {
    SCOPED_TRACE(Utf16ToUtf8(e.name));
    DWORD type = 0;
    Bytes data;
    ASSERT_EQ(key.QueryValue(e.name, &type, &data), ERROR_SUCCESS);
    EXPECT_EQ(type, e.type);
    EXPECT_EQ(Hex(data), Hex(e.data));
  }
  std::vector<RegValue> before;
  ASSERT_EQ(key.Values(&before), ERROR_SUCCESS);
  EXPECT_EQ(before.size(), std::size(expected));

  // Export, wipe, import the export: same bytes, and the same text when exported again.
  const std::string first = Export(RegRoot::CurrentUser, u"Software\\OndrixRegTest");
  RegKey software;
  ASSERT_EQ(RegKey::Open(RegRoot::CurrentUser, u"Software", RegAccess::Write, &software),
            ERROR_SUCCESS);
  ASSERT_EQ(software.DeleteTree(u"OndrixRegTest"), ERROR_SUCCESS);
  ASSERT_TRUE(Import(first, &error)) << error << "\n" << first;
  EXPECT_EQ(Export(RegRoot::CurrentUser, u"Software\\OndrixRegTest"), first);
  ASSERT_EQ(RegKey::Open(RegRoot::CurrentUser, u"Software\\OndrixRegTest", RegAccess::Read, &key),
            ERROR_SUCCESS);
  std::vector<RegValue> after;
  ASSERT_EQ(key.Values(&after), ERROR_SUCCESS);
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(after[i].name, before[i].name);
    EXPECT_EQ(after[i].type, before[i].type);
    EXPECT_EQ(after[i].data, before[i].data);
  }
  std::vector<std::u16string> subkeys;
  ASSERT_EQ(key.SubKeyNames(&subkeys), ERROR_SUCCESS);
  EXPECT_EQ(subkeys, (std::vector<std::u16string>{u"Sub Key", u"Ēna"}));
}

TEST(RegImportTest, UnusualStringsExportAsHexAndComeBackByteExact) {
  ScopedRegistry reg;
  RegKey key;
  ASSERT_EQ(RegKey::Create(RegRoot::CurrentUser, u"Software\\Odd", &key), ERROR_SUCCESS);
  const std::pair<const char16_t*, Bytes> cases[] = {
      {u"tab", Utf16Le(std::u16string(u"a\tb\0", 4))},
      {u"newline", Utf16Le(std::u16string(u"a\nb\0", 4))},
      {u"lone surrogate", Utf16Le(std::u16string(u"\xD800\0", 2))},
      {u"C1 control", Utf16Le(std::u16string(u"\x85\0", 2))},
      {u"only terminator", {0, 0}},
      {u"empty", {}},
      {u"pair is fine", Utf16Le(std::u16string(u"\xD83D\xDE00\0", 3))},
  };
  for (const auto& [name, data] : cases)
    ASSERT_EQ(key.SetValue(name, REG_SZ, data.data(), data.size()), ERROR_SUCCESS);
  const std::string text = Export(RegRoot::CurrentUser, u"Software\\Odd");
  EXPECT_NE(text.find("\"newline\"=hex(1):61,00,0a,00,62,00,00,00\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\"only terminator\"=\"\"\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\"pair is fine\"=\"😀\"\n"), std::string::npos) << text;
  ASSERT_EQ(key.DeleteTree(u""), ERROR_SUCCESS);
  std::string error;
  ASSERT_TRUE(Import(text, &error)) << error;
  for (const auto& [name, data] : cases) {
    SCOPED_TRACE(Utf16ToUtf8(name));
    DWORD type = 0;
    Bytes back;
    ASSERT_EQ(key.QueryValue(name, &type, &back), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(back, data);
  }
}

TEST(RegExportTest, LineBreaksInNamesAndMissingKeys) {
  ScopedRegistry reg;
  RegKey key;
  ASSERT_EQ(RegKey::Create(RegRoot::CurrentUser, u"Software\\Breaks", &key), ERROR_SUCCESS);
  std::string out = "old";
  EXPECT_EQ(ExportRegKey(RegRoot::CurrentUser, u"Software\\Nowhere", &out), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(out, "");
  ASSERT_EQ(key.SetDword(u"two\nlines", 1), ERROR_SUCCESS);
  EXPECT_EQ(ExportRegKey(RegRoot::CurrentUser, u"Software\\Breaks", &out), ERROR_INVALID_DATA);
  ASSERT_EQ(key.DeleteTree(u""), ERROR_SUCCESS);
  RegKey sub;
  ASSERT_EQ(key.CreateSub(u"key\rname", &sub), ERROR_SUCCESS);
  EXPECT_EQ(ExportRegKey(RegRoot::CurrentUser, u"Software\\Breaks", &out), ERROR_INVALID_DATA);
}

TEST(RegImportTest, DeletesAndBomCrlf) {
  ScopedRegistry reg;
  std::string error;
  ASSERT_TRUE(Import(Fixture("all_types.reg"), &error)) << error;
  ASSERT_TRUE(Import(Fixture("bom_crlf.reg"), &error)) << error;
  ASSERT_TRUE(Import(Fixture("deletes.reg"), &error)) << error;
  RegKey key;
  ASSERT_EQ(RegKey::Open(RegRoot::CurrentUser, u"Software\\OndrixRegTest", RegAccess::Read, &key),
            ERROR_SUCCESS);
  EXPECT_EQ(key.QueryValue(u"String", nullptr, nullptr), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(key.QueryValue(u"Binary", nullptr, nullptr), ERROR_SUCCESS);
  std::vector<std::u16string> subkeys;
  ASSERT_EQ(key.SubKeyNames(&subkeys), ERROR_SUCCESS);
  EXPECT_EQ(subkeys, (std::vector<std::u16string>{u"Crlf", u"Ēna"}));
  RegKey crlf;
  ASSERT_EQ(key.OpenSub(u"Crlf", RegAccess::Read, &crlf), ERROR_SUCCESS);
  std::u16string s;
  EXPECT_EQ(crlf.QueryString(u"Line", &s), ERROR_SUCCESS);
  EXPECT_EQ(s, u"crlf and a BOM");
  DWORD type = 0;
  Bytes data;
  EXPECT_EQ(crlf.QueryValue(u"Bytes", &type, &data), ERROR_SUCCESS);
  EXPECT_EQ(data, (Bytes{1, 2}));
}

TEST(RegImportTest, BothHivesAndTheClassesView) {
  ScopedRegistry reg;
  std::string error;
  ASSERT_TRUE(Import(Fixture("both_hives_and_classes.reg"), &error)) << error;
  RegKey k;
  std::u16string s;
  // .ondrixtest exists only in the machine's classes, so classes writes to it land there.
  ASSERT_EQ(
      RegKey::Open(RegRoot::LocalMachine, u"Software\\Classes\\.ondrixtest", RegAccess::Read, &k),
      ERROR_SUCCESS);
  EXPECT_EQ(k.QueryString(u"Content Type", &s), ERROR_SUCCESS);
  EXPECT_EQ(s, u"text/x-ondrix");
  ASSERT_EQ(
      RegKey::Open(RegRoot::ClassesRoot, u"OndrixTest.File\\shell\\open", RegAccess::Read, &k),
      ERROR_SUCCESS);
  EXPECT_EQ(k.QueryString(u"", &s), ERROR_SUCCESS);
  EXPECT_EQ(s, u"Open");
  ASSERT_EQ(RegKey::Open(RegRoot::CurrentUser, u"Software\\OndrixRegTest", RegAccess::Read, &k),
            ERROR_SUCCESS);
  EXPECT_EQ(k.QueryString(u"User", &s), ERROR_SUCCESS);
}

// What the test hives hold, as text, to show that a failed import changed nothing.
std::string Snapshot() {
  std::string all;
  for (RegRoot root : {RegRoot::LocalMachine, RegRoot::CurrentUser}) {
    std::string out;
    EXPECT_EQ(ExportRegKey(root, u"", &out), ERROR_SUCCESS);
    all += out;
  }
  return all;
}

TEST(RegImportTest, AFileWithAnErrorAtTheEndChangesNothing) {
  ScopedRegistry reg;
  std::string error;
  ASSERT_TRUE(Import(Fixture("all_types.reg"), &error)) << error;
  const std::string before = Snapshot();
  EXPECT_FALSE(Import(Fixture("bad_at_end.reg"), &error));
  EXPECT_EQ(error, "line 12: dword: needs 1 to 8 hex digits and nothing after them");
  EXPECT_EQ(Snapshot(), before);
}

TEST(RegImportTest, AFailureWhileApplyingRollsBackEveryHive) {
  ScopedRegistry reg;
  std::string error;
  ASSERT_TRUE(Import(Fixture("all_types.reg"), &error)) << error;
  const std::string before = Snapshot();
  RegFileOps ops;
  ASSERT_TRUE(ParseRegFile(
      Fixture("bad_at_end.reg").substr(0, Fixture("bad_at_end.reg").rfind("\"Broken\"")), &ops,
      &error))
      << error;
  // A value name the parser never makes but the store refuses: the last operation fails.
  RegFileOp bad = ops.ops.back();
  bad.name = std::u16string(u"a\0b", 3);
  bad.line = 99;
  ops.ops.push_back(bad);
  EXPECT_FALSE(ApplyRegFile(ops, &error));
  EXPECT_EQ(error.rfind("line 99: ", 0), 0u) << error;
  EXPECT_EQ(Snapshot(), before);
  ops.ops.pop_back();
  ASSERT_TRUE(ApplyRegFile(ops, &error)) << error;
  EXPECT_NE(Snapshot(), before);
}

// A reader of the user hive that outlasts the busy time-out: a file for both hives changes
// neither, rather than leaving the machine's half committed.
TEST(RegImportTest, BothHivesOrNeitherWhenOneStaysBusy) {
  ScopedRegistry reg;
  std::string error;
  ASSERT_TRUE(Import("REGEDIT4\n[HKLM\\Software\\A]\n[HKCU\\Software\\B]\n", &error)) << error;
  RegistryCloseStores();
  const std::string before = Snapshot();
  sqlite3* reader = nullptr;
  ASSERT_EQ(
      sqlite3_open_v2((reg.Dir() / "user.sqlite").c_str(), &reader, SQLITE_OPEN_READONLY, nullptr),
      SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM keys;", nullptr, nullptr, nullptr),
            SQLITE_OK);
  RegFileOps ops;
  ASSERT_TRUE(
      ParseRegFile("REGEDIT4\n[HKLM\\Software\\A]\n\"v\"=dword:00000001\n"
                   "[HKCU\\Software\\B]\n\"v\"=dword:00000001\n",
                   &ops, &error));
  LONG code = ERROR_SUCCESS;
  EXPECT_FALSE(ApplyRegFile(ops, &error, &code));
  EXPECT_EQ(code, ERROR_BUSY) << error;
  sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(reader);
  EXPECT_EQ(Snapshot(), before);
}

TEST(RegImportTest, ADamagedHiveStopsTheImportWithTheReason) {
  ScopedRegistry reg;
  {
    FILE* f = fopen((reg.Dir() / "machine.sqlite").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("this is not a database, and it must stay as it is", f);
    fclose(f);
  }
  const std::string damaged = Testing::ReadFileBytes(reg.Dir() / "machine.sqlite");
  std::string error;
  EXPECT_FALSE(Import("REGEDIT4\n[HKLM\\Software\\X]\n", &error));
  EXPECT_NE(error.find("machine.sqlite"), std::string::npos) << error;
  EXPECT_EQ(Testing::ReadFileBytes(reg.Dir() / "machine.sqlite"), damaged);
}

// --- The reg program

struct RegRun {
  int status;
  std::string output;
};

RegRun Reg(const std::vector<std::string>& args) {
  RegRun r{-1, {}};
  r.status = Testing::RunProgram("reg", args, &r.output);
  return r;
}

TEST(RegProgramTest, AddQueryDeleteWithAnIsolatedRegistry) {
  ScopedRegistry reg;
  ASSERT_TRUE(fs::exists(Testing::BinDir() / "reg")) << Testing::BinDir();
  const std::string key = "HKCU\\Software\\RegTool";

  EXPECT_EQ(Reg({"add", key, "/v", "Text", "/d", "Ķēķis \"q\""}).status, 0);
  EXPECT_EQ(Reg({"add", key, "/v", "Count", "/t", "REG_DWORD", "/d", "0x2a"}).status, 0);
  EXPECT_EQ(Reg({"add", key, "/v", "Raw", "/t", "REG_BINARY", "/d", "00ff"}).status, 0);
  EXPECT_EQ(Reg({"add", key, "/v", "List", "/t", "REG_MULTI_SZ", "/d", "a\\0b"}).status, 0);
  EXPECT_EQ(Reg({"add", key, "/ve", "/t", "REG_EXPAND_SZ", "/d", "%HOME%"}).status, 0);
  EXPECT_EQ(Reg({"add", key + "\\Sub"}).status, 0);

  // The program wrote the store; this process reads the same file.
  RegKey k;
  ASSERT_EQ(RegKey::Open(RegRoot::CurrentUser, u"Software\\RegTool", RegAccess::Read, &k),
            ERROR_SUCCESS);
  std::u16string s;
  EXPECT_EQ(k.QueryString(u"Text", &s), ERROR_SUCCESS);
  EXPECT_EQ(s, u"Ķēķis \"q\"");
  DWORD d = 0;
  EXPECT_EQ(k.QueryDword(u"Count", &d), ERROR_SUCCESS);
  EXPECT_EQ(d, 42u);
  DWORD type = 0;
  Bytes data;
  EXPECT_EQ(k.QueryValue(u"List", &type, &data), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_MULTI_SZ);
  EXPECT_EQ(data, Utf16Le(std::u16string(u"a\0b\0\0", 5)));

  RegRun q = Reg({"query", key});
  EXPECT_EQ(q.status, 0);
  EXPECT_EQ(q.output,
            "HKEY_CURRENT_USER\\Software\\RegTool\n"
            "    (Default)    REG_EXPAND_SZ    %HOME%\n"
            "    Count    REG_DWORD    0x2a\n"
            "    List    REG_MULTI_SZ    a\\0b\n"
            "    Raw    REG_BINARY    00FF\n"
            "    Text    REG_SZ    Ķēķis \"q\"\n"
            "\n"
            "HKEY_CURRENT_USER\\Software\\RegTool\\Sub\n");
  q = Reg({"query", key, "/v", "Count"});
  EXPECT_EQ(q.status, 0);
  EXPECT_EQ(q.output, "HKEY_CURRENT_USER\\Software\\RegTool\n    Count    REG_DWORD    0x2a\n");

  // Refusals: one line on stderr, exit status 1.
  const std::vector<std::pair<std::vector<std::string>, std::string>> refusals = {
      {{"add", key, "/v", "Count", "/t", "REG_DWORD", "/d", "1"},
       "ERROR: The value exists; add /f to overwrite it.\n"},
      {{"add", key, "/v", "N", "/t", "REG_DWORD", "/d", "4294967296"},
       "ERROR: Invalid DWORD data: use a number from 0 to 4294967295, or 0x and up to 8 hex "
       "digits.\n"},
      {{"add", key, "/v", "N", "/t", "REG_QWORDX"}, "ERROR: Invalid type 'REG_QWORDX'.\n"},
      {{"add", "HKU\\x"}, "ERROR: Invalid key name: the root must be HKLM, HKCU or HKCR.\n"},
      {{"query", key, "/v", "Missing"},
       "ERROR: The system was unable to find the specified registry key or value.\n"},
      {{"query", "HKCU\\Software\\Nowhere"},
       "ERROR: The system was unable to find the specified registry key or value.\n"},
      {{"delete", key, "/v", "Count"},
       "ERROR: Nothing was deleted; add /f to delete without asking.\n"},
      {{"frobnicate"},
       "ERROR: Invalid syntax: unknown command 'frobnicate' (query, add, delete, import, "
       "export).\n"},
  };
  for (const auto& [args, message] : refusals) {
    RegRun r = Reg(args);
    EXPECT_EQ(r.status, 1) << args[0];
    EXPECT_EQ(r.output, message);
  }

  EXPECT_EQ(Reg({"add", key, "/v", "Count", "/t", "REG_DWORD", "/d", "7", "/f"}).status, 0);
  EXPECT_EQ(k.QueryDword(u"Count", &d), ERROR_SUCCESS);
  EXPECT_EQ(d, 7u);
  EXPECT_EQ(Reg({"delete", key, "/v", "Count", "/f"}).status, 0);
  EXPECT_EQ(k.QueryDword(u"Count", &d), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(Reg({"delete", key, "/f"}).status, 0);
  EXPECT_EQ(k.QueryDword(u"Text", &d), ERROR_KEY_DELETED);
  EXPECT_EQ(Reg({"query", key}).status, 1);
}

TEST(RegProgramTest, ExportAndImportFiles) {
  ScopedRegistry reg;
  std::string error;
  ASSERT_TRUE(Import(Fixture("all_types.reg"), &error)) << error;
  const fs::path file = reg.Dir() / "out.reg";
  RegRun r = Reg({"export", "HKCU\\Software\\OndrixRegTest", file.string()});
  EXPECT_EQ(r.status, 0) << r.output;
  const std::string exported = Testing::ReadFileBytes(file);
  EXPECT_EQ(exported, Export(RegRoot::CurrentUser, u"Software\\OndrixRegTest"));
  // Whatever the umask or an earlier file's bits, the keys are for this user only.
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Reg({"export", "HKCU\\Software\\OndrixRegTest", file.string()}).status,
            1);  // exists, no /y
  fs::permissions(file, fs::perms::all);
  EXPECT_EQ(Reg({"export", "HKCU\\Software\\OndrixRegTest", file.string(), "/y"}).status, 0);
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  // Only the file itself is left in the folder: no temporary files.
  size_t files = 0;
  for (const auto& e : fs::directory_iterator(reg.Dir()))
    files += e.path().extension() != ".sqlite";
  EXPECT_EQ(files, 1u);

  EXPECT_EQ(Reg({"delete", "HKCU\\Software\\OndrixRegTest", "/f"}).status, 0);
  r = Reg({"import", file.string()});
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(Export(RegRoot::CurrentUser, u"Software\\OndrixRegTest"), exported);

  const fs::path bad = Testing::SourceDir() / "tools/tests/data/bad_at_end.reg";
  r = Reg({"import", bad.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output, "ERROR: " + bad.string() +
                          ": line 12: dword: needs 1 to 8 hex digits and nothing after them\n");
  EXPECT_EQ(Export(RegRoot::CurrentUser, u"Software\\OndrixRegTest"), exported);
}

}  // namespace
}  // namespace Ondrix
