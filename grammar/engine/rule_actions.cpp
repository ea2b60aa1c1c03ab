#include "grammar/engine/rule_actions.h"

namespace Ondrix::Grammar {

// The action language is not read yet, so no rule has a MARK line.
void ComputeMarkRange(const CParseNode&, CGrammar&, const TokenList&, uint32_t*, uint32_t*) {}

}  // namespace Ondrix::Grammar
