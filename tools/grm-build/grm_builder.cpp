#include "tools/grm-build/grm_builder.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "grammar/engine/rule_file.h"

namespace Ondrix::GrmBuild {

namespace {

using Ondrix::Grammar::HashNumber;
using Ondrix::Grammar::HashText;

constexpr size_t kHeaderSize = 94;
constexpr uint32_t kMaxSymbolId = 0xFFFF;

void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}
void PutU16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}
void SetU32(std::string& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>(v >> (8 * i));
}
void PutCounted(std::string& out, const std::string& text) {
  PutU32(out, static_cast<uint32_t>(text.size()));
  out += text;
}
uint32_t Pos(const std::string& out) { return static_cast<uint32_t>(out.size()); }

uint32_t BucketCount(uint32_t fixed, size_t entries) {
  if (fixed) return fixed;
  uint32_t n = 1;
  while (n * 2 < entries) n *= 2;
  return n;
}

// A disk hash table at the end of out. Each entry: its hash, its key field (a u32 key, or
// the counted string of a text key) and its value (a u32, or a record list).
struct HashEntry {
  uint32_t hash;
  bool textKey;
  std::string text;
  uint32_t key;
  uint32_t value;                                      // text keys
  std::vector<std::pair<uint32_t, uint32_t>> records;  // integer keys
  std::optional<std::string> record;  // text keys: bytes in the block that value points to
};

void WriteHashTable(std::string& out, uint32_t n, const std::vector<HashEntry>& entries) {
  std::vector<std::vector<const HashEntry*>> buckets(n);
  for (const HashEntry& e : entries) buckets[e.hash & (n - 1)].push_back(&e);
  const uint32_t dataPos = Pos(out) + 4 + 10 * n + 8;
  // Entries first, bucket by bucket; the keys and record lists after them.
  std::string data;
  std::vector<uint32_t> offsets(n);
  size_t payload = 0;
  for (uint32_t b = 0; b < n; ++b) {
    offsets[b] = static_cast<uint32_t>(payload);
    payload += 8 * buckets[b].size();
  }
  std::string tail;
  std::string entryBytes;
  for (uint32_t b = 0; b < n; ++b) {
    for (const HashEntry* e : buckets[b]) {
      const uint32_t at = dataPos + static_cast<uint32_t>(payload + tail.size());
      if (e->textKey) {
        PutCounted(tail, e->text);
        PutU32(entryBytes, at);
        if (e->record) {
          PutU32(entryBytes, dataPos + static_cast<uint32_t>(payload + tail.size()));
          tail += *e->record;
        } else {
          PutU32(entryBytes, e->value);
        }
      } else {
        PutU32(tail, static_cast<uint32_t>(e->records.size()));
        for (const auto& [a, c] : e->records) {
          PutU32(tail, a);
          PutU32(tail, c);
        }
        PutU32(entryBytes, e->key);
        PutU32(entryBytes, at);
      }
    }
  }
  data = entryBytes + tail;
  PutU32(out, n);
  for (uint32_t b = 0; b < n; ++b) {
    PutU32(out, dataPos + offsets[b]);
    PutU32(out, offsets[b]);
    PutU16(out, static_cast<uint16_t>(buckets[b].size()));
  }
  PutU32(out, dataPos);
  PutU32(out, static_cast<uint32_t>(data.size()));
  out += data;
}

// A disk text table at the end of out; with trailer, a u32 written right after the buckets.
void WriteTextTable(std::string& out, uint32_t n,
                    const std::vector<std::pair<uint32_t, std::string>>& texts,
                    const uint32_t* trailer) {
  std::vector<std::vector<const std::pair<uint32_t, std::string>*>> buckets(n);
  for (const auto& t : texts) buckets[HashNumber(t.first) & (n - 1)].push_back(&t);
  const uint32_t start = Pos(out);
  uint32_t entriesPos = start + 4 + 6 * n + (trailer ? 4 : 0);
  PutU32(out, n);
  for (uint32_t b = 0; b < n; ++b) {
    PutU32(out, entriesPos);
    PutU16(out, static_cast<uint16_t>(buckets[b].size()));
    entriesPos += 8 * static_cast<uint32_t>(buckets[b].size());
  }
  if (trailer) PutU32(out, *trailer);
  uint32_t textPos = entriesPos;
  std::string strings;
  for (uint32_t b = 0; b < n; ++b) {
    for (const auto* t : buckets[b]) {
      PutU32(out, t->first);
      PutU32(out, textPos + static_cast<uint32_t>(strings.size()));
      PutCounted(strings, t->second);
    }
  }
  out += strings;
}

}  // namespace

