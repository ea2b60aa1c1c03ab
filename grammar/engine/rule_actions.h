// The action texts of error rules: where an error is marked in the sentence.
#pragma once

#include <cstdint>

#include "grammar/engine/grammar.h"
#include "grammar/engine/parse_nodes.h"
#include "grammar/engine/token.h"

namespace Ondrix::Grammar {

// Sets *start and *length (in characters of the sentence) from the MARK line of the node's
// rule; leaves them unchanged when the rule has none.
void ComputeMarkRange(const CParseNode& node, CGrammar& grammar, const TokenList& tokens,
                      uint32_t* start, uint32_t* length);

}  // namespace Ondrix::Grammar
