// The registry stand-in: two hives (HKLM, HKCU) kept in SQLite files, and the classes view
// that merges HKCU\Software\Classes over HKLM\Software\Classes. Results are Win32 error codes.
//
// Files: $ONDRIX_REGISTRY_DIR/{machine,user}.sqlite when that variable is set; otherwise
// HKCU is $XDG_CONFIG_HOME/ondrix/user.sqlite (~/.config when unset) and HKLM is
// /var/lib/ondrix/machine.sqlite, opened read-only when it is not writable.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/export.h"
#include "platform/wintypes.h"

namespace Ondrix {

enum class RegRoot { LocalMachine, CurrentUser, ClassesRoot };

// Value types with their Windows numbers.
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;

constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

enum class RegAccess { Read, Write };

struct RegValue {
  std::u16string name;
  DWORD type = REG_NONE;
  std::vector<uint8_t> data;  // the exact bytes stored
};

class RegKeyImpl;

// An open key. Movable, not copyable; a default-constructed key is closed.
class ONDRIX_API RegKey {
 public:
  RegKey();
  RegKey(RegKey&&) noexcept;
  RegKey& operator=(RegKey&&) noexcept;
  ~RegKey();

  bool IsOpen() const;

  // Key paths are backslash-separated names relative to the root or key; an empty path
  // opens the root (or the key) itself. Names are literal text, never file paths.
  static LONG Open(RegRoot root, std::u16string_view path, RegAccess access, RegKey* out);
  LONG OpenSub(std::u16string_view path, RegAccess access, RegKey* out) const;
  // Creates missing keys along the path; *disposition gets REG_CREATED_NEW_KEY or
  // REG_OPENED_EXISTING_KEY when not null.
  static LONG Create(RegRoot root, std::u16string_view path, RegKey* out,
                     DWORD* disposition = nullptr);
  LONG CreateSub(std::u16string_view path, RegKey* out, DWORD* disposition = nullptr) const;

  // An empty name is the key's default value.
  LONG QueryValue(std::u16string_view name, DWORD* type, std::vector<uint8_t>* data) const;
  LONG SetValue(std::u16string_view name, DWORD type, const void* data, size_t size);

  // Typed conveniences. QueryString accepts REG_SZ and REG_EXPAND_SZ and drops the stored
  // terminator; SetString stores the text with its U+0000, as RegSetValueEx callers do.
  LONG QueryString(std::u16string_view name, std::u16string* out) const;
  LONG QueryDword(std::u16string_view name, DWORD* out) const;
  // The narrow (A-form) read: string types (REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ) come back
  // as UTF-8 with their stored terminators, unexpanded; other types come back as stored.
  LONG QueryNarrow(std::u16string_view name, DWORD* type, std::string* out) const;
  LONG SetString(std::u16string_view name, std::u16string_view value);
  LONG SetDword(std::u16string_view name, DWORD value);

  // Enumeration in a stable order (by name, case-insensitively); ERROR_NO_MORE_ITEMS past
  // the end.
  LONG EnumKey(DWORD index, std::u16string* name) const;
  LONG EnumValue(DWORD index, RegValue* value) const;
  LONG SubKeyNames(std::vector<std::u16string>* names) const;
  LONG Values(std::vector<RegValue>* values) const;

  LONG DeleteValue(std::u16string_view name);
  // Fails with ERROR_KEY_HAS_CHILDREN when the subkey has subkeys.
  LONG DeleteSubKey(std::u16string_view path);
  // Deletes the subkey with everything below it; an empty path empties this key.
  LONG DeleteTree(std::u16string_view path);

 private:
  std::unique_ptr<RegKeyImpl> impl_;
  friend class RegKeyImpl;
};

// Groups writes to one hive into one transaction; rolls back unless committed. Other
// threads of the process wait for the hive while it is held. An exclusive transaction keeps
// every other process from the hive, readers included, from its start: its commit then cannot
// be refused as busy (for writes to two hives that must both be committed).
class ONDRIX_API RegTransaction {
 public:
  explicit RegTransaction(RegRoot root, bool exclusive = false);
  ~RegTransaction();
  RegTransaction(const RegTransaction&) = delete;
  RegTransaction& operator=(const RegTransaction&) = delete;

  LONG Status() const { return status_; }  // ERROR_SUCCESS when the transaction began
  LONG Commit();

 private:
  RegRoot root_;
  LONG status_;
  bool open_;
};

// Redirects the classes view to HKCU\Software\Classes for the calling thread while the
// object lives (per-user registration; Windows' predefined-key override).
class ONDRIX_API ClassesRootOverride {
 public:
  ClassesRootOverride();
  ~ClassesRootOverride();
  ClassesRootOverride(const ClassesRootOverride&) = delete;
  ClassesRootOverride& operator=(const ClassesRootOverride&) = delete;
};

// Closes the process's store connections so that the next access opens the files named by
// the environment anew (tests that switch ONDRIX_REGISTRY_DIR).
ONDRIX_API void RegistryCloseStores();

// Tells whether the registry may have changed: two equal stamps mean that nothing was written
// to either hive in between, by this process (its own write counter) or by another one (the
// kernel's notices of changes to the hive files, or where it gives none, SQLite's data version
// of each hive's connection). A stamp that could not be taken equals no other. Cost: one read
// of an idle descriptor; without the kernel's notices, one statement per hive whose file exists.
struct RegistryStamp {
  uint64_t writes = 0;
  uint64_t generation = 0;
  uint64_t notices = 0;
  int64_t dataVersions[2] = {0, 0};
  bool valid = false;
  bool operator==(const RegistryStamp& other) const {
    return valid && other.valid && writes == other.writes && generation == other.generation &&
           notices == other.notices && dataVersions[0] == other.dataVersions[0] &&
           dataVersions[1] == other.dataVersions[1];
  }
};
ONDRIX_API RegistryStamp RegistryChangeStamp();
// This process's write counter alone: changes at every write, transaction end and store
// switch. Cost: one atomic load.
ONDRIX_API uint64_t RegistryWriteCount();

// For fuzzing only: stores opened from now on by this process skip every flush to disk and
// keep their journal in memory, so that a crash may lose or damage them.
ONDRIX_API void RegistrySkipDiskFlushes();

// The text of the last store failure on this thread (corrupt file, permissions), for messages.
ONDRIX_API std::string RegistryLastErrorText();

}  // namespace Ondrix
