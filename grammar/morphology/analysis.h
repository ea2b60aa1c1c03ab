// One morphological reading of a token: its lemma and its 28-character positional tag.
#pragma once

#include <string>

namespace Ondrix::Grammar {

struct CAnalysis {
  std::u16string lemma;
  std::string tag;
};

}  // namespace Ondrix::Grammar
