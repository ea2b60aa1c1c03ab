// The application's list of dictionary profiles (translation directions) in the order the
// user interface offers them, their usage counts in the registry, and the list of directions
// the machine-translation service offers.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Lexiscope {

class CAppState;
class CTranslator;

// A value copy of one translator's descriptive fields, with a pointer back to it (the engine
// owns the translator).
struct ProfileRecord {
  CTranslator* translator = nullptr;
  std::u16string id;
  std::u16string lowerTitle;
  std::u16string title;
  uint32_t usageCount = 0;
  bool machineTranslation = false;
  std::u16string source;  // decimal language id
  std::u16string target;
  std::u16string alphabet;
};

// The engine thread appends and sorts, the GUI thread sets the machine-translation flags, and
// readers on any thread take snapshots; every access goes through the list's own lock.
class ProfileList {
 public:
  std::vector<ProfileRecord> Snapshot() const;
  size_t Size() const;
  void Append(ProfileRecord record);
  void Clear();
  // For each text, the flag of the first record with exactly that id (others keep theirs).
  void SetMachineTranslationFlags(const std::vector<std::u16string>& ids);
  // Stable, by usage count descending (unsigned comparison).
  void SortByUsage();

 private:
  mutable std::shared_mutex lock_;
  std::vector<ProfileRecord> records_;
};

extern ProfileList theProfileList;

inline void SortProfileListByUsage() { theProfileList.SortByUsage(); }

// Start-up: the default and the current profile become profiles that exist. A default profile
// the list lacks gives way to the current profile, else to the list's first, and the default
// language follows it; a current profile the list lacks becomes the default. With no profile
// at all nothing changes (the windows then detect the language).
void SettleStartProfiles(CAppState& state, const std::vector<ProfileRecord>& records);

// The usage count of a profile: "ProfileUsage\<id>" of the settings key, HKCU then HKLM; 0
// when neither holds one.
uint32_t ReadProfileUsage(std::u16string_view profileId);
// Writes the count to HKCU; counts of 0 are never written.
void WriteProfileUsage(std::u16string_view profileId, uint32_t count);

// The directions the machine-translation service offers, filled by the systems request;
// theMTSystemsKnown is set once the list has been filled. The list is read and written under
// theMTSystemsLock.
extern std::mutex theMTSystemsLock;
extern std::vector<std::u16string> theMTSystemsList;
extern std::atomic<bool> theMTSystemsKnown;
// Whether the service is known to offer the direction (takes theMTSystemsLock).
bool IsMachineTranslationSystem(std::u16string_view profileId);

}  // namespace Lexiscope
