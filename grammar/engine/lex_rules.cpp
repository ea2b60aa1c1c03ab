#include "grammar/engine/lex_rules.h"

#include <iterator>
#include <map>

#include "grammar/engine/checked_utf.h"
#include "grammar/morphology/ending_guesser.h"
#include "grammar/morphology/generic_morphology.h"
#include "platform/locale.h"

namespace Ondrix::Grammar {

namespace {

constexpr size_t kMessageField = 100;
constexpr size_t kNoteField = 10;
constexpr size_t kTablePosition = kMessageField + kNoteField;
constexpr size_t kFixedFields = kTablePosition + 4;
constexpr size_t kTagLength = 28;

// The text of a zero-ended field; none when the field has no zero byte.
std::optional<std::u16string> FieldText(const uint8_t* field, size_t size) {
  const auto* end = std::find(field, field + size, 0);
  if (end == field + size) return std::nullopt;
  return Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(field), end - field));
}

void CapitaliseFirst(std::u16string& text) {
  if (text.empty()) return;
  if (const char16_t upper = UpperPartnerOfLower(text[0])) text[0] = upper;
}

}  // namespace

CLexRules::CLexRules(const std::string& path) {
  PositionedFile file;
  if (path.empty() || !file.Open(path)) return;
  uint8_t fixed[kFixedFields];
  if (!file.ReadExact(0, sizeof fixed, fixed)) {
    ReportRuleFileProblem(path, "Failed to read lexical rules file header");
    return;
  }
  auto message = FieldText(fixed, kMessageField);
  auto note = FieldText(fixed + kMessageField, kNoteField);
  if (!message || !note) {
    ReportRuleFileProblem(path, "Message or note of the lexical rules without its end");
    return;
  }
  auto table = std::make_unique<CDiskHashTable>();
  if (!table->Load(file, U32At(fixed + kTablePosition))) {
    ReportRuleFileProblem(path, "Could not read lexical rule map from data file");
    return;
  }
  message_ = std::move(*message);
  note_ = std::move(*note);
  table_ = std::move(table);
}

std::optional<LexRecord> CLexRules::FindLexRecord(std::string_view key) const {
  const auto offset = table_->FindRecordOffset(key);
  const std::vector<uint8_t>& data = table_->Data();
  if (!offset || *offset + 6 > data.size()) return std::nullopt;
  const uint8_t* p = data.data() + *offset;
  const uint32_t length = U32At(p + 2);
  if (length > data.size() - *offset - 6) return std::nullopt;
  return LexRecord{static_cast<uint16_t>(p[0] | p[1] << 8),
                   std::string(reinterpret_cast<const char*>(p + 6), length)};
}

void CLexRules::Apply(TokenList& tokens, CGenericMorphology* morphology) {
  if (!table_) return;
  pending_.clear();
  std::string pendingKey;
  size_t windowStart = 0;
  bool capitalised = false;
  std::string tags;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const std::string previous = pendingKey;
    const CToken& token = tokens[i];
    if (token.IsEmpty()) return;

    // Candidate keys in UTF-16 order, with the tags of the readings that share each.
    std::map<std::u16string, std::string> candidates;
    candidates[std::u16string(token.Text())];
    if (i == windowStart && !token.readings.empty()) {
      if (const char16_t lower = LowerPartnerOfCapital(token.Text()[0])) {
        std::u16string lowered(token.Text());
        lowered[0] = lower;
        candidates[lowered];
        capitalised = true;
      }
    }
    for (const CAnalysis& reading : token.readings) {
      if (reading.tag.empty()) continue;
      candidates[char16_t(static_cast<unsigned char>(reading.tag[0])) + std::u16string(u":") +
                 reading.lemma] += reading.tag;
    }

    bool matched = false;
    for (const auto& [candidate, candidateTags] : candidates) {
      std::string key;
      if (!CheckedUtf8(candidate, key)) continue;
      pendingKey = previous + key;
      auto record = FindLexRecord(pendingKey);
      if (!record && !previous.empty()) {
        record = FindLexRecord(key);
        if (record) {
          windowStart = i;
          capitalised = false;
          pendingKey = key;
        }
      }
      if (!record) continue;
      if (record->kind == kLexPending) {
        if (!candidateTags.empty()) tags = candidateTags;
        matched = true;
        break;
      }
      if (record->kind != kLexReplacement && record->kind != kLexTemplate) {
        pendingKey.clear();
        continue;
      }
      const CToken& first = tokens[windowStart];
      auto error = std::make_unique<CLexError>(static_cast<uint32_t>(first.start),
                                               static_cast<uint32_t>(token.end - first.start),
                                               message_, kLexicalRuleCode);
      if (record->kind == kLexReplacement) {
        std::u16string replacement = Utf8ToUtf16(record->text);
        if (capitalised) CapitaliseFirst(replacement);
        error->AddSuggestion({replacement, replacement});
      } else {
        if (!candidateTags.empty()) tags = candidateTags;
        if (token.readings.size() >= 2 && i + 1 < tokens.size() && !tags.empty() &&
            tags[0] == 'a' && !tokens[i + 1].readings.empty() &&
            tokens[i + 1].readings[0].tag.size() > 2 && tokens[i + 1].readings[0].tag[0] == 'n') {
          const char gender = tokens[i + 1].readings[0].tag[2];
          while (tags.size() > kTagLength && tags[2] != gender) tags.erase(0, kTagLength);
        }
        for (; tags.size() >= kTagLength; tags.erase(0, kTagLength)) {
          std::u16string replacement = Utf8ToUtf16(record->text);
          ExpandTemplate(replacement, tags, morphology);
          if (capitalised) CapitaliseFirst(replacement);
          error->AddSuggestion({replacement, replacement});
        }
      }
      pending_.push_back(std::move(error));
      return;  // one error per pass
    }
    if (pendingKey.empty()) return;
    if (!matched) {
      pendingKey.clear();
      windowStart = i + 1;
      capitalised = false;
    }
  }
}

