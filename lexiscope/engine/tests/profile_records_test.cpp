#include "lexiscope/engine/profile_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
}  // namespace Lexiscope
