// Tags that the morphology server makes without a lexicon, and the codes of the
// part-of-speech letters.
#pragma once

#include <string>
#include <string_view>

#include "platform/wintypes.h"

namespace Ondrix {

// The tag of a number token (digits with inner '.' or ','): singular when it ends in '1' but
// is not 11, plural otherwise; genitive when positive and ending in '0' or from 11 to 19.
std::string MakeNumberTag(std::string_view token);

// The tag of a punctuation token; the token's first byte is the mark ("?!" keeps '?').
std::string MakePunctuationTag(std::string_view token);

// The code that the morphology document gives a part-of-speech letter: "N", "V", ...; "PN"
// for 'g' in Lithuanian only; "NONE" for '-' and every letter not in the table.
std::string_view PartOfSpeechCode(char letter, LCID lcid);

}  // namespace Ondrix
