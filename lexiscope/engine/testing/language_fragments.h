// The copies of the page texts the program carries, for tests: the built-in one and each
// language pack's, read from the source tree as they are built and installed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>

#include "lexiscope/engine/interface_languages.h"
#include "lexiscope/engine/page_stylesheets.h"
#include "lexiscope/engine/resource_facility.h"
#include "platform/testing/test_support.h"

namespace Lexiscope::Testing {

// The interface language whose texts are built in.
inline constexpr uint32_t kBuiltInInterfaceLanguage = kInterfaceLanguages[0];

inline std::filesystem::path BuiltInLanguageFragmentFile() {
  return Ondrix::Testing::SourceDir() / "lexiscope/pages/xsl/language.xsl";
}

// The pack's copy for a language with a pack, else the built-in copy.
inline std::filesystem::path LanguageFragmentFile(uint32_t language) {
  if (language == kBuiltInInterfaceLanguage) return BuiltInLanguageFragmentFile();
  return Ondrix::Testing::SourceDir() / "lexiscope/resources/lang" / std::to_string(language) /
         "language.xsl";
}

// The text of variable name in a copy, as the page shows it (no-break spaces kept), or empty.
inline std::string FragmentText(const std::filesystem::path& file, const std::string& name) {
  const std::string text = Ondrix::Testing::ReadFileBytes(file);
  std::smatch found;
  if (!std::regex_search(text, found,
                         std::regex("<xsl:variable name=\"" + name + "\">([^<]*)</xsl:variable>")))
    return {};
  return std::regex_replace(found[1].str(), std::regex("&#160;"), "\xC2\xA0");
}

// The pack a language's interface brings: its copy of the page texts, or null (built in).
inline std::shared_ptr<const TextPack> PageTextPack(uint32_t language) {
  if (language == kBuiltInInterfaceLanguage) return nullptr;
  auto pack = std::make_shared<TextPack>();
  ReadPackLanguageFragment(LanguageFragmentFile(language).u16string(), pack.get());
  return pack;
}

}  // namespace Lexiscope::Testing
