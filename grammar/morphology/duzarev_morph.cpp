#include "grammar/morphology/duzarev_morph.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <charconv>
#include <string_view>

#include "common/morph_tag.h"
#include "grammar/engine/checked_utf.h"
#include "platform/locale.h"
#include "platform/paths.h"
#include "platform/registry.h"

namespace Ondrix::Grammar {

namespace {

constexpr char kDefaultLexiconFile[] = "1063_a.fst";
constexpr std::string_view kAbbreviationTag = "y0000000000000000000000000l0";
// The marks whose code page 1257 byte a punctuation reading carries.
constexpr std::u16string_view kPunctuationMarks = u".,'`’‘›‹!?\"„”“()[]{}-—–«»:;%";
static_assert(kPunctuationMarks.size() == 28);
constexpr unsigned kMarkCodePage = 1257;

struct Prefix {
  std::string_view lower;
  std::string_view capital;
};
// Tried in this order when a word is not found as written.
constexpr Prefix kDroppedPrefixes[] = {{"da", "Da"}, {"neda", "Neda"}};
constexpr std::string_view kNegatedPrefix = "neda";
constexpr std::string_view kNegation = "ne";

void AnchorOfThisLibrary() {}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The leading decimal number of an ASCII copy of text; 0.0 when there is none.
double LeadingNumber(std::u16string_view text) {
  std::string ascii;
  for (char16_t c : text) ascii.push_back(c < 0x80 ? static_cast<char>(c) : '\x7F');
  double value = 0.0;
  if (std::from_chars(ascii.data(), ascii.data() + ascii.size(), value).ec != std::errc()) {
    return 0.0;
  }
  return value;
}

CAnalysis NumberReading(std::u16string_view text) {
  std::u16string copy(text);
  std::replace(copy.begin(), copy.end(), u',', u'.');
  const double value = LeadingNumber(copy);
  std::string tag(MorphTag::kNumberTag);
  const char16_t last = copy.empty() ? 0 : copy.back();
  tag[MorphTag::kNumber] = last == u'1' && value != 11.0 ? 's' : 'p';
  if (value > 0.0 && (last == u'0' || (value >= 11.0 && value <= 19.0))) tag[MorphTag::kCase] = 'g';
  return {std::u16string(text), std::move(tag)};
}

CAnalysis AbbreviationReading(std::u16string_view text) {
  std::u16string lemma(text);
  std::replace(lemma.begin(), lemma.end(), u' ', u'_');
  std::string tag(kAbbreviationTag);
  if (const char16_t lower = lemma.empty() ? 0 : LowerPartnerOfCapital(lemma[0])) {
    tag[MorphTag::kLetterCase] = MorphTag::kFirstUpper;
    lemma[0] = lower;
  }
  return {std::move(lemma), std::move(tag)};
}

// A foreign quotation mark that opens ("tarė: “Eik”"): after a space, a bracket or the start,
// and right before a word. Switched on, it reads as the Lithuanian opening mark, so that the
// grammar takes what follows for a quotation and not for words after a closing mark.
bool OpensAQuotation(const CToken& token) {
  const std::u16string_view text = token.Text();
  if (text != u"“" && text != u"”") return false;
  const std::u16string_view whole(*token.sentence);
  if (token.end >= whole.size() || !u_isalnum(whole[token.end])) return false;
  return token.gapStart < token.start || token.start == 0 ||
         std::u16string_view(u"([{—–").find(whole[token.start - 1]) != std::u16string_view::npos;
}

// A word with its ending joined by an apostrophe ("Bush'as", "Aš'ui"): switched on, a foreign
// name declined, not the word of the lexicon that its first part spells.
bool DeclinedWithApostrophe(const CToken& token) {
  const std::u16string_view whole(*token.sentence);
  return token.type == TokenType::kWord && token.end + 1 < whole.size() &&
         (whole[token.end] == u'\'' || whole[token.end] == u'’') && u_isalpha(whole[token.end + 1]);
}

// A capital first and last with a lower-case letter between ("NeT", "MySQL", "GnuPG"):
// switched on, a name in its own letters, as an acronym is ("MerGaitė" is no such name).
bool HasCapitalLast(std::u16string_view text) {
  return text.size() >= 3 && u_isupper(text.front()) && u_isupper(text.back()) &&
         std::any_of(text.begin() + 1, text.end() - 1, [](char16_t c) { return u_islower(c); });
}

CAnalysis PunctuationReading(std::u16string_view text) {
  std::string tag(MorphTag::kPunctuationTag);
  if (!text.empty() && kPunctuationMarks.find(text[0]) != std::u16string_view::npos) {
    std::string mark;
    if (ToCodePage(kMarkCodePage, text.substr(0, 1), &mark) && mark.size() == 1) {
      tag[MorphTag::kPunctuationMark] = mark[0];
    }
  }
  return {std::u16string(text), std::move(tag)};
}

}  // namespace

std::string ConfiguredLexiconPath() {
  std::string path;
  RegKey key;
  if (RegKey::Open(RegRoot::LocalMachine, kLexiconKey, RegAccess::Read, &key) == ERROR_SUCCESS) {
    std::string bytes;
    if (key.QueryNarrow(kLexiconValue, nullptr, &bytes) == ERROR_SUCCESS) {
      path = bytes.substr(0, bytes.find('\0'));
    }
  }
  if (path.empty()) {
    std::string folder =
        LibraryFolderOf(reinterpret_cast<const void*>(&AnchorOfThisLibrary)).string();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    path = folder + kDefaultLexiconFile;
  }
  return path;
}

CDuzArevMorph::CDuzArevMorph() {
  const std::string path = ConfiguredLexiconPath();
  // Only a path whose last ".fst" stands at its very start is not tried.
  if (path.rfind(".fst") == 0) return;
  loaded_ = fst_.Load(path);
  initialised_ = true;
}

int32_t CDuzArevMorph::AnalyseTokens(TokenList& tokens) {
  if (!loaded_) return 0;
  int32_t accepted = 0;
  for (CToken& token : tokens) {
    if (token.IsEmpty() || token.type == TokenType::kBuiltInSpan || AnalyseToken(token)) {
      ++accepted;
    }
  }
  return accepted;
}

bool CDuzArevMorph::AnalyseToken(CToken& token) {
  switch (token.type) {
    case TokenType::kAbbreviation:
      token.readings.push_back(AbbreviationReading(token.Text()));
      return true;
    case TokenType::kPunctuation:
      token.readings.push_back(PunctuationReading(
          Switches().foreignOpeningQuote && OpensAQuotation(token) ? u"„" : token.Text()));
      return true;
    case TokenType::kNumber:
      token.readings.push_back(NumberReading(token.Text()));
      return true;
    default:
      // A foreign opening mark is a span of its own, the typography's error.
      if (Switches().foreignOpeningQuote && OpensAQuotation(token)) {
        token.readings.push_back(PunctuationReading(u"„"));
        return true;
      }
      return AnalyseWord(token);
  }
}

bool CDuzArevMorph::AnalyseWord(CToken& token) {
  std::u16string text(token.Text());
  if (Switches().nameBeforeApostrophe && DeclinedWithApostrophe(token)) {
    token.readings.push_back({std::move(text), std::string(MorphTag::kUnknownWordTag)});
    return true;
  }
  if (token.type == TokenType::kMultiWordUnit) std::replace(text.begin(), text.end(), u' ', u'_');
  std::string word;
  if (!CheckedUtf8(text, word)) return false;

  std::string analysis;
  std::string_view prefix;
  if (!fst_.Analyse(word, analysis)) {
    for (const Prefix& p : kDroppedPrefixes) {
      if ((StartsWith(word, p.lower) || StartsWith(word, p.capital)) &&
          word.size() > p.lower.size()) {
        word.erase(0, p.lower.size());
        prefix = p.lower;
        break;
      }
    }
    if (!fst_.Analyse(word, analysis)) {
      token.readings.push_back({std::move(text), std::string(MorphTag::kUnknownWordTag)});
      return true;
    }
  }

  std::u16string prefix16;
  CheckedUtf16(prefix, prefix16);
  const bool name = Switches().nameWithCapitalLast && HasCapitalLast(text);
  for (const std::string& line : SplitLines(analysis)) {
    if (line.empty()) continue;
    const std::vector<std::string> fields = SplitString(line, '\t');
    std::u16string lemma;
    if (!CheckedUtf16(fields[0], lemma)) return false;
    std::string tag = fields.size() > 1 ? fields[1] : std::string();
    if (prefix == kNegatedPrefix && tag.size() > MorphTag::kNegation)
      tag[MorphTag::kNegation] = 'y';
    if (name && tag.size() > MorphTag::kLetterCase)
      tag[MorphTag::kLetterCase] = MorphTag::kAllUpper;
    token.readings.push_back({prefix16 + lemma, std::move(tag)});
  }
  return true;
}

std::u16string CDuzArevMorph::GenerateForm(const std::u16string& lemma, const std::string& tag) {
  if (!loaded_) return lemma;
  std::string word;
  if (!CheckedUtf8(lemma, word)) return lemma;
  if (tag.size() < MorphTag::kLength) return u"";

  std::string rewritten = tag;
  switch (rewritten[MorphTag::kPartOfSpeech]) {
    case 'v':
      if (LanguageId() == kLatvian && rewritten[MorphTag::kPerson] == '3') {
        rewritten[MorphTag::kNumber] = '0';
      }
      if (rewritten[MorphTag::kMood] == 'm') rewritten[MorphTag::kTense] = '0';
      if (rewritten[MorphTag::kNegation] == 'y') {
        if (!StartsWith(word, kNegation)) word.insert(0, kNegation);
      } else if (rewritten[MorphTag::kNegation] == 'a') {
        rewritten[MorphTag::kNegation] = '0';
        if (StartsWith(word, kNegation)) word.erase(0, kNegation.size());
      }
      break;
    case 'm':
      rewritten[MorphTag::kNumeralFeature] = rewritten[MorphTag::kNumeralType] == 'p' ? '1' : '0';
      break;
    default:
      break;
  }

  std::string form;
  if (!fst_.Synthesise(word, rewritten, form)) return u"";
  std::u16string result;
  if (!CheckedUtf16(form, result)) return lemma;
  std::replace(result.begin(), result.end(), u'_', u' ');
  return result;
}

}  // namespace Ondrix::Grammar
