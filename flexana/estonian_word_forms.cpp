#include "flexana/estonian_word_forms.h"

#include <utility>
#include <vector>

#include "common/morph_tag.h"
#include "flexana/estonian_tags.h"
#include "flexana/exact_conversion.h"
#include "flexana/outside/fslinget_api.h"
#include "platform/locale.h"
#include "platform/paths.h"

namespace Ondrix {
namespace {

constexpr LCID kEstonian = 1061;
constexpr UINT kEstonianCodePage = 1257;
constexpr int kEstonianReturnFormat = 1;
constexpr int kVerbBoundary = 0x04;  // ReturnFormat bit: verb lemmas as "stem|ma"

constexpr const char* kSyntaxLexiconName = "ee_flexana.lex";
constexpr const char* kLibraryName = "libfslinget.so";
constexpr const char* kLexiconName = "fslinget.lex";
constexpr std::string_view kNotInitialized = "Estonian morphology is not initialized!";
constexpr std::u16string_view kNoEnding = u"0";
constexpr std::u16string_view kVerbEnding = u"ma";
constexpr std::string_view kVerbEndingBytes = "ma";
constexpr char kCodeSeparator = '/';

// Form codes of every form, passed as written (repeats and the trailing ", " included).
constexpr std::u16string_view kNominalForms =
    u"sg n, sg g, sg p, sg ill, sg in, sg el, sg all, sg ad, sg abl, sg tr, sg ter, sg es, "
    u"sg ab, sg kom, adt, pl n, pl g, pl p, pl ill, pl in, pl el, pl all, pl ad, pl abl, "
    u"pl tr, pl ter, pl es, pl ab, pl kom, ";
constexpr std::u16string_view kVerbForms =
    u"b, d, da, ge, gem, gu, ks, ksid, ksime, ksin, ksite, ma, maks, mas, mast, mata, me, n, "
    u"neg ge, neg gem, neg gu, neg gu, neg ks, neg, neg nuks, neg o, neg vat, neg, nud, nuks, "
    u"nuks, nuks, nuksid, nuksime, nuksin, nuksite, nuvat, o, s, sid, sime, sin, site, ta, "
    u"tagu, taks, takse, tama, tavat, tavat, te, ti, tuks, tuvat, vad, vat, ";
constexpr std::u16string_view kParticipleForms = u"des, nud, tav, tud, v";
static_assert(kNominalForms.size() == 205 && kVerbForms.size() == 330);

void AnchorOfThisLibrary() {}

// A synthesis request: five strings, as the outside engine reads them.
class CFSWord final : public IFSWord {
 public:
  CFSWord(std::u16string lemma, std::u16string clitic, std::u16string pos, std::u16string codes)
      : lemma_(std::move(lemma)),
        clitic_(std::move(clitic)),
        pos_(std::move(pos)),
        codes_(std::move(codes)) {}
  const char16_t* Lemma() const override { return lemma_.c_str(); }
  const char16_t* Ending() const override { return ending_.c_str(); }
  const char16_t* Clitic() const override { return clitic_.c_str(); }
  const char16_t* PartOfSpeech() const override { return pos_.c_str(); }
  const char16_t* FormCodes() const override { return codes_.c_str(); }

