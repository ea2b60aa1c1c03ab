#include "platform/dynlib.h"

#include <dlfcn.h>

#include <string_view>
#include <utility>

namespace Ondrix {

namespace {

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// dlerror is per thread and cleared by reading it.
std::string TakeDlError(const char* fallback) {
  const char* text = dlerror();
  return text ? text : fallback;
}

}  // namespace

SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)) {}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept {
  if (this != &other) {
    if (handle_) dlclose(handle_);
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

SharedLibrary::~SharedLibrary() {
  if (handle_) dlclose(handle_);
}

SharedLibrary SharedLibrary::Load(const std::string& fullPath, std::string* error) {
  if (fullPath.empty() || fullPath.front() != '/') {
    SetError(error, "refusing to load '" + fullPath + "': not an absolute path");
    return SharedLibrary();
  }
  dlerror();
  void* handle = dlopen(fullPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    SetError(error, TakeDlError("dlopen failed"));
    return SharedLibrary();
  }
  return SharedLibrary(handle);
}

void* SharedLibrary::Symbol(const char* name, std::string* error) const {
  if (!handle_ || !name) {
    SetError(error, handle_ ? "no symbol name given" : "no library loaded");
    return nullptr;
  }
  dlerror();
  void* address = nullptr;
  // "name@N", a decorated name: ELF keeps it as the symbol name at version N.
  const std::string_view full(name);
  if (const size_t at = full.rfind('@'); at != std::string_view::npos && at > 0) {
    const std::string base(full.substr(0, at));
    const std::string version(full.substr(at + 1));
    address = dlvsym(handle_, base.c_str(), version.c_str());
  } else {
    address = dlsym(handle_, name);
  }
  if (!address) {
    SetError(error, TakeDlError("symbol has a null address"));
    return nullptr;
  }
  return address;
}

void* SharedLibrary::Release() { return std::exchange(handle_, nullptr); }

}  // namespace Ondrix
