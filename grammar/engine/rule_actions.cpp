#include "grammar/engine/rule_actions.h"

#include <algorithm>
#include <limits>
#include <set>

#include "grammar/morphology/generic_morphology.h"

namespace Ondrix::Grammar {

namespace {

constexpr size_t kTagLength = 28;
constexpr char kUnspecified = '0';
constexpr char16_t kSpace = u' ';
constexpr char16_t kLowQuote = u'\u201E';
constexpr char16_t kEnDash = u'\u2013';

constexpr std::u16string_view kMark = u"MARK:";
constexpr std::u16string_view kMarkWide = u"MARKW:";
constexpr std::u16string_view kExplanation = u"SUGGEXPLAN:";
constexpr std::u16string_view kBase = u"Base=";

bool IsWhiteSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

bool StartsWith(std::u16string_view text, std::u16string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool IsSuggestionLine(std::u16string_view line) {
  return StartsWith(line, u"SUGGEST:") || StartsWith(line, u"SUGGESTW:") ||
         StartsWith(line, u"SUGGESTT:");
}

// Calls f on every LF-separated line; a last line without LF counts too.
template <typename F>
void ForEachLine(std::u16string_view text, F f) {
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find(u'\n', start);
    if (end == std::u16string_view::npos) end = text.size();
    if (!f(text.substr(start, end - start))) return;
    start = end + 1;
  }
}

// The first number of text as %d reads it; 0 when there is none.
int64_t LeadingNumber(std::u16string_view text) {
  int64_t n = 0;
  ScanFormat(text, "%d", {&n});
  return n;
}

// The 1-based child, or none when the number names no child.
const CParseNode* Child(const std::vector<CParseNode>& children, int64_t number) {
  if (number < 1 || static_cast<uint64_t>(number) > children.size()) return nullptr;
  return &children[static_cast<size_t>(number - 1)];
}

char At(const std::string& v, int64_t p) {
  return p >= 0 && static_cast<uint64_t>(p) < v.size() ? v[static_cast<size_t>(p)] : kUnspecified;
}

void SetAt(std::string& v, size_t p, char c) {
  if (v.size() <= p) v.resize(p + 1, kUnspecified);
  v[p] = c;
}

// The interpreter state of one error node.
class ActionRun {
 public:
  ActionRun(CErrorNode& node, CGrammar& grammar, CGenericMorphology& morphology,
            const TokenList& tokens)
      : node_(node),
        grammar_(grammar),
        morphology_(morphology),
        tokens_(tokens),
        children_(GetChildNodes(node)),
        edited_(children_.size()),
        bases_(children_.size()) {}

  void Line(std::u16string_view line) {
    if (StartsWith(line, kMark) || StartsWith(line, kMarkWide)) return;
    if (StartsWith(line, kExplanation)) {
      if (!explanation_.empty()) node_.suggestions.push_back({explanation_, u""});
      explanation_ = line.substr(kExplanation.size());
    } else if (IsSuggestionLine(line)) {
      Suggestion(line);
    } else if (const size_t base = line.find(kBase); base != std::u16string_view::npos) {
      int64_t i = 0;
      ScanFormat(line, "%d.Base=", {&i});
      if (!Child(children_, i)) return;  // names no child
      touched_.insert(i);
      bases_[static_cast<size_t>(i - 1)] = line.substr(base + kBase.size());
    } else if (line.find(u"='") != std::u16string_view::npos) {
      int64_t i = 0, j = 0;
      char16_t c = 0;
      ScanFormat(line, "%d.%d='%c'", {&i, &j}, &c);
      if (!Child(children_, i) || j < 0 || j >= static_cast<int64_t>(kTagLength)) return;
      touched_.insert(i);
      SetAt(Edited(i), static_cast<size_t>(j), static_cast<char>(c));
    } else {
      int64_t i = 0, j = 0, k = 0, l = 0;
      ScanFormat(line, "%d.%d=%d.%d", {&i, &j, &k, &l});
      if (!Child(children_, i) || !Child(children_, k) || j < 0 || l < 0 ||
          j >= static_cast<int64_t>(kTagLength) || l >= static_cast<int64_t>(kTagLength)) {
        return;
      }
      touched_.insert(i);
      const char value = At(Edited(k), l);
      SetAt(Edited(i), static_cast<size_t>(j), value);
    }
  }

