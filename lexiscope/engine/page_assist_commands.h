// The commands that answer the pages while the user types and reads: the closest title,
// spelling suggestions, online-dictionary results, the selection with its detected language,
// and the choice between lookup, search and the text translator for a text.
#pragma once

#include <string>
#include <string_view>

#include "lexiscope/engine/command_processor.h"

namespace Lexiscope {

inline constexpr int32_t kMaxSuggestions = 50;
// Texts of more words than this go to the text translator or a search, not a lookup.
inline constexpr int32_t kMaxLookupWords = 7;

// The suggestions text made of the engine's answer: the pieces at even positions among the
// non-empty TAB-separated pieces, each repeat of the piece before dropped, each followed by
// "!-!". An empty answer counts as " ".
// Cost: O(n).
std::u16string FormatSuggestions(std::u16string_view answer);

// The language id text for a detector name: one of our seven languages, else the application's
// default language.
std::u16string LanguageIdForDetectedName(std::u16string_view name);

// 0 or 31.
int TranslateWordWithDetect(CCommandProcessor& processor, std::u16string_view text);

// The slots of "getautocomplete", "getsuggestions", "transformOnlDicResult",
// "processselectionexPlugin" and "translatewordwithdetect".
void FillPageAssistSlots(CommandHandlers& handlers);

}  // namespace Lexiscope
