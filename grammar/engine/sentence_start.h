// Words that start a sentence in lower case. The capitalisation grammar sees pairs of
// neighbouring words and never a sentence's first word alone, so this check looks at the
// words that start a sentence itself and reports each as the capitalisation rules report
// theirs: a message, and the word with its first letter capitalised as the suggestion. A
// capitalisation grammar switches it on with a rule of its own (grm-build's "sentence-start"),
// which gives the check its code, message and explanation.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "grammar/engine/errors.h"
#include "grammar/engine/grammar.h"
#include "grammar/engine/token.h"

namespace Ondrix::Grammar {

struct SentenceStartRule {
  uint32_t code = 0;
  std::u16string message;
  std::u16string explanation;
};

// The grammar's sentence-start rule: code = the grammar's flag XOR the rule id, message = its
// description, explanation = the text of its first "SUGGEXPLAN:" line. None when the grammar
// has no such rule.
std::optional<SentenceStartRule> ReadSentenceStartRule(CGrammar& grammar);

// The errors of a sentence (tokens of one tokenization, up to its end token) whose words
// start a sentence in lower case: the first word, and a word after '.', '!' or '?' inside the
// tokens (the tokenizer ends a sentence only before a capital). When the sentence does not
// end with '.', '!', '?' or an ellipsis (a list item, a heading, a line that goes on after a
// line break), its first word is left alone and only a word after a full stop inside it is
// checked ("!" there may belong to a name: "Yahoo! serveriai"). No error for a word that is
// not a plain word (a number, an abbreviation, a bracket, a dash or a list marker before it),
// or that is written as a name or an address ("iPhone", "jonas@pastas.lt", "www.lrt.lt").
// Inside the sentence, an ellipsis, a number, a single letter or a short word that the
// lexicon does not know before the mark leaves the next word alone: such a period closes an
// abbreviation or a list marker. Opening quotation marks before the word are passed over: a
// quoted sentence starts with a capital too.
// With goesOn (the sentence goes on from an abbreviation before it, see below) the first word
// is not a sentence start. A word joined by hyphens to an identifier ("x-content/unknown",
// "a-b_c") is not checked either, nor a word that neither the lexicon nor the guesser reads
// and that the same text also writes elsewhere ("rustfmt ... . rustfmt galimybė"): a name
// kept in lower case.
ErrorList FindLowerCaseSentenceStarts(const TokenList& tokens, const SentenceStartRule& rule,
                                      bool goesOn = false);

// Whether the sentence ends at an abbreviation, a number or an ellipsis ("ir kt.", "5 proc.",
// "tylėjo...") rather than at a full stop: the tokenizer ends a sentence there before a second
// space or a line break, and a lower-case word after it goes on with the sentence. The same
// for a sentence cut inside a long run of marks that is no '.', '!' or '?' ("tarp, ...),").
bool EndsAtAnAbbreviation(const TokenList& tokens);

}  // namespace Ondrix::Grammar
