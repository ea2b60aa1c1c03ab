// The binding to the keyboard-language switcher library (libglotter.so in the program
// folder): the user-interface language, the product name and type, configuration strings.
#pragma once

#include <string>
#include <string_view>

#include "lexiscope/outside/glotter/glotter.h"
#include "platform/wintypes.h"

namespace Lexiscope {

// Every entry point is null when the library or that export is missing. Filled once at
// start-up on the GUI thread, read-only afterwards.
struct GlotterBinding {
  void* module = nullptr;
  Glotter::InitLanguageSwitcherFn init = nullptr;
  Glotter::ShowLanguageSwitcherFn show = nullptr;
  Glotter::GetProductLanguageFn productLanguage = nullptr;
  Glotter::GetTextFn resourcePath = nullptr;
  Glotter::GetTextFn productTitle = nullptr;
  Glotter::GetTextFn productWebsite = nullptr;
  Glotter::GetTextFn productEmail = nullptr;
  Glotter::GetTextFn productCopyright = nullptr;
  Glotter::GetTextFn productName = nullptr;
  Glotter::GetTextFn productType = nullptr;
  Glotter::GetConfigStringWFn configString = nullptr;
};

inline constexpr const char* kGlotterLibraryName = "libglotter.so";
inline constexpr LCID kDefaultUiLanguage = 1033;

// Loads "<folder>/libglotter.so" (folder absolute; a "/" is added when missing) and looks up
// the eleven exports by their decorated names. The library is never unloaded.
GlotterBinding LoadGlotter(const std::string& folder);

// The user-interface language: 1033 when the export is missing or answers 0.
LCID GetProductLanguage(const GlotterBinding& binding);
// Product name or type from a zeroed 512-byte buffer, as UTF-8; empty without the export.
std::u16string GetProductText(Glotter::GetTextFn entry);
// The configuration string; empty when the export is missing or answers 0.
std::u16string GetGlotterConfigString(const GlotterBinding& binding, std::string_view key,
                                      int index);

}  // namespace Lexiscope
