// Text helpers of the profile manager: case mapping by language, splitting a query into words
// and turning a query into the weighted search items that the main reader asks for.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/wintypes.h"

namespace Vocatree {

// Whether a dictionary's URL names the reverse direction: it ends in "*Rev" (case as written)
// after at least one other character.
bool IsReverseLocation(std::u16string_view url);

// Dictionary types of a loaded profile.
inline constexpr DWORD kDictionaryTypeOther = 0;
inline constexpr DWORD kDictionaryTypeMain = 1;
inline constexpr DWORD kDictionaryTypeUser = 2;
inline constexpr DWORD kDictionaryTypeExplanatory = 4;  // explanatory and synonym dictionaries

// The dictionary type from the first type="…" of a reader's description: "main", "user",
// "explan" or "syn" (whole value, case as written); any other value or none is other.
DWORD DictionaryTypeOf(std::u16string_view description);

// The characters between the words of a search query.
inline constexpr std::u16string_view kQueryDelimiters = u"\t ,.|+?!;-/\\";

// The text in lower or upper case by the simple per-code-point mapping, for the languages of
// the language table; for any other id the text stays as it is.
std::u16string LowerCaseForLanguage(std::u16string_view text, LCID lcid);
std::u16string UpperCaseForLanguage(std::u16string_view text, LCID lcid);

// The pieces of text between any of the delimiter characters, in order, empty pieces dropped.
// Cost: O(n * d) for n units and d delimiters.
std::vector<std::u16string> SplitAtDelimiters(std::u16string_view text,
                                              std::u16string_view delimiters);

// Base forms of a word, ordered by code units.
using BaseFormsOf = std::function<std::set<std::u16string>(const std::u16string& word)>;

// "N\titem\titem…" for a query of N words, or "" when it yields no item. The items: the whole
// query when it has more than one word; then per word the word, its lower-case form when that
// differs, and each base form of its upper-case form in lower case, unless that is empty or
// equal to the upper-case word.
std::u16string QueryItemsText(std::u16string_view query, LCID lcid, const BaseFormsOf& baseForms);

}  // namespace Vocatree
