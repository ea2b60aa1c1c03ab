// A sentence that begins with a lower-case letter. The capitalisation grammar sees pairs of
// neighbouring words and never a sentence's first word alone, so this check looks at the
// first word itself and reports it as the capitalisation rules report theirs: a message, and
// the word with its first letter capitalised as the suggestion.
#pragma once

#include <cstdint>
#include <memory>

#include "grammar/engine/errors.h"
#include "grammar/engine/parse_rules.h"
#include "grammar/engine/token.h"

namespace Ondrix::Grammar {

// A capitalisation code outside the 16-bit rule numbers that a rules file can give.
constexpr uint32_t kSentenceStartCode = kCapitalGrammarCodeFlag ^ 0x10000;
constexpr char16_t kSentenceStartMessage[] = u"Sakinys pradėtas mažąja raide";
constexpr char16_t kSentenceStartExplanation[] = u"Rašykite didžiąja raide";

// The error of a sentence (tokens of one tokenization, up to its end token) whose first word
// begins with a lower-case letter, or none. No error when the first word is not a plain
// word (a number, an abbreviation, a bracket, a dash or a list marker before it), when it is
// written as a name or an address ("iPhone", "jonas@pastas.lt", "www.lrt.lt"), or when the
// sentence does not end with '.', '!', '?' or an ellipsis (a list item, a heading, a line
// that goes on after a line break). Opening quotation marks before the word are passed
// over: a quoted sentence starts with a capital too.
std::unique_ptr<CError> FindLowerCaseSentenceStart(const TokenList& tokens);

}  // namespace Ondrix::Grammar
