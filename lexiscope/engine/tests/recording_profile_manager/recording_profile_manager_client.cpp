#include <cstdio>
#include <string>

#include "lexiscope/engine/tests/recording_profile_manager/recording_profile_manager.h"
#include "platform/dynlib.h"
#include "platform/testing/test_support.h"

namespace RecordingProfileManager {

HRESULT Register() { return Ondrix::Testing::CallDllRegisterServer(kLibrary); }

RecordingProfileManagerState* ResetState() {
  // Loaded once and never unloaded, so that the state outlives every object COM makes.
  static RecordingProfileManagerState* const state = [] {
    std::string error;
    Ondrix::SharedLibrary library =
        Ondrix::SharedLibrary::Load((Ondrix::Testing::BinDir() / kLibrary).string(), &error);
    if (!library.IsLoaded()) {
      std::fprintf(stderr, "recording profile manager: %s\n", error.c_str());
      return static_cast<RecordingProfileManagerState*>(nullptr);
    }
    auto* get = reinterpret_cast<RecordingProfileManagerState* (*)()>(
        library.Symbol("RecordingProfileManager_State", &error));
    library.Release();
    if (!get) std::fprintf(stderr, "recording profile manager: %s\n", error.c_str());
    return get ? get() : nullptr;
  }();
  if (state) state->Reset();
  return state;
}

}  // namespace RecordingProfileManager
