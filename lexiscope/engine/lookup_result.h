// The profile manager's lookup result as the page is made of it: a part that does not parse
// (one reader's broken entry) goes alone, instead of leaving the word without any entry.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lexiscope/engine/xml/dom.h"

namespace Lexiscope {

// The result parsed whole; when it does not parse, its root with those of its top-level
// elements that parse on their own, in their order. The parts left out are added to *dropped
// (may be null). Null when not even the root can be read.
// Cost: linear in the result's length.
Xml::DocPtr ParseLookupResult(std::u16string_view result,
                              std::vector<std::u16string>* dropped = nullptr);

// The top-level elements (and other markup) of content, in order, each whole as far as its
// tags can be matched; the text between them is left out.
std::vector<std::u16string_view> TopLevelParts(std::u16string_view content);

}  // namespace Lexiscope
