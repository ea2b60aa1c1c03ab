#include "grammar/engine/lex_rules.h"

#include <iterator>

namespace Ondrix::Grammar {

CLexRules::CLexRules(const std::string&) {}

void CLexRules::Apply(TokenList&, CGenericMorphology*) { pending_.clear(); }

uint32_t CLexRules::CollectErrors(ErrorList* errors) {
  const auto count = static_cast<uint32_t>(pending_.size());
  errors->insert(errors->end(), std::make_move_iterator(pending_.begin()),
                 std::make_move_iterator(pending_.end()));
  pending_.clear();
  return count;
}

}  // namespace Ondrix::Grammar
