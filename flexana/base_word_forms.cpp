// The engine's fields, its helpers and the analysis pipeline.
#include "flexana/base_word_forms.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <utility>

#include "common/morph_tag.h"
#include "flexana/morph_tags.h"
#include "flexana/narrow_text.h"
#include "platform/locale.h"

namespace Ondrix {
namespace {

using NarrowText::TagOf;
using NarrowText::TrimWhiteSpace;

constexpr std::string_view kNotImplemented = "This function is not imlemented for this language";
constexpr std::string_view kFormId = "0000";
constexpr char kUnitSeparator = 0x1F;
constexpr char kNoBreakSpace = static_cast<char>(0xA0);
constexpr size_t kOffsetDigits = 3;
// Spaces, offsets, form id and line end of a result line, enough for most.
constexpr size_t kLineFixedChars = 20;
// The fields of an analysis line: lemma, start, end, form id, tag.
constexpr size_t kAnalysisFields = 5;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsTokenSeparator(char c) {
  return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == kNoBreakSpace;
}

// What the loop skips behind a separator.
bool IsBlank(char c) { return c == ' ' || c == '\n' || c == '\t'; }

void AppendOffset(std::string& out, uint32_t offset) {
  char digits[16];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, offset);
  const auto length = static_cast<size_t>(end - digits);
  if (length < kOffsetDigits) out.append(kOffsetDigits - length, '0');
  out.append(digits, length);
}

// "lemma start end 0000 tag\n" with the tag as given.
std::string AnalysisLine(std::string_view lemma, uint32_t start, uint32_t end,
                         std::string_view tag) {
  std::string line;
  line.reserve(lemma.size() + tag.size() + kLineFixedChars);
  line.append(lemma).push_back(' ');
  AppendOffset(line, start);
  line.push_back(' ');
  AppendOffset(line, end);
  line.append(" ").append(kFormId).append(" ").append(tag).push_back('\n');
  return line;
}

// The fields of a line between single spaces; empty fields are kept.
std::vector<std::string_view> SplitAtSpaces(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const size_t space = line.find(' ');
    fields.push_back(line.substr(0, space));
    if (space == std::string_view::npos) return fields;
    line.remove_prefix(space + 1);
  }
}

// The offset of a token's last byte.
uint32_t LastByte(int32_t start, size_t length) {
  return static_cast<uint32_t>(start) + static_cast<uint32_t>(length == 0 ? 0 : length - 1);
}

// Masculine readings before feminine ones; the rest between them.
int GenderRank(std::string_view line) {
  const std::string_view tag = TagOf(line);
  if (tag.size() <= MorphTag::kGender) return 1;
  switch (tag[MorphTag::kGender]) {
    case 'm':
      return 0;
    case 'f':
      return 2;
    default:
      return 1;
  }
}

}  // namespace

// The word of the previous token that nothing recognised: it is tried once more joined with
// the next token before it is written as unknown.
struct CBaseWordForms::PendingWord {
  std::string word;
  int32_t start = 0;
  int32_t end = 0;
  bool active = false;
};

CBaseWordForms::~CBaseWordForms() = default;

// ---- Slots with a base version ---------------------------------------------------------

int CBaseWordForms::Analyze(std::u16string_view text, std::u16string* out) {
  ClearMaps();
  AnalyzeText(text);
  std::string output;
  for (const auto& [start, lines] : GroupByStart()) {
    for (const OrderedStringMap::Entry* line : lines) output += line->key;
  }
  ClearMaps();
  *out = FromCodePageText(output);
  return 1;
}

int CBaseWordForms::Analyze2(std::u16string_view text, std::u16string* out, LONG* count) {
  *count = 0;
  ClearMaps();
  AnalyzeText(text);
  LONG found = 0;
  for (const OrderedStringMap::Entry& entry : results_) {
    const size_t space = entry.key.find(' ');
    if (space != std::string::npos && space >= 2 && entry.key[space - 1] == '.') ++found;
  }
  LineGroups groups = GroupByStart();
  found += static_cast<LONG>(groups.size());
  std::string output;
  for (auto& [start, lines] : groups) {
    std::stable_sort(lines.begin(), lines.end(), [](const auto* a, const auto* b) {
      return GenderRank(a->key) < GenderRank(b->key);
    });
    for (const OrderedStringMap::Entry* line : lines) output += line->key;
  }
  ClearMaps();
  *out = FromCodePageText(output);
  *count = found;
  return 1;
}

