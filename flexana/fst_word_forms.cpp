#include "flexana/fst_word_forms.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>
#include <vector>

#include "common/fst/fst_lexicon.h"
#include "common/morph_tag.h"
#include "flexana/multi_words.h"
#include "flexana/narrow_text.h"
#include "platform/locale.h"
#include "platform/paths.h"

namespace Ondrix {
namespace {

using NarrowText::ForEachLine;

constexpr LCID kGerman = 1031;
constexpr LCID kLatvian = 1062;
constexpr LCID kLithuanian = 1063;

// The letter pairs, by position; the same for every language.
constexpr std::string_view kUpperLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZĀĄČĒĖĘĢĪĮĶĻŅŠŲŪŽÄÖÜ";
constexpr std::string_view kLowerLetters = "abcdefghijklmnopqrstuvwxyzāąčēėęģīįķļņšųūžäöü";

constexpr std::string_view kAnalysisEnding = "_a.fst";
constexpr std::string_view kSynthesisEnding = "_s.fst";
constexpr std::string_view kFormsEnding = "_f.fst";
constexpr std::string_view kSymbolEnding = ".chr";
constexpr std::string_view kFormsSymbolEnding = "f.chr";
constexpr std::string_view kPropertyEnding = ".txt";

constexpr std::string_view kUpperMarker = "<U>";
constexpr std::string_view kFirstUpperMarker = "<F>";
constexpr std::string_view kNoBaseForm = "No base form found for this word";

// Where the mood of a German verb tag says infinitive.
constexpr size_t kMoodPosition = 9;
constexpr char kInfinitive = 'n';
constexpr char kVerb = 'v';
constexpr std::string_view kHomonymDigits = "123";

// German separable verb prefixes in table order, as code-page-1252 bytes (\374 is ü).
constexpr std::array<std::string_view, 38> kGermanSeparablePrefixes = {
    "an",     "ab",     "auf",       "aus",     "bei",    "ein",          "los",    "mit",
    "nach",   "vor",    "zur\374ck", "fest",    "weg",    "zusammen",     "zu",     "fern",
    "statt",  "fort",   "hinein",    "heim",    "nieder", "vorbei",       "dabei",  "daran",
    "da",     "empor",  "entgegen",  "entlang", "fehl",   "gegen\374ber", "gleich", "herauf",
    "heraus", "hinweg", "hinzu",     "her",     "hin",    "zwischen"};

// The prefixes that begin the form, longest first, ties in table order.
// Cost: O(p log p) for the p matching prefixes (a handful).
std::vector<std::string_view> MatchingPrefixes(std::string_view form) {
  std::vector<std::string_view> matches;
  for (const std::string_view prefix : kGermanSeparablePrefixes) {
    if (form.size() > prefix.size() && form.starts_with(prefix)) matches.push_back(prefix);
  }
  std::stable_sort(matches.begin(), matches.end(),
                   [](std::string_view a, std::string_view b) { return a.size() > b.size(); });
  return matches;
}

// The text before the first '<' of a lexicon line, and the tag up to the next '>'.
struct LexiconLine {
  std::string_view head;
  std::string_view tag;
};
bool SplitLexiconLine(std::string_view line, LexiconLine* parts) {
  const size_t open = line.find('<');
  if (open == std::string_view::npos) return false;
  const size_t close = line.find('>', open + 1);
  if (close == std::string_view::npos) return false;
  parts->head = line.substr(0, open);
  parts->tag = line.substr(open + 1, close - open - 1);
  return true;
}

void AnchorOfThisLibrary() {}

// Size and modification time of each file, or "-" for one that cannot be looked at.
std::string FilesStamp(std::initializer_list<const std::filesystem::path*> paths) {
  std::string stamp;
  for (const std::filesystem::path* path : paths) {
    struct stat status;
    if (stat(path->c_str(), &status) != 0) {
      stamp += "-;";
      continue;
    }
    stamp += std::to_string(status.st_size) + ":" + std::to_string(status.st_mtim.tv_sec) + "." +
             std::to_string(status.st_mtim.tv_nsec) + ";";
  }
  return stamp;
}

}  // namespace

CodePageUtf8Tables::CodePageUtf8Tables(UINT codePage) {
  byCodePoint_.fill(kNone);
  for (unsigned byte = 0; byte < 256; ++byte) {
    std::u16string wide;
    if (!FromCodePage(codePage, std::string(1, static_cast<char>(byte)), &wide) ||
        wide.size() != 1 || (wide[0] >= 0xD800 && wide[0] < 0xE000)) {
      continue;
    }
    const std::string utf8 = Utf16ToUtf8(wide);
    if (utf8.empty() || utf8.size() > 3) continue;
    utf8_[byte] = utf8;
    std::string back;
    if (wide[0] < byCodePoint_.size() && ToCodePage(codePage, wide, &back) &&
        back == std::string(1, static_cast<char>(byte))) {
      byCodePoint_[wide[0]] = static_cast<uint16_t>(byte);
    }
  }
}

bool CodePageUtf8Tables::ToUtf8(std::string_view text, std::string* out) const {
  out->clear();
  for (const char c : text) {
    const std::string& utf8 = utf8_[static_cast<unsigned char>(c)];
    if (utf8.empty()) return false;
    out->append(utf8);
  }
  return true;
}

bool CodePageUtf8Tables::FromUtf8(std::string_view text, std::string* out) const {
  const auto isTrail = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
  out->clear();
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    uint32_t codePoint = lead;
    size_t length = 1;
    if (lead >= 0xC2 && lead < 0xE0 && i + 1 < text.size() && isTrail(text[i + 1])) {
      codePoint = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
      length = 2;
    } else if (lead >= 0x80) {
      return false;  // longer or malformed characters lie outside the table
    }
    if (codePoint >= byCodePoint_.size() || byCodePoint_[codePoint] == kNone) return false;
    out->push_back(static_cast<char>(byCodePoint_[codePoint]));
    i += length;
  }
  return true;
}