  bool Finish() {
    if (!explanation_.empty() && !suggestionSeen_) {
      node_.suggestions.push_back({explanation_, u""});
    }
    return !node_.suggestions.empty();
  }

 private:
  // Child i's edited attributes, filled from the child when empty.
  std::string& Edited(int64_t i) {
    std::string& v = edited_[static_cast<size_t>(i - 1)];
    if (v.empty()) v = GetNodeAttributes(children_[static_cast<size_t>(i - 1)]);
    return v;
  }

  void Suggestion(std::u16string_view line) {
    suggestionSeen_ = true;
    const size_t colon = line.find(u':');
    const std::u16string_view keyword = line.substr(0, colon);
    std::u16string text;
    bool space = true;
    for (const std::u16string& part : SplitOnPlus(line.substr(colon + 1))) {
      if (part.empty()) break;
      if (part == u"#") {
        text += part;
      } else if (part.size() == 1) {
        const int64_t number = int64_t{part[0]} - int64_t{u'0'};
        const CParseNode* child = Child(children_, number);
        if (!child) {  // names no child: the line gives nothing
          text.clear();
          break;
        }
        std::u16string added;
        if (touched_.count(number)) {
          const auto at = static_cast<size_t>(number - 1);
          added =
              BuildSuggestionText(*child, grammar_, morphology_, tokens_, edited_[at], bases_[at]);
          if (added.empty()) {
            text.clear();
            break;
          }
          if (space) text += kSpace;
        } else {
          added = GetSpanText(tokens_, *child);
        }
        text += added;
        space = added.empty() || added.back() != kLowQuote;
      } else if (part.front() == u'"' && part.back() == u'"') {
        text += part.substr(1, part.size() - 2);
      }
    }
    for (std::string& v : edited_) v.clear();
    if (text.empty()) return;
    if (keyword == u"SUGGESTW") {
      if (text.front() != kSpace) text.insert(text.begin(), kSpace);
    } else if (text.front() == kSpace && (text.size() == 1 || text[1] != kEnDash)) {
      text.erase(0, 1);
    }
    if (keyword == u"SUGGESTT") text = RemoveSpaces(text);
    node_.suggestions.push_back({explanation_, text});
    explanation_.clear();
  }

