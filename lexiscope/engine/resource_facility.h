// The program's resources: stylesheets and XML built in, strings and menus from the loaded
// user-interface language pack with the built-in texts behind it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/resources.h"

namespace Lexiscope {

struct MenuItem {
  uint32_t id = 0;
  std::u16string text;
  bool separator = false;
};

// Strings and menus in the text form of a language pack (and of the built-in texts): a
// "[strings]" section of "id<TAB>text" lines and "[menu N]" sections of "id<TAB>text" lines
// or "-" for a separator; "\n" and "\\" are the only escapes.
struct TextPack {
  std::map<uint32_t, std::u16string> strings;
  std::map<uint32_t, std::vector<MenuItem>> menus;
  // "XSL" resources the pack carries in files of their own beside it (its copy of the language
  // fragment), UTF-8, checked when read.
  std::map<uint32_t, std::string> xsl;
};

// Parses a pack (UTF-8, an optional byte-order mark, LF or CR LF lines). Each malformed line
// is skipped and described in *problems (may be null) as "line N: reason".
// Cost: O(n log n) in the number of lines.
TextPack ParseTextPack(std::string_view utf8, std::vector<std::string>* problems);

// Every module table carries its strings and menus as one resource "TEXTPACK" 1 in the
// pack form above (the engine's: lexiscope/resources/engine-strings.txt); the program adds its
// own table with AddModuleTable(Ondrix::ModuleResources()) at start-up.
class ResourceFacility {
 public:
  // The process's facility, searching the engine's table.
  static ResourceFacility& Instance();

  ResourceFacility();
  // Searches table before the engine's own (tests that replace a built-in resource).
  explicit ResourceFacility(const Ondrix::ResourceTable& first);
  // Adds a module table searched after the engine's (the shell's ModuleResources()).
  void AddModuleTable(const Ondrix::ResourceTable& table);
  // Makes pack the current module for strings and menus; null returns to the built-in texts.
  void SetLanguagePack(std::shared_ptr<const TextPack> pack);

  // The string from the current module, falling back per id to the built-in texts.
  bool LoadStringResource(uint32_t id, std::u16string* out) const;
  // The menu from the current module, else the built-in one.
  bool LoadMenuResource(uint32_t id, std::vector<MenuItem>* out) const;
  // An "XSL" or "XML" resource as UTF-16, an "XSL" one from the current pack when it carries it,
  // else built in: 0, or 31 with *out unchanged when it is missing or not valid UTF-8.
  int LoadTextResource(std::string_view type, uint32_t id, std::u16string* out) const;
  // The raw bytes of a built-in resource.
  std::optional<std::span<const unsigned char>> FindBuiltIn(std::string_view type,
                                                            uint32_t id) const;

 private:
  void MergeBuiltInTexts(const Ondrix::ResourceTable& table);  // caller holds mutex_

  mutable std::shared_mutex mutex_;
  std::vector<const Ondrix::ResourceTable*> tables_;
  std::shared_ptr<const TextPack> pack_;
  TextPack builtIn_;  // the texts of every table, first table first
};

}  // namespace Lexiscope
