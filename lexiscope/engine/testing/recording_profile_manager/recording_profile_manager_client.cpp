#include <cstdio>
#include <filesystem>
#include <string>

#include "lexiscope/engine/testing/recording_profile_manager/recording_profile_manager.h"
#include "platform/dynlib.h"

namespace RecordingProfileManager {

namespace {

// Loaded once from beside the running program and never unloaded, so that the state outlives
// every object COM makes.
const Ondrix::SharedLibrary& Library() {
  static const Ondrix::SharedLibrary library = [] {
    std::error_code ec;
    const std::filesystem::path folder =
        std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    std::string error;
    Ondrix::SharedLibrary loaded =
        Ondrix::SharedLibrary::Load((folder / kLibrary).string(), &error);
    if (!loaded.IsLoaded()) std::fprintf(stderr, "recording profile manager: %s\n", error.c_str());
    return loaded;
  }();
  return library;
}

void* Symbol(const char* name) {
  if (!Library().IsLoaded()) return nullptr;
  std::string error;
  void* symbol = Library().Symbol(name, &error);
  if (!symbol) std::fprintf(stderr, "recording profile manager: %s\n", error.c_str());
  return symbol;
}

}  // namespace

HRESULT Register() {
  auto* registerServer = reinterpret_cast<HRESULT (*)()>(Symbol("DllRegisterServer"));
  return registerServer ? registerServer() : E_FAIL;
}

RecordingProfileManagerState* ResetState() {
  auto* get = reinterpret_cast<RecordingProfileManagerState* (*)()>(
      Symbol("RecordingProfileManager_State"));
  RecordingProfileManagerState* state = get ? get() : nullptr;
  if (state) state->Reset();
  return state;
}

}  // namespace RecordingProfileManager
