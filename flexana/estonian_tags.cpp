#include "flexana/estonian_tags.h"

#include <map>
#include <optional>

#include "common/morph_tag.h"

namespace Ondrix::EstonianTags {
namespace {

using namespace MorphTag;

constexpr size_t kNumeralKind = kNumeralType;
constexpr size_t kProperNoun = 22;
constexpr size_t kClitic = 27;
constexpr size_t kNominalLength = 23;

constexpr std::string_view kVerbInfinitiveTag = "v0000000000000000";
constexpr std::string_view kVerbDesTag = "g000000000000o000";

struct CaseWord {
  std::string_view word;
  char letter;
};
constexpr CaseWord kCaseWords[] = {
    {"n", 'n'},   {"g", 'g'},  {"p", 'p'},   {"ill", 't'}, {"in", 's'}, {"el", 'e'},  {"all", 'f'},
    {"abl", 'b'}, {"tr", 'r'}, {"ter", 'u'}, {"es", 'w'},  {"ab", 'y'}, {"kom", 'k'}, {"ad", 'h'},
};
constexpr std::string_view kAdessive = "adt";

// Verb form code → tags, as listed.
const std::map<std::string, std::vector<std::string>, std::less<>>& VerbTable() {
  static const std::map<std::string, std::vector<std::string>, std::less<>> table = {
      {"b", {"vp0s00300i0a0000a"}},
      {"d", {"vp0s00200i0a0000a"}},
      {"ge", {"vp0p00200m0a0000a", "vp0p00200m0a0000y"}},
      {"gem", {"vp0p00100m0a0000a", "vp0p00100m0a0000y"}},
      {"gu", {"vp0p00300m0a0000a", "vp0p00300m0a0000y", "vp0s00300m0a0000a", "vp0s00300m0a0000y"}},
      {"ks",
       {"vp0000000s0a0000y", "vp0p00100s0a0000a", "vp0s00100s0a0000a", "vp0p00200s0a0000a",
        "vp0s00200s0a0000a", "vp0p00300s0a0000a", "vp0s00300s0a0000a"}},
      {"ksid", {"vp0s00200s0a0000a", "vp0p00300s0a0000a"}},
      {"ksime", {"vp0p00100s0a0000a"}},
      {"ksin", {"vp0s00100s0a0000a"}},
      {"ksite", {"vp0p00200s0a0000a"}},
      {"ma", {"v00000000p0a00000"}},
      {"maks", {"v00000000t0a00000"}},
      {"mas", {"v00000000v0a00000"}},
      {"mast", {"v00000000e0a00000"}},
      {"mata", {"v00000000j0a00000"}},
      {"me", {"vp0p00100i0a0000a"}},
      {"n", {"vp0s00100i0a0000a"}},
      {"neg", {"v000000000000000y"}},
      {"neg ge", {"vp0p00200m0a0000y"}},
      {"neg gem", {"vp0p00100m0a0000y"}},
      {"neg gu", {"vp0000000m0p0000y", "vp0p00300m0a0000y", "vp0s00300m0a0000y"}},
      {"neg o", {"vp0s00200m0a0000y", "vp0000000m0a0000y"}},
      {"neg vat", {"vp0000000q0a0000y"}},
      {"nud", {"vm0000000i0a0000y", "gs000000000a00000"}},
      {"nuks",
       {"vs0000000s0a0000y", "vs0p00100s0a0000a", "vs0s00100s0a0000a", "vs0p00200s0a0000a",
        "vs0s00200s0a0000a", "vs0p00300s0a0000a", "vs0s00300s0a0000a"}},
      {"nuksid", {"vs0s00200s0a0000a", "vs0p00300s0a0000a"}},
      {"nuksime", {"vs0p00100s0a0000a"}},
      {"nuksin", {"vs0s00100s0a0000a"}},
      {"nuksite", {"vs0p00200s0a0000a"}},
      {"nuvat", {"vs0000000q0a0000a", "vs0000000q0a0000y"}},
      {"o", {"vp0s00200m0a0000a", "vp0s00200m0a0000y", "vp0s00200i0a0000y"}},
      {"s", {"vm0s00300i0a0000a"}},
      {"sid", {"vm0s00200i0a0000a", "vm0p00300i0a0000a"}},
      {"sime", {"vm0p00100i0a0000a"}},
      {"sin", {"vm0s00100i0a0000a"}},
      {"site", {"vm0p00200i0a0000a"}},
      {"ta", {"vp0000000i0p0000y"}},
      {"tagu", {"vp0000000m0p0000a", "vp0000000m0p0000y"}},
      {"taks", {"vp0000000s0p0000a", "vp0000000s0p0000y"}},
      {"takse", {"vp0000000i0p0000a"}},
      {"tama", {"v00000000x0p00000"}},
      {"tav", {"gp000000000p00000"}},
      {"tavat", {"vp0000000q0p0000a", "vp0000000q0p0000y"}},
      {"te", {"vp0p00200i0a0000a"}},
      {"ti", {"vm0000000i0p0000a"}},
      {"tud", {"vm0000000i0p0000y", "gs000000000p00000"}},
      {"tuks", {"vs0000000s0p0000a", "vs0000000s0p0000y"}},
      {"tuvat", {"vs0000000q0p0000a", "vs0000000q0p0000y"}},
      {"v", {"gp000000000a00000"}},
      {"vad", {"vp0p00300i0a0000a"}},
      {"vat", {"vp0000000q0a0000a", "vp0000000q0a0000y"}},
      {"da", {"v00000000n0000000"}},
  };
  return table;
}

// Form codes are ASCII; anything else never matches a table entry.
std::string Ascii(std::u16string_view text) {
  std::string narrow;
  narrow.reserve(text.size());
  for (const char16_t c : text) narrow.push_back(c < 0x80 ? static_cast<char>(c) : '\x7F');
  return narrow;
}

// The pieces between commas, leading spaces skipped, empty pieces dropped.
std::vector<std::string> SplitCodes(std::u16string_view codes) {
  std::vector<std::string> pieces;
  const std::string text = Ascii(codes);
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    std::string_view piece = std::string_view(text).substr(start, comma - start);
    while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
    if (!piece.empty()) pieces.emplace_back(piece);
    if (comma == std::string::npos) return pieces;
    start = comma + 1;
  }
}

std::vector<std::string_view> Words(std::string_view piece) {
  std::vector<std::string_view> words;
  size_t pos = 0;
  while (pos < piece.size()) {
    while (pos < piece.size() && piece[pos] == ' ') ++pos;
    const size_t start = pos;
    while (pos < piece.size() && piece[pos] != ' ') ++pos;
    if (pos > start) words.push_back(piece.substr(start, pos - start));
  }
  return words;
}

char CaseLetter(std::string_view word) {
  for (const CaseWord& entry : kCaseWords) {
    if (entry.word == word) return entry.letter;
  }
  return kNotApplicable;
}

std::string_view CaseWordOf(char letter) {
  if (letter == 'x') return kAdessive;
  for (const CaseWord& entry : kCaseWords) {
    if (entry.letter == letter) return entry.word;
  }
  return {};
}

bool Is(std::u16string_view pos, std::u16string_view code) { return pos == code; }

// The verb rules of a tag; nullopt when no rule decides.
std::optional<std::string_view> VerbRule(std::string_view tag) {
  const char m = tag[kMood];
  const char t = tag[kTense];
  const char p = tag[kPerson];
  const char n = tag[kNumber];
  const char v = tag[kVoice];
  const char g = tag[kNegation] == kNotApplicable ? 'a' : tag[kNegation];
  const auto is = [&](char person, char number) { return p == person && n == number; };
  if (m == 'i' && t == 'p' && v == 'a' && g == 'a') {
    if (is('1', 's')) return "n";
    if (is('1', 'p')) return "me";
    if (is('2', 's')) return "d";
    if (is('2', 'p')) return "te";
    if (is('3', 's')) return "b";
    if (is('3', 'p')) return "vad";
    return std::nullopt;
  }
  if (m == 'i' && t == 'p' && v == 'a' && g == 'y') return "neg o, o";
  if (m == 'i' && t == 'p' && v == 'p' && g == 'a') return "takse, tagu";
  if (m == 'i' && t == 'p' && v == 'p' && g == 'y') return "neg gu, ta";
  if (m == 'i' && t == 'm' && v == 'a' && g == 'a') {
    if (is('1', 's')) return "sin";
    if (is('1', 'p')) return "sime";
    if (is('2', 'p')) return "site";
    if (is('3', 's')) return "s";
    if (p == '1') return std::nullopt;
    return "sid";
  }
  if (m == 'i' && t == 'm' && v == 'a' && g == 'y') return "neg nud, nud";
  if (m == 'i' && t == 'm' && v == 'p' && g == 'a') return "ti";
  if (m == 'i' && t == 'm' && v == 'p' && g == 'y') return "tud";
  if (m == 'm' && t == 'p' && v == 'a') {
    if (is('1', 'p')) return "gem";
    if (is('2', 'p')) return "ge";
    if (p == '3') return "gu";
    if (is('2', 's')) return g == 'y' ? "neg o, o" : "o";
    return std::nullopt;
  }
  if (m == 'm' && t == 'p' && v == 'p') return "tagu";
  if (m == 's' && t == 'p' && v == 'a' && g == 'a') {
    if (is('1', 's')) return "ksin, ks";
    if (is('1', 'p')) return "ksime, ks";
    if (is('2', 'p')) return "ksite, ks";
    if (n == 's' || n == 'p') return "ks, ksid";
    if (n == kNotApplicable && (p == '2' || p == '3')) return "ksid";
    return std::nullopt;
  }
  if (m == 's' && t == 'p' && v == 'a' && g == 'y') return "ks";
  if (m == 's' && t == 'p' && v == 'p') return "taks";
  if (m == 's' && t == 's' && v == 'a' && g == 'a') {
    if (is('1', 's')) return "nuksin, nuks";
    if (p == '1') return "nuksime, nuks";
    if (is('2', 'p')) return "nuksite, nuks";
    return "nuksid, nuks";
  }
  if (m == 's' && t == 's' && v == 'a' && g == 'y') return "neg nuks";
  if (m == 's' && t == 's' && v == 'p') return "tuks";
  if (m == 'q' && t == 'p' && v == 'a') return g == 'y' ? "neg vat, vat" : "vat";
  if (m == 'q' && t == 'p' && v == 'p') return "tavat";
  if (m == 'q' && t == 's' && v == 'a') return "nuvat";
  if (m == 'q' && t == 's' && v == 'p') return "tuvat";
  if (v == 'a') {
    switch (m) {
      case 'p':
        return "ma";
      case 't':
        return "maks";
      case 'v':
        return "mas";
      case 'e':
        return "mast";
      case 'j':
        return "mata";
      default:
        break;
    }
  }
  return std::nullopt;
}

std::string_view VerbFallback(std::string_view tag) {
  const char m = tag[kMood];
  const char t = tag[kTense];
  const char v = tag[kVoice];
  const bool participle = tag[kPartOfSpeech] == 'g';
  if (participle) {
    if (v == 'a' && t == 's') return "nud";
    if (v == 'a' && t == 'p') return "v";
    if (v == 'p' && t == 'p') return "tav";
    if (v == 'p' && t == 's') return "tud";
  }
  if (m == 'x' && v == 'p') return "tama";
  if (m == 'n') return "da";
  if (participle) return "da";
  if (tag[kNegation] == 'y') return "neg";
  return {};
}

std::u16string Wide(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

}  // namespace

bool IsNounCode(std::u16string_view pos) { return Is(pos, u"S") || Is(pos, u"H"); }
bool IsVerbCode(std::u16string_view pos) { return Is(pos, u"V"); }
bool IsAdjectiveCode(std::u16string_view pos) {
  return Is(pos, u"A") || Is(pos, u"C") || Is(pos, u"U");
}
bool IsNumeralCode(std::u16string_view pos) { return Is(pos, u"N") || Is(pos, u"O"); }
bool IsPronounCode(std::u16string_view pos) { return Is(pos, u"P"); }
bool IsNominalCode(std::u16string_view pos) {
  return IsAdjectiveCode(pos) || IsNumeralCode(pos) || IsPronounCode(pos) || IsNounCode(pos);
}

std::vector<std::string> NominalTags(std::u16string_view pos, std::u16string_view codes) {
  char first = 0;
  if (IsNounCode(pos)) {
    first = 'n';
  } else if (IsAdjectiveCode(pos)) {
    first = 'a';
  } else if (IsNumeralCode(pos)) {
    first = 'm';
  } else if (IsPronounCode(pos)) {
    first = 'p';
  } else {
    return {};
  }
  std::string head(1, first);
  head.append("00");
  if (codes.empty()) return {head + std::string(14, kNotApplicable)};

  const char degree = Is(pos, u"C") ? 'c' : Is(pos, u"U") ? 's' : Is(pos, u"A") ? 'p' : '0';
  const char numeral = Is(pos, u"N") ? 'c' : Is(pos, u"O") ? 'o' : '0';
  std::vector<std::string> tags;
  for (const std::string& piece : SplitCodes(codes)) {
    std::string tag = head;
    const std::vector<std::string_view> words = Words(piece);
    if (!words.empty() && words[0] == kAdessive) {
      tag.append("st");
    } else {
      const std::string_view number = words.empty() ? std::string_view() : words[0];
      tag.push_back(number == "sg" ? 's' : number == "pl" ? 'p' : kNotApplicable);
      tag.push_back(words.size() > 1 ? CaseLetter(words[1]) : kNotApplicable);
    }
    tag.push_back(degree);
    tag.append("00");
    tag.push_back(numeral);
    tag.append(13, kNotApplicable);
    tag.push_back(Is(pos, u"H") ? 'f' : kNotApplicable);
    tags.push_back(std::move(tag));
  }
  static_assert(kProperNoun + 1 == kNominalLength);
  return tags;
}

std::vector<std::string> VerbTags(std::u16string_view codes) {
  if (codes.empty() || codes.starts_with(u"da")) return {std::string(kVerbInfinitiveTag)};
  if (codes.starts_with(u"des")) return {std::string(kVerbDesTag)};
  std::vector<std::string> tags;
  for (const std::string& piece : SplitCodes(codes)) {
    const auto found = VerbTable().find(piece);
    if (found != VerbTable().end())
      tags.insert(tags.end(), found->second.begin(), found->second.end());
  }
  return tags;
}

std::vector<std::string> TagsOf(std::u16string_view pos, std::u16string_view codes) {
  if (IsNominalCode(pos)) return NominalTags(pos, codes);
  if (IsVerbCode(pos)) return VerbTags(codes);
  static constexpr struct {
    std::u16string_view code;
    std::string_view tag;
  } kOthers[] = {{u"D", "r"}, {u"I", "i"}, {u"J", "c"}, {u"K", "s"},
                 {u"Y", "y"}, {u"G", "f"}, {u"X", "x"}, {u"Z", "z"}};
  for (const auto& other : kOthers) {
    if (pos == other.code) return {std::string(other.tag)};
  }
  return {};
}

SynthesisRequest RequestForTag(std::string_view tag) {
  SynthesisRequest request;
  if (tag.size() < kLength) return request;
  switch (tag[kPartOfSpeech]) {
    case 'n':
      request.partOfSpeech = u"S";
      break;
    case 'v':
    case 'g':
      request.partOfSpeech = u"V";
      break;
    case 'a':
      request.partOfSpeech = tag[kDegree] == 's' ? u"U" : tag[kDegree] == 'c' ? u"C" : u"A";
      break;
    case 'p':
      request.partOfSpeech = u"P";
      break;
    case 'r':
      request.partOfSpeech = u"D";
      break;
    case 'm':
      if (tag[kNumeralKind] == 'c') request.partOfSpeech = u"N";
      if (tag[kNumeralKind] == 'o') request.partOfSpeech = u"O";
      break;
    case 'c':
      request.partOfSpeech = u"J";
      break;
    case 's':
      request.partOfSpeech = u"K";
      break;
    default:
      break;
  }
  if (IsNominalCode(request.partOfSpeech)) {
    if (tag[kClitic] == 'g') request.clitic = u"gi";
    std::string codes;
    if (tag[kCase] != 'x') {
      codes = tag[kNumber] == 's' ? "sg " : tag[kNumber] == 'p' ? "pl " : " ";
    }
    codes.append(CaseWordOf(tag[kCase]));
    request.codes = Wide(codes);
  } else if (IsVerbCode(request.partOfSpeech)) {
    const std::optional<std::string_view> rule = VerbRule(tag);
    request.codes = Wide(rule ? *rule : VerbFallback(tag));
  }
  return request;
}

}  // namespace Ondrix::EstonianTags
