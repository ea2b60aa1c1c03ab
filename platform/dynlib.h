// Loading shared libraries by full path (the LoadLibrary / GetProcAddress stand-in).
#pragma once

#include <string>

#include "platform/export.h"

namespace Ondrix {

// Owns one dlopen handle; movable, not copyable. Nothing is ever loaded by a bare name or
// from the current directory, so only absolute paths are accepted.
class ONDRIX_API SharedLibrary {
 public:
  SharedLibrary() = default;
  SharedLibrary(SharedLibrary&& other) noexcept;
  SharedLibrary& operator=(SharedLibrary&& other) noexcept;
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;
  ~SharedLibrary();

  // Loads with every symbol bound now and kept local to the library. On failure the result
  // is not loaded and *error (may be null) holds the reason.
  static SharedLibrary Load(const std::string& fullPath, std::string* error);

  // The address of the exported symbol, or null with *error (may be null) set. A decorated
  // name "name@N" is the symbol name at the ELF version N.
  void* Symbol(const char* name, std::string* error) const;
  bool IsLoaded() const { return handle_ != nullptr; }
  void* Handle() const { return handle_; }
  // Gives up ownership: the library stays loaded and the caller owns the handle.
  void* Release();

 private:
  explicit SharedLibrary(void* handle) : handle_(handle) {}
  void* handle_ = nullptr;
};

}  // namespace Ondrix
