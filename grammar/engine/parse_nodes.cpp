#include "grammar/engine/parse_nodes.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <cstdio>

#include "grammar/engine/grammar.h"
#include "grammar/morphology/generic_morphology.h"

namespace Ondrix::Grammar {

namespace {

constexpr size_t kTagLength = 28;
constexpr char kUnspecified = '0';
constexpr char16_t kSpace = u' ';
constexpr size_t kLetterCase = 26;

// The word with every letter in lower case, as the lower-case letter class has it: a capital
// inside ("MerGaitė") is lowered with the first.
std::u16string LowerCase(std::u16string_view word) {
  const auto length = static_cast<int32_t>(word.size());
  std::u16string result;
  result.reserve(word.size());
  for (int32_t i = 0; i < length;) {
    UChar32 c = 0;
    U16_NEXT(word.data(), i, length, c);
    const UChar32 lower = u_tolower(c);
    if (U_IS_BMP(lower)) {
      result += static_cast<char16_t>(lower);
    } else {
      result += U16_LEAD(lower);
      result += U16_TRAIL(lower);
    }
  }
  return result;
}

// Appends the children of item, with auxiliary items flattened: a left part in place, a right
// auxiliary chain unrolled.
void Flatten(const CChartItem* item, std::vector<CParseNode>* out) {
  for (const CChartItem* step = item; step;) {
    if (CChartItem* left = step->left) {
      if (left->kind != 2) {
        out->emplace_back(left);
      } else {
        Flatten(left, out);
      }
    }
    CChartItem* right = step->right;
    if (!right) return;
    if (right->kind != 2) {
      out->emplace_back(right);
      return;
    }
    step = right;
  }
}

bool IsDigits(std::u16string_view word) {
  if (word.empty() || word.size() > 9) return false;
  for (char16_t c : word) {
    if (c < u'0' || c > u'9') return false;
  }
  return true;
}

uint32_t Number(std::u16string_view digits) {
  uint32_t value = 0;
  for (char16_t c : digits) value = value * 10 + static_cast<uint32_t>(c - u'0');
  return value;
}

// The blank-separated words of a line.
std::vector<std::u16string_view> Words(std::u16string_view line) {
  std::vector<std::u16string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == u' ' || line[i] == u'\t' || line[i] == u'\r')) ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != u' ' && line[i] != u'\t' && line[i] != u'\r') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// Sets position p of v, padding with unspecified characters first.
void SetAt(std::string& v, size_t p, char c) {
  if (v.size() <= p) v.resize(p + 1, kUnspecified);
  v[p] = c;
}

// One rebuild line over the node's attributes: copies the set position into the listed
// children's attribute texts. False when a condition fails.
bool ApplyRebuildLine(std::u16string_view line, const std::string& attributes,
                      const std::vector<CParseNode>& children, std::vector<std::string>* edited) {
  const auto words = Words(line);
  if (words.empty() || !IsDigits(words[0])) return true;
  const uint32_t position = Number(words[0]);
  if (position >= kTagLength) return true;
  const char value = attributes[position];
  if (value == kUnspecified) return true;
  // Conditions start at the word that holds the first apostrophe.
  size_t conditions = words.size();
  for (size_t w = 1; w < words.size(); ++w) {
    if (words[w].find(u'\'') != std::u16string_view::npos) {
      conditions = w;
      break;
    }
  }
  for (size_t w = conditions; w < words.size(); ++w) {
    const std::u16string_view c = words[w];
    if (c.size() == 3 && c[1] != static_cast<unsigned char>(value)) return false;
    if (c.size() == 4 && c[2] == static_cast<unsigned char>(value)) return false;
  }
  for (size_t w = 1; w < conditions && IsDigits(words[w]); ++w) {
    const uint32_t child = Number(words[w]);
    if (child < 1 || child > children.size()) break;
    std::string& text = (*edited)[child - 1];
    if (text.empty()) text = GetNodeAttributes(children[child - 1]);
    SetAt(text, position, value);
  }
  return true;
}

