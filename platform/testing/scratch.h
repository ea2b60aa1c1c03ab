// Scratch folders and isolated registries, for tests and benchmarks alike.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Ondrix::Testing {

// A fresh folder <temporary folder>/<prefix>-XXXXXX (or <base>/<prefix>-XXXXXX), removed
// with everything in it.
class TempDir {
 public:
  explicit TempDir(std::string_view prefix = "ondrix-test");
  TempDir(std::string_view prefix, const std::filesystem::path& base);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The base of folders that hold sockets: /tmp itself, not $TMPDIR, as a socket's path holds at
// most 107 bytes however long the caller's temporary folder is.
inline std::filesystem::path SocketTempBase() { return "/tmp"; }

// Sets or clears environment variables for the object's lifetime; each goes back to what it
// was, the last changed first.
class ScopedEnvironment {
 public:
  ScopedEnvironment() = default;
  ScopedEnvironment(const std::string& name, const std::string& value) { Set(name, value); }
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
  void Set(const std::string& name, const std::string& value);
  void Clear(const std::string& name);

 private:
  void Save(const std::string& name);
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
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
  ScopedEnvironment environment_;
};

}  // namespace Ondrix::Testing
