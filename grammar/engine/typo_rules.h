// The typographic rules: pattern → the fault's message, explanation and replacement template.
#pragma once

#include <map>
#include <string>

#include "grammar/engine/suggestion.h"

namespace Ondrix::Grammar {

struct TypoRule {
  std::u16string message;
  SuggestionPair pair;  // explanation, replacement template ("$n" inserts group n)
};

// Ordered by the patterns' UTF-16 code units: the order in which the rules are tried.
using TypoRuleMap = std::map<std::u16string, TypoRule>;

// The pattern of the rule for an opening quotation mark that is not Lithuanian's.
inline constexpr char16_t kForeignOpeningQuotePattern[] = u"(\\s+[«‹“”'’‘`])";

// The pattern of the rule for a comma that no space follows.
inline constexpr char16_t kMissingSpaceAfterCommaPattern[] =
    u"(?<!\\S)(\\p{L}{2,}+)(?<=\\p{Ll}),(\\p{L}++)"
    u"(?![^\\s.,;:!?…)\\]“”\"]|[.,;:!?…)\\]“”\"]++\\S)";

// The pattern of the rule for a hyphen between spaces where a dash belongs: between two words
// of prose, the first ending in lower case, the second beginning so. A hyphen inside a word
// ("poemą-feljetoną", "e-paštas"), between numbers ("5 - 3") or capitals is left alone.
inline constexpr char16_t kHyphenForDashPattern[] =
    u"(?<!\\S)(\\p{L}{2,}+)(?<=\\p{Ll}) - (\\p{Ll}\\p{L}*+)"
    u"(?![^\\s.,;:!?…)\\]“”\"]|[.,;:!?…)\\]“”\"]++\\S)";

// The 20 rules of the checker.
TypoRuleMap MakeTypoRules();

}  // namespace Ondrix::Grammar
