// Module resources: files compiled into a library or program at build time
// (ondrix_embed_resources in CMake), found by type and by name or numeric id.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "platform/export.h"

namespace Ondrix {

struct ResourceEntry {
  const char* type;           // "XSL", "TXT", "256", ...
  const char* name;           // "REGISTRY", or an id as decimal text: "101"
  const unsigned char* data;  // followed by one NUL byte not counted in size
  size_t size;
};

struct ResourceTable {
  const ResourceEntry* entries;
  size_t count;
};

// The resources of the calling module. Each module that embeds resources defines its own in
// the file CMake generates for it; the symbol stays hidden so that modules never see each
// other's tables.
__attribute__((visibility("hidden"))) const ResourceTable& ModuleResources();
// The browser engine's own table (TABLE EngineResources), kept apart from the program's
// ModuleResources() that the shell embeds into the same executable.
__attribute__((visibility("hidden"))) const ResourceTable& EngineResources();
// The browser shell's pages and page script (TABLE ShellResources).
__attribute__((visibility("hidden"))) const ResourceTable& ShellResources();

// The bytes of the entry with that type and name, both compared case-insensitively (ASCII).
// Cost: O(entries).
ONDRIX_API std::optional<std::span<const unsigned char>> FindResource(const ResourceTable& table,
                                                                      std::string_view type,
                                                                      std::string_view name);
// The entry whose name is id written in decimal.
ONDRIX_API std::optional<std::span<const unsigned char>> FindResource(const ResourceTable& table,
                                                                      std::string_view type,
                                                                      unsigned id);

}  // namespace Ondrix
