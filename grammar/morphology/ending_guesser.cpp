#include "grammar/morphology/ending_guesser.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "common/morph_tag.h"
#include "grammar/morphology/ending_tables.h"
#include "grammar/morphology/generic_morphology.h"

namespace Ondrix::Grammar {

namespace {

constexpr std::u16string_view kCapitals = u"AĀĄBCČDEĒĘĖFGĢHIĪĮYJKĶLĻMNŅOPRSŠTUŲŪVZŽ";
constexpr std::u16string_view kCapitalPartners = u"aāąbcčdeēęėfgģhiīįyjkķlļmnņoprsštuųūvzž";
static_assert(kCapitals.size() == 39 && kCapitalPartners.size() == 39);

constexpr std::string_view kCapitalisedUnknownTag = "y0000000000000000000000000u0";
constexpr size_t kMinGuessLength = 3;

// Any Unicode capital, not only the 39 letters: a word the guesser cannot read is still
// taken for a name.
bool BeginsWithCapital(std::u16string_view text) {
  if (text.empty()) return false;
  UChar32 c = 0;
  size_t i = 0;
  U16_NEXT(text.data(), i, text.size(), c);
  return u_isupper(c);
}

char TagAt(const CAnalysis& reading, size_t position) {
  return position < reading.tag.size() ? reading.tag[position] : '\0';
}

// Drops readings that match remove, walking from the first and always keeping one; the
// token's readings change only when something was dropped.
template <typename Predicate>
void FilterReadings(CToken& token, Predicate remove) {
  std::vector<CAnalysis> kept = token.readings;
  const size_t before = kept.size();
  for (size_t i = 0; i < kept.size() && kept.size() > 1;) {
    if (remove(kept[i])) {
      kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  if (kept.size() < before) token.SetReadings(&kept);
}

template <size_t N>
bool OneOf(std::u16string_view text, const std::array<std::u16string_view, N>& list) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

bool LatvianReadingIsDropped(const CAnalysis& reading, std::u16string_view text) {
  static constexpr std::array<std::u16string_view, 14> kVerbLemmas = {
      u"labt",   u"nelabt", u"kurt",    u"kurties", u"kurēties", u"dienēties", u"kast",
      u"nekast", u"jumt",   u"savējot", u"zilt",    u"slimt",    u"iespēt",    u"platīt"};
  static constexpr std::array<std::u16string_view, 18> kVerbTexts = {
      u"kaut",  u"Kaut",  u"iespēja", u"Iespēja", u"mēs", u"Mēs",  u"neilgi", u"Neilgi", u"atkal",
      u"Atkal", u"liela", u"Liela",   u"vēl",     u"Vēl", u"iežu", u"trīs",   u"līdz",   u"Līdz"};
  static constexpr std::array<std::u16string_view, 5> kGTexts = {u"auto", u"Auto", u"parasti",
                                                                 u"Parasti", u"vēzis"};
  static constexpr std::array<std::u16string_view, 8> kGLemmas = {
      u"jumis", u"jumts", u"zelts", u"rīts", u"planēts", u"grūts", u"liets", u"tūkstošs"};
  static constexpr std::array<std::u16string_view, 3> kNounTexts = {u"lasīt", u"metos", u"velti"};

  const std::u16string& lemma = reading.lemma;
  const char pos = TagAt(reading, MorphTag::kPartOfSpeech);
  if (pos == 'v' && (lemma.find_first_of(u"123") != std::u16string::npos ||
                     OneOf(lemma, kVerbLemmas) || OneOf(text, kVerbTexts)))
    return true;
  if (pos == 'g' && (OneOf(text, kGTexts) || OneOf(lemma, kGLemmas))) return true;
  if (pos == 'a' && text == u"skaņu") return true;
  if (pos == 'n' && (lemma == u"liels" || OneOf(text, kNounTexts) ||
                     (lemma == u"virze" && TagAt(reading, MorphTag::kDiminutive) == 'y')))
    return true;
  if (pos == 'r' && (lemma == u"nekā" || lemma == u"kā")) return true;
  if (pos == 'q' && lemma == u"lai") return true;
  if ((text == u"ir" || text == u"Ir") && (lemma == u"irt" || pos == 'q')) return true;
  if (text == u"ar" && (pos == 'q' || pos == 'v')) return true;
  if (lemma == u"spējš") return true;
  return TagAt(reading, MorphTag::kCase) == 'v' && lemma == text;
}

}  // namespace

char16_t LowerPartnerOfCapital(char16_t c) {
  const size_t i = kCapitals.find(c);
  return i == std::u16string_view::npos ? 0 : kCapitalPartners[i];
}

char16_t UpperPartnerOfLower(char16_t c) {
  const size_t i = kCapitalPartners.find(c);
  return i == std::u16string_view::npos ? 0 : kCapitals[i];
}

void CEndingGuesser::FillTables(uint32_t languageId) {
  if (languageId_ != languageId) {
    languageId_ = languageId;
    endings_.clear();
    tags_.clear();
  }
  if (!tags_.empty()) return;
  if (languageId == kLatvian) FillLatvianTables(endings_, tags_);
  if (languageId == kLithuanian) FillLithuanianTables(endings_, tags_);
}

bool CEndingGuesser::GuessByEnding(std::u16string word, std::vector<CAnalysis>& out) const {
  if (word.size() < kMinGuessLength) return false;
  char caseClass = MorphTag::kAllLower;
  if (const char16_t lower = LowerPartnerOfCapital(word[0])) {
    caseClass = MorphTag::kFirstUpper;
    word[0] = lower;
  }
  std::vector<CAnalysis> candidates;
  bool guessed = false;
  for (size_t k = 1; k < word.size(); ++k) {
    const auto entry = endings_.find(word.substr(word.size() - k));
    if (entry == endings_.end()) break;
    if (!entry->second.readings.empty()) {
      candidates.clear();
      const std::u16string stem = word.substr(0, word.size() - k);
      for (const auto& [tagId, lemmaEnding] : entry->second.readings) {
        const auto tag = tags_.find(tagId);
        if (tag == tags_.end()) continue;
        guessed = true;
        CAnalysis candidate{stem + lemmaEnding, tag->second};
        candidate.tag[MorphTag::kLetterCase] = caseClass;
        candidates.push_back(std::move(candidate));
      }
    }
    if (!entry->second.continues) break;
  }
  out.insert(out.end(), candidates.begin(), candidates.end());
  return guessed;
}

void CEndingGuesser::GuessOrMarkCapital(CToken& token, std::vector<CAnalysis> readings) const {
  std::vector<CAnalysis> guesses;
  if (GuessByEnding(std::u16string(token.Text()), guesses)) {
    token.SetReadings(&guesses);
  } else if (BeginsWithCapital(token.Text())) {
    for (CAnalysis& r : readings) {
      if (r.tag.size() > MorphTag::kLetterCase) {
        r.tag[MorphTag::kPartOfSpeech] = 'y';
        // 'u' whatever the letters: "Xyz" as "HTTP", in either language.
        r.tag[MorphTag::kLetterCase] = MorphTag::kAllUpper;
      }
    }
    token.SetReadings(&readings);
  }
}

void CEndingGuesser::FixLithuanian(CToken& token) const {
  const size_t n = token.readings.size();
  if (n == 1) {
    const CAnalysis& only = token.readings[0];
    const char pos = TagAt(only, MorphTag::kPartOfSpeech);
    if (pos == MorphTag::kUnknownWordPos ||
        (pos == MorphTag::kNumberPos && token.Text().size() > only.lemma.size())) {
      GuessOrMarkCapital(token, token.readings);
    }
  } else if (n >= 2) {
    FilterReadings(token, [](const CAnalysis& r) {
      return TagAt(r, MorphTag::kPartOfSpeech) == 'g' &&
             (r.lemma == u"šiltas" || r.lemma == u"šaltas");
    });
  }
}

void CEndingGuesser::FixLatvian(CToken& token) const {
  const size_t n = token.readings.size();
  if (n == 0) {
    std::vector<CAnalysis> readings;
    if (GuessByEnding(std::u16string(token.Text()), readings) || BeginsWithCapital(token.Text())) {
      if (readings.empty()) {
        readings.push_back({std::u16string(token.Text()), std::string(kCapitalisedUnknownTag)});
      }
      token.SetReadings(&readings);
    }
  } else if (n == 1) {
    if (TagAt(token.readings[0], MorphTag::kPartOfSpeech) == MorphTag::kUnknownWordPos) {
      GuessOrMarkCapital(token, token.readings);
    }
  } else {
    const std::u16string_view text = token.Text();
    FilterReadings(token, [text](const CAnalysis& r) { return LatvianReadingIsDropped(r, text); });
  }
}

void CEndingGuesser::AnalysisFixup(TokenList& tokens) const {
  if (languageId_ != kLithuanian && languageId_ != kLatvian) return;
  for (CToken& token : tokens) {
    if (languageId_ == kLithuanian) {
      FixLithuanian(token);
    } else {
      FixLatvian(token);
    }
  }
}

}  // namespace Ondrix::Grammar
