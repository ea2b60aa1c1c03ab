// A recording profile manager for the translator tests: a COM server library registered under
// the profile manager's class id (and a dictionary manager under its own) in a test registry,
// answering from one process-wide script and recording the calls that matter.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/com_server.h"

struct RecordingProfileManagerState {
  // The dictionary manager's profile list.
  HRESULT profilesResult = S_OK;
  bool profilesGiveText = true;
  std::u16string profiles = u"<profiles/>";

  bool loadSucceeds = true;
  bool addSucceeds = true;
  // When set, AddExistingDictionary refuses with this reason as the thread's error info.
  std::u16string addExistingRefusal;
  HRESULT lookupResult = S_OK;
  bool lookupGivesText = true;
  std::u16string lookupReply;
  std::u16string description;
  HRESULT descriptionResult = S_OK;
  std::u16string securityKey = u"K";
  std::u16string titlesReply;
  std::u16string createdId = u"user-dic";
  std::u16string searchReply;

  int creations = 0;
  int titleCalls = 0;
  std::vector<std::u16string> loadedProfiles;
  std::vector<std::pair<std::u16string, ULONG>> lookups;  // word, flags
  std::vector<std::u16string> enableAnswers;
  std::vector<std::pair<std::u16string, LONG>> stateCalls;
  // "create|add|delete|addExisting|deleteDictionary", then the arguments.
  std::vector<std::vector<std::u16string>> editCalls;

  void Reset() { *this = RecordingProfileManagerState(); }
};

namespace RecordingProfileManager {

inline constexpr const char* kLibrary = "librecording_profile_manager.so";

// Registers the library under the profile manager's and the dictionary manager's class ids in
// the current test registry.
HRESULT Register();
// The shared state, reset; the library stays loaded for the rest of the process.
RecordingProfileManagerState* ResetState();

}  // namespace RecordingProfileManager