bool BuildGrammarFile(const RuleSet& g, std::string* bytes, std::string* error) {
  std::map<std::string, uint32_t> ids;
  for (const Symbol& s : g.symbols) {
    if (ids.size() + 1 > kMaxSymbolId) {
      *error = "symbol ids must stay below 65536";
      return false;
    }
    if (!ids.emplace(s.name, static_cast<uint32_t>(ids.size() + 1)).second) {
      *error = "symbol " + s.name + " is declared twice";
      return false;
    }
  }
  auto id = [&](const std::string& name, uint32_t* out) {
    const auto it = ids.find(name);
    if (it == ids.end()) {
      *error = "unknown symbol " + name;
      return false;
    }
    *out = it->second;
    return true;
  };

  std::vector<uint8_t> flags(g.symbols.size());
  std::set<uint32_t> ruleIds;
  uint32_t ruleCount = 0;
  // (first, second, function) → parent key; parent key → (rule, parent) in rule-id order.
  std::map<std::tuple<uint32_t, uint32_t, uint32_t>, uint32_t> parentKeys;
  std::map<uint32_t, std::vector<std::pair<uint32_t, uint32_t>>> parents;
  std::map<uint32_t, std::vector<std::pair<uint32_t, uint32_t>>> ruleMap;
  std::vector<const Rule*> byId;
  for (const Rule& r : g.rules) byId.push_back(&r);
  std::sort(byId.begin(), byId.end(), [](const Rule* a, const Rule* b) { return a->id < b->id; });
  for (const Rule* r : byId) {
    uint32_t first = 0, second = 0, parent = 0;
    if (!id(r->first, &first) || !id(r->second, &second) || !id(r->parent, &parent)) return false;
    if (r->id == 0 || !ruleIds.insert(r->id).second) {
      *error = "rule " + std::to_string(r->id) + " is given twice or has id 0";
      return false;
    }
    ruleCount = std::max(ruleCount, r->id);
    flags[first - 1] |= 1;
    flags[second - 1] |= 2;
    const auto key = std::tuple{first, second, r->function};
    auto [it, added] = parentKeys.emplace(key, static_cast<uint32_t>(parentKeys.size() + 1));
    if (added) ruleMap[second * 65536 + first].emplace_back(r->function, it->second);
    parents[it->second].emplace_back(r->id, parent);
  }
  for (size_t i = 0; i < g.symbols.size(); ++i) {
    if (g.symbols[i].flagsOverride >= 0)
      flags[i] = static_cast<uint8_t>(g.symbols[i].flagsOverride);
  }

  std::string out(kHeaderSize, '\0');
  auto header = [&](size_t at, uint32_t v) { SetU32(out, at, v); };
  header(54, static_cast<uint32_t>(g.symbols.size()));
  header(58, ruleCount);

  std::vector<HashEntry> symbolEntries;
  for (const auto& [name, symbolId] : ids)
    symbolEntries.push_back({HashText(name), true, name, 0, symbolId, {}, {}});
  header(66, Pos(out));
  WriteHashTable(out, BucketCount(g.buckets, symbolEntries.size()), symbolEntries);

  std::vector<std::pair<uint32_t, std::string>> symbolTexts;
  for (size_t i = 0; i < g.symbols.size(); ++i) {
    if (!g.symbols[i].text.empty()) symbolTexts.emplace_back(i + 1, g.symbols[i].text);
  }
  header(70, Pos(out));
  WriteTextTable(out, BucketCount(g.buckets, symbolTexts.size()), symbolTexts, nullptr);

  if (ruleCount) {
    header(62, Pos(out));
    const size_t infoAt = out.size();
    out.append(16 * size_t{ruleCount}, '\0');
    for (const Rule* r : byId) {
      if (!r->description && !r->rebuild && !r->custom) continue;
      const size_t record = infoAt + 16 * (r->id - 1);
      SetU32(out, record, Pos(out));
      const std::optional<std::string>* texts[] = {&r->description, &r->rebuild, &r->custom};
      for (size_t t = 0; t < 3; ++t) {
        if (!*texts[t]) continue;
        SetU32(out, record + 4 + 4 * t, static_cast<uint32_t>(4 + (*texts[t])->size()));
        PutCounted(out, **texts[t]);
      }
    }
  }

  if (!g.functions.empty()) {
    header(78, Pos(out));
    const auto count = static_cast<uint32_t>(g.functions.size());
    WriteTextTable(out, BucketCount(g.buckets, g.functions.size()), g.functions, &count);
  }

  std::vector<HashEntry> mapEntries;
  for (const auto& [key, records] : ruleMap)
    mapEntries.push_back({HashNumber(key), false, {}, key, 0, records, {}});
  header(82, Pos(out));
  WriteHashTable(out, BucketCount(g.buckets, mapEntries.size()), mapEntries);

  std::vector<HashEntry> parentEntries;
  for (const auto& [key, records] : parents)
    parentEntries.push_back({HashNumber(key), false, {}, key, 0, records, {}});
  header(86, Pos(out));
  WriteHashTable(out, BucketCount(g.buckets, parentEntries.size()), parentEntries);

  if (!g.symbols.empty()) {
    header(90, Pos(out));
    out.append(flags.begin(), flags.end());
    header(74, Pos(out));
    for (const Symbol& s : g.symbols) PutU16(out, s.type);
  }
  *bytes = std::move(out);
  return true;
}

bool BuildLexicalRulesFile(const LexicalRules& rules, std::string* bytes, std::string* error) {
  constexpr size_t kMessageField = 100, kNoteField = 10;
  if (rules.message.size() >= kMessageField || rules.note.size() >= kNoteField) {
    *error = "the message takes at most 99 bytes and the note 9";
    return false;
  }
  std::set<std::string> keys;
  std::vector<HashEntry> entries;
  for (const LexRule& r : rules.rules) {
    if (!keys.insert(r.key).second) {
      *error = "lexical rule " + r.key + " is given twice";
      return false;
    }
    std::string record;
    PutU16(record, r.kind);
    PutCounted(record, r.text);
    entries.push_back({HashText(r.key), true, r.key, 0, 0, {}, record});
  }
  std::string out(kMessageField + kNoteField + 4, '\0');
  out.replace(0, rules.message.size(), rules.message);
  out.replace(kMessageField, rules.note.size(), rules.note);
  SetU32(out, kMessageField + kNoteField, Pos(out));
  WriteHashTable(out, BucketCount(rules.buckets, entries.size()), entries);
  *bytes = std::move(out);
  return true;
}

}  // namespace Ondrix::GrmBuild
