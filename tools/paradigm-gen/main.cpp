// paradigm-gen: checks the grammar page's paradigm-table descriptions (one file per language,
// LCID.txt, and the texts of their labels, labels.txt) and writes the XSL of their tables, or
// one word-form fixture per table.
//
//   paradigm-gen [--check] [--list] [--out FILE] [--fixtures DIR] DIR
//
// Every error names file:line; any error ends the run with status 1 and leaves no output.

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/morph_tag.h"
#include "lexiscope/engine/interface_languages.h"

namespace {

namespace fs = std::filesystem;
namespace Tag = Ondrix::MorphTag;

constexpr int kInputError = 1;
constexpr int kUsageError = 2;
constexpr char kOverrideBlank[] = "~";
constexpr char kLabelsFile[] = "labels.txt";

// The number of tables each language's description must hold.
const std::map<int, size_t> kTableCounts = {{1033, 15}, {1062, 48}, {1063, 44},
                                            {1031, 56}, {1036, 17}, {1049, 99}};

const std::set<std::string> kKinds = {"noun",
                                      "noun-diminutive",
                                      "adjective",
                                      "verb",
                                      "verb-negative",
                                      "verb-third-person",
                                      "participle-active",
                                      "participle-passive",
                                      "participle-dams",
                                      "pronoun",
                                      "pronoun-gender-number",
                                      "pronoun-singular",
                                      "pronoun-plural",
                                      "pronoun-definite",
                                      "pronoun-special",
                                      "numeral-cardinal",
                                      "numeral-ordinal",
                                      "adverb",
                                      "article",
                                      "article-partitive"};

// The letters each tag position may hold in a language's form lists; '0' is always allowed.
using LetterTable = std::array<std::string, Tag::kLength>;

LetterTable TransducerLetters(bool lithuanian) {
  LetterTable t;
  t[Tag::kPartOfSpeech] = "acdgimnopqrstvwxy-";
  t[Tag::kTense] = "psfi";
  t[Tag::kGender] = "mfcb";
  t[Tag::kNumber] = "spd";
  t[Tag::kCase] = "ngdailv";
  t[Tag::kDegree] = "pcse";
  t[Tag::kPerson] = "123";
  t[Tag::kDefiniteness] = "yn";
  t[Tag::kNumeralType] = "co";
  t[Tag::kMood] = lithuanian ? "imsn" : "cimnqs";
  t[Tag::kDeclinability] = "yn";
  t[Tag::kVoice] = "ap";
  t[Tag::kPronounType] = lithuanian ? "adgiprstxz" : "dgimpqrsxz";
  t[Tag::kParticipleKind] = "acdeilno";
  t[Tag::kDiminutive] = "yns";
  t[Tag::kReflexive] = "ny";
  t[Tag::kNegation] = "y";
  t[Tag::kSecondNumber] = "sp";
  t[Tag::kGovernedCase] = "gdai";
  t[Tag::kAdpositionType] = "pt";
  return t;
}

// What the Russian engine's record conversion and form listing write.
LetterTable RussianLetters() {
  LetterTable t;
  t[Tag::kPartOfSpeech] = "acgimnpqrsvy";
  t[Tag::kTense] = "fps";
  t[Tag::kGender] = "mfbc";
  t[Tag::kNumber] = "sp";
  t[Tag::kCase] = "ngdaicpl";
  t[Tag::kDegree] = "cp";
  t[Tag::kPerson] = "123";
  t[Tag::kNumeralType] = "dko";
  t[Tag::kMood] = "nma";
  t[Tag::kDeclinability] = "biofg";
  t[Tag::kVoice] = "ap";
  t[Tag::kPronounType] = "s";
  t[Tag::kParticipleKind] = "ln";
  t[Tag::kDiminutive] = "s";
  t[Tag::kReflexive] = "yn";
  t[Tag::kSecondNumber] = "p";
  t[20] = "ipt";
  t[21] = "dpma";
  t[24] = "yn";
  t[25] = "nyu";
  t[Tag::kLetterCase] = "lfu";
  return t;
}

// Our lexicons add German neuter nouns ('n' at the gender position), and the German and
// French articles ('e') and French pronoun kinds that the grammar-info fragment names.
LetterTable GermanLetters() {
  LetterTable t = TransducerLetters(false);
  t[Tag::kPartOfSpeech] += 'e';
  t[Tag::kGender] += 'n';
  return t;
}

LetterTable FrenchLetters() {
  LetterTable t = TransducerLetters(false);
  t[Tag::kPartOfSpeech] += 'e';
  t[Tag::kPronounType] += "yhkv";
  return t;
}

const LetterTable& LettersOf(int lcid) {
  static const LetterTable common = TransducerLetters(false);
  static const LetterTable lithuanian = TransducerLetters(true);
  static const LetterTable german = GermanLetters();
  static const LetterTable french = FrenchLetters();
  static const LetterTable russian = RussianLetters();
  switch (lcid) {
    case 1049:
      return russian;
    case 1063:
      return lithuanian;
    case 1031:
      return german;
    case 1036:
      return french;
    default:
      return common;
  }
}

struct Location {
  std::string file;
  int line = 0;
  std::string Text() const { return file + ":" + std::to_string(line); }
};

class Errors {
 public:
  void Add(const Location& where, const std::string& what) {
    messages_.push_back(where.Text() + ": " + what);
  }
  bool Any() const { return !messages_.empty(); }
  void Print() const {
    for (const std::string& m : messages_) std::fprintf(stderr, "paradigm-gen: %s\n", m.c_str());
  }

