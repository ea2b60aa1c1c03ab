// Entries too long to render in good time are cut before the page is made of them.
#pragma once

#include <libxml/tree.h>

#include <cstddef>

#include "common/entry_budget.h"

namespace Lexiscope {

using Ondrix::kShortenedAttribute;

// Cuts every "entry" child of root that goes past its share of the lookup's budgets
// (common/entry_budget.h: at most one entry's budget, at least the minimum shown) or nests deeper
// than an entry may: the rest of its content after the point where the budget ran out or the
// first element too deep is removed (a text cut between characters) and the entry gets
// kShortenedAttribute="true"; a reader's mark on an entry stays. Returns the number of entries
// cut.
// Cost: linear in the size of the entries up to the budgets, plus freeing what is cut.
size_t ShortenLongEntries(xmlNode* root);

}  // namespace Lexiscope
