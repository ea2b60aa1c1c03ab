#include "lexiscope/engine/profile_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/registry_settings.h"
#include "platform/testing/test_support.h"

namespace Lexiscope {
namespace {

using Ondrix::REG_DWORD;
using Ondrix::RegRoot;
using Ondrix::Testing::DwordBytes;
using Ondrix::Testing::RegistrySeed;
using Ondrix::Testing::SeedRegistry;

const std::u16string kUsageKey = std::u16string(kSettingsKey) + u"\\ProfileUsage";

ProfileRecord Record(std::u16string id, uint32_t usage) {
  ProfileRecord record;
  record.id = std::move(id);
  record.usageCount = usage;
  return record;
}

std::vector<std::u16string> Ids(const ProfileList& list) {
  std::vector<std::u16string> ids;
  for (const ProfileRecord& r : list.Snapshot()) ids.push_back(r.id);
  return ids;
}

TEST(ProfileList, SortsByUsageDescendingStableAndUnsigned) {
  ProfileList list;
  list.Append(Record(u"a", 7));
  list.Append(Record(u"b", 1));
  list.Append(Record(u"c", 7));
  list.Append(Record(u"d", 12));
  list.Append(Record(u"e", 4294967295u));
  list.SortByUsage();
  EXPECT_EQ(Ids(list), (std::vector<std::u16string>{u"e", u"d", u"a", u"c", u"b"}));
  // Appended later, a record is not sorted in.
  list.Append(Record(u"f", 500));
  EXPECT_EQ(Ids(list).back(), u"f");
}

TEST(ProfileList, MachineTranslationFlagsGoToTheFirstExactId) {
  ProfileList list;
  list.Append(Record(u"1062-1033", 0));
  list.Append(Record(u"1033-1062", 0));
  list.Append(Record(u"1062-1033", 0));
  list.SetMachineTranslationFlags({u"1062-1033", u"1033-1062X", u"1033-1062 "});
  std::vector<bool> flags;
  for (const ProfileRecord& r : list.Snapshot()) flags.push_back(r.machineTranslation);
  EXPECT_EQ(flags, (std::vector<bool>{true, false, false}));
}

TEST(ProfileUsage, ReadsUserFirstThenMachineAndNeverWritesZero) {
  Ondrix::Testing::ScopedRegistry registry;
  SeedRegistry({
      {false, kUsageKey, u"1062-1033", REG_DWORD, DwordBytes(7)},
      {true, kUsageKey, u"1062-1033", REG_DWORD, DwordBytes(99)},
      {true, kUsageKey, u"1033-1062", REG_DWORD, DwordBytes(12)},
  });
  EXPECT_EQ(ReadProfileUsage(u"1062-1033"), 7u);
  EXPECT_EQ(ReadProfileUsage(u"1033-1062"), 12u);
  EXPECT_EQ(ReadProfileUsage(u"1063-1033"), 0u);

  WriteProfileUsage(u"1063-1033", 0);
  DWORD value = 0;
  EXPECT_NE(ReadRegistryDword(RegRoot::CurrentUser, kUsageKey, u"1063-1033", &value), kRegistryOk);
  WriteProfileUsage(u"1033-1062", 12);
  EXPECT_EQ(ReadRegistryDword(RegRoot::CurrentUser, kUsageKey, u"1033-1062", &value), kRegistryOk);
  EXPECT_EQ(value, 12u);
}

TEST(MachineTranslationSystems, AnswersOnlyOnceKnown) {
  {
    std::lock_guard guard(theMTSystemsLock);
    theMTSystemsList = {u"1062-1033"};
  }
  theMTSystemsKnown = false;
  EXPECT_FALSE(IsMachineTranslationSystem(u"1062-1033"));
  theMTSystemsKnown = true;
  EXPECT_TRUE(IsMachineTranslationSystem(u"1062-1033"));
  EXPECT_FALSE(IsMachineTranslationSystem(u"1062-103"));
  theMTSystemsKnown = false;
  std::lock_guard guard(theMTSystemsLock);
  theMTSystemsList.clear();
}

TEST(SettleStartProfiles, DefaultAndCurrentBecomeProfilesThatExist) {
  Ondrix::Testing::ScopedRegistry registry;
  struct Row {
    const char* what;
    std::vector<std::u16string> profiles;  // "from-to", in list order
    std::u16string defaultProfile, current;
    std::u16string wantDefault, wantLanguage, wantCurrent;
  };
  const std::vector<Row> rows = {
      {"both exist: nothing changes",
       {u"1062-1033", u"1063-1033"},
       u"1063-1033",
       u"1062-1033",
       u"1063-1033",
       u"1063",
       u"1062-1033"},
      {"a missing default gives way to the current profile",
       {u"1033-1062", u"1062-1033"},
       u"1063-1033",
       u"1062-1033",
       u"1062-1033",
       u"1062",
       u"1062-1033"},
      {"missing default and current: the list's first",
       {u"1033-1062", u"1062-1033"},
       u"1063-1033",
       u"1063-1033",
       u"1033-1062",
       u"1033",
       u"1033-1062"},
      {"a missing current becomes the default",
       {u"1033-1062", u"1063-1033"},
       u"1063-1033",
       u"99999-",
       u"1063-1033",
       u"1063",
       u"1063-1033"},
      {"an empty current becomes the default",
       {u"1062-1033"},
       u"",
       u"",
       u"1062-1033",
       u"1062",
       u"1062-1033"},
      {"no profile at all: nothing changes",
       {},
       u"1063-1033",
       u"1063-1033",
       u"1063-1033",
       u"1063",
       u"1063-1033"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<ProfileRecord> records;
    for (const std::u16string& id : row.profiles) {
      ProfileRecord record = Record(id, 0);
      record.source = id.substr(0, id.find(u'-'));
      records.push_back(std::move(record));
    }
    CAppState state;
    state.SetDefaultLanguage(u"1063");
    state.SetDefaultProfile(row.defaultProfile);
    state.SetCurrentProfile(row.current);
    SettleStartProfiles(state, records);
    EXPECT_EQ(state.GetDefaultProfile(), row.wantDefault);
    EXPECT_EQ(state.GetDefaultLanguage(), row.wantLanguage);
    EXPECT_EQ(state.GetCurrentProfile(), row.wantCurrent);
  }
}

}  // namespace
}  // namespace Lexiscope