 private:
  std::vector<std::string> messages_;
};

// One letter condition: position -> letter, all of which one form must carry.
using Condition = std::vector<std::pair<size_t, char>>;

// A label: a key of labels.txt, whose text follows the interface language, or text in double
// quotes (words of the table's own language, such as its pronouns), the same under every one.
struct Label {
  std::string text;
  bool literal = false;
  Location where;
};

struct AxisEntry {
  std::string values;  // one letter per slot
  Label label;
};

struct Axis {
  std::string slots;
  std::vector<AxisEntry> entries;
  Location where;
};

struct HeaderCell {
  Label label;
  int span = 1;
};

struct Table {
  Location where;
  int lcid = 0;
  std::string name;
  std::string kind;
  std::string posLetters;
  std::vector<Condition> has;
  std::vector<Condition> lacks;
  // The part of speech, then the parts shown in brackets after it.
  std::vector<Label> caption;
  std::string tagPattern;
  Location tagWhere;
  std::vector<std::vector<HeaderCell>> heads;
  std::vector<Location> headWheres;
  Axis cols;
  Axis rows;
  std::map<std::pair<size_t, size_t>, std::string> overrides;  // 1-based row, column
  // Expanded: cells[row][column], "" for a blank cell.
  std::vector<std::vector<std::string>> cells;
};

std::string Trim(std::string_view text) {
  const size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string_view::npos) return {};
  const size_t end = text.find_last_not_of(" \t\r");
  return std::string(text.substr(begin, end - begin + 1));
}

std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t next = text.find(separator, start);
    parts.push_back(Trim(text.substr(start, next - start)));
    if (next == std::string_view::npos) break;
    start = next + 1;
  }
  return parts;
}

// Text in double quotes keeps its blanks.
std::string Unquote(std::string_view text, bool* quoted = nullptr) {
  std::string out = Trim(text);
  const bool q = out.size() >= 2 && out.front() == '"' && out.back() == '"';
  if (q) out = out.substr(1, out.size() - 2);
  if (quoted) *quoted = q;
  return out;
}

Label ParseLabel(std::string_view text, const Location& where) {
  Label label;
  label.text = Unquote(text, &label.literal);
  label.where = where;
  return label;
}

// "key" or "key (part, part, ...)", each a label.
bool ParseCaption(const std::string& text, const Location& where, std::vector<Label>* out) {
  const size_t open = text.find(" (");
  out->push_back(ParseLabel(text.substr(0, open), where));
  if (open != std::string::npos) {
    if (text.back() != ')') return false;
    for (const std::string& part : Split(text.substr(open + 2, text.size() - open - 3), ','))
      out->push_back(ParseLabel(part, where));
  }
  return std::none_of(out->begin(), out->end(),
                      [](const Label& l) { return l.text.empty() && !l.literal; });
}

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::istringstream in{std::string(text)};
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// "P=L" items; false on a malformed item.
bool ParseCondition(const std::vector<std::string>& items, Condition* out) {
  for (const std::string& item : items) {
    const size_t eq = item.find('=');
    if (eq == std::string::npos || eq == 0 || item.size() != eq + 2) return false;
    size_t position = 0;
    for (size_t i = 0; i < eq; ++i) {
      if (item[i] < '0' || item[i] > '9') return false;
      position = position * 10 + static_cast<size_t>(item[i] - '0');
    }
    if (position >= Tag::kLength) return false;
    out->emplace_back(position, item[eq + 1]);
  }
  return !out->empty();
}

