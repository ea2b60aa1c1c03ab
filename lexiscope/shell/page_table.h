// The internal page server's table: every address under "lexiscope://default/" and
// "lexiscope://compact/", the embedded resource that answers it and its MIME type.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace Lexiscope {

inline constexpr std::string_view kPageScheme = "lexiscope";
inline constexpr std::string_view kDefaultViewRoot = "lexiscope://default/";
inline constexpr std::string_view kCompactViewRoot = "lexiscope://compact/";

struct PageEntry {
  std::string_view address;  // the whole address, as the browser hands it over
  uint32_t id;               // resource of type 256 under the id's low 16 bits
  std::string_view mime;
};

inline constexpr size_t kPageCount = 127;
extern const std::array<PageEntry, kPageCount> PageTable;

// The id of the entry whose address equals the given one byte for byte, with its MIME type;
// 0 when none does (mime untouched). No normalisation: a query, a fragment, another letter
// case or a root without its "/" is not found. Cost: O(entries).
uint32_t FindPageResource(std::string_view address, std::string_view* mime);

// The embedded bytes of a page resource (owned by the program, never copied or freed);
// nothing when there is none or it is empty.
std::optional<std::span<const unsigned char>> LoadPageResource(uint32_t id);

// The script that gives every page of ours dict.minimal (ASCII, embedded from
// dict_extension.js).
std::string_view DictExtensionSource();

}  // namespace Lexiscope
