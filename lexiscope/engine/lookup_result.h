// The profile manager's documents as the page is made of them: a part that does not parse (one
// reader's broken entry or description) goes alone, instead of taking all the others with it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lexiscope/engine/xml/dom.h"

namespace Lexiscope {

// A document of ours made of the readers' parts, the root element named root: parsed whole;
// when it does not parse, its root with those of its top-level elements that parse on their
// own, in their order. The parts left out are added to *dropped (may be null). Null when not
// even the root can be read.
// Cost: linear in the text's length.
Xml::DocPtr ParseLeavingOutBrokenParts(std::u16string_view text, std::u16string_view root,
                                       std::vector<std::u16string>* dropped = nullptr);

// The same for the profile manager's lookup result (root "entries").
inline Xml::DocPtr ParseLookupResult(std::u16string_view result,
                                     std::vector<std::u16string>* dropped = nullptr) {
  return ParseLeavingOutBrokenParts(result, u"entries", dropped);
}

// The top-level elements (and other markup) of content, in order, each whole as far as its
// tags can be matched; the text between them is left out.
std::vector<std::u16string_view> TopLevelParts(std::u16string_view content);

}  // namespace Lexiscope