// "S,T = ab: Label | cd: Label"
bool ParseAxis(const std::string& text, const Location& where, Axis* axis) {
  const size_t eq = text.find('=');
  if (eq == std::string::npos) return false;
  for (const std::string& slot : Split(text.substr(0, eq), ',')) {
    if (slot.empty()) continue;
    if (slot.size() != 1 || slot[0] < 'A' || slot[0] > 'Z') return false;
    axis->slots += slot[0];
  }
  for (const std::string& entry : Split(std::string_view(text).substr(eq + 1), '|')) {
    const size_t colon = entry.find(':');
    if (colon == std::string::npos) return false;
    AxisEntry e{Trim(std::string_view(entry).substr(0, colon)),
                ParseLabel(std::string_view(entry).substr(colon + 1), where)};
    if (e.values.size() != axis->slots.size()) return false;
    axis->entries.push_back(std::move(e));
  }
  return !axis->entries.empty();
}

// "| Label*2 | Label" (the first, empty cell is the corner).
bool ParseHead(const std::string& text, const Location& where, std::vector<HeaderCell>* row) {
  std::vector<std::string> cells = Split(text, '|');
  if (cells.size() < 2 || !cells.front().empty()) return false;
  for (size_t i = 1; i < cells.size(); ++i) {
    std::string label = cells[i];
    int span = 1;
    const size_t star = label.rfind('*');
    if (star != std::string::npos) {
      const std::string digits = label.substr(star + 1);
      if (digits.empty() || digits.size() > 2 ||
          !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
      span = std::stoi(digits);
      label = label.substr(0, star);
      if (span < 1) return false;
    }
    row->push_back({ParseLabel(label, where), span});
  }
  return true;
}

class Reader {
 public:
  Reader(int lcid, std::string file, Errors* errors)
      : lcid_(lcid), file_(std::move(file)), errors_(errors) {}

  std::vector<Table> Read(std::istream& in) {
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
      ++number;
      const Location where{file_, number};
      std::string line = raw;
      const size_t hash = line.find('#');
      if (hash != std::string::npos) line.erase(hash);
      line = Trim(line);
      if (line.empty()) {
        Finish();
        continue;
      }
      const size_t space = line.find_first_of(" \t");
      const std::string keyword = line.substr(0, space);
      const std::string rest = space == std::string::npos ? "" : Trim(line.substr(space));
      if (keyword == "table") {
        Finish();
        current_ = Table{};
        current_.where = where;
        current_.lcid = lcid_;
        current_.name = rest;
        open_ = true;
        if (rest.empty() || !std::all_of(rest.begin(), rest.end(), [](char c) {
              return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
            }))
          errors_->Add(where, "a table name is made of a-z, 0-9, '.' and '-'");
        continue;
      }
      if (!open_) {
        errors_->Add(where, "\"" + keyword + "\" outside a table");
        continue;
      }
      Line(where, keyword, rest);
    }
    Finish();
    return std::move(tables_);
  }

 private:
  void Line(const Location& where, const std::string& keyword, const std::string& rest) {
    Table& t = current_;
    if (keyword == "kind") {
      t.kind = rest;
      if (!kKinds.count(rest)) errors_->Add(where, "unknown kind \"" + rest + "\"");
    } else if (keyword == "when") {
      const std::vector<std::string> words = Words(rest);
      if (words.size() != 1 || words[0].rfind("pos=", 0) != 0 || words[0].size() < 5)
        errors_->Add(where, "expected \"when pos=LETTERS\"");
      else
        t.posLetters = words[0].substr(4);
    } else if (keyword == "has" || keyword == "lacks") {
      Condition condition;
      if (!ParseCondition(Words(rest), &condition))
        errors_->Add(where, "expected \"" + keyword + " P=L ...\" with positions 0-27");
      (keyword == "has" ? t.has : t.lacks).push_back(std::move(condition));
    } else if (keyword == "caption") {
      t.caption.clear();
      if (!ParseCaption(rest, where, &t.caption))
        errors_->Add(where, "expected \"caption key\" or \"caption key (key, ...)\"");
    } else if (keyword == "tag") {
      t.tagPattern = rest;
      t.tagWhere = where;
    } else if (keyword == "head") {
      std::vector<HeaderCell> row;
      if (!ParseHead(rest, where, &row)) errors_->Add(where, "expected \"head | Label*N | ...\"");
      t.heads.push_back(std::move(row));
      t.headWheres.push_back(where);
    } else if (keyword == "cols" || keyword == "rows") {
      Axis& axis = keyword == "cols" ? t.cols : t.rows;
      axis.where = where;
      if (!ParseAxis(rest, where, &axis))
        errors_->Add(where, "expected \"" + keyword + " S[,T] = values: Label | ...\"");
    } else if (keyword == "cell") {
      const size_t eq = rest.find('=');
      const std::vector<std::string> at =
          Split(eq == std::string::npos ? "" : rest.substr(0, eq), ',');
      const std::string value = eq == std::string::npos ? "" : Trim(rest.substr(eq + 1));
      if (at.size() != 2 || at[0].empty() || at[1].empty() || value.empty() ||
          !std::all_of(at[0].begin(), at[0].end(), ::isdigit) ||
          !std::all_of(at[1].begin(), at[1].end(), ::isdigit) || at[0].size() > 3 ||
          at[1].size() > 3) {
        errors_->Add(where, "expected \"cell ROW,COLUMN = ~|TAG\"");
      } else {
        t.overrides[{std::stoul(at[0]), std::stoul(at[1])}] = value;
        overrideWheres_[{std::stoul(at[0]), std::stoul(at[1])}] = where;
      }
    } else {
      errors_->Add(where, "unknown keyword \"" + keyword + "\"");
    }
  }

  void CheckTag(const Location& where, const std::string& tag) {
    const Table& t = current_;
    if (tag.size() != Tag::kLength) {
      errors_->Add(where,
                   "tag \"" + tag + "\" has " + std::to_string(tag.size()) + " characters, not 28");
      return;
    }
    if (t.posLetters.find(tag[0]) == std::string::npos)
      errors_->Add(where, "tag \"" + tag + "\" does not start with a letter of \"when\"");
    const LetterTable& letters = LettersOf(t.lcid);
    for (size_t i = 0; i < Tag::kLength; ++i) {
      if (tag[i] == Tag::kNotApplicable && i != Tag::kPartOfSpeech) continue;
      if (letters[i].find(tag[i]) == std::string::npos)
        errors_->Add(where, "tag \"" + tag + "\": '" + std::string(1, tag[i]) +
                                "' is not allowed at position " + std::to_string(i));
    }
  }

  std::string Expand(const AxisEntry& column, const AxisEntry& row) {
    const Table& t = current_;
    std::string tag;
    for (size_t i = 0; i < t.tagPattern.size(); ++i) {
      if (t.tagPattern[i] == '{' && i + 2 < t.tagPattern.size() && t.tagPattern[i + 2] == '}') {
        const char slot = t.tagPattern[i + 1];
        size_t at = t.cols.slots.find(slot);
        if (at != std::string::npos) {
          tag += column.values[at];
        } else if ((at = t.rows.slots.find(slot)) != std::string::npos) {
          tag += row.values[at];
        } else {
          tag += '?';
        }
        i += 2;
      } else {
        tag += t.tagPattern[i];
      }
    }
    return tag;
  }

  static bool Carries(const std::set<std::string>& tags, const Condition& condition) {
    return std::any_of(tags.begin(), tags.end(), [&](const std::string& tag) {
      return std::all_of(condition.begin(), condition.end(),
                         [&](const auto& pl) { return tag[pl.first] == pl.second; });
    });
  }

  void Finish() {
    if (!open_) return;
    open_ = false;
    Table& t = current_;
    const Location& w = t.where;
    if (t.kind.empty()) errors_->Add(w, "table " + t.name + " has no kind");
    if (t.posLetters.empty()) errors_->Add(w, "table " + t.name + " has no \"when\"");
    if (t.caption.empty()) errors_->Add(w, "table " + t.name + " has no caption");
    if (t.tagPattern.empty()) errors_->Add(w, "table " + t.name + " has no tag");
    if (t.cols.entries.empty() || t.rows.entries.empty()) {
      errors_->Add(w, "table " + t.name + " needs cols and rows");
      overrideWheres_.clear();
      return;
    }
    for (char slot : t.cols.slots + t.rows.slots) {
      if (t.tagPattern.find(std::string("{") + slot + "}") == std::string::npos)
        errors_->Add(t.tagWhere, std::string("the tag has no slot {") + slot + "}");
    }
    for (size_t i = 0; i + 2 < t.tagPattern.size(); ++i) {
      if (t.tagPattern[i] == '{' && t.tagPattern[i + 2] == '}' &&
          (t.cols.slots + t.rows.slots).find(t.tagPattern[i + 1]) == std::string::npos)
        errors_->Add(t.tagWhere, std::string("slot {") + t.tagPattern[i + 1] +
                                     "} is filled by neither cols nor rows");
    }
    const size_t columns = t.cols.entries.size();
    for (size_t h = 0; h < t.heads.size(); ++h) {
      int span = 0;
      for (const HeaderCell& cell : t.heads[h]) span += cell.span;
      if (span != static_cast<int>(columns))
        errors_->Add(t.headWheres[h], "header spans add up to " + std::to_string(span) + ", not " +
                                          std::to_string(columns) + " columns");
    }
    std::set<std::string> seen;
    t.cells.assign(t.rows.entries.size(), std::vector<std::string>(columns));
    for (size_t r = 0; r < t.rows.entries.size(); ++r) {
      for (size_t c = 0; c < columns; ++c) {
        std::string tag = Expand(t.cols.entries[c], t.rows.entries[r]);
        Location where = t.tagWhere;
        if (const auto o = t.overrides.find({r + 1, c + 1}); o != t.overrides.end()) {
          where = overrideWheres_[{r + 1, c + 1}];
          tag = o->second == kOverrideBlank ? "" : o->second;
        }
        if (tag.empty()) continue;
        CheckTag(where, tag);
        if (!seen.insert(tag).second)
          errors_->Add(where, "tag \"" + tag + "\" appears twice in table " + t.name);
        t.cells[r][c] = tag;
      }
    }
    for (const auto& [at, value] : t.overrides) {
      if (at.first < 1 || at.first > t.rows.entries.size() || at.second < 1 || at.second > columns)
        errors_->Add(overrideWheres_[at], "cell outside the table");
    }
    // A table that its own forms could never show is a description fault.
    for (const Condition& condition : t.has) {
      if (!Carries(seen, condition))
        errors_->Add(w, "no tag of table " + t.name + " meets its \"has\" line");
    }
    for (const Condition& condition : t.lacks) {
      if (Carries(seen, condition))
        errors_->Add(w, "a tag of table " + t.name + " meets its \"lacks\" line");
    }
    overrideWheres_.clear();
    tables_.push_back(std::move(t));
  }

  int lcid_;
  std::string file_;
  Errors* errors_;
  bool open_ = false;
  Table current_;
  std::map<std::pair<size_t, size_t>, Location> overrideWheres_;
  std::vector<Table> tables_;
};

