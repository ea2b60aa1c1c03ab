#include "tools/oxdic-build/dictionary_source.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "common/xml_text.h"
#include "platform/locale.h"
#include "wordhold/dictionary/entry_attributes.h"

namespace Ondrix::OxdicBuild {

namespace {

constexpr uint8_t kFullWeight = 100;
constexpr size_t kMaxSenses = 255;  // sense numbers are one byte

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  for (size_t at = 0;;) {
    const size_t next = text.find(separator, at);
    pieces.push_back(text.substr(at, next - at));
    if (next == std::string_view::npos) return pieces;
    at = next + 1;
  }
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool IsValidUtf8(std::string_view text) { return Utf16ToUtf8(Utf8ToUtf16(text)) == text; }

template <typename T>
std::optional<T> ParseNumber(std::string_view text) {
  uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
      value > std::numeric_limits<T>::max())
    return std::nullopt;
  return static_cast<T>(value);
}

// Record lines name their entry by label; labels may be defined later in the file.
struct PendingRecord {
  SourceRecord record;
  std::string label;
  size_t line = 0;
  bool reverse = false;
};

class Parser {
 public:
  Parser(DictionarySource* out, bool checkXml) : out_(out), checkXml_(checkXml) {}

  bool Parse(std::string_view text, std::string* error) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    size_t lineNumber = 0;
    for (std::string_view line : Split(text, '\n')) {
      ++lineNumber;
      if (line.ends_with('\r')) line.remove_suffix(1);
      if (Trim(line).empty() || line.starts_with('#')) continue;
      std::string problem;
      if (!ParseLine(line, lineNumber, &problem)) {
        *error = "line " + std::to_string(lineNumber) + ": " + problem;
        return false;
      }
    }
    for (PendingRecord& pending : pending_) {
      const auto found = labels_.find(pending.label);
      if (found == labels_.end()) {
        *error =
            "line " + std::to_string(pending.line) + ": undefined label \"" + pending.label + "\"";
        return false;
      }
      pending.record.entry = found->second;
      (pending.reverse ? out_->reverse : out_->forward).push_back(std::move(pending.record));
    }
    if (!haveLcid_) {
      *error = "no lcid line";
      return false;
    }
    return true;
  }

 private:
  bool ParseLine(std::string_view line, size_t lineNumber, std::string* problem) {
    if (line.find('\0') != std::string_view::npos) {
      *problem = "U+0000 in the line";
      return false;
    }
    if (!IsValidUtf8(line)) {
      *problem = "not valid UTF-8";
      return false;
    }
    const std::vector<std::string_view> fields = Split(line, '\t');
    const std::string_view directive = fields[0];
    auto expectFields = [&](size_t count) {
      if (fields.size() < count) {
        *problem = "missing field in \"" + std::string(directive) + "\"";
        return false;
      }
      if (fields.size() > count) {
        *problem = "too many fields in \"" + std::string(directive) + "\"";
        return false;
      }
      return true;
    };
    if (directive == "lcid") {
      if (!expectFields(2)) return false;
      const auto lcid = ParseNumber<LCID>(fields[1]);
      if (!lcid || FindLanguage(*lcid) == nullptr) {
        *problem = "language id out of range: " + std::string(fields[1]);
        return false;
      }
      out_->lcid = *lcid;
      haveLcid_ = true;
      return true;
    }
    if (directive == "description") {
      if (!expectFields(2)) return false;
      // The profile's description document holds every dictionary's: one broken one would
      // make the whole document unreadable.
      if (checkXml_ && !IsDescriptionElement(fields[1])) {
        *problem = "the description is not one well-formed element";
        return false;
      }
      out_->description = Utf8ToUtf16(fields[1]);
      return true;
    }
    if (directive == "entry") {
      if (!expectFields(3)) return false;
      if (fields[1].empty() || fields[2].empty()) {
        *problem = "missing field in \"entry\"";
        return false;
      }
      if (!labels_.emplace(std::string(fields[1]), out_->entries.size()).second) {
        *problem = "label defined twice: \"" + std::string(fields[1]) + "\"";
        return false;
      }
      // The reader sets its attributes on the root, so nothing else can be shown; and it
      // leaves out, unparsed, an entry past the budgets of a lookup.
      if (checkXml_ && !CheckedEntry(fields[2], problem)) return false;
      out_->entries.emplace_back(fields[2]);
      return true;
    }
    if (directive == "fwd" || directive == "rev") {
      if (!expectFields(9)) return false;
      return ParseRecord(fields, lineNumber, directive == "rev", problem);
    }
    if (directive == "simple") {
      if (!expectFields(3)) return false;
      return ParseSimple(Trim(fields[1]), fields[2], problem);
    }
    *problem = "unknown directive \"" + std::string(directive) + "\"";
    return false;
  }

