#include "lexiscope/engine/profile_records.h"

#include <algorithm>

#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/registry_settings.h"

namespace Lexiscope {

ProfileList theProfileList;
std::mutex theMTSystemsLock;
std::vector<std::u16string> theMTSystemsList;
std::atomic<bool> theMTSystemsKnown{false};

namespace {

const std::u16string kUsageKey = std::u16string(kSettingsKey) + u"\\ProfileUsage";

const ProfileRecord* FindProfile(const std::vector<ProfileRecord>& records,
                                 std::u16string_view id) {
  for (const ProfileRecord& record : records)
    if (record.id == id) return &record;
  return nullptr;
}

}  // namespace

void SettleStartProfiles(CAppState& state, const std::vector<ProfileRecord>& records) {
  if (records.empty()) return;
  auto lock = state.LockSettings();
  const ProfileRecord* current = FindProfile(records, state.GetCurrentProfile());
  if (!FindProfile(records, state.GetDefaultProfile())) {
    const ProfileRecord& chosen = current ? *current : records.front();
    state.SetDefaultProfile(chosen.id);
    state.SetDefaultLanguage(chosen.source);
  }
  if (!current) state.SetCurrentProfile(state.GetDefaultProfile());
}

std::vector<ProfileRecord> ProfileList::Snapshot() const {
  std::shared_lock guard(lock_);
  return records_;
}

size_t ProfileList::Size() const {
  std::shared_lock guard(lock_);
  return records_.size();
}

void ProfileList::Append(ProfileRecord record) {
  std::unique_lock guard(lock_);
  records_.push_back(std::move(record));
}

void ProfileList::Clear() {
  std::unique_lock guard(lock_);
  records_.clear();
}

void ProfileList::SetMachineTranslationFlags(const std::vector<std::u16string>& ids) {
  std::unique_lock guard(lock_);
  for (const std::u16string& id : ids) {
    const auto found = std::find_if(records_.begin(), records_.end(),
                                    [&](const ProfileRecord& r) { return r.id == id; });
    if (found != records_.end()) found->machineTranslation = true;
  }
}

void ProfileList::SortByUsage() {
  std::unique_lock guard(lock_);
  std::stable_sort(
      records_.begin(), records_.end(),
      [](const ProfileRecord& a, const ProfileRecord& b) { return a.usageCount > b.usageCount; });
}

uint32_t ReadProfileUsage(std::u16string_view profileId) {
  DWORD count = 0;
  if (ReadRegistryDwordUserFirst(kUsageKey, profileId, &count) != kRegistryOk) return 0;
  return count;
}

void WriteProfileUsage(std::u16string_view profileId, uint32_t count) {
  if (count != 0) WriteRegistryDword(kUsageKey, profileId, count);
}

bool IsMachineTranslationSystem(std::u16string_view profileId) {
  if (!theMTSystemsKnown.load()) return false;
  std::lock_guard guard(theMTSystemsLock);
  return std::find(theMTSystemsList.begin(), theMTSystemsList.end(), profileId) !=
         theMTSystemsList.end();
}

}  // namespace Lexiscope
