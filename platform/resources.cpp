#include "platform/resources.h"

#include <string>

namespace Ondrix {

namespace {

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::optional<std::span<const unsigned char>> FindResource(const ResourceTable& table,
                                                           std::string_view type,
                                                           std::string_view name) {
  for (size_t i = 0; i < table.count; ++i) {
    const ResourceEntry& e = table.entries[i];
    if (EqualsIgnoringAsciiCase(e.type, type) && EqualsIgnoringAsciiCase(e.name, name))
      return std::span<const unsigned char>(e.data, e.size);
  }
  return std::nullopt;
}

std::optional<std::span<const unsigned char>> FindResource(const ResourceTable& table,
                                                           std::string_view type, unsigned id) {
  return FindResource(table, type, std::to_string(id));
}

}  // namespace Ondrix