void CBaseWordForms::SetReturnFormat(int value) { returnFormat_ = value; }

int CBaseWordForms::GetReturnFormat() const { return returnFormat_; }

int CBaseWordForms::ParseText(std::u16string_view, std::u16string*) { return NotImplemented(); }

int CBaseWordForms::ConvertTagString2MorphProp(std::u16string_view, std::u16string*) {
  return NotImplemented();
}

int CBaseWordForms::ConvertSGramInfo2MorphProp(uint32_t, uint32_t, std::u16string*) {
  return NotImplemented();
}

int CBaseWordForms::NotImplemented() {
  lastError_ = kNotImplemented;
  return 0;
}

// ---- Lines and text --------------------------------------------------------------------

std::string CBaseWordForms::FormatResultLine(std::string_view lemma, uint32_t start, uint32_t end,
                                             std::string_view tag) {
  return AnalysisLine(lemma, start, end, tag.substr(0, MorphTag::kLength));
}

std::string CBaseWordForms::FormatFormLine(std::string_view lemma, std::string_view form,
                                           std::string_view tag) {
  std::string line;
  line.reserve(lemma.size() + form.size() + MorphTag::kLength + kLineFixedChars);
  line.append(lemma).append(" ").append(form).append(" ").append(kFormId).append(" ");
  line.append(tag.substr(0, MorphTag::kLength)).push_back('\n');
  return line;
}

std::string CBaseWordForms::ToCodePageText(std::u16string_view text) const {
  std::string bytes;
  if (!ToCodePage(codePage_, text, &bytes)) bytes.clear();
  return bytes;
}

std::u16string CBaseWordForms::FromCodePageText(std::string_view text) const {
  std::u16string wide;
  if (!FromCodePage(codePage_, text, &wide)) wide.clear();
  return wide;
}

void CBaseWordForms::ClearMaps() {
  results_.Clear();
  overrides_.Clear();
}

bool CBaseWordForms::LoadPropertyTable(const std::string& path) {
  auto table = std::make_unique<CPropertyTable>();
  if (table->Load(path, codePage_) != 1) {
    properties_.reset();
    return false;
  }
  properties_ = std::move(table);
  return true;
}

// ---- Character classes -----------------------------------------------------------------

bool CBaseWordForms::IsLetter(char c) const {
  return (*tables_.letters)[static_cast<unsigned char>(c)] != 0;
}

bool CBaseWordForms::IsUpperCase(char c) const {
  return (*tables_.upperCase)[static_cast<unsigned char>(c)] != 0;
}

bool CBaseWordForms::IsPunctuation(char c) const {
  return (*tables_.punctuation)[static_cast<unsigned char>(c)] != 0;
}

void CBaseWordForms::SetCaseClass(std::string_view word) {
  if (word.empty() || !IsUpperCase(word[0])) {
    caseClass_ = MorphTag::kAllLower;
  } else if (word.size() > 1 && (IsUpperCase(word[1]) || IsPunctuation(word[1]))) {
    caseClass_ = MorphTag::kAllUpper;
  } else {
    caseClass_ = MorphTag::kFirstUpper;
  }
}

void CBaseWordForms::ApplyCaseClass(std::string& text, int caseClass) const {
  const auto& upper = UpperCaseBytes(codePage_);
  const auto raise = [&](char& c) {
    if (IsLetter(c) && !IsUpperCase(c)) c = static_cast<char>(upper[static_cast<unsigned char>(c)]);
  };
  if (caseClass == MorphTag::kFirstUpper) {
    if (!text.empty()) raise(text[0]);
  } else if (caseClass == MorphTag::kAllUpper) {
    std::for_each(text.begin(), text.end(), raise);
  }
}

bool CBaseWordForms::HasNoLetterOrDigit(std::string_view token) const {
  return std::none_of(token.begin(), token.end(),
                      [this](char c) { return IsDigit(c) || IsLetter(c); });
}

