// Entries too long to render in good time are cut before the page is made of them.
#pragma once

#include <libxml/tree.h>

#include <cstddef>

namespace Lexiscope {

// What one entry shows at most: bytes of text and attribute values (UTF-8), and elements. The
// page of a lookup is made and rendered within about a second up to these.
inline constexpr size_t kMaxShownEntryBytes = size_t{256} << 10;
inline constexpr size_t kMaxShownEntryElements = 4000;
// How deep an entry's elements nest at most, the entry counting 1: as deep as the XML parser
// takes them by default (xmlParserMaxDepth), one level being the lookup's own root.
size_t MaxShownEntryDepth();
// What all entries of one lookup show together; an entry past it keeps its first elements only.
inline constexpr size_t kMaxShownLookupBytes = size_t{1} << 20;
inline constexpr size_t kMaxShownLookupElements = 30000;
// What an entry keeps of its start even past the lookup's whole budget, so that its title shows.
inline constexpr size_t kMinShownEntryBytes = 1024;
inline constexpr size_t kMinShownEntryElements = 8;
// The attribute set on an entry that was cut; the page says the entry was shortened.
inline constexpr char kShortenedAttribute[] = "shortened";

// Cuts every "entry" child of root that goes past its share of the budgets or nests deeper than
// MaxShownEntryDepth(): the rest of its content after the point where the budget ran out or the
// first element too deep is removed (a text cut between characters)
// and the entry gets kShortenedAttribute="true". Returns the number of entries cut.
// Cost: linear in the size of the entries up to the budgets, plus freeing what is cut.
size_t ShortenLongEntries(xmlNode* root);

}  // namespace Lexiscope
