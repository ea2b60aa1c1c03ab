// The parts of the profile's lookup that read other servers' replies: the morphology server's
// word-form document and the opposite profile's title list.
#pragma once

#include <string>
#include <string_view>

#include "platform/wintypes.h"

namespace Vocatree {

// The word element of baseForm in a word-form document, renamed to link: without its baseform
// attribute (the first one), its other attributes and form children kept. "" when the
// document has no such element. baseForm is given as text; the document holds it escaped.
// Cost: O(n) for a document of n units.
std::u16string LinkFromWordForms(std::u16string_view wordForms, std::u16string_view baseForm);

// Whether the title at position in a title list (each title ended by U+0000) begins like
// query: their first four units are equal, the end of either text taking part as U+0000.
// position is 0 for the first title, else the index of the U+0000 before the title; any
// other position is no.
bool TitleBeginsLike(std::u16string_view titles, LONG position, std::u16string_view query);

}  // namespace Vocatree
