#include "grammar/engine/locators.h"

#include <unicode/uchar.h>

#include <iterator>

namespace Ondrix::Grammar {

namespace {

// Spans that the patterns take for faults but that are code: a full stop after a space that
// begins a word or a number (".ttf", ".1"), and an empty quoted text inside brackets or
// between commas ('[""]', '("", "")'), which is no doubled closing mark.
bool IsCode(const CToken& token) {
  const std::u16string_view text = token.Text();
  const std::u16string_view whole = *token.sentence;
  const char16_t after = token.end < whole.size() ? whole[token.end] : u'\0';
  if (text.size() >= 2 && text.back() == u'.' && u_isUWhiteSpace(text[text.size() - 2]) &&
      u_isalnum(after)) {
    return true;
  }
  if (text == u"\"\"") {
    const char16_t before =
        token.gapStart == token.start && token.start > 0 ? whole[token.start - 1] : u' ';
    return std::u16string_view(u"[({=,").find(before) != std::u16string_view::npos ||
           std::u16string_view(u"])},").find(after) != std::u16string_view::npos;
  }
  return false;
}

}  // namespace

void COtherErrorLocator::ProcessToken(const CToken& token) {
  if (token.type != TokenType::kTypoSpan || IsCode(token)) return;
  const std::u16string_view text = token.Text();
  const std::u16string_view gap = token.GapText();
  std::u16string gapAndText;
  for (const auto& [pattern, rule] : rules_) {
    const CRegex* regex = patterns_.Find(pattern);
    if (!regex) return;  // a rejected pattern ends this token
    size_t g = 0;
    auto replaced = regex->ReplaceAll(text, rule.pair.second);
    if (!replaced || *replaced == text) {
      if (gapAndText.empty()) gapAndText.append(gap).append(text);
      replaced = regex->ReplaceAll(gapAndText, rule.pair.second);
      if (!replaced || *replaced == gapAndText) continue;
      g = gap.size();
    }
    const auto start = static_cast<uint32_t>(token.start - g);
    const auto length = static_cast<uint32_t>(token.end - token.start + g);
    pending_.push_back(std::make_unique<CSimpleError>(start, length, rule.message, Code(), 0,
                                                      SuggestionPair{rule.pair.first, *replaced}));
    return;
  }
}

size_t COtherErrorLocator::ReportErrors(ErrorList* errors) {
  const size_t count = pending_.size();
  errors->insert(errors->end(), std::make_move_iterator(pending_.begin()),
                 std::make_move_iterator(pending_.end()));
  pending_.clear();
  return count;
}

char16_t COCPErrorLocator::BracketCandidate(const CToken& token) {
  if (token.type != TokenType::kPunctuation && token.type != TokenType::kTypoSpan) return 0;
  const std::u16string_view text = token.Text();
  return text.empty() ? 0 : text[0];
}

void COCPErrorLocator::ProcessToken(const CToken& token) {
  const char16_t first = BracketCandidate(token);
  if (first == 0) return;
  if (first == opening_) {
    openers_.push_back(token.start);
  } else if (first == closing_ && !openers_.empty()) {
    openers_.pop_back();
  }
}

size_t COCPErrorLocator::ReportErrors(ErrorList* errors) {
  const size_t count = openers_.size();
  for (auto opener = openers_.rbegin(); opener != openers_.rend(); ++opener) {
    errors->push_back(std::make_unique<CSimpleError>(static_cast<uint32_t>(*opener), 1, message_,
                                                     Code(), 1, SuggestionPair{explanation_, u""}));
  }
  openers_.clear();
  return count;
}

void CSingleCloseErrorLocator::ProcessToken(const CToken& token) {
  const char16_t first = BracketCandidate(token);
  if (first == 0) return;
  if (first == opening_) {
    openers_.push_back(token.start);
  } else if (first == closing_) {
    openers_.clear();
  }
}

}  // namespace Ondrix::Grammar