std::string CBaseWordForms::RemoveUnitSeparators(std::string_view token) {
  std::string rest(token);
  std::erase(rest, kUnitSeparator);
  return rest;
}

// ---- Splitting -------------------------------------------------------------------------

std::string CBaseWordForms::SplitLeadingDigits(std::string& token) const {
  size_t length = 0;
  while (length < token.size()) {
    const char c = token[length];
    const bool innerMark =
        (c == '.' || c == ',') && length + 1 < token.size() && IsDigit(token[length + 1]);
    if (!IsDigit(c) && !innerMark) break;
    ++length;
  }
  std::string number = token.substr(0, length);
  token.erase(0, length);
  return number;
}

std::string CBaseWordForms::SplitLeadingPunct(std::string& token) const {
  size_t length = 0;
  while (length < token.size() && IsPunctuation(token[length])) ++length;
  std::string run = token.substr(0, length);
  token.erase(0, length);
  return run;
}

std::string CBaseWordForms::SplitTrailingPunct(std::string& token) const {
  if (token.size() == 1) {
    if (!IsPunctuation(token[0])) return {};
    return std::exchange(token, {});
  }
  // The first byte always stays; a '.' or an apostrophe reached stays with the word, so
  // abbreviations keep their full stop.
  size_t last = token.size() - 1;
  while (last >= 1 && IsPunctuation(token[last])) {
    --last;
    if (token[last] == '.' || token[last] == '\'') break;
  }
  std::string run = token.substr(last + 1);
  token.erase(last + 1);
  return run;
}

// ---- The pipeline ----------------------------------------------------------------------

void CBaseWordForms::AddSpecialLine(char kind, std::string_view token) {
  std::string tag;
  switch (kind) {
    case MorphTag::kNumberPos:
      tag = MakeNumberTag(token);
      break;
    case MorphTag::kPunctuationPos:
      tag = MakePunctuationTag(token);
      break;
    default:
      tag = MorphTag::kUnknownWordTag;
      break;
  }
  results_.Set(
      FormatResultLine(token, static_cast<uint32_t>(start_), static_cast<uint32_t>(end_), tag),
      token);
}

void CBaseWordForms::SetMultiWordList(std::span<const std::string> phrases) {
  multiWords_ = phrases;
  fewestPhraseSpaces_ = std::numeric_limits<size_t>::max();
  for (const std::string& phrase : phrases) {
    if (phrase.find(' ') == std::string::npos) continue;
    fewestPhraseSpaces_ = std::min(
        fewestPhraseSpaces_, static_cast<size_t>(std::count(phrase.begin(), phrase.end(), ' ')));
  }
}

void CBaseWordForms::JoinMultiWords(std::string& buffer) const {
  // Most texts are a word or two: no phrase can match, and the search per phrase would cost.
  if (static_cast<size_t>(std::count(buffer.begin(), buffer.end(), ' ')) < fewestPhraseSpaces_) {
    return;
  }
  for (const std::string& phrase : multiWords_) {
    const size_t space = phrase.find(' ');
    if (space == std::string::npos) continue;
    // Only an occurrence that starts a word counts: "ja arī" inside "kāja arī" does not.
    for (size_t at = buffer.find(phrase); at != std::string::npos;
         at = buffer.find(phrase, at + 1)) {
      if (at == 0 || !(IsLetter(buffer[at - 1]) || IsDigit(buffer[at - 1]))) {
        buffer[at + space] = '_';
        break;
      }
    }
  }
}

bool CBaseWordForms::CutNumber(std::string& rest, int32_t tokenEnd) {
  const std::string number = SplitLeadingDigits(rest);
  if (number.empty()) return true;
  end_ = rest.empty() ? tokenEnd : static_cast<int32_t>(LastByte(start_, number.size()));
  AddSpecialLine(MorphTag::kNumberPos, number);
  if (rest.empty()) return false;
  start_ += static_cast<int32_t>(number.size());
  end_ = tokenEnd;
  return true;
}

