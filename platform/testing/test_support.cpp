#include "platform/testing/test_support.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/registry.h"

namespace Ondrix::Testing {

TempDir::TempDir() {
  std::string templ = (std::filesystem::temp_directory_path() / "ondrix-test-XXXXXX").string();
  if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
  path_ = templ;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

ScopedRegistry::ScopedRegistry() {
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

std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

static std::filesystem::path EnvPath(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return v ? std::filesystem::path(v) : std::filesystem::path(fallback);
}

std::filesystem::path BinDir() { return EnvPath("ONDRIX_BIN_DIR", "."); }
std::filesystem::path SourceDir() { return EnvPath("ONDRIX_SOURCE_DIR", "."); }

}  // namespace Ondrix::Testing