std::string CodePageToUtf8(UINT codePage, std::string_view text) {
  std::u16string wide;
  if (text.empty() || !FromCodePage(codePage, text, &wide)) return {};
  return Utf16ToUtf8(wide);
}

std::string Utf8ToCodePage(UINT codePage, std::string_view text) {
  std::string bytes;
  if (text.empty() || !ToCodePage(codePage, Utf8ToUtf16(text), &bytes)) return {};
  return bytes;
}

CFSTWordForms::CFSTWordForms()
    : CFSTWordForms(LibraryFolderOf(reinterpret_cast<const void*>(&AnchorOfThisLibrary))) {}

CFSTWordForms::CFSTWordForms(std::filesystem::path dataFolder)
    : dataFolder_(std::move(dataFolder)) {}

CFSTWordForms::~CFSTWordForms() = default;

int CFSTWordForms::Init(LCID lcid) {
  lcid_ = lcid;
  codePage_ = AnsiCodePageOf(lcid);
  utf8Tables_ = std::make_unique<CodePageUtf8Tables>(codePage_);
  // Replaces the table of an earlier Init, so that a restart does not keep two.
  LoadPropertyTable((dataFolder_ / (std::to_string(lcid) + std::string(kPropertyEnding))).string());
  const bool baltic = lcid == kLatvian || lcid == kLithuanian;
  SetCharacterTables(baltic ? BalticCharacterTables() : DefaultCharacterTables());
  SetMultiWordList(MultiWordList(lcid));

  lowerOfUpper_.clear();
  const std::vector<std::string> upper = SplitSymbols(kUpperLetters);
  const std::vector<std::string> lower = SplitSymbols(kLowerLetters);
  for (size_t i = 0; i < upper.size() && i < lower.size(); ++i) {
    lowerOfUpper_.emplace(upper[i], lower[i]);
  }
  return 1;
}

void CFSTWordForms::Terminate() {
  analysis_.reset();
  synthesis_.reset();
  forms_.reset();
}

// ---- Lexicons --------------------------------------------------------------------------

