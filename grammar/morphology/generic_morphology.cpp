#include "grammar/morphology/generic_morphology.h"

#include "grammar/morphology/duzarev_morph.h"

namespace Ondrix::Grammar {

CGenericMorphology::CGenericMorphology() { guesser_.FillTables(languageId_); }

std::unique_ptr<CGenericMorphology> MakeEngineMorphology() {
  return std::make_unique<CDuzArevMorph>();
}

}  // namespace Ondrix::Grammar
