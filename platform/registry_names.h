// The registry's names and places, inside the platform library: key and value names as stored
// and compared, key paths, the hive files the environment names, and the error codes that
// every exported registry function returns instead of throwing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"

namespace Ondrix::RegistryImpl {

constexpr size_t kMaxKeyNameUnits = 255;
constexpr size_t kMaxValueNameUnits = 16383;
constexpr size_t kMaxKeyDepth = 512;
constexpr size_t kMaxValueBytes = size_t{64} << 20;

enum class Hive { Machine = 0, User = 1 };
constexpr int kHiveCount = 2;

// Thrown inside the library only; Guard turns it into the returned code.
struct RegError {
  LONG code;
};
[[noreturn]] inline void Throw(LONG code) { throw RegError{code}; }

// Keeps the text for RegistryLastErrorText on this thread; never throws.
void SetLastErrorText(const std::string& text) noexcept;

// Runs the body of an exported function: no exception leaves it.
template <class F>
LONG Guard(F&& f) noexcept {
  try {
    return f();
  } catch (const RegError& e) {
    return e.code;
  } catch (const std::bad_alloc&) {
    SetLastErrorText("registry: out of memory");
    return ERROR_NOT_ENOUGH_MEMORY;
  } catch (...) {
    SetLastErrorText("registry: unexpected internal failure");
    return ERROR_BADDB;
  }
}

// A key or value name as stored (UTF-8, case kept) and as compared (simple case folding).
struct Name {
  std::string utf8;
  std::string folded;
};

// False when the name holds U+0000 or an unpaired surrogate.
bool MakeName(std::u16string_view s, Name* out);
// A value name; throws ERROR_INVALID_PARAMETER when it is not one.
Name ValueName(std::u16string_view s);

using Segments = std::vector<Name>;

// Splits a key path; see registry.cpp for what is accepted. Throws ERROR_INVALID_PARAMETER.
Segments SplitPath(std::u16string_view path);
// Software\Classes, where each hive keeps its side of the classes view.
const Segments& ClassesBase();
Segments Join(const Segments& a, const Segments& b);

// The hive's file as the environment names it now; empty when there is no home folder.
std::string HivePath(Hive h);
// The registry's code for a failed file operation's errno.
LONG ErrnoToError(int e);

}  // namespace Ondrix::RegistryImpl