  bool ParseRecord(const std::vector<std::string_view>& fields, size_t lineNumber, bool reverse,
                   std::string* problem) {
    PendingRecord pending;
    pending.line = lineNumber;
    pending.reverse = reverse;
    pending.label = fields[3];
    SourceRecord& record = pending.record;
    if (fields[1].empty() || fields[3].empty()) {
      *problem = "missing field (title or label)";
      return false;
    }
    record.title = Utf8ToUtf16(fields[1]);
    record.display = Utf8ToUtf16(fields[2]);
    const auto sense = ParseNumber<uint8_t>(fields[4]);
    const auto member = ParseNumber<uint32_t>(fields[5]);
    const auto group = ParseNumber<uint32_t>(fields[6]);
    const auto weight = ParseNumber<uint8_t>(fields[7]);
    const auto lookup = ParseNumber<uint8_t>(fields[8]);
    const char* bad = !sense    ? "sense"
                      : !member ? "member"
                      : !group  ? "group"
                      : !weight ? "weight"
                      : !lookup ? "lookup"
                                : nullptr;
    if (bad != nullptr) {
      *problem = std::string(bad) + " out of range";
      return false;
    }
    record.sense = *sense;
    record.member = *member;
    record.group = *group;
    record.weight = *weight;
    record.lookup = *lookup;
    pending_.push_back(std::move(pending));
    return true;
  }

  static std::string OverBudget(EntryCost cost) {
    return "the entry " + EntryCostText(cost) + ", more than a lookup shows";
  }

  // Whether the reader would show the entry; the reason in *problem when not.
  static bool CheckedEntry(std::string_view entry, std::string* problem) {
    EntryCost cost = EntryCost::kWithin;
    switch (CheckEntry(entry, &cost)) {
      case EntryForm::kSound:
        return true;
      case EntryForm::kMalformed:
        *problem = "the entry is not one well-formed \"entry\" element";
        return false;
      case EntryForm::kOverBudget:
        *problem = OverBudget(cost);
        return false;
    }
    return false;
  }

  // "simple HEADWORD T1; T2": one entry, a lookup record for the headword, search-only records
  // for the words of a multi-word headword, and a reverse lookup record per translation.
  bool ParseSimple(std::string_view headword, std::string_view translations, std::string* problem) {
    std::vector<std::u16string> senses;
    for (std::string_view piece : Split(translations, ';')) {
      piece = Trim(piece);
      if (!piece.empty()) senses.push_back(Utf8ToUtf16(piece));
    }
    if (headword.empty() || senses.empty()) {
      *problem = "missing field in \"simple\"";
      return false;
    }
    if (senses.size() > kMaxSenses) {
      *problem = "more than 255 translations";
      return false;
    }
    const std::u16string head = Utf8ToUtf16(headword);
    const size_t entry = out_->entries.size();
    const uint32_t group = static_cast<uint32_t>(entry + 1);

    std::u16string xml = u"<entry ><title>";
    AppendXmlEscaped(&xml, head);
    xml += u"</title>";
    for (size_t i = 0; i < senses.size(); ++i) {
      const std::u16string nr = Utf8ToUtf16(std::to_string(i + 1));
      xml += u"<transl nr=\"" + nr + u"\">";
      AppendXmlEscaped(&xml, senses[i]);
      xml += u"</transl>";
    }
    xml += u"</entry>";
    std::string utf8 = Utf16ToUtf8(xml);
    // Well-formed as it is made; a long line may still go past the budgets.
    if (const EntryCost cost = MeasureEntry(utf8); checkXml_ && cost != EntryCost::kWithin) {
      *problem = OverBudget(cost);
      return false;
    }
    out_->entries.push_back(std::move(utf8));

    out_->forward.push_back({head, head, entry, 0, 0, group, kFullWeight, 1});
    std::vector<std::u16string> words;
    for (std::string_view word : Split(headword, ' ')) {
      const std::u16string unit = Utf8ToUtf16(Trim(word));
      if (!unit.empty() && std::find(words.begin(), words.end(), unit) == words.end())
        words.push_back(unit);
    }
    if (words.size() > 1) {
      const uint8_t weight = static_cast<uint8_t>((kFullWeight + words.size() - 1) / words.size());
      for (size_t i = 0; i < words.size(); ++i) {
        out_->forward.push_back(
            {words[i], head, entry, 0, static_cast<uint32_t>(i + 1), group, weight, 0});
      }
    }
    for (size_t i = 0; i < senses.size(); ++i) {
      out_->reverse.push_back(
          {senses[i], senses[i], entry, static_cast<uint8_t>(i + 1), 0, group, kFullWeight, 1});
    }
    return true;
  }

