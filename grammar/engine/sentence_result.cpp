#include "grammar/engine/sentence_result.h"

#include <algorithm>

#include "grammar/engine/grammar.h"
#include "grammar/engine/host_text.h"
#include "grammar/engine/lex_rules.h"
#include "grammar/engine/locators.h"
#include "grammar/engine/rule_actions.h"
#include "grammar/engine/sentence_start.h"
#include "grammar/engine/tokenizer.h"
#include "grammar/morphology/ending_guesser.h"
#include "grammar/morphology/generic_morphology.h"

namespace Ondrix::Grammar {

uint64_t CSentenceResult::Tokenize(std::string_view rangeBytes, const CTokenizer& tokenizer,
                                   CHostTextDecoder& decoder) {
  tokens_.clear();
  analysed_ = parsed_ = tooManyUnanalysed_ = morphologyAsked_ = false;
  rangeCopy_.clear();

  auto text =
      std::make_shared<std::u16string>(decoder.Decode(rangeBytes.substr(0, rangeBytes.find('\0'))));
  const size_t consumed = tokenizer.Tokenize(text, tokens_);
  if (consumed != 0) {
    firstTokenOffset_ = tokens_.empty() ? 0 : tokens_.front().start;
    sentenceLength_ = consumed;
  }
  // IsSameText compares the sentence's bytes only; the rest of the paragraph is not kept.
  rangeCopy_.assign(rangeBytes.substr(0, consumed));
  return consumed;
}

bool CSentenceResult::IsSameText(const CheckInput& input) const {
  // The range start is compared with an offset inside the range, so only a sentence at the
  // paragraph's start with no leading space is ever reused.
  const size_t length = input.end - input.start;
  return input.start == firstTokenOffset_ && length == sentenceLength_ &&
         rangeCopy_.size() >= length &&
         input.Range() == std::string_view(rangeCopy_).substr(0, length);
}

size_t CSentenceResult::RunLocators(
    const std::vector<std::unique_ptr<CSimpleErrorLocator>>& locators) {
  for (const CToken& token : tokens_) {
    for (const auto& locator : locators) locator->ProcessToken(token);
  }
  size_t count = 0;
  for (const auto& locator : locators) count += locator->ReportErrors(&errors_);
  return count;
}

void CSentenceResult::Analyse(CGenericMorphology& morphology) {
  if (morphologyAsked_) return;  // readings are never added twice
  morphologyAsked_ = true;
  const auto accepted =
      static_cast<uint64_t>(static_cast<uint32_t>(morphology.AnalyseTokens(tokens_)));
  if (tokens_.size() - accepted > kMaxUnanalysedTokens) tooManyUnanalysed_ = true;
}

size_t CSentenceResult::RunLexicalRules(CLexRules& rules, CGenericMorphology& morphology) {
  if (!analysed_) {
    Analyse(morphology);
    morphology.Guesser().AnalysisFixup(tokens_);
    analysed_ = true;
  }
  rules.Apply(tokens_, &morphology);
  return rules.CollectErrors(&errors_);
}

int CSentenceResult::RunGrammar(CGrammar& grammar, CGenericMorphology& morphology) {
  if (tooManyUnanalysed_) return 0;
  if (!analysed_) {
    Analyse(morphology);
    if (tooManyUnanalysed_) return 0;
    morphology.Guesser().AnalysisFixup(tokens_);
    analysed_ = true;
  }
  auto chart = std::make_unique<CParseChart>(tokens_.size());
  grammar.SeedChart(*chart, tokens_);
  std::vector<CErrorNode> nodes;
  grammar.ParseChart(*chart, &nodes, morphology, tokens_);
  for (const CErrorNode& node : nodes) AddParseError(node, grammar);
  if (!nodes.empty()) charts_.push_back(std::move(chart));
  parsed_ = true;
  return 0;
}

void CSentenceResult::CheckSentenceStarts(const SentenceStartRule& rule, bool goesOn) {
  const size_t earlierCount = errors_.size();
  for (auto& error : FindLowerCaseSentenceStarts(tokens_, rule, goesOn)) {
    const bool marked = std::any_of(errors_.begin(), errors_.begin() + earlierCount,
                                    [&](const std::unique_ptr<CError>& earlier) {
                                      return earlier->Start() < error->Start() + error->Length() &&
                                             error->Start() < earlier->Start() + earlier->Length();
                                    });
    if (!marked) errors_.push_back(std::move(error));
  }
}

void CSentenceResult::AddParseError(const CErrorNode& node, CGrammar& grammar) {
  uint32_t start = 0;
  uint32_t length = 0;
  ComputeMarkRange(node, grammar, tokens_, &start, &length);
  const CChartItem* item = node._matrixItem;
  std::u16string typeText;
  if (!item) ReportMissingItem();
  grammar.GetRuleText(item ? item->symbol : 0, &typeText);
  std::u16string message = GetNodeDescription(node, grammar);
  if (!item) ReportMissingItem();
  const uint32_t code = grammar.RuleCodeFlag() ^ (item ? item->rule : 0);
  auto error =
      std::make_unique<CParseError>(start, length, std::move(message), std::move(typeText), code);
  error->TakeNode(CErrorNode(node));
  errors_.push_back(std::move(error));
}

void CSentenceResult::DeleteErrors() { errors_.clear(); }

}  // namespace Ondrix::Grammar
