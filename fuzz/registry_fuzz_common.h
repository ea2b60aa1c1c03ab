// A registry of the fuzzer's own in a scratch folder (in memory where /dev/shm exists),
// removed when the run ends; its stores skip flushes to disk, so that writing inputs costs
// little.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/registry.h"

namespace Ondrix::FuzzSupport {

inline void UseScratchRegistry() {
  static std::string folder =
      std::string(std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp") +
      "/ondrix-fuzz-registry-XXXXXX";
  if (!mkdtemp(folder.data())) abort();
  setenv("ONDRIX_REGISTRY_DIR", folder.c_str(), 1);
  RegistrySkipDiskFlushes();
  atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  });
}

}  // namespace Ondrix::FuzzSupport
