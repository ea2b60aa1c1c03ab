// Hand-made sentences, a generating morphology and a grammar of texts for the chart, parser,
// action and suggestion tests.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "grammar/engine/grammar.h"
#include "grammar/engine/token.h"
#include "grammar/morphology/generic_morphology.h"

namespace Ondrix::Grammar::Testing {

struct Word {
  std::u16string text;
  std::vector<CAnalysis> readings;
  std::u16string gap = u" ";
};

// The tokens of the words (the first one's gap included) and, unless told, the empty
// sentence-end token.
inline TokenList MakeSentence(const std::vector<Word>& words, bool endToken = true) {
  auto text = std::make_shared<std::u16string>();
  std::vector<std::pair<uint64_t, uint64_t>> gaps;
  for (const Word& w : words) {
    gaps.emplace_back(text->size(), text->size() + w.gap.size());
    *text += w.gap + w.text;
  }
  TokenList tokens;
  for (size_t i = 0; i < words.size(); ++i) {
    CToken t;
    t.sentence = text;
    t.gapStart = gaps[i].first;
    t.start = gaps[i].second;
    t.end = t.start + words[i].text.size();
    t.readings = words[i].readings;
    tokens.push_back(std::move(t));
  }
  if (endToken) {
    CToken end;
    end.sentence = text;
    end.gapStart = end.start = end.end = text->size();
    end.type = TokenType::kPunctuation;
    tokens.push_back(std::move(end));
  }
  return tokens;
}

// A 28-character tag: the given start, then '0'.
inline std::string Tag(const std::string& start) {
  return start + std::string(28 - start.size(), '0');
}

// Word forms as "lemma-GN": the lemma and tag positions 2 and 3; none for a tag with 'x' at
// position 2 or shorter than 28 characters.
class GeneratingMorphology final : public CGenericMorphology {
 public:
  int32_t AnalyseTokens(TokenList&) override { return 0; }
  std::u16string GenerateForm(const std::u16string& lemma, const std::string& tag) override {
    ++calls;
    if (tag.size() < 28 || tag[2] == 'x') return {};
    return lemma + u"-" +
           std::u16string{static_cast<char16_t>(tag[2]), static_cast<char16_t>(tag[3])};
  }
  int calls = 0;
};

// Rule texts from maps; no parsing of its own.
class TextGrammar final : public CGrammar {
 public:
  uint32_t RuleCodeFlag() const override { return 0; }
  bool GetRuleText(uint32_t, std::u16string* text) override {
    text->clear();
    return false;
  }
  std::u16string GetRuleDescription(uint32_t) override { return {}; }
  std::u16string GetRuleCustomInfo(uint32_t rule) override { return custom[rule]; }
  std::string GetRuleRebuildInfo(uint32_t rule) override { return rebuild[rule]; }
  void SeedChart(CParseChart&, const TokenList&) override {}
  size_t ParseChart(CParseChart&, std::vector<CErrorNode>*, CGenericMorphology&,
                    const TokenList&) override {
    return 0;
  }
  std::map<uint32_t, std::u16string> custom;
  std::map<uint32_t, std::string> rebuild;
};

}  // namespace Ondrix::Grammar::Testing
