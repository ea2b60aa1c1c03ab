// Errors found in a sentence: the record every origin shares (locators, lexical rules,
// grammars) and its suggestions.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "grammar/engine/parse_nodes.h"
#include "grammar/engine/suggestion.h"

namespace Ondrix::Grammar {

// Rule codes by origin.
constexpr uint32_t kLocatorCodeFlag = 0x1000000;
constexpr uint32_t kLexicalRuleCode = 0x2000001;

class CError {
 public:
  CError(uint32_t start, uint32_t length, std::u16string message, std::u16string typeText,
         uint32_t code, uint8_t flag)
      : start_(start),
        length_(length),
        code_(code),
        typeText_(std::move(typeText)),
        message_(std::move(message)),
        flag_(flag) {}
  virtual ~CError() = default;
  CError(const CError&) = delete;
  CError& operator=(const CError&) = delete;

  // Fills *pairs, which starts empty.
  virtual void GetSuggestions(std::vector<SuggestionPair>* pairs) const = 0;

  std::u16string Message() const { return message_; }
  uint32_t Start() const { return start_; }
  uint32_t Length() const { return length_; }
  uint32_t Code() const { return code_; }
  const std::u16string& TypeText() const { return typeText_; }
  uint8_t Flag() const { return flag_; }

 private:
  uint32_t start_;
  uint32_t length_;
  uint32_t code_;
  std::u16string typeText_;
  std::u16string message_;
  uint8_t flag_;
};

using ErrorList = std::vector<std::unique_ptr<CError>>;

// An error of the locators, with at most one suggestion.
class CSimpleError final : public CError {
 public:
  CSimpleError(uint32_t start, uint32_t length, std::u16string message, uint32_t code, uint8_t flag,
               std::optional<SuggestionPair> pair)
      : CError(start, length, std::move(message), u"ERROR-SIMPLE", code, flag),
        pair_(std::move(pair)) {}
  void GetSuggestions(std::vector<SuggestionPair>* pairs) const override {
    if (pair_) pairs->push_back(*pair_);
  }

 private:
  std::optional<SuggestionPair> pair_;
};

// An error of the lexical rules: a word sequence with its replacements.
class CLexError final : public CError {
 public:
  CLexError(uint32_t start, uint32_t length, std::u16string message, uint32_t code)
      : CError(start, length, std::move(message), u"ERROR-LEX", code, 0) {}
  // Keeps each distinct pair once.
  void AddSuggestion(SuggestionPair pair) {
    if (std::find(suggestions_.begin(), suggestions_.end(), pair) == suggestions_.end()) {
      suggestions_.push_back(std::move(pair));
    }
  }
  void GetSuggestions(std::vector<SuggestionPair>* pairs) const override {
    pairs->insert(pairs->end(), suggestions_.begin(), suggestions_.end());
  }

 private:
  std::vector<SuggestionPair> suggestions_;
};

// An error of a grammar parse; its suggestions come from the embedded error node.
class CParseError final : public CError {
 public:
  CParseError(uint32_t start, uint32_t length, std::u16string message, std::u16string typeText,
              uint32_t code)
      : CError(start, length, std::move(message), std::move(typeText), code, 0) {}
  // Takes over the node's item reference, text and suggestions.
  void TakeNode(CErrorNode&& node) { node_ = std::move(node); }
  void GetSuggestions(std::vector<SuggestionPair>* pairs) const override {
    *pairs = GetNodeSuggestions(node_);
  }
  const CErrorNode& Node() const { return node_; }

 private:
  CErrorNode node_;
};

}  // namespace Ondrix::Grammar