void CBaseWordForms::AnalyzeToken(std::string_view token, int32_t tokenStart, int32_t tokenEnd,
                                  PendingWord* pending) {
  // White space other than the separators is trimmed; the offsets follow what is left.
  const std::string_view trimmed = TrimWhiteSpace(token);
  if (trimmed.empty()) return;
  tokenStart += static_cast<int32_t>(trimmed.data() - token.data());
  tokenEnd -= static_cast<int32_t>(token.size() - trimmed.size()) -
              static_cast<int32_t>(trimmed.data() - token.data());
  start_ = tokenStart;
  end_ = tokenEnd;

  std::string rest = RemoveUnitSeparators(trimmed);
  if (!CutNumber(rest, tokenEnd)) return;
  if (HasNoLetterOrDigit(rest)) {
    end_ = static_cast<int32_t>(LastByte(start_, rest.size()));
    AddSpecialLine(MorphTag::kPunctuationPos, rest);
    return;
  }
  SetCaseClass(rest);
  AddPropertyReadings(rest);
  if (AnalyzeWord(rest, 0)) return;

  // Leading punctuation, and a number behind it, are cut off one run at a time.
  bool found = false;
  while (!rest.empty()) {
    const std::string run = SplitLeadingPunct(rest);
    if (run.empty()) break;
    end_ = static_cast<int32_t>(LastByte(start_, run.size()));
    AddSpecialLine(MorphTag::kPunctuationPos, run);
    start_ += static_cast<int32_t>(run.size());
    end_ = tokenEnd;
    if (rest.empty() || !CutNumber(rest, tokenEnd)) {
      found = true;
      break;
    }
    SetCaseClass(rest);
    const int fromTable = AddPropertyReadings(rest);
    const int fromEngine = AnalyzeWord(rest, 0);
    if (fromTable || fromEngine) found = true;
  }
  if (found) return;

  // Trailing punctuation is given back to the word one run at a time until it is known.
  std::string word = std::move(rest);
  std::string run = SplitTrailingPunct(word);
  if (!word.empty() && !run.empty()) {
    for (;;) {
      end_ = static_cast<int32_t>(LastByte(start_, word.size()));
      AddPropertyReadings(word);
      if (AnalyzeWord(word, 0)) {
        found = true;
        break;
      }
      const std::string more = SplitTrailingPunct(word);
      if (more.empty()) break;
      run.insert(0, more);
      if (word.empty()) break;
    }
  }

  if (!found && !word.empty()) {
    if (run.empty()) {
      *pending = PendingWord{std::move(word), start_, end_, true};
      return;
    }
    end_ = static_cast<int32_t>(LastByte(start_, word.size()));
    AddSpecialLine(MorphTag::kUnknownWordPos, word);
  }

  if (run.empty()) return;
  start_ += static_cast<int32_t>(word.size());
  end_ = tokenEnd;
  if (run.size() > 1 && run.back() == ',') {
    end_ = tokenEnd - 1;
    AddSpecialLine(MorphTag::kPunctuationPos, std::string_view(run).substr(0, run.size() - 1));
    start_ = tokenEnd;
    end_ = tokenEnd;
    AddSpecialLine(MorphTag::kPunctuationPos, ",");
  } else {
    AddSpecialLine(MorphTag::kPunctuationPos, run);
  }
}