std::string Escape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The texts of the labels, one per interface language, in the order of the "languages" line; the
// first is also the text of any other language.
struct LabelTexts {
  std::vector<uint32_t> languages;
  std::map<std::string, std::vector<std::string>> texts;
  std::map<std::string, Location> wheres;
};

bool IsKey(std::string_view key) {
  return !key.empty() && key[0] >= 'a' && key[0] <= 'z' &&
         std::all_of(key.begin(), key.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
         });
}

std::string InterfaceLanguagesText() {
  std::string text;
  for (uint32_t language : Lexiscope::kInterfaceLanguages)
    text += (text.empty() ? "" : " | ") + std::to_string(language);
  return text;
}

// "languages 1033 | 1062 | 1063", then "key: text | text | text" lines.
LabelTexts ReadLabelTexts(const fs::path& file, Errors* errors) {
  LabelTexts table;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    errors->Add({file.string(), 0}, "cannot read the label texts");
    return table;
  }
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    const Location where{file.string(), ++number};
    std::string line = raw.substr(0, raw.find('#'));
    line = Trim(line);
    if (line.empty()) continue;
    if (line.rfind("languages ", 0) == 0) {
      std::set<uint32_t> seen;
      for (const std::string& word : Split(line.substr(10), '|')) {
        const bool digits =
            !word.empty() && word.size() <= 5 && std::all_of(word.begin(), word.end(), ::isdigit);
        const uint32_t language = digits ? static_cast<uint32_t>(std::stoul(word)) : 0;
        table.languages.push_back(language);
        seen.insert(language);
      }
      if (seen.size() != table.languages.size() ||
          seen != std::set<uint32_t>(Lexiscope::kInterfaceLanguages.begin(),
                                     Lexiscope::kInterfaceLanguages.end()))
        errors->Add(where, "the languages are the program's interface languages, " +
                               InterfaceLanguagesText() + ", each once");
      continue;
    }
    const size_t colon = line.find(':');
    const std::string key = Trim(line.substr(0, colon));
    if (colon == std::string::npos || !IsKey(key)) {
      errors->Add(where, "expected \"key: text | text | ...\" with a key of a-z, 0-9 and '-'");
      continue;
    }
    if (table.languages.empty()) {
      errors->Add(where, "a label before the \"languages\" line");
      continue;
    }
    std::vector<std::string> texts;
    for (const std::string& part : Split(std::string_view(line).substr(colon + 1), '|'))
      texts.push_back(Unquote(part));
    if (texts.size() != table.languages.size() ||
        std::any_of(texts.begin(), texts.end(), [](const std::string& t) { return t.empty(); }))
      errors->Add(where, "label " + key + " needs a text in each of the " +
                             std::to_string(table.languages.size()) + " languages");
    else if (!table.texts.emplace(key, std::move(texts)).second)
      errors->Add(where, "label " + key + " is given twice");
    table.wheres.emplace(key, where);
  }
  if (table.languages.empty()) errors->Add({file.string(), 0}, "no \"languages\" line");
  return table;
}

