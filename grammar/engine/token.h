// Tokens of one sentence: what the tokenizer makes and the morphology, locators, lexical
// rules and parser read.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "grammar/morphology/analysis.h"

namespace Ondrix::Grammar {

enum class TokenType : uint32_t {
  kWord = 0,
  kNumber = 1,
  kAbbreviation = 2,
  kPunctuation = 3,  // also the empty sentence-end token
  kBuiltInSpan = 4,
  kTypoSpan = 5,
  kMultiWordUnit = 6,
};

// All tokens of one tokenization share one immutable copy of the text they were cut from.
using SharedText = std::shared_ptr<const std::u16string>;

struct CToken {
  SharedText sentence;
  uint64_t gapStart = 0;  // white space before the token begins here
  uint64_t start = 0;
  uint64_t end = 0;
  TokenType type = TokenType::kWord;
  std::vector<CAnalysis> readings;

  std::u16string_view Text() const {
    return std::u16string_view(*sentence).substr(start, end - start);
  }
  std::u16string_view GapText() const {
    return std::u16string_view(*sentence).substr(gapStart, start - gapStart);
  }
  bool IsEmpty() const { return start == end; }
  // Replaces the readings with *readings and leaves *readings empty.
  void SetReadings(std::vector<CAnalysis>* readings);
};

using TokenList = std::vector<CToken>;

}  // namespace Ondrix::Grammar
