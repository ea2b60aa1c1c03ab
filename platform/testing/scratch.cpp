#include "platform/testing/scratch.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/registry.h"

namespace Ondrix::Testing {

TempDir::TempDir(std::string_view prefix) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

ScopedRegistry::ScopedRegistry(std::string_view prefix) : dir_(prefix) {
  const char* prev = std::getenv("ONDRIX_REGISTRY_DIR");
  hadPrevious_ = prev != nullptr;
  if (prev) previous_ = prev;
  setenv("ONDRIX_REGISTRY_DIR", dir_.Path().c_str(), 1);
  RegistryCloseStores();
}

ScopedRegistry::~ScopedRegistry() {
  RegistryCloseStores();
  if (hadPrevious_)
    setenv("ONDRIX_REGISTRY_DIR", previous_.c_str(), 1);
  else
    unsetenv("ONDRIX_REGISTRY_DIR");
}

}  // namespace Ondrix::Testing
