// A pair of texts: in an error's suggestions the text shown and the replacement ("#" = no
// replacement offered, empty = a plain remark); in a typographic rule the explanation and
// the replacement template.
#pragma once

#include <string>

namespace Ondrix::Grammar {

struct SuggestionPair {
  std::u16string first;
  std::u16string second;
  bool operator==(const SuggestionPair&) const = default;
};

}  // namespace Ondrix::Grammar
