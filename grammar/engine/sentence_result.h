// The outcome of checking one sentence: its tokens, analysis state, charts and errors,
// owned through the host's result block.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "grammar/engine/chart.h"
#include "grammar/engine/errors.h"
#include "grammar/engine/sentence_start.h"
#include "grammar/engine/token.h"

namespace Ondrix::Grammar {

class CGenericMorphology;
class CGrammar;
class CHostTextDecoder;
class CLexRules;
class CSimpleErrorLocator;
class CTokenizer;

// More unaccepted tokens than this stop every grammar parse of the sentence.
constexpr uint64_t kMaxUnanalysedTokens = 3;

// The range of a paragraph that one check covers.
struct CheckInput {
  uint16_t start = 0;
  uint16_t end = 0;
  const char* text = nullptr;  // the paragraph, code page 1257; read only within [start, end)

  std::string_view Range() const { return std::string_view(text + start, end - start); }
};

class CSentenceResult {
 public:
  CSentenceResult() = default;
  CSentenceResult(const CSentenceResult&) = delete;
  CSentenceResult& operator=(const CSentenceResult&) = delete;

  // Tokenizes the first sentence of the range bytes (up to a NUL), converted by decoder;
  // returns its length with the white space around it.
  uint64_t Tokenize(std::string_view rangeBytes, const CTokenizer& tokenizer,
                    CHostTextDecoder& decoder);
  // True when the input is the range this result was made from.
  bool IsSameText(const CheckInput& input) const;
  size_t RunLocators(const std::vector<std::unique_ptr<CSimpleErrorLocator>>& locators);
  size_t RunLexicalRules(CLexRules& rules, CGenericMorphology& morphology);
  int RunGrammar(CGrammar& grammar, CGenericMorphology& morphology);
  // Adds the errors of lower-case sentence starts, each unless an earlier error marks its word;
  // with goesOn the first word goes on with a sentence before the range.
  void CheckSentenceStarts(const SentenceStartRule& rule, bool goesOn = false);
  void AddParseError(const CErrorNode& node, CGrammar& grammar);
  void DeleteErrors();

  const TokenList& Tokens() const { return tokens_; }
  const ErrorList& Errors() const { return errors_; }
  uint64_t SentenceLength() const { return sentenceLength_; }
  uint64_t FirstTokenOffset() const { return firstTokenOffset_; }
  bool Analysed() const { return analysed_; }
  bool Parsed() const { return parsed_; }
  bool TooManyUnanalysed() const { return tooManyUnanalysed_; }
  size_t ChartCount() const { return charts_.size(); }

 private:
  // Asks the morphology once per tokenization; sets the too-many-unanalysed flag.
  void Analyse(CGenericMorphology& morphology);

  uint64_t firstTokenOffset_ = 0;
  uint64_t sentenceLength_ = 0;
  std::string rangeCopy_;
  TokenList tokens_;
  bool analysed_ = false;
  bool parsed_ = false;
  bool tooManyUnanalysed_ = false;
  bool morphologyAsked_ = false;
  // Errors point into the charts, so the charts go last.
  std::vector<std::unique_ptr<CParseChart>> charts_;
  ErrorList errors_;
};

}  // namespace Ondrix::Grammar
