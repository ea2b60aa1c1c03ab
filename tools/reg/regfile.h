// REGEDIT4-style registry files (UTF-8): parsing them into operations, applying those to the
// registry, and writing a key's subtree out again; plus the few helpers the reg tool shares.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"

namespace Ondrix {

// A [key] section of a file.
struct RegFileKey {
  RegRoot root = RegRoot::CurrentUser;
  std::u16string path;  // below the root; empty for the root itself
};

struct RegFileOp {
  enum class Kind {
    CreateKey,    // [key]
    DeleteTree,   // [-key]
    SetValue,     // "name"=data, @=data
    DeleteValue,  // "name"=-
  };
  Kind kind = Kind::CreateKey;
  size_t key = 0;             // index into RegFileOps::keys
  std::u16string name;        // value name; empty for the default value
  DWORD type = REG_NONE;      // SetValue
  std::vector<uint8_t> data;  // SetValue: the exact bytes
  int line = 0;               // where it came from, for messages
};

// The operations of a file, in file order. Sections are kept once, so memory stays linear
// in the size of the text.
struct RegFileOps {
  std::vector<RegFileKey> keys;
  std::vector<RegFileOp> ops;
};

// Parses a whole file. On failure *error is "line N: what is wrong" and *out is empty.
// Cost: O(n) time and memory in the length of the text.
bool ParseRegFile(std::string_view text, RegFileOps* out, std::string* error);

// Applies the operations with one transaction per hive touched, machine before user; any
// failure rolls all of them back. HKCR sections may write to either hive, so they take both
// (the machine's only when it is writable: a write that lands there then fails). When both
// hives are written, both are held exclusively from the start, so that neither commit can be
// refused as busy after the other is done. Deleting a key or value that is not there is not a
// failure (as with regedit). *code (may be null) is the registry error of a failure.
bool ApplyRegFile(const RegFileOps& ops, std::string* error, LONG* code = nullptr);

// Writes REGEDIT4 text for the key and its subtree. Strings that would not come back
// byte-identical through "..." (no terminator, embedded U+0000, control characters) are
// written as hex(1):. ERROR_INVALID_DATA when a name holds a line break, which no line of
// the format can carry.
LONG ExportRegKey(RegRoot root, std::u16string_view path, std::string* out);

// "HKEY_LOCAL_MACHINE" / "HKLM", "HKEY_CURRENT_USER" / "HKCU", "HKEY_CLASSES_ROOT" / "HKCR",
// in any case.
bool ParseRegRoot(std::string_view name, RegRoot* root);
const char* RegRootLongName(RegRoot root);

// Strict UTF-8 to UTF-16: false, with *out empty, for ill-formed UTF-8 (Utf8ToUtf16 of
// platform/locale.h would put U+FFFD in its place).
bool Utf8ToUtf16Checked(std::string_view in, std::u16string* out);

// A one-line message for a registry result code; for a store failure (damaged, unreadable,
// read-only or busy file) it adds RegistryLastErrorText(), which names the file and why.
std::string RegErrorMessage(LONG code);

}  // namespace Ondrix
