// The ending guesser and the analysis fix-up that revises the readings of a sentence.
#pragma once

#include <cstdint>

#include "grammar/engine/token.h"

namespace Ondrix::Grammar {

// Guesses readings of unknown words from their endings; holds no tables yet.
class CEndingGuesser {};

// Revises the readings of the sentence's tokens for the language; does nothing yet.
void AnalysisFixup(CEndingGuesser& guesser, TokenList& tokens, uint32_t languageId);

}  // namespace Ondrix::Grammar
