// The condition programs of grammar rules and the rule look-up that runs them.
#include <charconv>
#include <string_view>

#include "grammar/engine/parse_rules.h"

namespace Ondrix::Grammar {

namespace {

constexpr char kUnspecified = '0';
constexpr size_t kShortVector = 28;
constexpr size_t kConditionVector = 56;
constexpr size_t kMaxPosition = 56;  // positions the language may write
constexpr std::string_view kAlternative = " || ";

// Positions at or beyond a vector's end read as unspecified.
char At(std::string_view v, int64_t i) {
  return i >= 0 && static_cast<uint64_t>(i) < v.size() ? v[static_cast<size_t>(i)] : kUnspecified;
}

// The decimal integer the text begins with; none when it has no digit or is out of range.
std::optional<int64_t> LeadingInteger(std::string_view text, size_t* used = nullptr) {
  int32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc()) return std::nullopt;
  if (used) *used = static_cast<size_t>(end - text.data());
  return value;
}

enum class State { kLeft, kOperator, kRight, kRightPosition, kChar, kNext };

}  // namespace

bool CompareAttributes(int64_t li, int64_t lp, int64_t ri, int64_t rv, std::string_view op,
                       std::string_view a1, std::string_view a2) {
  const std::string_view left = li == 1 ? a1 : a2;
  const char l = At(left, lp);
  char r;
  if (ri != 0) {
    if (li + ri != 3) return false;
    r = At(li == 1 ? a2 : a1, rv);
    if (op == "===") return l == kUnspecified || r == kUnspecified || l == r;
  } else {
    r = static_cast<char>(rv);
    if (op == "===") return l == kUnspecified || l == r;
  }
  if (op == "==") return l == r;
  if (op == "!=") return l != r;
  return false;
}

// One line of a condition program; false when the function fails.
static bool EvalLine(std::string_view line, std::string& parent, std::string_view a1,
                     std::string_view a2) {
  State state = State::kLeft;
  int64_t li = 0, lp = 0, ri = 0, rv = 0, mark = -1;
  std::string token, op;
  bool holds = false;
  auto reset = [&] {
    op.clear();
    li = lp = ri = rv = 0;
  };
  auto assign = [&](int64_t position, char value) {
    parent[static_cast<size_t>(position)] = value;
  };
  for (size_t i = 0; i < line.size() && !holds; ++i) {
    const char c = line[i];
    switch (state) {
      case State::kLeft:
        if (c != ' ') {
          token += c;
          break;
        }
        {
          size_t used = 0;
          const auto item = LeadingInteger(token, &used);
          if (!item || used >= token.size() || token[used] != '.') return false;
          const auto position = LeadingInteger(std::string_view(token).substr(used + 1));
          if (!position) return false;
          li = *item;
          lp = *position;
        }
        token.clear();
        state = State::kOperator;
        break;
      case State::kOperator:
        if (c == ' ') {
          state = State::kRight;
        } else {
          op += c;
        }
        break;
      case State::kRight:
        if (c == '.') {
          const auto item = LeadingInteger(token);
          if (!item) return false;
          ri = *item;
          token.clear();
          state = State::kRightPosition;
        } else if (c == '\'') {
          token.assign(1, '\'');
          state = State::kChar;
        } else if (c == '(' && op == "=") {
          mark = lp;
          reset();
          state = State::kLeft;
        } else {
          token += c;
        }
        break;
      case State::kRightPosition: {
        if (c != ' ') {
          token += c;
          break;
        }
        const auto value = LeadingInteger(token);
        if (!value) return false;
        rv = *value;
        token.clear();
        if (op == "=") {
          if (li == 0 && lp >= 0 && lp < static_cast<int64_t>(kMaxPosition) && rv >= 0 &&
              rv < static_cast<int64_t>(kMaxPosition)) {
            if (lp >= static_cast<int64_t>(kShortVector)) parent.push_back(kUnspecified);
            if (ri != 1 && ri != 2) return false;
            assign(lp, At(ri == 1 ? a1 : a2, rv));
            reset();
            state = State::kLeft;
          }
        } else {
          holds = CompareAttributes(li, lp, ri, rv, op, a1, a2);
          state = State::kNext;
          --i;  // the space is read again
        }
        break;
      }
      case State::kChar:
        if (c != '\'') {
          token += c;
          break;
        }
        if (token.size() < 2) return false;
        rv = static_cast<signed char>(token[1]);
        token.clear();
        if (op == "=") {
          if (li != 0 || lp < 0 || lp >= static_cast<int64_t>(kMaxPosition)) return false;
          assign(lp, static_cast<char>(rv));
          holds = true;
        } else {
          holds = CompareAttributes(li, lp, 0, rv, op, a1, a2);
          state = State::kNext;
        }
        break;
      case State::kNext:
        if (line.substr(i, kAlternative.size()) == kAlternative) {
          i += kAlternative.size() - 1;
          reset();
          state = State::kLeft;
        } else if (c != ')') {
          return false;
        }
        break;
    }
  }
  if (!holds && !token.empty() && token != ")") {
    const auto value = LeadingInteger(token);
    if (!value) return false;
    rv = *value;
    if (op == "=") {
      if (li != 0 || lp < 0 || lp >= static_cast<int64_t>(kMaxPosition)) return false;
      if (ri == 1 || ri == 2) assign(lp, At(ri == 1 ? a1 : a2, rv));
      holds = true;
    } else {
      holds = holds || CompareAttributes(li, lp, ri, rv, op, a1, a2);
    }
  }
  if (mark >= 0 && mark < static_cast<int64_t>(kMaxPosition)) {
    if (holds) assign(mark, '1');
    return true;
  }
  return holds;
}

bool RunCondition(std::string_view text, std::string& parent, std::string_view a1,
                  std::string_view a2) {
  for (size_t end; (end = text.find('\n')) != std::string_view::npos; text.remove_prefix(end + 1)) {
    if (!EvalLine(text.substr(0, end), parent, a1, a2)) return false;
  }
  return true;
}

bool CParseRules::EvalFunction(uint32_t function, std::string& parent, std::string_view a1,
                               std::string_view a2) {
  if (!functions_) return false;
  const auto text = functions_->Find(function);
  return text && RunCondition(*text, parent, a1, a2);
}

bool CParseRules::CheckRule(uint32_t first, std::string_view a1, uint32_t second,
                            std::string_view a2, std::vector<DiskRecord>* results,
                            std::vector<std::string>* parentAttributes) {
  if (!(SymbolFlags(first) & 1) || !ruleMap_) return false;
  const auto records = ruleMap_->FindRecords((second & 0xFFFF) * 65536 + (first & 0xFFFF));
  if (!records) return false;
  for (const DiskRecord& record : *records) {
    std::string parent;
    if (record.first == 0) {
      parent.assign(kShortVector, kUnspecified);
    } else if (record.first > functionCount_) {
      continue;
    } else {
      parent.assign(kConditionVector, kUnspecified);
      if (!EvalFunction(record.first, parent, a1, a2)) continue;
    }
    if (!parentItems_) continue;
    if (const auto parents = parentItems_->FindRecords(record.second)) {
      for (const DiskRecord& item : *parents) {
        results->push_back(item);
        parentAttributes->push_back(parent);
      }
    }
  }
  return true;
}

}  // namespace Ondrix::Grammar
