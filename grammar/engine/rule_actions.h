// The action texts of error rules: where an error is marked in the sentence and which
// suggestions it offers, built from the words of the error constituent.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "grammar/engine/grammar.h"
#include "grammar/engine/parse_nodes.h"
#include "grammar/engine/token.h"

namespace Ondrix::Grammar {

class CGenericMorphology;

// Sets *start and *length (in characters of the sentence) from the first MARK or MARKW line of
// the node's rule; leaves them unchanged when the rule has none.
void ComputeMarkRange(const CParseNode& node, CGrammar& grammar, const TokenList& tokens,
                      uint32_t* start, uint32_t* length);

// Runs the node's action text and fills its suggestions; true when it has at least one.
bool InterpretRuleActions(CErrorNode& node, CGrammar& grammar, CGenericMorphology& morphology,
                          const TokenList& tokens);

// The pieces between '+' characters; "" gives one empty piece.
std::vector<std::u16string> SplitOnPlus(std::u16string_view text);

// Reads text as sscanf reads it with a format of %d, %c and literal characters (%d skips
// leading white space and takes a sign); returns how many values were read. Values not read
// keep what they held.
int ScanFormat(std::u16string_view text, std::string_view format, std::vector<int64_t*> numbers,
               char16_t* character = nullptr);

}  // namespace Ondrix::Grammar
