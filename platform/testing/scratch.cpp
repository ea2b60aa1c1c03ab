#include "platform/testing/scratch.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/registry.h"

namespace Ondrix::Testing {

TempDir::TempDir(std::string_view prefix)
    : TempDir(prefix, std::filesystem::temp_directory_path()) {}

TempDir::TempDir(std::string_view prefix, const std::filesystem::path& base) {
  std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

ScopedEnvironment::~ScopedEnvironment() {
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
    if (it->second) {
      setenv(it->first.c_str(), it->second->c_str(), 1);
    } else {
      unsetenv(it->first.c_str());
    }
  }
}

void ScopedEnvironment::Set(const std::string& name, const std::string& value) {
  Save(name);
  setenv(name.c_str(), value.c_str(), 1);
}

void ScopedEnvironment::Clear(const std::string& name) {
  Save(name);
  unsetenv(name.c_str());
}

void ScopedEnvironment::Save(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
}

ScopedRegistry::ScopedRegistry(std::string_view prefix)
    : dir_(prefix), environment_("ONDRIX_REGISTRY_DIR", dir_.Path().string()) {
  RegistryCloseStores();
}

// The stores close while the folder is still named; the variable goes back before the folder.
ScopedRegistry::~ScopedRegistry() { RegistryCloseStores(); }

}  // namespace Ondrix::Testing