// Every key a table uses has its texts, and every label of the table is used.
void CheckLabels(const std::map<int, std::vector<Table>>& languages, const LabelTexts& labels,
                 Errors* errors) {
  std::set<std::string> used;
  const auto check = [&](const Label& label) {
    if (label.literal) return;
    used.insert(label.text);
    if (!labels.texts.count(label.text))
      errors->Add(label.where, "label \"" + label.text + "\" has no texts in " + kLabelsFile);
  };
  for (const auto& [lcid, tables] : languages) {
    for (const Table& t : tables) {
      for (const Label& part : t.caption) check(part);
      for (const auto& head : t.heads)
        for (const HeaderCell& cell : head) check(cell.label);
      for (const AxisEntry& e : t.cols.entries) check(e.label);
      for (const AxisEntry& e : t.rows.entries) check(e.label);
    }
  }
  for (const auto& [key, where] : labels.wheres)
    if (!used.count(key)) errors->Add(where, "label " + key + " is used by no table");
}

// The text with its first letter small; the letters of the labels' languages.
std::string LowerFirst(std::string text) {
  const auto c0 = static_cast<unsigned char>(text.empty() ? 0 : text[0]);
  if (c0 >= 'A' && c0 <= 'Z') {
    text[0] = static_cast<char>(c0 + 32);
    return text;
  }
  if (c0 < 0xC0 || c0 >= 0xE0 || text.size() < 2) return text;
  unsigned code = ((c0 & 0x1Fu) << 6) | (static_cast<unsigned char>(text[1]) & 0x3Fu);
  if (code >= 0xC0 && code <= 0xDE && code != 0xD7)
    code += 0x20;
  else if ((code >= 0x100 && code <= 0x137 && code % 2 == 0) ||
           (code >= 0x139 && code <= 0x148 && code % 2 == 1) ||
           (code >= 0x14A && code <= 0x177 && code % 2 == 0) ||
           (code >= 0x179 && code <= 0x17E && code % 2 == 1))
    code += 1;
  text[0] = static_cast<char>(0xC0 | (code >> 6));
  text[1] = static_cast<char>(0x80 | (code & 0x3F));
  return text;
}

