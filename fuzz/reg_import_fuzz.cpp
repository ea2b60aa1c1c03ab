// Fuzz target: bytes into the REGEDIT4 parser. Nothing is applied, so no registry is written.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tools/reg/regfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Ondrix::RegFileOps ops;
  std::string error;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const bool ok = Ondrix::ParseRegFile(text, &ops, &error);
  // The contract: a failure says which line and leaves nothing; a success refers only to
  // sections it has, and cannot hold more data than the text could describe.
  if (!ok && (error.rfind("line ", 0) != 0 || !ops.ops.empty() || !ops.keys.empty()))
    __builtin_trap();
  if (ok) {
    size_t bytes = 0;
    for (const Ondrix::RegFileOp& op : ops.ops) {
      if (op.key >= ops.keys.size()) __builtin_trap();
      bytes += op.data.size();
    }
    if (bytes > 2 * size + 2 * ops.ops.size()) __builtin_trap();
  }
  return 0;
}
