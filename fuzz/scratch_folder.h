// Folders of a fuzz run's own: each made once with a fresh name, and removed with everything in
// it when the run ends (libFuzzer ends a timed run through exit).
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace Ondrix::FuzzSupport {

// "<temporary folder>/ondrix-fuzz-<name>-XXXXXX", in memory (/dev/shm) when asked and there.
inline std::filesystem::path MakeScratchFolder(std::string_view name, bool inMemory = false) {
  // Never destroyed: the exit handler reads it after static objects may be gone.
  static std::vector<std::filesystem::path>* const folders = [] {
    auto* list = new std::vector<std::filesystem::path>;
    atexit([] {
      for (const std::filesystem::path& folder : *folders) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
      }
    });
    return list;
  }();
  std::error_code error;
  const std::filesystem::path base = inMemory && std::filesystem::is_directory("/dev/shm")
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path(error);
  std::string pattern = (error ? std::filesystem::path("/tmp") : base).string() + "/ondrix-fuzz-" +
                        std::string(name) + "-XXXXXX";
  if (!mkdtemp(pattern.data())) abort();
  folders->push_back(pattern);
  return pattern;
}

}  // namespace Ondrix::FuzzSupport
