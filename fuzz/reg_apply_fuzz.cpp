// Registry files applied to a scratch registry: a file that fails changes nothing, and what a
// file that succeeds left behind exports, imports and exports again to the same text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/registry_fuzz_common.h"
#include "platform/registry.h"
#include "tools/reg/regfile.h"

using namespace Ondrix;

namespace {

constexpr RegRoot kHives[] = {RegRoot::LocalMachine, RegRoot::CurrentUser};

void Wipe() {
  for (RegRoot hive : kHives) {
    RegKey root;
    if (RegKey::Open(hive, u"", RegAccess::Write, &root) != ERROR_SUCCESS) abort();
    for (std::u16string name; root.EnumKey(0, &name) == ERROR_SUCCESS;)
      if (root.DeleteTree(name) != ERROR_SUCCESS) abort();
  }
}

// Both hives as text; false when a name cannot be written in a registry file.
bool Snapshot(std::string* text) {
  text->clear();
  for (RegRoot hive : kHives) {
    std::string one;
    const LONG r = ExportRegKey(hive, u"", &one);
    if (r == ERROR_INVALID_DATA) return false;
    if (r != ERROR_SUCCESS) abort();
    *text += one;
  }
  return true;
}

bool Apply(std::string_view text, std::string* error) {
  RegFileOps ops;
  return ParseRegFile(text, &ops, error) && ApplyRegFile(ops, error);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzSupport::UseScratchRegistry();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Wipe();
  std::string error;
  // Something to lose: a failing file must leave it as it is.
  if (!Apply("REGEDIT4\n[HKLM\\Software\\Kept]\n\"v\"=\"1\"\n[HKCU\\Software\\Kept]\n@=dword:2\n",
             &error))
    abort();
  std::string before;
  if (!Snapshot(&before)) abort();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!Apply(text, &error)) {
    std::string after;
    if (!Snapshot(&after) || after != before) __builtin_trap();
    return 0;
  }
  // Each hive exports on its own, imports back and exports to the same text.
  std::string exported[std::size(kHives)];
  for (size_t i = 0; i < std::size(kHives); ++i) {
    const LONG r = ExportRegKey(kHives[i], u"", &exported[i]);
    if (r == ERROR_INVALID_DATA) return 0;  // a name with a line break
    if (r != ERROR_SUCCESS) abort();
  }
  Wipe();
  for (const std::string& hive : exported)
    if (!Apply(hive, &error)) __builtin_trap();
  for (size_t i = 0; i < std::size(kHives); ++i) {
    std::string again;
    if (ExportRegKey(kHives[i], u"", &again) != ERROR_SUCCESS || again != exported[i])
      __builtin_trap();
  }
  return 0;
}