bool CFSTWordForms::LoadLexicon(std::unique_ptr<CFstLexicon>& lexicon, std::string_view fstEnding,
                                std::string_view symbolEnding) {
  if (lexicon) return true;
  const std::string base = std::to_string(lcid_);
  const std::filesystem::path symbols = dataFolder_ / (base + std::string(symbolEnding));
  const std::filesystem::path transducer = dataFolder_ / (base + std::string(fstEnding));
  // A lexicon that failed is read again only once its files have changed: a large damaged
  // one would otherwise be read in full at every call.
  const std::string stamp = FilesStamp({&symbols, &transducer});
  const auto failed = failedLoads_.find(transducer.string());
  if (failed != failedLoads_.end() && failed->second == stamp) return false;
  auto loaded = std::make_unique<CFstLexicon>();
  if (!loaded->Load(symbols.string(), transducer.string(), /*unscramble=*/true)) {
    failedLoads_[transducer.string()] = stamp;
    return false;
  }
  if (failed != failedLoads_.end()) failedLoads_.erase(failed);
  lexicon = std::move(loaded);
  return true;
}

bool CFSTWordForms::LoadAnalysisLexicon() {
  return LoadLexicon(analysis_, kAnalysisEnding, kSymbolEnding);
}

bool CFSTWordForms::LoadSynthesisLexicon() {
  return LoadLexicon(synthesis_, kSynthesisEnding, kSymbolEnding);
}

bool CFSTWordForms::LoadFormsLexicon() {
  return LoadLexicon(forms_, kFormsEnding, kFormsSymbolEnding);
}

// ---- Letter case -----------------------------------------------------------------------

bool CFSTWordForms::LowerCase(std::string_view word, bool lowerFirst, std::string* lowered) const {
  const std::vector<std::string> symbols = SplitSymbols(word);
  if (symbols.empty()) return false;
  const auto first = lowerOfUpper_.find(symbols.front());
  if (first == lowerOfUpper_.end()) return false;
  std::string result = lowerFirst ? first->second : symbols.front();
  for (size_t i = 1; i < symbols.size(); ++i) {
    const auto pair = lowerOfUpper_.find(symbols[i]);
    result += pair == lowerOfUpper_.end() ? symbols[i] : pair->second;
  }
  *lowered = std::move(result);
  return true;
}

bool CFSTWordForms::LookupWithCaseVariants(const std::string& utf8, std::string* lines) const {
  std::string lowered;
  if (analysis_->Lookup(utf8, *lines)) {
    // A capitalised word also has the readings of its all-lower spelling.
    if (caseClass_ == MorphTag::kFirstUpper && LowerCase(utf8, true, &lowered)) {
      analysis_->Lookup(lowered, *lines);
    }
    return true;
  }
  if (!LowerCase(utf8, true, &lowered)) return false;
  const bool allLower = analysis_->Lookup(lowered, *lines);
  std::string firstKept;
  const bool firstUpper =
      LowerCase(utf8, false, &firstKept) && analysis_->Lookup(firstKept, *lines);
  return allLower || firstUpper;
}

std::string CFSTWordForms::ToUtf8(std::string_view text) const {
  std::string utf8;
  if (utf8Tables_ && utf8Tables_->ToUtf8(text, &utf8)) return utf8;
  return CodePageToUtf8(codePage_, text);
}

std::string CFSTWordForms::FromUtf8(std::string_view text) const {
  std::string bytes;
  if (utf8Tables_ && utf8Tables_->FromUtf8(text, &bytes)) return bytes;
  return Utf8ToCodePage(codePage_, text);
}

// ---- Analysis --------------------------------------------------------------------------

int CFSTWordForms::AnalyzeWord(std::string_view word, int mode) {
  if (!LoadAnalysisLexicon()) return 0;
  std::string found;
  if (!LookupWithCaseVariants(ToUtf8(word), &found)) return 0;

  int result = 0;
  bool verbFound = false;
  std::vector<std::string> displaced;
  ForEachLine(FromUtf8(found), [&](std::string_view line) {
    if (line.empty() || verbFound) return;
    // The markers set the class in every mode.
    if (line.find(kUpperMarker) != std::string_view::npos) {
      caseClass_ = MorphTag::kAllUpper;
    } else if (line.find(kFirstUpperMarker) != std::string_view::npos) {
      caseClass_ = MorphTag::kFirstUpper;
    }
    LexiconLine parts;
    if (!SplitLexiconLine(line, &parts)) return;
    if (mode == kVerbQuery) {
      verbFound = !parts.tag.empty() && parts.tag[0] == kVerb;
      return;
    }
    // The line shows 28 characters of the tag, padded, with the case class in its place.
    std::array<char, MorphTag::kLength> tagChars;
    tagChars.fill(MorphTag::kNotApplicable);
    parts.tag.copy(tagChars.data(), tagChars.size());
    tagChars[MorphTag::kLetterCase] = static_cast<char>(caseClass_);
    const std::string_view tag(tagChars.data(), tagChars.size());
    const auto start = static_cast<uint32_t>(start_);
    const auto end = static_cast<uint32_t>(end_);
    results_.Set(FormatResultLine(parts.head, start, end, tag), word);
    result = 1;
    if (returnFormat_ & kNumberedHomonyms) {
      const size_t digit = parts.head.find_first_of(kHomonymDigits);
      if (digit != std::string_view::npos) {
        std::string plain(parts.head);
        plain.erase(digit, 1);
        displaced.push_back(FormatResultLine(plain, start, end, tag));
      }
    }
  });
  if (mode == kVerbQuery) return verbFound ? 1 : 0;
  // A homonym-numbered reading displaces the identical unnumbered one.
  for (const std::string& line : displaced) results_.Erase(line);
  return result;
}