 private:
  std::u16string lemma_;
  std::u16string ending_;
  std::u16string clitic_;
  std::u16string pos_;
  std::u16string codes_;
};

std::u16string Without(std::u16string_view text, std::u16string_view drop) {
  std::u16string kept;
  for (const char16_t c : text) {
    if (drop.find(c) == std::u16string_view::npos) kept.push_back(c);
  }
  return kept;
}

std::u16string Wide(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

std::u16string Offset(int32_t value) {
  std::string digits = std::to_string(static_cast<uint32_t>(value));
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return Wide(digits);
}

// stem + ending (unless "0") + clitic.
std::u16string FormOf(const IFSWord& record, bool withClitic) {
  std::u16string form = record.Lemma();
  if (record.Ending() != kNoEnding) form += record.Ending();
  if (withClitic) form += record.Clitic();
  return form;
}

char32_t LastCodePoint(std::u16string_view text) {
  const char16_t last = text.back();
  if (last >= 0xDC00 && last <= 0xDFFF && text.size() >= 2) {
    const char16_t lead = text[text.size() - 2];
    if (lead >= 0xD800 && lead <= 0xDBFF) {
      return 0x10000 + ((char32_t{lead} - 0xD800) << 10) + (char32_t{last} - 0xDC00);
    }
  }
  return last;
}

std::vector<std::u16string_view> SplitLines(std::u16string_view text) {
  std::vector<std::u16string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(u'\n', start);
    if (end == std::u16string_view::npos) end = text.size();
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace

CEstonianWordForms::CEstonianWordForms()
    : CEstonianWordForms(LibraryFolderOf(reinterpret_cast<const void*>(&AnchorOfThisLibrary))) {}

CEstonianWordForms::CEstonianWordForms(std::filesystem::path dataFolder)
    : dataFolder_(std::move(dataFolder)) {
  lcid_ = kEstonian;
  codePage_ = kEstonianCodePage;
  returnFormat_ = kEstonianReturnFormat;
}

CEstonianWordForms::~CEstonianWordForms() {
  results_.Clear();
  Terminate();
}

int CEstonianWordForms::Init(LCID) {
  Terminate();
  lcid_ = kEstonian;
  codePage_ = kEstonianCodePage;
  if (syntax_.Open((dataFolder_ / kSyntaxLexiconName).string()) ==
      SyntaxLexicon::OpenResult::kShortHeader) {
    return 0;
  }
  library_ = SharedLibrary::Load((dataFolder_ / kLibraryName).string(), nullptr);
  if (!library_.IsLoaded()) return 0;  // the syntax lexicon stays until Terminate
  const auto create = reinterpret_cast<CreateFSLinguisticFunction>(
      library_.Symbol(kCreateFSLinguisticName, nullptr));
  if (!create) {
    Terminate();
    return 0;
  }
  const std::u16string lexiconPath = Utf8ToUtf16((dataFolder_ / kLexiconName).string());
  engine_ = create(lexiconPath.c_str());
  if (!engine_) {
    Terminate();
    return 0;
  }
  return 1;
}

void CEstonianWordForms::Terminate() {
  syntax_.Close();
  if (engine_) {
    IFSLinguistic* engine = std::exchange(engine_, nullptr);
    engine->Destroy();
  }
  library_ = SharedLibrary();
}

int CEstonianWordForms::NotInitialized() {
  lastError_ = kNotInitialized;
  return 0;
}

std::u16string CEstonianWordForms::BuildResultLines(const IFSWord& record, bool withPrefix) const {
  const std::u16string_view pos = record.PartOfSpeech();
  const std::vector<std::string> tags = EstonianTags::TagsOf(pos, record.FormCodes());
  if (tags.empty()) return {};
  std::u16string prefix;
  if (withPrefix) {
    prefix = Without(record.Lemma(), u"+=_");
    if (EstonianTags::IsVerbCode(pos)) {
      if (returnFormat_ & kVerbBoundary) prefix.push_back(u'|');
      prefix.append(kVerbEnding);
    }
    prefix.append(u" ").append(Offset(start_)).append(u" ").append(Offset(end_));
    prefix.append(u" 0000 ");
  }
  std::u16string text;
  for (std::string tag : tags) {
    if (tag.size() < MorphTag::kLength) tag.resize(MorphTag::kLength, MorphTag::kNotApplicable);
    text.append(prefix).append(Wide(tag)).push_back(u'\n');
  }
  return text;
}

void CEstonianWordForms::StoreWithSyntax(std::string_view line, std::string_view syntaxWord,
                                         std::string_view value) {
  const size_t lastSpace = line.rfind(' ');
  const std::string_view head = line.substr(0, lastSpace + 1);
  const std::string_view tag = line.substr(lastSpace + 1, MorphTag::kLength);
  const bool applied = syntax_.Apply(syntaxWord, tag, [&](std::string_view changed) {
    std::string stored(head);
    stored.append(changed).push_back('\n');
    results_.Set(stored, value);
  });
  if (!applied) results_.Set(std::string(line) + '\n', value);
}

int CEstonianWordForms::AnalyzeWord(std::string_view word, int) {
  if (!engine_) return NotInitialized();
  std::u16string wide;
  if (!FromCodePageExactly(kEstonianCodePage, word, &wide)) return 0;
  if (wide.empty() || !Ondrix::IsLetter(LastCodePoint(wide))) return 0;
  if (engine_->Analyse(wide.c_str()) != 0) return 0;
  bool stored = false;
  for (int index = 0;; ++index) {
    const IFSWord* record = engine_->GetAnalysis(index);
    if (!record) break;
    const std::u16string text = BuildResultLines(*record, true);
    for (const std::u16string_view wideLine : SplitLines(text)) {
      std::string line;
      // A reading the code page cannot hold is skipped.
      if (!ToCodePageExactly(kEstonianCodePage, wideLine, &line)) continue;
      const std::string_view lemma = std::string_view(line).substr(0, line.find(' '));
      StoreWithSyntax(line, lemma, word);
      stored = true;
    }
  }
  return stored ? 1 : 0;
}

int CEstonianWordForms::SynthesizeForm(std::string& tag, std::string_view lemma) {
  if (!engine_) return NotInitialized();
  if (tag.empty() || lemma.empty()) return 0;
  std::u16string wideLemma;
  if (!FromCodePageExactly(kEstonianCodePage, lemma, &wideLemma)) return 0;
  EstonianTags::SynthesisRequest request = EstonianTags::RequestForTag(tag);
  if (tag[MorphTag::kPartOfSpeech] == 'v' && wideLemma.size() >= 2 &&
      !wideLemma.ends_with(kVerbEnding)) {
    wideLemma.append(kVerbEnding);
  }
  const CFSWord word(std::move(wideLemma), std::move(request.clitic),
                     std::move(request.partOfSpeech), std::move(request.codes));
  if (engine_->Synthesise(&word) != 0) return 1;
  for (int index = 0;; ++index) {
    const IFSWord* record = engine_->GetSynthesis(index);
    if (!record) break;
    const std::u16string form = FormOf(*record, true);
    if (form.empty()) continue;
    std::string bytes;
    if (!ToCodePageExactly(kEstonianCodePage, form, &bytes)) break;
    results_.Set(bytes, lemma);
  }
  return 1;
}

int CEstonianWordForms::SynthesizeOtherPOS(std::u16string_view text, std::u16string* out) {
  if (!engine_) return NotInitialized();
  if (text.empty()) return 0;
  std::vector<std::u16string_view> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of(u"\r\n", start);
    if (end == std::u16string_view::npos) end = text.size();
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  std::u16string joined;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::vector<std::u16string_view> words;
    size_t pos = 0;
    const std::u16string_view line = lines[i];
    while (words.size() < 3 && pos < line.size()) {
      while (pos < line.size() && line[pos] == u' ') ++pos;
      const size_t wordStart = pos;
      while (pos < line.size() && line[pos] != u' ') ++pos;
      if (pos > wordStart) words.push_back(line.substr(wordStart, pos - wordStart));
    }
    if (words.size() == 3 && words[1].size() == 1 && words[2].size() == MorphTag::kLength) {
      std::string lemma, tag;
      if (!ToCodePageExactly(kEstonianCodePage, words[0], &lemma) ||
          !ToCodePageExactly(kEstonianCodePage, words[2], &tag)) {
        break;
      }
      results_.Clear();
      if (SynthesizeForm(tag, lemma) == 1) {
        bool first = true;
        for (const OrderedStringMap::Entry& entry : results_) {
          if (!first) joined.push_back(kCodeSeparator);
          first = false;
          std::u16string form;
          FromCodePage(kEstonianCodePage, entry.key, &form);
          joined += form;
        }
      }
    }
    if (i + 1 < lines.size()) joined.push_back(u' ');
  }
  results_.Clear();
  *out = std::move(joined);
  return 1;
}

int CEstonianWordForms::GetLemmaForms(char letter, std::string_view lemma) {
  if (!engine_) return NotInitialized();
  std::u16string wideLemma;
  if (!FromCodePageExactly(kEstonianCodePage, lemma, &wideLemma)) return 0;
  struct Request {
    std::u16string_view pos;
    std::u16string_view codes;
  };
  std::vector<Request> requests;
  switch (letter) {
    case 'a':
      requests = {{u"A", {}}, {u"C", {}}, {u"U", {}}};
      break;
    case 'g':
      requests = {{u"V", kParticipleForms}};
      break;
    case 'i':
      requests = {{u"I", {}}};
      break;
    case 'm':
      requests = {{u"N", {}}, {u"O", {}}};
      break;
    case 'n':
      requests = {{u"S", {}}};
      break;
    case 'p':
      requests = {{u"P", {}}};
      break;
    case 'r':
      requests = {{u"D", {}}};
      break;
    case 's':
      requests = {{u"K", {}}};
      break;
    case 'v':
      requests = {{u"V", {}}};
      break;
    default:
      break;
  }
  for (const Request& request : requests) {
    std::u16string_view codes = request.codes;
    if (EstonianTags::IsNominalCode(request.pos)) codes = kNominalForms;
    if (EstonianTags::IsVerbCode(request.pos) && codes.empty()) codes = kVerbForms;
    const CFSWord word(wideLemma, {}, std::u16string(request.pos), std::u16string(codes));
    if (engine_->Synthesise(&word) != 0) continue;
    for (int index = 0;; ++index) {
      const IFSWord* record = engine_->GetSynthesis(index);
      if (!record) break;
      std::u16string prefix = wideLemma;
      prefix.append(u" ").append(FormOf(*record, false)).append(u" 0000 ");
      const std::u16string tags = BuildResultLines(*record, false);
      for (const std::u16string_view tag : SplitLines(tags)) {
        std::string line;
        // The rest of the record's lines are skipped.
        if (!ToCodePageExactly(kEstonianCodePage, prefix + std::u16string(tag), &line)) break;
        const size_t first = line.find(' ');
        const size_t second = line.find(' ', first + 1);
        const std::string_view form = std::string_view(line).substr(first + 1, second - first - 1);
        StoreWithSyntax(line, form, lemma);
      }
    }
  }
  return 1;
}

int CEstonianWordForms::NormalformsForWord(std::u16string_view word, std::u16string* out) {
  if (!engine_) return NotInitialized();
  const std::u16string text(word);
  std::u16string lemmas;
  if (engine_->Analyse(text.c_str()) == 0) {
    for (int index = 0;; ++index) {
      const IFSWord* record = engine_->GetAnalysis(index);
      if (!record) break;
      lemmas.append(Without(record->Lemma(), u"_")).push_back(u'|');
    }
  }
  lemmas.push_back(u'\n');
  *out = std::move(lemmas);
  return 1;
}

}  // namespace Ondrix
