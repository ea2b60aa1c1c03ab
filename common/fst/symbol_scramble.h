// The stored form of lexicon symbol files: a fixed, keyless, reversible byte transform that
// keeps the tables from being read as plain text. It hides nothing from a determined reader.
#pragma once

#include <string>
#include <string_view>

namespace Ondrix {

// Cost: O(n) for both.
std::string ScrambleSymbolText(std::string_view text);
std::string UnscrambleSymbolText(std::string_view stored);

}  // namespace Ondrix
