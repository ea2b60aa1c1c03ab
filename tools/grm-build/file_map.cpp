// Where the stored fields of a written rules file lie, so that a test can damage exactly one.
#include <optional>

#include "grammar/engine/rule_file.h"
#include "tools/grm-build/grm_builder.h"

namespace Ondrix::GrmBuild {

namespace {

class Mapper {
 public:
  explicit Mapper(std::string_view bytes) : bytes_(bytes) {}

  // The u32 at offset, when it lies inside the file.
  std::optional<uint32_t> At(uint64_t offset) const {
    if (offset + 4 > bytes_.size()) return std::nullopt;
    return Grammar::U32At(reinterpret_cast<const uint8_t*>(bytes_.data()) + offset);
  }
  std::optional<uint16_t> U16(uint64_t offset) const {
    if (offset + 2 > bytes_.size()) return std::nullopt;
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes_[offset]) |
                                 static_cast<uint8_t>(bytes_[offset + 1]) << 8);
  }
  // Adds the field when it lies inside the file; its value, if so.
  std::optional<uint32_t> Add(const std::string& name, uint64_t offset) {
    const auto value = At(offset);
    if (value) fields_.push_back({name, static_cast<uint32_t>(offset), *value});
    return value;
  }

  // A hash table: its bucket count, data position and size, and its first entry.
  void HashTable(const std::string& name, uint32_t position, bool textKeys) {
    const auto n = Add(name + ".buckets", position);
    if (!n || *n == 0 || uint64_t{*n} * 10 > bytes_.size()) return;
    const uint64_t tail = uint64_t{position} + 4 + 10 * uint64_t{*n};
    Add(name + ".dataPos", tail);
    Add(name + ".dataSize", tail + 4);
    for (uint32_t b = 0; b < *n; ++b) {
      const uint64_t bucket = uint64_t{position} + 4 + 10 * uint64_t{b};
      const auto entries = At(bucket);
      const auto count = U16(bucket + 8);
      if (!entries || !count || *count == 0) continue;
      const auto key = Add(name + ".firstEntry", *entries);
      const auto value = Add(name + ".firstValue", uint64_t{*entries} + 4);
      if (textKeys) {
        if (key) Add(name + ".firstKeyLength", *key);
      } else if (value) {
        Add(name + ".firstListCount", *value);
      }
      return;
    }
  }

  // A text table: its bucket count and its first entry with the text it names.
  void TextTable(const std::string& name, uint32_t position, bool counted) {
    const auto n = Add(name + ".buckets", position);
    if (!n || uint64_t{*n} * 6 > bytes_.size()) return;
    if (counted) Add(name + ".count", uint64_t{position} + 4 + 6 * uint64_t{*n});
    for (uint32_t b = 0; b < *n; ++b) {
      const uint64_t bucket = uint64_t{position} + 4 + 6 * uint64_t{b};
      const auto entries = At(bucket);
      const auto count = U16(bucket + 4);
      if (!entries || !count || *count == 0) continue;
      Add(name + ".firstKey", *entries);
      if (const auto text = Add(name + ".firstTextPos", uint64_t{*entries} + 4)) {
        Add(name + ".firstTextLength", *text);
      }
      return;
    }
  }

  std::vector<MapField> Take() { return std::move(fields_); }

 private:
  std::string_view bytes_;
  std::vector<MapField> fields_;
};

}  // namespace

std::vector<MapField> MapGrammarFile(std::string_view bytes) {
  Mapper m(bytes);
  const char* header[] = {
      "symbolCount",    "ruleCount",        "ruleInfoPos", "symbolIdTablePos", "symbolTextTablePos",
      "symbolTypesPos", "functionTablePos", "ruleMapPos",  "parentItemsPos",   "symbolFlagsPos"};
  uint32_t value[10] = {};
  for (size_t i = 0; i < 10; ++i) value[i] = m.Add(header[i], 54 + 4 * i).value_or(0);
  const uint32_t ruleCount = value[1];
  if (value[2] != 0) {
    for (uint32_t r = 0; r < ruleCount; ++r) {
      const uint64_t record = uint64_t{value[2]} + 16 * uint64_t{r};
      const auto texts = m.At(record);
      if (!texts) break;
      if (*texts == 0) continue;
      m.Add("ruleInfo.textsPos", record);
      m.Add("ruleInfo.firstTextLength", *texts);
      break;
    }
  }
  if (value[3] != 0) m.HashTable("symbolIds", value[3], true);
  if (value[4] != 0) m.TextTable("symbolTexts", value[4], false);
  if (value[6] != 0) m.TextTable("functions", value[6], true);
  if (value[7] != 0) m.HashTable("ruleMap", value[7], false);
  if (value[8] != 0) m.HashTable("parentItems", value[8], false);
  return m.Take();
}

std::vector<MapField> MapLexicalRulesFile(std::string_view bytes) {
  Mapper m(bytes);
  if (const auto table = m.Add("tablePos", 110)) m.HashTable("rules", *table, true);
  return m.Take();
}

std::string FormatMap(const std::vector<MapField>& fields) {
  std::string out;
  for (const MapField& f : fields) {
    out += f.name + " " + std::to_string(f.offset) + " " + std::to_string(f.value) + "\n";
  }
  return out;
}

}  // namespace Ondrix::GrmBuild
