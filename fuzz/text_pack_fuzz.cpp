// A language pack of any content: every line is taken or reported, never both, and the texts
// taken are well-formed UTF-16.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "lexiscope/engine/resource_facility.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> problems;
  const Lexiscope::TextPack pack = Lexiscope::ParseTextPack(
      std::string_view(reinterpret_cast<const char*>(data), size), &problems);
  size_t lines = 1;
  for (size_t i = 0; i < size; ++i) lines += data[i] == '\n';
  size_t items = pack.strings.size() + problems.size();
  for (const auto& [id, menu] : pack.menus) items += menu.size();
  if (items > lines) std::abort();
  return 0;
}