std::u16string BuildTerminalText(const CChartItem& item, CGenericMorphology& morphology,
                                 const TokenList& tokens, const std::string& attributes,
                                 const std::u16string& base) {
  if (item.spanStart >= tokens.size()) return {};
  const CToken& token = tokens[item.spanStart];
  if (item.rule >= token.readings.size()) return {};
  const CAnalysis& reading = token.readings[item.rule];
  std::string tag = reading.tag;
  if (attributes == tag && base.empty()) return std::u16string(token.Text());
  if (!attributes.empty()) {
    for (size_t p = 0; p < kTagLength && p < attributes.size() && p < tag.size(); ++p) {
      if (attributes[p] != kUnspecified) tag[p] = attributes[p];
    }
  }
  // Only the letter case changes: the word as written, not the lemma's first form of that tag
  // ("Yra" is "yra", not "būna").
  if (base.empty() && tag.size() > kLetterCase && tag[kLetterCase] == 'l' &&
      tag.compare(0, kLetterCase, reading.tag, 0, kLetterCase) == 0 && !token.Text().empty()) {
    return LowerCase(token.Text());
  }
  if (base.empty()) return morphology.GenerateForm(reading.lemma, tag);
  return morphology.GenerateForm(base, attributes.empty() ? tag : attributes);
}

}  // namespace

void ReportMissingItem() { std::fputs("_matrixItem == 0", stderr); }

std::u16string GetNodeDescription(const CParseNode& node, CGrammar& grammar) {
  if (!node._matrixItem) {
    ReportMissingItem();
    return {};
  }
  return grammar.GetRuleDescription(node._matrixItem->rule);
}

std::vector<SuggestionPair> GetNodeSuggestions(const CErrorNode& node) { return node.suggestions; }

std::vector<CParseNode> GetChildNodes(const CParseNode& node) {
  std::vector<CParseNode> children;
  if (node._matrixItem) Flatten(node._matrixItem, &children);
  return children;
}

uint64_t GetNodeStart(const CParseNode& node) {
  if (!node._matrixItem) {
    ReportMissingItem();
    return 0;
  }
  return node._matrixItem->spanStart;
}

std::string GetNodeAttributes(const CParseNode& node) {
  if (!node._matrixItem) {
    ReportMissingItem();
    return {};
  }
  return node._matrixItem->attributes;
}

std::u16string GetSpanText(const TokenList& tokens, const CParseNode& node) {
  const CChartItem* item = node._matrixItem;
  if (!item) {
    ReportMissingItem();
    return {};
  }
  std::u16string text;
  for (uint64_t t = item->spanStart; t - item->spanStart < item->spanLength && t < tokens.size();
       ++t) {
    text += tokens[t].GapText();
    text += tokens[t].Text();
  }
  return text;
}

std::u16string RemoveSpaces(std::u16string_view text) {
  std::u16string out;
  for (char16_t c : text) {
    if (c != kSpace) out += c;
  }
  return out;
}

std::u16string BuildSuggestionText(const CParseNode& node, CGrammar& grammar,
                                   CGenericMorphology& morphology, const TokenList& tokens,
                                   std::string attributes, std::u16string base) {
  const CChartItem* item = node._matrixItem;
  if (!item) return {};
  std::u16string text;
  if (!item->left) {
    text = BuildTerminalText(*item, morphology, tokens, attributes, base);
  } else {
    if (attributes.size() < kTagLength) return {};
    const std::vector<CParseNode> children = GetChildNodes(node);
    std::vector<std::string> edited(children.size());
    std::u16string rebuild;
    for (unsigned char c : grammar.GetRuleRebuildInfo(item->rule)) rebuild += c;
    for (size_t start = 0; start < rebuild.size();) {
      size_t end = rebuild.find(u'\n', start);
      if (end == std::u16string::npos) end = rebuild.size();
      if (!ApplyRebuildLine(std::u16string_view(rebuild).substr(start, end - start), attributes,
                            children, &edited)) {
        return {};
      }
      start = end + 1;
    }
    for (size_t c = 0; c < children.size(); ++c) {
      const std::string own = GetNodeAttributes(children[c]);
      if (edited[c].empty() || (!own.empty() && own == edited[c])) {
        text += GetSpanText(tokens, children[c]);
        continue;
      }
      const std::u16string child =
          BuildSuggestionText(children[c], grammar, morphology, tokens, edited[c], u"");
      if (child.empty()) return {};
      if (!text.empty()) text += kSpace;
      text += child;
    }
  }
  if (!text.empty() && text.front() == kSpace) text.erase(0, 1);
  return text;
}

}  // namespace Ondrix::Grammar