// XSL giving the text of the page's interface language ($uilang), the first for any other.
std::string ChooseText(const LabelTexts& labels, const std::vector<std::string>& texts) {
  if (std::all_of(texts.begin(), texts.end(), [&](const std::string& t) { return t == texts[0]; }))
    return Escape(texts[0]);
  std::string out = "<xsl:choose>";
  for (size_t i = 1; i < texts.size(); ++i)
    out += "<xsl:when test=\"$uilang = '" + std::to_string(labels.languages[i]) + "'\">" +
           Escape(texts[i]) + "</xsl:when>";
  return out + "<xsl:otherwise>" + Escape(texts[0]) + "</xsl:otherwise></xsl:choose>";
}

std::string LabelTemplateName(const std::string& key) { return "paradigmLabel." + key; }

// A header cell's content: a call of the label's template, or the quoted text itself.
std::string HeaderText(const Label& label, std::set<std::string>* keys) {
  if (label.literal) return Escape(label.text);
  keys->insert(label.text);
  return "<xsl:call-template name=\"" + LabelTemplateName(label.text) + "\"/>";
}

// "part (part, part)" in each language, every part but quoted text with a small first letter.
std::string CaptionText(const LabelTexts& labels, const std::vector<Label>& caption) {
  std::vector<std::string> texts;
  for (size_t i = 0; i < labels.languages.size(); ++i) {
    std::string text;
    for (size_t p = 0; p < caption.size(); ++p) {
      const Label& part = caption[p];
      text += p == 0 ? "" : p == 1 ? " (" : ", ";
      text += part.literal ? part.text : LowerFirst(Trim(labels.texts.at(part.text)[i]));
    }
    texts.push_back(caption.size() > 1 ? text + ")" : text);
  }
  return ChooseText(labels, texts);
}

