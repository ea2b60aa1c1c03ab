#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/locale.h"
#include "platform/registry.h"
#include "platform/testing/test_support.h"
#include "vocatree/dictionary_registry.h"

namespace {

using Ondrix::REG_BINARY;
using Ondrix::REG_DWORD;
using Ondrix::REG_SZ;
using Ondrix::Utf16ToUtf8;
using namespace Ondrix::Testing;

constexpr bool kMachine = true;
constexpr bool kUser = false;

const std::u16string kRoot = u"Software\\Ondrix\\Dictionaries";
const std::u16string kProfile = kRoot + u"\\1063-1033";

std::string Show(const std::vector<std::u16string>& names) {
  std::string text;
  for (const std::u16string& n : names) text += "[" + Utf16ToUtf8(n) + "]";
  return text;
}

std::vector<std::u16string> IdsOf(const std::vector<CDictionaryRegKey>& keys) {
  std::vector<std::u16string> ids;
  for (const CDictionaryRegKey& key : keys) ids.push_back(key.name);
  return ids;
}

class DictionaryRegistry : public ::testing::Test {
 protected:
  ScopedRegistry registry_;
};

TEST_F(DictionaryRegistry, AnEmptyStoreListsNoProfiles) {
  EXPECT_TRUE(EnumProfiles().empty());
  EXPECT_EQ(GetProfilesXml(), u"<profiles></profiles>");
  EXPECT_EQ(CDictionaryRegKey(u"1063-1033").GetDescription(), u"");
  EXPECT_EQ(CDictionaryRegKey(u"1063-1033").GetFromLanguage(), 0u);
  EXPECT_TRUE(CDictionaryRegKey(u"1063-1033").EnumDictionaries().empty());
  EXPECT_FALSE(CDictionaryRegKey(u"main", u"1063-1033").IsEnabled());
}

TEST_F(DictionaryRegistry, ProfilesOfBothHives) {
  SeedRegistry({
      // The machine's profiles count only with a Description, the user's always.
      {kMachine, kRoot + u"\\1063-1033", u"Description", REG_SZ, SzBytes(u"<a/>")},
      {kMachine, kRoot + u"\\1062-1033"},
      {kMachine, kRoot + u"\\1062-1033\\main", u"Enabled", REG_DWORD, DwordBytes(1)},
      {kUser, kRoot + u"\\1049-1033"},
      {kUser, kRoot + u"\\1033-1063", u"Description", REG_SZ, SzBytes(u"<b/>")},
      // In both hives: listed once, the user's Description wins.
      {kMachine, kRoot + u"\\1031-1033", u"Description", REG_SZ, SzBytes(u"<machine/>")},
      {kUser, kRoot + u"\\1031-1033", u"Description", REG_SZ, SzBytes(u"<user/>")},
      // An empty Description is present all the same.
      {kMachine, kRoot + u"\\1036-1033", u"Description", REG_SZ, {}},
  });
  EXPECT_EQ(Show(EnumProfiles()), "[1031-1033][1033-1063][1036-1033][1049-1033][1063-1033]");
  EXPECT_EQ(GetProfilesXml(), u"<profiles><user/><b/><a/></profiles>");
}

TEST_F(DictionaryRegistry, ProfileNamesSortByCodeUnits) {
  SeedRegistry({
      {kUser, kRoot + u"\\a"},
      {kUser, kRoot + u"\\Z"},
      {kUser, kRoot + u"\\ā"},
      {kUser, kRoot + u"\\B"},
      {kUser, kRoot + u"\\99999-1033"},
  });
  EXPECT_EQ(Show(EnumProfiles()), "[99999-1033][B][Z][a][ā]");
}

TEST_F(DictionaryRegistry, ProfileLanguages) {
  SeedRegistry({
      {kMachine, kProfile, u"FromLanguage", REG_DWORD, DwordBytes(1063)},
      {kMachine, kProfile, u"ToLanguage", REG_DWORD, DwordBytes(1049)},
      {kUser, kProfile, u"ToLanguage", REG_DWORD, DwordBytes(1033)},
  });
  const CDictionaryRegKey profile(u"1063-1033");
  EXPECT_EQ(profile.GetFromLanguage(), 1063u);
  EXPECT_EQ(profile.GetToLanguage(), 1033u);
}

TEST_F(DictionaryRegistry, DictionariesOfBothHivesInLoadOrder) {
  SeedRegistry({
      {kMachine, kProfile + u"\\main"},
      {kMachine, kProfile + u"\\Domains"},
      {kMachine, kProfile + u"\\Zeta"},
      {kUser, kProfile + u"\\domains"},
      {kUser, kProfile + u"\\main"},
      {kUser, kProfile + u"\\{0A-user}"},
      {kMachine, kRoot + u"\\1062-1033\\other"},
  });
  const std::vector<CDictionaryRegKey> dictionaries =
      CDictionaryRegKey(u"1063-1033").EnumDictionaries();
  EXPECT_EQ(Show(IdsOf(dictionaries)), "[Zeta][domains][main][{0A-user}]");
  for (const CDictionaryRegKey& key : dictionaries) EXPECT_EQ(key.profile, u"1063-1033");
  EXPECT_EQ(dictionaries.front().KeyPath(), kProfile + u"\\Zeta");
}

struct ValueCase {
  const char* what;
  std::vector<RegistrySeed> seeds;  // under the dictionary key "d"
  bool enabled;
  std::u16string url;
};

TEST_F(DictionaryRegistry, ValuesOfADictionary) {
  const std::u16string key = kProfile + u"\\d";
  const ValueCase cases[] = {
      {"absent in both hives", {}, false, u""},
      {"enabled by the machine",
       {{kMachine, key, u"Enabled", REG_DWORD, DwordBytes(1)}},
       true,
       u""},
      {"the user's 0 wins over the machine's 1",
       {{kMachine, key, u"Enabled", REG_DWORD, DwordBytes(1)},
        {kUser, key, u"Enabled", REG_DWORD, DwordBytes(0)}},
       false,
       u""},
      {"any non-zero DWORD is on",
       {{kUser, key, u"Enabled", REG_DWORD, DwordBytes(0x80000000)}},
       true,
       u""},
      {"a 2-byte DWORD counts as absent in its hive",
       {{kMachine, key, u"Enabled", REG_DWORD, DwordBytes(1)},
        {kUser, key, u"Enabled", REG_DWORD, {0, 0}}},
       true,
       u""},
      {"a 2-byte DWORD alone is off", {{kMachine, key, u"Enabled", REG_DWORD, {1, 0}}}, false, u""},
      {"a 5-byte DWORD alone is off",
       {{kMachine, key, u"Enabled", REG_DWORD, {1, 0, 0, 0, 0}}},
       false,
       u""},
      {"the user's URL wins",
       {{kMachine, key, u"URL", REG_SZ, SzBytes(u"/machine/dic")},
        {kUser, key, u"URL", REG_SZ, SzBytes(u"/user/dic")}},
       false,
       u"/user/dic"},
      {"a REG_SZ without its terminator reads one character short",
       {{kMachine, key, u"URL", REG_SZ, SzBytes(u"/data/dic", false)}},
       false,
       u"/data/di"},
      {"a 1-byte value reads as empty", {{kMachine, key, u"URL", REG_SZ, {'x'}}}, false, u""},
      {"an odd byte count keeps the whole units but the last",
       {{kMachine, key, u"URL", REG_SZ, {'a', 0, 'b', 0, 'c'}}},
       false,
       u"a"},
      {"a 1-byte value of the user still replaces the machine's",
       {{kMachine, key, u"URL", REG_SZ, SzBytes(u"/machine/dic")},
        {kUser, key, u"URL", REG_SZ, {'x'}}},
       false,
       u""},
      {"an empty value of the user does not",
       {{kMachine, key, u"URL", REG_SZ, SzBytes(u"/machine/dic")},
        {kUser, key, u"URL", REG_SZ, {}}},
       false,
       u"/machine/dic"},
      {"the type is not checked",
       {{kMachine, key, u"URL", REG_BINARY, SzBytes(u"/binary")}},
       false,
       u"/binary"},
  };
  for (const ValueCase& c : cases) {
    ScopedRegistry fresh;
    for (const RegistrySeed& seed : c.seeds) SeedRegistry({seed});
    const CDictionaryRegKey dictionary(u"d", u"1063-1033");
    EXPECT_EQ(dictionary.IsEnabled(), c.enabled) << c.what;
    EXPECT_EQ(Utf16ToUtf8(dictionary.GetURL()), Utf16ToUtf8(c.url)) << c.what;
  }
}

TEST_F(DictionaryRegistry, OtherValuesOfADictionary) {
  const std::u16string key = kProfile + u"\\d";
  SeedRegistry({
      {kMachine, key, u"HandlerGUID", REG_SZ, SzBytes(u"{C1EB4D4D-70F1-44B6-931B-35B8F6A094FA}")},
      {kUser, key, u"NotInTitleList", REG_DWORD, DwordBytes(1)},
  });
  const CDictionaryRegKey dictionary(u"d", u"1063-1033");
  EXPECT_EQ(dictionary.GetHandlerGUID(), u"{C1EB4D4D-70F1-44B6-931B-35B8F6A094FA}");
  EXPECT_TRUE(dictionary.IsNotInTitleList());
  EXPECT_FALSE(CDictionaryRegKey(u"other", u"1063-1033").IsNotInTitleList());
}

TEST_F(DictionaryRegistry, SetEnabledWritesTheUsersKeyOnly) {
  const std::u16string key = kProfile + u"\\main";
  SeedRegistry({{kMachine, key, u"Enabled", REG_DWORD, DwordBytes(1)}});
  const CDictionaryRegKey dictionary(u"main", u"1063-1033");

  dictionary.SetEnabled(false);
  EXPECT_FALSE(dictionary.IsEnabled());
  Ondrix::RegKey machine;
  DWORD value = 0;
  ASSERT_EQ(
      Ondrix::RegKey::Open(Ondrix::RegRoot::LocalMachine, key, Ondrix::RegAccess::Read, &machine),
      ERROR_SUCCESS);
  ASSERT_EQ(machine.QueryDword(u"Enabled", &value), ERROR_SUCCESS);
  EXPECT_EQ(value, 1u) << "the machine's record is never written";

  dictionary.SetEnabled(true);
  Ondrix::RegKey user;
  DWORD type = 0;
  std::vector<uint8_t> data;
  ASSERT_EQ(Ondrix::RegKey::Open(Ondrix::RegRoot::CurrentUser, key, Ondrix::RegAccess::Read, &user),
            ERROR_SUCCESS)
      << "the user's key is created on the way";
  ASSERT_EQ(user.QueryValue(u"Enabled", &type, &data), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(data, DwordBytes(1));
  EXPECT_TRUE(dictionary.IsEnabled());
}

TEST_F(DictionaryRegistry, TranslationRoutes) {
  const std::u16string routes = u"Software\\Ondrix\\Routewise\\Routes\\";
  SeedRegistry({
      {kMachine, routes + u"1063", u"1033", REG_SZ, SzBytes(u"")},
      {kMachine, routes + u"1062", u"1049", REG_BINARY, {}},
      {kUser, routes + u"1062", u"1033", REG_DWORD, DwordBytes(1)},
  });
  EXPECT_TRUE(HasTranslationRoute(1063, 1033));
  EXPECT_FALSE(HasTranslationRoute(1063, 1062));
  EXPECT_FALSE(HasTranslationRoute(1033, 1063)) << "no key";
  EXPECT_TRUE(HasTranslationRoute(1062, 1049)) << "any type, any data";
  EXPECT_FALSE(HasTranslationRoute(1062, 1033)) << "the user's hive is not read";
}

}  // namespace