  DictionarySource* out_;
  std::unordered_map<std::string, size_t> labels_;
  std::vector<PendingRecord> pending_;
  bool haveLcid_ = false;
  bool checkXml_ = true;
};

// splitmix64: a small generator whose sequence is the same on every platform.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  size_t Below(size_t bound) { return static_cast<size_t>(Next() % bound); }

 private:
  uint64_t state_;
};

constexpr std::u16string_view kLatvianLetters = u"aābcčdeēfgģhiījkķlļmnņoprsštuūvzž";
constexpr std::u16string_view kEnglishLetters = u"abcdefghijklmnopqrstuvwxyz";
constexpr size_t kSyntheticEntryBytes = 200;

std::u16string PseudoWord(Random& random, std::u16string_view letters, size_t minLength,
                          size_t maxLength) {
  std::u16string word(minLength + random.Below(maxLength - minLength + 1), u' ');
  for (char16_t& c : word) c = letters[random.Below(letters.size())];
  return word;
}

}  // namespace

bool ParseDictionarySource(std::string_view text, DictionarySource* out, std::string* error,
                           bool checkXml) {
  *out = DictionarySource();
  Parser parser(out, checkXml);
  return parser.Parse(text, error);
}

DictionarySource MakeSyntheticSource(uint32_t count, uint64_t seed, LCID lcid,
                                     const SyntheticShape& shape) {
  DictionarySource source;
  source.lcid = lcid;
  source.description = u"<resource id=\"synthetic-" + Utf8ToUtf16(std::to_string(count)) +
                       u"\" type=\"main\" order=\"1\">Synthetic dictionary</resource>";
  Random random(seed);
  std::unordered_set<std::u16string> seen;
  source.entries.reserve(count);
  while (source.entries.size() < count) {
    std::u16string word = PseudoWord(random, kLatvianLetters, 3, 9);
    // Drawn only for a shape that asks, so that the default dictionary stays as it was.
    if (shape.oneLetterPercent > 0 && random.Below(100) < shape.oneLetterPercent) word[0] = u'k';
    if (shape.phrasePercent > 0 && random.Below(100) < shape.phrasePercent)
      word += u' ' + PseudoWord(random, kLatvianLetters, 2, 9);
    if (!seen.insert(word).second) continue;
    const size_t entry = source.entries.size();
    const uint32_t group = static_cast<uint32_t>(entry + 1);
    std::u16string xml = u"<entry ><title>" + word + u"</title>";
    const size_t senses = 1 + random.Below(3);
    std::vector<std::u16string> translations;
    for (size_t i = 1; i <= senses; ++i) {
      const std::u16string nr = Utf8ToUtf16(std::to_string(i));
      const std::u16string english = PseudoWord(random, kEnglishLetters, 3, 8);
      xml += u"<transl nr=\"" + nr + u"\">" + english + u"</transl>";
      translations.push_back(english);
    }
    // Pad with an example sentence to the usual entry size.
    xml += u"<example>";
    while (xml.size() < kSyntheticEntryBytes - 20)
      xml += PseudoWord(random, kLatvianLetters, 2, 7) + u" ";
    xml += u"</example></entry>";
    source.entries.push_back(Utf16ToUtf8(xml));
    source.forward.push_back({word, word, entry, 0, 0, group, kFullWeight, 1});
    for (size_t i = 0; i < translations.size(); ++i) {
      source.reverse.push_back({translations[i], translations[i], entry,
                                static_cast<uint8_t>(i + 1), 0, group, kFullWeight, 1});
    }
  }
  return source;
}

}  // namespace Ondrix::OxdicBuild