void CLexRules::ExpandTemplate(std::u16string& text, std::string tags,
                               CGenericMorphology* morphology) {
  if (!morphology) return;
  const size_t last = text.find_last_not_of(u" \t");
  if (last != std::u16string::npos) text.erase(last + 1);
  size_t colon = text.find(u':');
  while (colon != std::u16string::npos && colon != 0) {
    const size_t wordEnd = std::min(text.find(u' ', colon + 2), text.size());
    const std::u16string word = text.substr(colon + 1, wordEnd - colon - 1);
    std::u16string form;
    const char kind = tags.empty() ? '\0' : tags[0];
    if (kind == 'n' || kind == 'v') {
      TokenList single(1);
      single[0].sentence = std::make_shared<const std::u16string>(word);
      single[0].end = word.size();
      morphology->AnalyseTokens(single);
      const std::vector<CAnalysis>& readings = single[0].readings;
      const CAnalysis* chosen = nullptr;
      for (const CAnalysis& r : readings) {
        if (r.lemma == word) {
          chosen = &r;
          break;
        }
      }
      if (!chosen && kind == 'n' && !readings.empty()) chosen = &readings.front();
      if (!chosen) {
        form = word;
      } else if (kind == 'v') {
        if (chosen->tag.size() > 15 && chosen->tag[0] == 'v' && tags.size() > 15) {
          tags[15] = chosen->tag[15];
        }
        form = morphology->GenerateForm(word, tags.substr(0, kTagLength));
      } else {
        std::string tag = chosen->tag;
        if (tag.size() > 4 && tags.size() > 4) {
          const bool pluralNominative = tag[3] == 'p' && tag[4] == 'n';
          if (text[colon - 1] == u'n') {
            if (!pluralNominative) tag[3] = tags[3];
          } else {
            tag[2] = tags[2];
          }
          tag[4] = tags[4];
        }
        form = morphology->GenerateForm(chosen->lemma, tag.substr(0, kTagLength));
      }
    } else {
      for (size_t t = 0; t + kTagLength <= tags.size() && form.empty(); t += kTagLength) {
        form = morphology->GenerateForm(word, tags.substr(t, kTagLength));
      }
    }
    text.replace(colon - 1, word.size() + 2, form);
    // Searching on after the replacement: a form holding ':' is never expanded again.
    colon = text.find(u':', colon - 1 + form.size());
  }
}

uint32_t CLexRules::CollectErrors(ErrorList* errors) {
  const auto count = static_cast<uint32_t>(pending_.size());
  errors->insert(errors->end(), std::make_move_iterator(pending_.begin()),
                 std::make_move_iterator(pending_.end()));
  pending_.clear();
  return count;
}

}  // namespace Ondrix::Grammar
