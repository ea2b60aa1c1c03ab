// The page stylesheets as the engine compiles them: the resource, the language and
// grammar-info fragments spliced in, then compiled.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lexiscope/engine/xml/stylesheet.h"

namespace Lexiscope {

// Resource ids of type "XSL".
inline constexpr uint32_t kTranslationPageXsl = 381;
inline constexpr uint32_t kGrammarPageXsl = 377;
inline constexpr uint32_t kOptionsPageXsl = 380;
inline constexpr uint32_t kLanguageFragmentXsl = 379;
inline constexpr uint32_t kGrammarInfoFragmentXsl = 378;

// The import parts of the language (379) and grammar-info (378) fragments.
struct PageFragments {
  std::u16string language;
  std::u16string grammarInfo;
};

// Loads both fragments; false with the fatal text ("Language XSL could not be loaded" or
// "Grammar info XSL could not be loaded") in *fatalText.
bool LoadPageFragments(PageFragments* fragments, std::u16string* fatalText);

// The variable names of a language fragment's import part, in document order. False, with the
// reason in *problem, when the part is not well-formed or holds anything but variables whose
// content is plain text: a language copy carries texts, never templates or expressions.
bool LanguageFragmentNames(std::u16string_view importPart, std::vector<std::string>* names,
                           std::string* problem);

// Checks a language pack's own copy of the language fragment (the whole file, UTF-8) against
// the built-in copy: UTF-8, import markers, and exactly the built-in's variable names, each
// once. False, with the reason in *problem, when the pages could not use it.
bool CheckLanguageFragmentCopy(std::string_view utf8, std::string* problem);

// Reads a pack's copy of the language fragment from path (at most 1 MiB) into pack->xsl. A copy
// that is missing or fails the check is logged and left out, so the built-in copy serves.
struct TextPack;
void ReadPackLanguageFragment(const std::u16string& path, TextPack* pack);

// The fatal text for a page that cannot be loaded or spliced ("Translation page XSL could not
// be loaded", ...); empty for an id that is not a page.
std::u16string PageLoadFailureText(uint32_t pageId);

// Loads page pageId (381, 377 or 380), splices the fragments in and compiles it. Null on
// failure, with the fatal text (empty for an id that is not a page) and the libraries'
// messages in *error.
Xml::StylesheetPtr LoadPageStylesheet(uint32_t pageId, const PageFragments& fragments,
                                      Xml::StylesheetError* error);

}  // namespace Lexiscope
