#include "grammar/morphology/fst_morphology.h"

#include <cstdarg>
#include <cstdio>
#include <set>
#include <utility>

#include "common/morph_tag.h"

namespace Ondrix::Grammar {

namespace {

constexpr std::string_view kUpperLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZĀĄČĒĖĘĢĪĮĶĻŅŠŲŪŽÄÖÜ";
constexpr std::string_view kLowerLetters = "abcdefghijklmnopqrstuvwxyzāąčēėęģīįķļņšųūžäöü";

constexpr char kAnalysisFormat[] = "%s\t%.28s\n";
// Tags shorter than this cannot take the case class; such lexicon lines are skipped.
constexpr size_t kMinLexiconTag = MorphTag::kLetterCase + 1;

bool IsContinuationByte(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

// Bytes of the UTF-8 character that begins with lead.
size_t CharacterLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// The bytes of the first character of text (cut short at its end).
std::string_view FirstCharacter(std::string_view text) {
  return text.substr(0, CharacterLength(static_cast<unsigned char>(text[0])));
}

}  // namespace

CFstMorphology::~CFstMorphology() { loaded_ = false; }

bool CFstMorphology::Load(const std::string& path) {
  const size_t underscore = path.rfind('_');
  if (underscore == 0) return false;
  const std::string base = underscore == std::string::npos ? path : path.substr(0, underscore);
  const std::string symbols = base + ".chr";
  // A symbol file cut short, or of another lexicon, would leave every word unfound unsaid.
  const auto load = [&symbols](CFstLexicon& lexicon, const std::string& transducer) {
    if (!lexicon.Load(symbols, transducer)) return false;
    if (lexicon.SymbolsCoverLabels()) return true;
    std::fprintf(stderr, "\nError: Symbols missing from dictionary file %s\n\n", symbols.c_str());
    return false;
  };
  if (!load(analysis_, path)) return false;
  if (!load(synthesis_, base + "_s.fst")) return false;
  loaded_ = true;
  for (size_t u = 0, l = 0; u < kUpperLetters.size() && l < kLowerLetters.size();) {
    const std::string_view upper = FirstCharacter(kUpperLetters.substr(u));
    const std::string_view lower = FirstCharacter(kLowerLetters.substr(l));
    upperToLower_.emplace(upper, lower);
    lowerToUpper_.emplace(lower, upper);
    u += upper.size();
    l += lower.size();
  }
  return true;
}

const std::string* CFstMorphology::Partner(
    const std::map<std::string, std::string, std::less<>>& map, std::string_view letter) const {
  const auto it = map.find(letter);
  return it == map.end() ? nullptr : &it->second;
}

char CFstMorphology::CaseClass(std::string_view word) const {
  if (word.empty() || IsContinuationByte(static_cast<unsigned char>(word[0]))) {
    return MorphTag::kAllLower;
  }
  const std::string_view first = FirstCharacter(word);
  if (!Partner(upperToLower_, first)) return MorphTag::kAllLower;
  const std::string_view rest = word.substr(first.size());
  if (rest.empty() || rest[0] == '\0') return MorphTag::kAllUpper;
  if (IsContinuationByte(static_cast<unsigned char>(rest[0]))) return MorphTag::kFirstUpper;
  return Partner(upperToLower_, FirstCharacter(rest)) ? MorphTag::kAllUpper : MorphTag::kFirstUpper;
}

bool CFstMorphology::LowerCase(std::string_view word, std::string& out, bool lowerFirst) const {
  std::vector<std::string> symbols;
  const std::string* firstLower = nullptr;
  if (SplitSymbols(word, symbols) == 0 || !(firstLower = Partner(upperToLower_, symbols.front()))) {
    out = word;
    return false;
  }
  out = lowerFirst ? *firstLower : symbols.front();
  for (size_t i = 1; i < symbols.size(); ++i) {
    const std::string* lower = Partner(upperToLower_, symbols[i]);
    out += lower ? *lower : symbols[i];
  }
  return true;
}

std::string CFstMorphology::ApplyCase(std::string_view word, char caseClass) const {
  if (caseClass != MorphTag::kAllLower && caseClass != MorphTag::kFirstUpper &&
      caseClass != MorphTag::kAllUpper) {
    return std::string(word);
  }
  std::vector<std::string> symbols;
  if (SplitSymbols(word, symbols) == 0) return std::string(word);
  std::string out;
  for (size_t i = 0; i < symbols.size(); ++i) {
    const bool upper = i == 0 ? caseClass != MorphTag::kAllLower : caseClass == MorphTag::kAllUpper;
    const std::string* partner = Partner(upper ? lowerToUpper_ : upperToLower_, symbols[i]);
    out += partner ? *partner : symbols[i];
  }
  return out;
}

bool CFstMorphology::Analyse(const std::string& word, std::string& out) const {
  if (!loaded_) return false;
  out.clear();
  std::string raw;
  bool asWritten = analysis_.Lookup(word, raw);
  if (!asWritten) {
    std::string variant;
    if (!LowerCase(word, variant, true)) return false;
    if (!analysis_.Lookup(variant, raw)) {
      LowerCase(word, variant, false);
      if (!analysis_.Lookup(variant, raw)) return false;
    }
  }
  const char caseClass = CaseClass(word);
  if (asWritten && caseClass == MorphTag::kFirstUpper) {
    std::string lower;
    LowerCase(word, lower, true);
    analysis_.Lookup(lower, raw);
  }

  std::vector<std::pair<std::string, std::string>> readings;  // lemma, tag
  bool name = false;
  for (const std::string& line : SplitLines(raw)) {
    const size_t open = line.find('<');
    const size_t close = open == std::string::npos ? open : line.find('>', open);
    if (close == std::string::npos) continue;
    std::string tag = line.substr(open + 1, close - open - 1);
    if (tag.size() < kMinLexiconTag) continue;
    if (tag.size() < MorphTag::kLength) tag.resize(MorphTag::kLength, MorphTag::kNotApplicable);
    tag[MorphTag::kLetterCase] = caseClass;
    name = name || tag[MorphTag::kLexiconSource] == MorphTag::kLexiconName;
    readings.emplace_back(line.substr(0, open), std::move(tag));
  }
  std::vector<std::string> front;  // nominative and indicative readings, newest first
  std::vector<std::string> back;
  std::set<std::string> taken;
  for (auto& [lemma, tag] : readings) {
    // A word written as one of the lexicon's names ("Malta", "Anglija") may be that name: its
    // common readings are not held to a lower-case word's rules either.
    if (name && tag[MorphTag::kLexiconSource] == MorphTag::kLexiconWord) {
      tag[MorphTag::kLexiconSource] = MorphTag::kLexiconName;
    }
    std::string entry = FormatString(kAnalysisFormat, lemma.c_str(), tag.c_str());
    if (!taken.insert(entry).second) continue;
    if (tag[MorphTag::kMood] == 'i' || tag[MorphTag::kCase] == 'n') {
      front.push_back(std::move(entry));
    } else {
      back.push_back(std::move(entry));
    }
  }
  for (auto it = front.rbegin(); it != front.rend(); ++it) out += *it;
  for (const std::string& entry : back) out += entry;
  return true;
}

bool CFstMorphology::Synthesise(const std::string& lemma, std::string tag, std::string& out) const {
  if (!loaded_ || tag.size() <= MorphTag::kLetterCase) return false;
  const char caseClass = tag[MorphTag::kLetterCase];
  tag[MorphTag::kLetterCase] = MorphTag::kNotApplicable;
  const bool applyCase = caseClass == MorphTag::kAllUpper || caseClass == MorphTag::kFirstUpper;
  if (tag[MorphTag::kPartOfSpeech] == 'r' && tag[MorphTag::kDegree] == 'p') {
    out = applyCase ? ApplyCase(lemma, caseClass) : lemma;
    return true;
  }
  std::string forms;
  if (!synthesis_.Lookup(lemma + "<" + tag + ">", forms)) return false;
  for (const std::string& line : SplitLines(forms)) {
    if (line.empty()) continue;
    out = applyCase ? ApplyCase(line, caseClass) : line;
    return true;
  }
  return false;
}

std::vector<std::string> SplitString(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  size_t begin = 0;
  for (size_t end; (end = text.find(separator, begin)) != std::string_view::npos; begin = end + 1) {
    pieces.emplace_back(text.substr(begin, end - begin));
  }
  pieces.emplace_back(text.substr(begin));
  return pieces;
}

std::vector<std::string> SplitLines(std::string_view text) { return SplitString(text, '\n'); }

std::string FormatString(const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int needed = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  std::string result;
  if (needed >= 0 && static_cast<size_t>(needed) < sizeof buffer) {
    result.assign(buffer, static_cast<size_t>(needed));
  } else if (needed >= 0) {
    result.resize(static_cast<size_t>(needed) + 1);
    std::vsnprintf(result.data(), result.size(), format, again);
    result.resize(static_cast<size_t>(needed));
  }
  va_end(again);
  return result;
}

}  // namespace Ondrix::Grammar
