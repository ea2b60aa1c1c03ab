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
//   sentence-start ID, then description "…" and custom "SUGGEXPLAN:…": switches on the
//   engine's check of the words that start a sentence, with this rule's id and texts
//   main-grammar-after-capitals ID: in a capitalisation grammar, lets the main grammar run
//   on a sentence that has capitalisation errors (without it: only on one without errors)
//   foreign-opening-quote ID | name-before-apostrophe ID | name-with-capital-last ID: in
//   either grammar, switch on the morphology's readings named in grammar/engine/rule_file.h
//   message "…" | note "…" | lex "KEY" KIND "TEXT"
// False with "fileName:line: reason" on the first bad line.
bool ParseDescription(std::string_view text, const std::string& fileName, Description* out,
                      std::string* error);

// One stored field of a written file: its name, its byte offset and the u32 it holds.
struct MapField {
  std::string name;
  uint32_t offset = 0;
  uint32_t value = 0;
};

// The fields of a written file that a damaged copy may change: the header, and per table its
// bucket count, data position and size, and the first entry with what it points to. Fields
// whose bytes lie outside the file are left out.
std::vector<MapField> MapGrammarFile(std::string_view bytes);
std::vector<MapField> MapLexicalRulesFile(std::string_view bytes);
// "name offset value" lines.
std::string FormatMap(const std::vector<MapField>& fields);

// A random grammar of `count` rules for benchmarks: the part-of-speech letters and "0" as
// terminals, complete, auxiliary and error symbols, agreement conditions, and error rules
// with descriptions, rebuild and action texts. The same count and seed give the same rules.
RuleSet GenerateRules(uint32_t count, uint32_t seed);

}  // namespace Ondrix::GrmBuild
