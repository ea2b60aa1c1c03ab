// Writes compiled grammar rules files: symbols with their types and texts, condition
// functions, and binary rules with their description, rebuild and custom texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Ondrix::GrmBuild {

struct Symbol {
  std::string name;
  uint16_t type = 0;       // 0 complete, 2 auxiliary, 3 error
  std::string text;        // the symbol text table's entry; empty = none
  int flagsOverride = -1;  // -1: computed from the rules
};

struct Rule {
  uint32_t id = 0;
  std::string first;
  std::string second;
  std::string parent;
  uint32_t function = 0;  // 0 = no condition
  // Absent texts are not stored.
  std::optional<std::string> description, rebuild, custom;
};

struct RuleSet {
  uint32_t buckets = 0;         // every table; 0 = the smallest power of two >= entries / 2
  std::vector<Symbol> symbols;  // ids from 1 in this order
  std::vector<std::pair<uint32_t, std::string>> functions;  // id, text
  std::vector<Rule> rules;
};

// The file bytes; false with a reason for an unknown symbol, an id of 65536 or more, or a
// rule id given twice.
bool BuildGrammarFile(const RuleSet& rules, std::string* bytes, std::string* error);

struct LexRule {
  std::string key;
  uint16_t kind = 0;  // 1 pending, 2 replacement, 3 template
  std::string text;
};

struct LexicalRules {
  uint32_t buckets = 0;
  std::string message;  // at most 99 bytes
  std::string note;     // at most 9 bytes
  std::vector<LexRule> rules;
};

// The bytes of a "Lexrules.grm"; false with a reason for a text too long for its field or a
// key given twice.
bool BuildLexicalRulesFile(const LexicalRules& rules, std::string* bytes, std::string* error);

// A description: a grammar, or lexical rules when it begins with `message`.
struct Description {
  bool isLexical = false;
  RuleSet grammar;
  LexicalRules lexical;
};

// Reads a description, one statement a line ('#' comments; quoted texts take \n \t \\ \"
// \xHH):
//   buckets N | symbol NAME [type T] [text "…"] | flags NAME N | function ID "…"
//   rule ID FIRST SECOND -> PARENT [if FUNCTION], then description/custom/rebuild "…"
//   message "…" | note "…" | lex "KEY" KIND "TEXT"
// False with "fileName:line: reason" on the first bad line.
bool ParseDescription(std::string_view text, const std::string& fileName, Description* out,
                      std::string* error);

}  // namespace Ondrix::GrmBuild