  CErrorNode& node_;
  CGrammar& grammar_;
  CGenericMorphology& morphology_;
  const TokenList& tokens_;
  std::vector<CParseNode> children_;
  std::vector<std::string> edited_;
  std::vector<std::u16string> bases_;
  std::set<int64_t> touched_;
  std::u16string explanation_;
  bool suggestionSeen_ = false;
};

// The rule of a node, after the diagnostic when it has no item (rule 0 has no texts).
uint32_t RuleOf(const CParseNode& node) {
  if (node._matrixItem) return node._matrixItem->rule;
  ReportMissingItem();
  return 0;
}

}  // namespace

int ScanFormat(std::u16string_view text, std::string_view format, std::vector<int64_t*> numbers,
               char16_t* character) {
  int read = 0;
  size_t at = 0;
  size_t nextNumber = 0;
  for (size_t f = 0; f < format.size(); ++f) {
    if (format[f] != '%' || f + 1 >= format.size()) {
      if (at >= text.size() || text[at] != static_cast<char16_t>(format[f])) return read;
      ++at;
      continue;
    }
    const char conversion = format[++f];
    if (conversion == 'c') {
      if (at >= text.size() || !character) return read;
      *character = text[at++];
      ++read;
      continue;
    }
    if (conversion != 'd' || nextNumber >= numbers.size()) return read;
    while (at < text.size() && IsWhiteSpace(text[at])) ++at;
    size_t digits = at;
    const bool negative = digits < text.size() && text[digits] == u'-';
    if (digits < text.size() && (text[digits] == u'-' || text[digits] == u'+')) ++digits;
    if (digits >= text.size() || text[digits] < u'0' || text[digits] > u'9') return read;
    // Saturates instead of overflowing; every such value is out of any range used here.
    int64_t value = 0;
    for (at = digits; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
      value = std::min<int64_t>(value * 10 + (text[at] - u'0'),
                                std::numeric_limits<int32_t>::max() + int64_t{1});
    }
    *numbers[nextNumber++] = negative ? -value : value;
    ++read;
  }
  return read;
}

std::vector<std::u16string> SplitOnPlus(std::u16string_view text) {
  std::vector<std::u16string> parts;
  for (size_t start = 0;;) {
    const size_t plus = text.find(u'+', start);
    parts.emplace_back(text.substr(start, plus == std::u16string_view::npos ? plus : plus - start));
    if (plus == std::u16string_view::npos) return parts;
    start = plus + 1;
  }
}

bool InterpretRuleActions(CErrorNode& node, CGrammar& grammar, CGenericMorphology& morphology,
                          const TokenList& tokens) {
  if (!node.suggestions.empty()) return true;
  const std::u16string custom = grammar.GetRuleCustomInfo(RuleOf(node));
  if (custom.empty()) return false;
  ActionRun run(node, grammar, morphology, tokens);
  ForEachLine(custom, [&](std::u16string_view line) {
    run.Line(line);
    return true;
  });
  return run.Finish();
}

void ComputeMarkRange(const CParseNode& node, CGrammar& grammar, const TokenList& tokens,
                      uint32_t* start, uint32_t* length) {
  const std::u16string custom = grammar.GetRuleCustomInfo(RuleOf(node));
  const CChartItem* item = node._matrixItem;
  if (custom.empty() || !item) return;
  std::u16string_view mark;
  bool wide = false;
  ForEachLine(custom, [&](std::u16string_view line) {
    if (StartsWith(line, kMark)) {
      mark = line.substr(kMark.size());
    } else if (StartsWith(line, kMarkWide)) {
      mark = line.substr(kMarkWide.size());
      wide = true;
    } else {
      return true;
    }
    return false;
  });
  if (mark.data() == nullptr) return;
  // The node's tokens, clamped to the sentence.
  if (tokens.empty() || item->spanStart >= tokens.size() || item->spanLength == 0) return;
  const uint64_t first = item->spanStart;
  const uint64_t last = std::min<uint64_t>(first + item->spanLength - 1, tokens.size() - 1);
  auto lastOf = [&](const CParseNode& child) {
    const CChartItem* c = child._matrixItem;
    return std::min<uint64_t>(c->spanStart + std::max<uint64_t>(c->spanLength, 1) - 1, last);
  };
  const std::vector<CParseNode> children = GetChildNodes(node);
  const int64_t n = LeadingNumber(mark);
  uint64_t marked = first;
  uint64_t from = tokens[first].start;
  uint64_t to = tokens[last].end;
  if (const CParseNode* child = Child(children, n)) {
    marked = std::min<uint64_t>(child->_matrixItem->spanStart, last);
    from = tokens[marked].start;
    const uint64_t childEnd = tokens[lastOf(*child)].end;
    to = childEnd;
    if (const size_t plus = mark.rfind(u'+'); plus != std::u16string_view::npos) {
      const int64_t m = LeadingNumber(mark.substr(plus));
      if (m > n) {
        if (const CParseNode* end = Child(children, m)) to = tokens[lastOf(*end)].end;
      } else {
        to = tokens[std::min<uint64_t>(first + static_cast<uint64_t>(n) - 1, last)].end;
        if (to < from) to = childEnd;  // would wrap: children of several tokens
      }
    }
  }
  uint64_t markStart = from;
  uint64_t markLength = to >= from ? to - from : 0;
  if (wide) {
    const uint64_t gap = tokens[marked].GapText().size();
    if (gap < markStart) {
      markStart -= gap;
      markLength += gap;
    }
  }
  *start = static_cast<uint32_t>(markStart);
  *length = static_cast<uint32_t>(markLength);
}

}  // namespace Ondrix::Grammar
