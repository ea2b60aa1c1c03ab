// The word lists the engine carries as "TXT" resources in code page 1257: sentence-final
// abbreviations (101), abbreviations (102) and multi-word units (103).
#pragma once

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>

namespace Ondrix::Grammar {

// Ordered by UTF-16 code units; looked up by string_view.
using WordList = std::set<std::u16string, std::less<>>;

constexpr uint16_t kSentenceFinalAbbreviationsResource = 101;
constexpr uint16_t kAbbreviationsResource = 102;
constexpr uint16_t kMultiWordUnitsResource = 103;

// The bytes of the library's "TXT" resource; empty when it is missing.
std::span<const unsigned char> LoadWordListResource(uint16_t id);
// The entries of a code page 1257 word list: one per non-empty line (CR or LF end a line).
WordList ParseWordList(std::span<const unsigned char> bytes);
WordList SplitWordListLines(std::u16string_view text);
// Adds a copy with the first letter upper-cased of every entry that starts with a to z.
void AddCapitalisedVariants(WordList& multiWordUnits);

}  // namespace Ondrix::Grammar