std::string ConditionXPath(const Condition& condition) {
  std::string out = "form[";
  for (size_t i = 0; i < condition.size(); ++i) {
    if (i) out += " and ";
    out += "substring(@descr," + std::to_string(condition[i].first + 1) + ",1)='" +
           std::string(1, condition[i].second) + "'";
  }
  return out + "]";
}

// The test of one table: the word's part of speech, its has/lacks lines, and at least one form
// whose tag fills a cell, so that no table is shown empty.
std::string TableTest(const Table& t) {
  std::string test = "(";
  for (size_t i = 0; i < t.posLetters.size(); ++i) {
    if (i) test += " or ";
    test += "@pos='" + std::string(1, t.posLetters[i]) + "'";
  }
  test += ")";
  for (const Condition& c : t.has) test += " and " + ConditionXPath(c);
  for (const Condition& c : t.lacks) test += " and not(" + ConditionXPath(c) + ")";
  std::string tags = "|";
  for (const auto& row : t.cells)
    for (const std::string& tag : row)
      if (!tag.empty()) tags += tag + "|";
  test += " and form[contains('" + tags + "',concat('|',@descr,'|'))]";
  return test;
}

void WriteTable(std::ostream& out, const Table& t, const LabelTexts& labels,
                std::set<std::string>* keys) {
  const std::string heading = "<th class=\"ox_analyse_heading\"";
  out << "<xsl:if test=\"" << Escape(TableTest(t)) << "\">";
  out << "<table class=\"ox_analyse_tbl\" data-table=\"" << t.name << "\">";
  out << "<caption class=\"WordForm\">" << CaptionText(labels, t.caption) << "</caption>";
  for (const auto& head : t.heads) {
    out << "<tr>" << heading << ">&#160;</th>";
    for (const HeaderCell& cell : head) {
      out << heading;
      if (cell.span > 1) out << " colspan=\"" << cell.span << "\"";
      out << ">" << HeaderText(cell.label, keys) << "</th>";
    }
    out << "</tr>";
  }
  out << "<tr>" << heading << ">&#160;</th>";
  for (const AxisEntry& column : t.cols.entries)
    out << heading << ">" << HeaderText(column.label, keys) << "</th>";
  out << "</tr>";
  for (size_t r = 0; r < t.rows.entries.size(); ++r) {
    out << "<tr>" << heading << ">" << HeaderText(t.rows.entries[r].label, keys) << "</th>";
    for (const std::string& tag : t.cells[r]) {
      out << "<td class=\"ox_analyse_item\">";
      if (!tag.empty())
        out << "<xsl:call-template name=\"paradigmCell\"><xsl:with-param name=\"tag\" select=\"'"
            << tag << "'\"/></xsl:call-template>";
      out << "</td>";
    }
    out << "</tr>";
  }
  out << "</table></xsl:if>\n";
}

// Named templates paradigmTables<LCID>, each with a word element as its context, and one
// template per label of the header cells. The labels follow $uilang, the page's interface
// language.
std::string Xsl(const std::map<int, std::vector<Table>>& languages, const LabelTexts& labels) {
  std::ostringstream out;
  out << "<!-- Generated by paradigm-gen from lexiscope/pages/xsl/paradigms/. -->\n";
  std::set<std::string> keys;
  for (const auto& [lcid, tables] : languages) {
    out << "<xsl:template name=\"paradigmTables" << lcid << "\">\n";
    for (const Table& t : tables) WriteTable(out, t, labels, &keys);
    out << "</xsl:template>\n";
  }
  for (const std::string& key : keys)
    out << "<xsl:template name=\"" << LabelTemplateName(key) << "\">"
        << ChooseText(labels, labels.texts.at(key)) << "</xsl:template>\n";
  return out.str();
}

