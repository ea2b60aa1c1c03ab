// Scratch folders and isolated registries, for tests and benchmarks alike.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Ondrix::Testing {

// A fresh folder <temporary folder>/<prefix>-XXXXXX, removed with everything in it.
class TempDir {
 public:
  explicit TempDir(std::string_view prefix = "ondrix-test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Points ONDRIX_REGISTRY_DIR at a fresh empty folder for the object's lifetime, then
// restores the previous value; the store connections are reopened either way, and closed
// before the folder goes.
class ScopedRegistry {
 public:
  explicit ScopedRegistry(std::string_view prefix = "ondrix-test");
  ~ScopedRegistry();
  ScopedRegistry(const ScopedRegistry&) = delete;
  ScopedRegistry& operator=(const ScopedRegistry&) = delete;
  const std::filesystem::path& Dir() const { return dir_.Path(); }

 private:
  TempDir dir_;
  std::string previous_;
  bool hadPrevious_;
};

}  // namespace Ondrix::Testing
