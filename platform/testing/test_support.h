// Test support: a temporary folder removed afterwards, and a registry isolated in it.
#pragma once

#include <filesystem>
#include <string>

namespace Ondrix::Testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Points ONDRIX_REGISTRY_DIR at a fresh empty folder for the object's lifetime, then
// restores the previous value; the store connections are reopened either way.
class ScopedRegistry {
 public:
  ScopedRegistry();
  ~ScopedRegistry();
  const std::filesystem::path& Dir() const { return dir_.Path(); }

 private:
  TempDir dir_;
  std::string previous_;
  bool hadPrevious_;
};

// Reads a whole file as bytes; empty when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& path);
// The folder of the built programs and libraries (ONDRIX_BIN_DIR, set by CTest).
std::filesystem::path BinDir();
// The source tree (ONDRIX_SOURCE_DIR, set by CTest).
std::filesystem::path SourceDir();

}  // namespace Ondrix::Testing