void CBaseWordForms::AnalyzeText(std::u16string_view text) {
  start_ = 0;
  end_ = 0;
  std::string buffer = ToCodePageText(text);
  buffer.push_back(' ');
  JoinMultiWords(buffer);

  size_t pos = 0;
  while (pos < buffer.size() && (IsBlank(buffer[pos]) || buffer[pos] == '?')) ++pos;
  PendingWord pending;
  for (;;) {
    const auto separator = std::find_if(buffer.begin() + static_cast<std::ptrdiff_t>(pos),
                                        buffer.end(), IsTokenSeparator) -
                           buffer.begin();
    if (static_cast<size_t>(separator) == buffer.size()) break;
    const std::string_view token(buffer.data() + pos, static_cast<size_t>(separator) - pos);
    const auto tokenStart = static_cast<int32_t>(pos);
    const auto tokenEnd = static_cast<int32_t>(separator == 0 ? 0 : separator - 1);
    pos = static_cast<size_t>(separator) + 1;

    if (pending.active) {
      // Two words that are unknown apart may be one word of the lexicon joined by '_'.
      pending.active = false;
      start_ = pending.start;
      end_ = tokenEnd;
      std::string joined = pending.word;
      joined.append("_").append(token);
      if (AnalyzeWord(joined, 0)) continue;
      start_ = pending.start;
      end_ = pending.end;
      AddSpecialLine(MorphTag::kUnknownWordPos, pending.word);
    }
    while (pos < buffer.size() && IsBlank(buffer[pos])) ++pos;
    AnalyzeToken(token, tokenStart, tokenEnd, &pending);
  }
  if (pending.active) {
    start_ = pending.start;
    end_ = pending.end;
    AddSpecialLine(MorphTag::kUnknownWordPos, pending.word);
  }
  MergeOverrides();
}

void CBaseWordForms::MergeOverrides() {
  std::vector<std::string> replaced;
  for (const OrderedStringMap::Entry& override : overrides_) {
    const auto fields = SplitAtSpaces(override.key);
    if (fields.size() != kAnalysisFields) continue;
    const std::string_view tag = fields[4];
    for (const OrderedStringMap::Entry& result : results_) {
      const auto resultFields = SplitAtSpaces(result.key);
      if (resultFields.size() < kAnalysisFields) continue;
      const std::string_view resultTag = TagOf(result.key);
      if (resultFields[1] == fields[1] && resultFields[2] == fields[2] && !tag.empty() &&
          !resultTag.empty() && resultTag[0] == tag[0]) {
        replaced.push_back(result.key);
      }
    }
  }
  for (const std::string& line : replaced) results_.Erase(line);
  for (const OrderedStringMap::Entry& override : overrides_) {
    results_.Set(override.key, override.value);
  }
  overrides_.Clear();
}

CBaseWordForms::LineGroups CBaseWordForms::GroupByStart() const {
  LineGroups groups;
  for (const OrderedStringMap::Entry& entry : results_) {
    const size_t first = entry.key.find(' ');
    if (first == std::string::npos) continue;
    const size_t second = entry.key.find(' ', first + 1);
    if (second == std::string::npos || second - first - 1 != kOffsetDigits) continue;
    groups[entry.key.substr(first + 1, kOffsetDigits)].push_back(&entry);
  }
  return groups;
}

// ---- The property table ----------------------------------------------------------------

int CBaseWordForms::AddPropertyReadings(std::string_view token) {
  if (!properties_) return 0;
  const std::vector<std::string> entries = properties_->FindByForm(token);
  for (const std::string& entry : entries) {
    const size_t tab = entry.find('\t');
    if (tab == std::string::npos) continue;
    overrides_.Set(
        AnalysisLine(std::string_view(entry).substr(0, tab), static_cast<uint32_t>(start_),
                     LastByte(start_, token.size()), std::string_view(entry).substr(tab + 1)),
        token);
  }
  return entries.empty() ? 0 : 1;
}

int CBaseWordForms::AddPropertySynthesis(std::string_view tag, std::string_view lemma) {
  if (!properties_) return 0;
  const std::vector<std::string> forms = properties_->FindForms(lemma, tag);
  for (const std::string& form : forms) results_.Set(form, lemma);
  return forms.empty() ? 0 : 1;
}

int CBaseWordForms::AddPropertyLemmaForms(char letter, std::string_view lemma) {
  if (!properties_) return 0;
  const std::vector<std::string> entries = properties_->FindLemmaForms(lemma, letter);
  for (const std::string& entry : entries) {
    const size_t tab = entry.find('\t');
    if (tab == std::string::npos) continue;
    // The tag is printed whole, unlike the engines' form lines.
    std::string line(lemma);
    line.append(" ").append(std::string_view(entry).substr(0, tab)).append(" ");
    line.append(kFormId).append(" ").append(std::string_view(entry).substr(tab + 1));
    line.push_back('\n');
    results_.Set(line, lemma);
  }
  return entries.empty() ? 0 : 1;
}

}  // namespace Ondrix