// A combined word-form document whose chosen word carries every tag of table t.
std::string Fixture(const Table& t) {
  const std::string pos(1, t.posLetters[0]);
  std::string first;
  for (const auto& row : t.cells)
    for (const std::string& tag : row)
      if (first.empty()) first = tag;
  std::ostringstream forms;
  int n = 0;
  for (size_t r = 0; r < t.cells.size(); ++r)
    for (size_t c = 0; c < t.cells[r].size(); ++c)
      if (!t.cells[r][c].empty())
        forms << "<form spelling=\"f" << ++n << "\" descr=\"" << t.cells[r][c] << "\"/>";
  std::ostringstream out;
  out << "<document><source_info lcid=\"" << t.lcid << "\" original=\"f1\">"
      << "<word baseform=\"lemma\" pos=\"" << pos << "\" txt=\"lemma\" selected=\"1\">"
      << "<form spelling=\"f1\" descr=\"" << first << "\"/></word></source_info>"
      << "<word baseform=\"lemma\" pos=\"" << pos << "\" txt=\"lemma\">" << forms.str()
      << "</word></document>\n";
  return out.str();
}

bool WriteFile(const fs::path& path, const std::string& text) {
  const fs::path temporary = path.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary);
    out << text;
    if (!out.flush()) return false;
  }
  std::error_code ec;
  fs::rename(temporary, path, ec);
  return !ec;
}

int Usage() {
  std::fprintf(stderr,
               "usage: paradigm-gen [--check] [--list] [--out FILE] [--fixtures DIR] DIR\n");
  return kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
  bool list = false;
  std::string out;
  std::string fixtures;
  std::string dir;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--check") {
      // Checking is what every run does first.
    } else if (arg == "--list") {
      list = true;
    } else if (arg == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (arg == "--fixtures" && i + 1 < argc) {
      fixtures = argv[++i];
    } else if (dir.empty() && !arg.empty() && arg[0] != '-') {
      dir = arg;
    } else {
      return Usage();
    }
  }
  if (dir.empty()) return Usage();
  if (!out.empty()) fs::remove(out);

  Errors errors;
  std::map<int, std::vector<Table>> languages;
  std::error_code ec;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (entry.path().extension() == ".txt" && entry.path().filename() != kLabelsFile)
      files.push_back(entry.path());
  if (ec) {
    std::fprintf(stderr, "paradigm-gen: cannot read %s\n", dir.c_str());
    return kInputError;
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    const std::string stem = file.stem().string();
    const int lcid =
        std::all_of(stem.begin(), stem.end(), ::isdigit) && stem.size() == 4 ? std::stoi(stem) : 0;
    if (!kTableCounts.count(lcid)) {
      errors.Add({file.string(), 0}, "not a language with paradigm tables");
      continue;
    }
    std::ifstream in(file, std::ios::binary);
    Reader reader(lcid, file.string(), &errors);
    languages[lcid] = reader.Read(in);
  }
  const LabelTexts labels = ReadLabelTexts(fs::path(dir) / kLabelsFile, &errors);
  if (!errors.Any()) CheckLabels(languages, labels, &errors);
  std::set<std::string> names;
  for (const auto& [lcid, tables] : languages) {
    for (const Table& t : tables)
      if (!names.insert(t.name).second)
        errors.Add(t.where, "table name " + t.name + " is used twice");
  }
  for (const auto& [lcid, count] : kTableCounts) {
    const auto found = languages.find(lcid);
    const size_t have = found == languages.end() ? 0 : found->second.size();
    if (have != count) {
      const std::string file = (fs::path(dir) / (std::to_string(lcid) + ".txt")).string();
      const int line =
          found == languages.end() || found->second.empty() ? 0 : found->second.back().where.line;
      errors.Add({file, line}, std::to_string(have) + " tables, expected " + std::to_string(count));
    }
  }
  if (errors.Any()) {
    errors.Print();
    return kInputError;
  }

  if (list) {
    for (const auto& [lcid, tables] : languages) {
      std::map<std::string, int> kinds;
      for (const Table& t : tables) ++kinds[t.kind];
      std::printf("%d %zu", lcid, tables.size());
      for (const auto& [kind, n] : kinds) std::printf(" %s=%d", kind.c_str(), n);
      std::printf("\n");
    }
  }
  if (!out.empty() && !WriteFile(out, Xsl(languages, labels))) {
    std::fprintf(stderr, "paradigm-gen: cannot write %s\n", out.c_str());
    return kInputError;
  }
  if (!fixtures.empty()) {
    fs::create_directories(fixtures, ec);
    for (const auto& [lcid, tables] : languages)
      for (const Table& t : tables)
        if (!WriteFile(fs::path(fixtures) / (t.name + ".xml"), Fixture(t))) {
          std::fprintf(stderr, "paradigm-gen: cannot write into %s\n", fixtures.c_str());
          return kInputError;
        }
  }
  return 0;
}
