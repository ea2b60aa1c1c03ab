// The lexical rules read from "Lexrules.grm": word sequences that are errors in themselves.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "grammar/engine/errors.h"
#include "grammar/engine/token.h"

namespace Ondrix::Grammar {

class CGenericMorphology;

// The file reader is not built yet: every file gives an empty rule set.
class CLexRules {
 public:
  explicit CLexRules(const std::string& path);
  virtual ~CLexRules() = default;
  CLexRules(const CLexRules&) = delete;
  CLexRules& operator=(const CLexRules&) = delete;

  // Finds the errors of the sentence and holds them until collected.
  virtual void Apply(TokenList& tokens, CGenericMorphology* morphology);
  // Moves the held errors to the end of *errors; returns how many.
  virtual uint32_t CollectErrors(ErrorList* errors);

 private:
  ErrorList pending_;
};

}  // namespace Ondrix::Grammar