int CFSTWordForms::NormalformsForWord(std::u16string_view word, std::u16string* out) {
  lastError_ = kNoBaseForm;
  if (!LoadAnalysisLexicon()) return 0;
  SetCaseClass(ToCodePageText(word));
  std::string found;
  if (!LookupWithCaseVariants(Utf16ToUtf8(word), &found)) return 0;
  std::string lemmas;
  ForEachLine(found, [&](std::string_view line) {
    if (line.empty()) return;
    lemmas.append(line.substr(0, line.find('<'))).push_back('|');
  });
  lemmas.push_back('\n');
  *out = Utf8ToUtf16(lemmas);
  lastError_.clear();
  return 1;
}

// ---- Synthesis and forms ---------------------------------------------------------------

int CFSTWordForms::GetLemmaForms(char letter, std::string_view lemma) {
  if (!LoadFormsLexicon()) return 0;
  std::string key(lemma);
  key.append("<").append(1, letter).append(">");
  std::string found;
  if (!forms_->Lookup(ToUtf8(key), found)) return 0;
  int result = 0;
  ForEachLine(FromUtf8(found), [&](std::string_view line) {
    LexiconLine parts;
    if (line.empty() || !SplitLexiconLine(line, &parts)) return;
    const std::string form = SeparateGermanVerbPrefix(parts.head, parts.tag);
    results_.Set(FormatFormLine(lemma, form, parts.tag), lemma);
    result = 1;
  });
  return result;
}

std::string CFSTWordForms::SeparateGermanVerbPrefix(std::string_view form, std::string_view tag) {
  const bool finiteVerb = !tag.empty() && tag[0] == kVerb &&
                          (tag.size() <= kMoodPosition || tag[kMoodPosition] != kInfinitive);
  if (lcid_ != kGerman || !finiteVerb) return std::string(form);
  for (const std::string_view prefix : MatchingPrefixes(form)) {
    const std::string_view rest = form.substr(prefix.size());
    if (AnalyzeWord(rest, kVerbQuery)) {
      std::string separated(rest);
      separated.append("_").append(prefix);
      return separated;
    }
  }
  return std::string(form);
}

int CFSTWordForms::SynthesizeForm(std::string& tag, std::string_view lemma) {
  if (!LoadSynthesisLexicon()) return 0;
  int caseClass = 0;
  if (tag.size() > MorphTag::kLetterCase) {
    caseClass = static_cast<unsigned char>(tag[MorphTag::kLetterCase]);
    tag[MorphTag::kLetterCase] = MorphTag::kNotApplicable;
  }
  std::string key(lemma);
  key.append("<").append(std::string_view(tag).substr(0, MorphTag::kLength)).append(">");
  std::string found;
  if (!synthesis_->Lookup(ToUtf8(key), found)) return 0;
  int result = 0;
  ForEachLine(FromUtf8(found), [&](std::string_view line) {
    if (line.empty()) return;
    std::string form(line);
    ApplyCaseClass(form, caseClass);
    results_.Set(form, lemma);
    result = 1;
  });
  return result;
}

int CFSTWordForms::SynthesizeOtherPOS(std::u16string_view, std::u16string*) {
  return NotImplemented();
}

}  // namespace Ondrix
