#include "lexiscope/engine/registry_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "common/md5.h"
#include "common/secrets.h"
#include "platform/testing/test_support.h"

namespace Lexiscope {
namespace {

using Ondrix::REG_BINARY;
using Ondrix::REG_DWORD;
using Ondrix::REG_EXPAND_SZ;
using Ondrix::REG_SZ;
using Ondrix::RegRoot;
using Ondrix::Testing::DwordBytes;
using Ondrix::Testing::RegistrySeed;
using Ondrix::Testing::SeedRegistry;
using Ondrix::Testing::SzBytes;

constexpr bool kMachine = true;
constexpr bool kUser = false;
const std::u16string kKey(kSettingsKey);

TEST(ReadRegistryString, StoredBytesTable) {
  struct Row {
    const char* name;
    DWORD type;
    std::vector<uint8_t> bytes;
    int result;
    std::u16string expected;  // "<unchanged>" when the output must keep its old value
  };
  const Row rows[] = {
      {"terminated", REG_SZ, SzBytes(u"abc"), kRegistryOk, u"abc"},
      {"without terminator", REG_SZ, SzBytes(u"abc", false), kRegistryOk, u"abc"},
      {"expand type not expanded", REG_EXPAND_SZ, SzBytes(u"%HOME%"), kRegistryOk, u"%HOME%"},
      {"zero bytes", REG_SZ, {}, kRegistryOk, u"<unchanged>"},
      {"one byte", REG_SZ, {0x41}, kRegistryOk, u""},
      {"odd size", REG_SZ, {0x41, 0x00, 0x42}, kRegistryOk, u"A"},
      {"embedded zero kept", REG_SZ, SzBytes(std::u16string(u"a\0b", 3)), kRegistryOk,
       std::u16string(u"a\0b", 3)},
      {"dword is not a string", REG_DWORD, DwordBytes(5), kRegistryFailed, u"<unchanged>"},
      {"binary is not a string", REG_BINARY, SzBytes(u"x"), kRegistryFailed, u"<unchanged>"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Ondrix::Testing::ScopedRegistry registry;
    SeedRegistry({RegistrySeed(kUser, kKey, u"Value", row.type, row.bytes)});
    std::u16string out = u"<unchanged>";
    EXPECT_EQ(ReadRegistryString(RegRoot::CurrentUser, kKey, u"Value", &out), row.result);
    EXPECT_EQ(out, row.expected);
  }
}

TEST(RegistryRoutines, UserFirstDwordsAndPlacements) {
  Ondrix::Testing::ScopedRegistry registry;
  std::vector<uint8_t> user40(40, 1), machine44(44, 2), userSz = SzBytes(u"placement");
  SeedRegistry({
      RegistrySeed(kMachine, kKey, u"FontSize", REG_DWORD, DwordBytes(80)),
      RegistrySeed(kUser, kKey, u"Short", REG_DWORD, {1, 0, 0}),
      RegistrySeed(kUser, kKey, u"Long", REG_BINARY, {1, 0, 0, 0, 0}),
      RegistrySeed(kUser, kKey, u"AsText", REG_SZ, {7, 0, 0, 0}),
      RegistrySeed(kUser, kKey, u"DefaultWndPlacement", REG_BINARY, user40),
      RegistrySeed(kMachine, kKey, u"DefaultWndPlacement", REG_BINARY, machine44),
      RegistrySeed(kUser, kKey, u"CompactWndPlacement", REG_SZ, userSz),
      RegistrySeed(kUser, kKey, u"Name", REG_SZ, SzBytes(u"user")),
      RegistrySeed(kMachine, kKey, u"Name", REG_SZ, SzBytes(u"machine")),
  });

  DWORD number = 99;
  EXPECT_EQ(ReadRegistryDwordUserFirst(kKey, u"FontSize", &number), kRegistryOk);
  EXPECT_EQ(number, 80u);
  for (const char16_t* name : {u"Short", u"Long", u"Missing"}) {
    number = 99;
    EXPECT_EQ(ReadRegistryDwordUserFirst(kKey, name, &number), kRegistryFailed);
    EXPECT_EQ(number, 99u);
  }
  // The type is not checked: any 4 bytes read as a number.
  EXPECT_EQ(ReadRegistryDword(RegRoot::CurrentUser, kKey, u"AsText", &number), kRegistryOk);
  EXPECT_EQ(number, 7u);

  std::u16string text;
  EXPECT_EQ(ReadRegistryStringUserFirst(kKey, u"Name", &text), kRegistryOk);
  EXPECT_EQ(text, u"user");

  WindowPlacementBytes placement{};
  EXPECT_EQ(ReadWindowPlacement(u"DefaultWndPlacement", &placement), kRegistryOk);
  EXPECT_EQ(placement[0], 2);  // the 40-byte HKCU value is ignored
  placement.fill(9);
  EXPECT_EQ(ReadWindowPlacement(u"CompactWndPlacement", &placement), kRegistryFailed);
  EXPECT_EQ(placement[0], 9);
}

TEST(RegistryRoutines, WritesGoToTheUserHiveWithExactBytes) {
  Ondrix::Testing::ScopedRegistry registry;
  EXPECT_EQ(WriteRegistryString(u"Software\\Ondrix\\Lexiscope\\New", u"S", u"ab"), kRegistryOk);
  EXPECT_EQ(WriteRegistryDword(u"Software\\Ondrix\\Lexiscope\\New", u"D", 0x01020304), kRegistryOk);
  DWORD type = 0;
  std::vector<uint8_t> data;
  ASSERT_TRUE(CurrentSettingsStore().Query(
      RegRoot::CurrentUser, u"Software\\Ondrix\\Lexiscope\\New", u"S", &type, &data));
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(data, SzBytes(u"ab"));
  ASSERT_TRUE(CurrentSettingsStore().Query(
      RegRoot::CurrentUser, u"Software\\Ondrix\\Lexiscope\\New", u"D", &type, &data));
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(data, DwordBytes(0x01020304));
  EXPECT_FALSE(CurrentSettingsStore().Query(
      RegRoot::LocalMachine, u"Software\\Ondrix\\Lexiscope\\New", u"S", &type, &data));
}

std::u16string Digest(std::u16string_view text) {
  std::u16string digest;
  Ondrix::MD5HexOfString(text, &digest);
  return digest;
}

TEST(ReadSignedRegistryString, Table) {
  const std::u16string salt = u"testsalt";
  struct Row {
    const char* name;
    std::u16string stored;  // empty: no value
    bool withSalt;
    std::u16string expected;
  };
  std::u16string upper = Digest(u"http://x" + salt);
  for (auto& c : upper) c = static_cast<char16_t>(std::toupper(c));
  const Row rows[] = {
      {"valid", u"http://x|" + Digest(u"http://x" + salt), true, u"http://x"},
      {"split at the last bar", u"a|b|" + Digest(u"a|b" + salt), true, u"a|b"},
      {"upper-case digest", u"http://x|" + upper, true, u""},
      {"no bar", u"http://x" + Digest(u"http://x" + salt), true, u""},
      {"nothing after the bar", u"http://x|", true, u""},
      {"other data", u"http://y|" + Digest(u"http://x" + salt), true, u""},
      {"no salt", u"http://x|" + Digest(u"http://x" + salt), false, u""},
      {"absent", u"", true, u""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Ondrix::Testing::ScopedRegistry registry;
    if (row.withSalt)
      SeedRegistry({RegistrySeed(kUser, std::u16string(Ondrix::kSecretsKey), u"SignedValueSalt",
                                 REG_SZ, SzBytes(salt))});
    if (!row.stored.empty())
      SeedRegistry({RegistrySeed(kUser, kKey, u"Report", REG_SZ, SzBytes(row.stored))});
    EXPECT_EQ(ReadSignedRegistryString(u"Report"), row.expected);
  }
}

}  // namespace
}  // namespace Lexiscope
