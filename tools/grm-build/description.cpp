#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "grammar/engine/rule_file.h"
#include "tools/grm-build/grm_builder.h"

namespace Ondrix::GrmBuild {

namespace {

struct Token {
  std::string text;
  bool quoted = false;
};

// The engine's switches by their statement: its check of a sentence's first word, the main
// grammar after capitalisation errors, and the morphology's readings. Null for other words.
const char* EngineSwitchSymbol(std::string_view word) {
  namespace G = Ondrix::Grammar;
  static constexpr std::pair<std::string_view, const char*> kSwitches[] = {
      {"sentence-start", G::kSentenceStartSymbol},
      {"main-grammar-after-capitals", G::kMainGrammarAfterCapitalsSymbol},
      {"foreign-opening-quote", G::kForeignOpeningQuoteSymbol},
      {"name-before-apostrophe", G::kNameBeforeApostropheSymbol},
      {"name-with-capital-last", G::kNameWithCapitalLastSymbol},
  };
  for (const auto& [statement, symbol] : kSwitches) {
    if (statement == word) return symbol;
  }
  return nullptr;
}

bool Fail(std::string* error, const std::string& fileName, size_t line, const std::string& why) {
  *error = fileName + ":" + std::to_string(line) + ": " + why;
  return false;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Bare words and quoted texts (\n \t \\ \" \xHH); '#' outside quotes starts a comment.
bool Tokenize(std::string_view line, std::vector<Token>* tokens, std::string* why) {
  for (size_t i = 0; i < line.size();) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      Token t{"", true};
      for (++i;; ++i) {
        if (i >= line.size()) {
          *why = "a quoted text is not closed";
          return false;
        }
        if (line[i] == '"') break;
        if (line[i] != '\\') {
          t.text += line[i];
          continue;
        }
        if (++i >= line.size()) continue;
        switch (line[i]) {
          case 'n':
            t.text += '\n';
            break;
          case 't':
            t.text += '\t';
            break;
          case '\\':
            t.text += '\\';
            break;
          case '"':
            t.text += '"';
            break;
          case 'x': {
            const int hi = i + 1 < line.size() ? HexValue(line[i + 1]) : -1;
            const int lo = i + 2 < line.size() ? HexValue(line[i + 2]) : -1;
            if (hi < 0 || lo < 0) {
              *why = "\\x needs two hexadecimal digits";
              return false;
            }
            t.text += static_cast<char>(hi * 16 + lo);
            i += 2;
            break;
          }
          default:
            *why = "unknown escape";
            return false;
        }
      }
      ++i;
      tokens->push_back(std::move(t));
    } else {
      Token t;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
        t.text += line[i++];
      tokens->push_back(std::move(t));
    }
  }
  return true;
}

bool Number(const Token& t, uint32_t max, uint32_t* out) {
  if (t.quoted || t.text.empty() || t.text.size() > 10) return false;
  uint64_t v = 0;
  for (char c : t.text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  if (v > max) return false;
  *out = static_cast<uint32_t>(v);
  return true;
}

}  // namespace

bool ParseDescription(std::string_view text, const std::string& fileName, Description* out,
                      std::string* error) {
  *out = Description{};
  std::set<std::string> symbols;
  std::set<uint32_t> ruleIds;
  std::map<uint32_t, size_t> ruleLines;  // rule id → its line
  size_t lineNumber = 0;
  for (size_t start = 0; start <= text.size(); ++lineNumber) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    std::vector<Token> t;
    std::string why;
    if (!Tokenize(line, &t, &why)) return Fail(error, fileName, lineNumber + 1, why);
    if (t.empty()) {
      if (end == text.size()) break;
      continue;
    }
    const size_t n = lineNumber + 1;
    const std::string& word = t[0].text;
    RuleSet& g = out->grammar;
    if (word == "buckets" && t.size() == 2) {
      uint32_t b = 0;
      if (!Number(t[1], 1u << 24, &b) || b == 0)
        return Fail(error, fileName, n, "bad bucket count");
      g.buckets = out->lexical.buckets = b;
    } else if (word == "symbol" && t.size() >= 2) {
      Symbol s{t[1].text, 0, "", -1};
      for (size_t i = 2; i + 1 < t.size() + 1; i += 2) {
        if (i + 1 >= t.size()) return Fail(error, fileName, n, "symbol options come in pairs");
        uint32_t type = 0;
        if (t[i].text == "type" && Number(t[i + 1], 3, &type) && type != 1) {
          s.type = static_cast<uint16_t>(type);
        } else if (t[i].text == "text" && t[i + 1].quoted) {
          s.text = t[i + 1].text;
        } else {
          return Fail(error, fileName, n, "unknown symbol option " + t[i].text);
        }
      }
      if (!symbols.insert(s.name).second) return Fail(error, fileName, n, "symbol given twice");
      if (symbols.size() > 0xFFFF)
        return Fail(error, fileName, n, "symbol ids must stay below 65536");
      g.symbols.push_back(std::move(s));
    } else if (word == "flags" && t.size() == 3) {
      uint32_t flags = 0;
      auto it = std::find_if(g.symbols.begin(), g.symbols.end(),
                             [&](const Symbol& s) { return s.name == t[1].text; });
      if (it == g.symbols.end() || !Number(t[2], 255, &flags)) {
        return Fail(error, fileName, n, "flags need a declared symbol and a byte");
      }
      it->flagsOverride = static_cast<int>(flags);
    } else if (word == "function" && t.size() == 3 && t[2].quoted) {
      uint32_t id = 0;
      if (!Number(t[1], 0xFFFFFFFFu, &id) || id == 0)
        return Fail(error, fileName, n, "bad function id");
      for (const auto& [known, text] : g.functions) {
        if (known == id) return Fail(error, fileName, n, "function given twice");
      }
      g.functions.emplace_back(id, t[2].text);
    } else if (word == "rule" && (t.size() == 6 || t.size() == 8) && t[4].text == "->") {
      Rule r;
      if (!Number(t[1], 0xFFFFFFFFu, &r.id) || r.id == 0)
        return Fail(error, fileName, n, "bad rule id");
      if (!ruleIds.insert(r.id).second) return Fail(error, fileName, n, "rule given twice");
      r.first = t[2].text;
      r.second = t[3].text;
      r.parent = t[5].text;
      for (const std::string* name : {&r.first, &r.second, &r.parent}) {
        if (!symbols.count(*name)) return Fail(error, fileName, n, "unknown symbol " + *name);
      }
      if (t.size() == 8 && (t[6].text != "if" || !Number(t[7], 0xFFFFFFFFu, &r.function))) {
        return Fail(error, fileName, n, "expected: if FUNCTION");
      }
      ruleLines[r.id] = n;
      g.rules.push_back(std::move(r));
    } else if (const char* switchSymbol = EngineSwitchSymbol(word); switchSymbol && t.size() == 2) {
      // A switch of the engine: a rule of its own, joining a symbol that no reading carries
      // with itself, so no chart ever builds it.
      Rule r;
      if (!Number(t[1], 0xFFFFFFFFu, &r.id) || r.id == 0)
        return Fail(error, fileName, n, "bad rule id");
      if (!ruleIds.insert(r.id).second) return Fail(error, fileName, n, "rule given twice");
      const std::string name = switchSymbol;
      if (symbols.insert(name).second) g.symbols.push_back(Symbol{name, 2, "", -1});
      r.first = r.second = r.parent = name;
      g.rules.push_back(std::move(r));
    } else if ((word == "description" || word == "custom" || word == "rebuild") && t.size() == 2 &&
               t[1].quoted && !g.rules.empty()) {
      Rule& r = g.rules.back();
      (word == "description" ? r.description : word == "custom" ? r.custom : r.rebuild) = t[1].text;
    } else if (word == "message" && t.size() == 2 && t[1].quoted) {
      if (t[1].text.size() > 99)
        return Fail(error, fileName, n, "the message takes at most 99 bytes");
      out->isLexical = true;
      out->lexical.message = t[1].text;
    } else if (word == "note" && t.size() == 2 && t[1].quoted && out->isLexical) {
      if (t[1].text.size() > 9) return Fail(error, fileName, n, "the note takes at most 9 bytes");
      out->lexical.note = t[1].text;
    } else if (word == "lex" && t.size() == 4 && t[1].quoted && t[3].quoted && out->isLexical) {
      uint32_t kind = 0;
      if (!Number(t[2], 0xFFFF, &kind)) return Fail(error, fileName, n, "bad kind");
      for (const LexRule& r : out->lexical.rules) {
        if (r.key == t[1].text) return Fail(error, fileName, n, "lexical rule given twice");
      }
      out->lexical.rules.push_back({t[1].text, static_cast<uint16_t>(kind), t[3].text});
    } else {
      return Fail(error, fileName, n, "unknown statement");
    }
    if (end == text.size()) break;
  }
  // The library skips a record whose function id lies above the number of functions, so a
  // gap in the ids or a rule naming an undeclared function would leave rules that never apply.
  const auto& functions = out->grammar.functions;
  for (const Rule& r : out->grammar.rules) {
    if (r.function > functions.size()) {
      return Fail(error, fileName, ruleLines[r.id],
                  "function " + std::to_string(r.function) + " is not one of the functions 1 to " +
                      std::to_string(functions.size()) + " (function ids run from 1 without gaps)");
    }
  }
  for (const auto& [id, text] : functions) {
    if (id > functions.size()) {
      return Fail(error, fileName, lineNumber,
                  "function ids run from 1 without gaps: " + std::to_string(id) + " of " +
                      std::to_string(functions.size()) + " functions");
    }
  }
  return true;
}

}  // namespace Ondrix::GrmBuild
