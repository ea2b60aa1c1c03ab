#include "flexana/russian_word_forms.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "common/morph_tag.h"
#include "flexana/exact_conversion.h"
#include "flexana/narrow_text.h"
#include "flexana/russian_tags.h"
#include "platform/locale.h"
#include "platform/paths.h"

namespace Ondrix {
namespace {

using namespace RussianTags;
using NarrowText::TrimWhiteSpace;

constexpr LCID kRussian = 1049;
constexpr UINT kRussianCodePage = 1251;
constexpr unsigned kFlags = 2;
constexpr const char* kSyntaxLexiconName = "ru_flexana.lex";
constexpr const char* kLibraryName = "libmorphrus.so";
constexpr std::string_view kNotInitialized = "Russian morphology is not initialized!";
constexpr std::string_view kInvalidHandleText = "Invalid grammar record handle";

constexpr int kGrowths = 10;
constexpr int kLemmaStep = 20;
constexpr int kTextPerLemma = 20;
constexpr int kTextStep = 20;
constexpr int kGrammarPerText = 2;
constexpr int kFormBuffer = 200;
constexpr size_t kAgreeing = 5;
constexpr size_t kAgreeingPronoun = 14;
constexpr size_t kPronounType = MorphTag::kPronounType;
constexpr uint32_t kPisatIds[] = {7020, 21030};

// Code-page bytes of the words and endings the rules compare, converted once.
struct Literals {
  std::string pronouns[4];
  char n;
  std::string tj, ti, sja, sj, tjsja, tisj, pisat;
};

std::string Cp1251(std::u16string_view text) {
  std::string bytes;
  ToCodePage(kRussianCodePage, text, &bytes);
  return bytes;
}

const Literals& Words() {
  static const Literals literals = [] {
    Literals l;
    l.pronouns[0] = Cp1251(u"он");
    l.pronouns[1] = Cp1251(u"оно");
    l.pronouns[2] = Cp1251(u"она");
    l.pronouns[3] = Cp1251(u"они");
    l.n = Cp1251(u"н")[0];
    l.tj = Cp1251(u"ть");
    l.ti = Cp1251(u"ти");
    l.sja = Cp1251(u"ся");
    l.sj = Cp1251(u"сь");
    l.tjsja = Cp1251(u"ться");
    l.tisj = Cp1251(u"тись");
    l.pisat = Cp1251(u"писать");
    return l;
  }();
  return literals;
}

bool IsPronoun(std::string_view lemma) {
  const auto& p = Words().pronouns;
  return std::find(std::begin(p), std::end(p), lemma) != std::end(p);
}

bool IsSpecial(char letter) {
  return letter == MorphTag::kUnknownWordPos || letter == MorphTag::kNumberPos ||
         letter == MorphTag::kPunctuationPos;
}

// The hyphen rule: "кого-т" of "кто-то" regains the lemma's last letter.
bool HyphenRuleApplies(std::string_view tag, std::string_view lemma, std::string_view form) {
  if (tag.empty() || (tag[0] != 'p' && tag[0] != 'a')) return false;
  const size_t h = lemma.find('-');
  const size_t formHyphen = form.find('-');
  if (h == std::string_view::npos || h < 2 || formHyphen == std::string_view::npos) return false;
  return lemma.substr(h, lemma.size() - h - 1) == form.substr(formHyphen);
}

std::string WithHyphenRule(std::string_view tag, std::string_view lemma, std::string form) {
  if (HyphenRuleApplies(tag, lemma, form)) form.push_back(lemma.back());
  return form;
}

// Up to count NUL-terminated strings of the buffer; a string without its NUL ends the list.
std::vector<std::string> SplitForms(const std::vector<char>& buffer, int count) {
  std::vector<std::string> forms;
  size_t at = 0;
  for (int k = 0; k < count && at < buffer.size(); ++k) {
    const auto end =
        std::find(buffer.begin() + static_cast<std::ptrdiff_t>(at), buffer.end(), '\0');
    if (end == buffer.end()) break;
    forms.emplace_back(buffer.begin() + static_cast<std::ptrdiff_t>(at), end);
    at = static_cast<size_t>(end - buffer.begin()) + 1;
  }
  return forms;
}

// Lower case of code page 1251 letters: A–Z, 0xC0–0xDF and 0xA8.
std::string LowerCase(std::string text) {
  for (char& c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDF)) {
      c = static_cast<char>(byte + 0x20);
    } else if (byte == 0xA8) {
      c = static_cast<char>(0xB8);
    }
  }
  return text;
}

void AnchorOfThisLibrary() {}

}  // namespace

CRussianWordForms::CRussianWordForms()
    : CRussianWordForms(LibraryFolderOf(reinterpret_cast<const void*>(&AnchorOfThisLibrary))) {}

CRussianWordForms::CRussianWordForms(std::filesystem::path dataFolder)
    : dataFolder_(std::move(dataFolder)) {
  lcid_ = kRussian;
  codePage_ = kRussianCodePage;
}

CRussianWordForms::~CRussianWordForms() {
  Terminate();
  numbered_.clear();
}

int CRussianWordForms::NotInitialized() {
  lastError_ = kNotInitialized;
  return 0;
}

int CRussianWordForms::Init(LCID lcid) {
  Terminate();
  codePage_ = kRussianCodePage;
  lcid_ = lcid;
  SetCharacterTables(CyrillicCharacterTables());
  LoadPropertyTable((dataFolder_ / (std::to_string(lcid) + ".txt")).string());
  if (syntax_.Open((dataFolder_ / kSyntaxLexiconName).string()) ==
      SyntaxLexicon::OpenResult::kShortHeader) {
    return 0;
  }
  library_ = SharedLibrary::Load((dataFolder_ / kLibraryName).string(), nullptr);
  if (!library_.IsLoaded()) return NotInitialized();
  loadApi_ =
      reinterpret_cast<MlmaruLoadMbApiFunction>(library_.Symbol(kMlmaruLoadMbApiName, nullptr));
  if (!loadApi_) {
    Terminate();
    return 0;
  }
  IMlmaruApi* api = nullptr;
  if (loadApi_(&api) != 0 || !api) return NotInitialized();
  api_ = api;
  buildForm_ =
      reinterpret_cast<MlmaruBuildFormGiFunction>(library_.Symbol(kMlmaruBuildFormGiName, nullptr));
  if (!buildForm_) {
    Terminate();
    return 0;
  }
  return 1;
}

void CRussianWordForms::Terminate() {
  api_ = nullptr;
  loadApi_ = nullptr;
  buildForm_ = nullptr;
  library_ = SharedLibrary();
  syntax_.Close();
}

// ---- Analysis --------------------------------------------------------------------------

int CRussianWordForms::QueryLemmaTexts(const std::string& word,
                                       std::vector<MlmaruLemmaRecord>* lemmas,
                                       std::vector<char>* text) {
  int capacity = kLemmaStep;
  lemmas->assign(static_cast<size_t>(capacity), MlmaruLemmaRecord{});
  int count =
      api_->QueryLemmas(word.c_str(), -1, lemmas->data(), capacity, nullptr, 0, nullptr, 0, kFlags);
  if (count == 0) return 0;
  for (int growth = 0; growth < kGrowths && count < 0; ++growth) {
    capacity += kLemmaStep;
    lemmas->assign(static_cast<size_t>(capacity), MlmaruLemmaRecord{});
    count = api_->QueryLemmas(word.c_str(), -1, lemmas->data(), capacity, nullptr, 0, nullptr, 0,
                              kFlags);
  }
  if (count <= 0) return 0;
  int size = kTextPerLemma * count;
  text->assign(static_cast<size_t>(size), '\0');
  int answered = api_->QueryLemmas(word.c_str(), -1, lemmas->data(), capacity, text->data(), size,
                                   nullptr, 0, kFlags);
  for (int growth = 0; growth < kGrowths && answered < 1; ++growth) {
    size += kTextStep;
    text->assign(static_cast<size_t>(size), '\0');
    answered = api_->QueryLemmas(word.c_str(), -1, lemmas->data(), capacity, text->data(), size,
                                 nullptr, 0, kFlags);
  }
  if (answered < 1) return 0;
  return std::min(answered, capacity);
}

int CRussianWordForms::AnalyzeWord(std::string_view view, int mode) {
  if (!api_ && !Init(kRussian)) return 0;
  const std::string word(view);
  std::vector<MlmaruLemmaRecord> lemmas;
  std::vector<char> text;
  const int texts = QueryLemmaTexts(word, &lemmas, &text);
  if (texts <= 0) return 0;
  const int lemmaCapacity = static_cast<int>(lemmas.size());
  int grammarCapacity = kGrammarPerText * texts;
  std::vector<MlmaruGramRecord> grammar(static_cast<size_t>(grammarCapacity));
  const auto query = [&] {
    return api_->QueryLemmas(word.c_str(), -1, lemmas.data(), lemmaCapacity, text.data(),
                             static_cast<int>(text.size()), grammar.data(), grammarCapacity,
                             kFlags);
  };
  int n = query();
  for (int growth = 0; growth < kGrowths && n <= 0; ++growth) {
    grammarCapacity *= 2;
    grammar.assign(static_cast<size_t>(grammarCapacity), MlmaruGramRecord{});
    n = query();
  }
  if (n <= 0) return 0;
  n = std::min(n, lemmaCapacity);

  const char* textBegin = text.data();
  const char* textEnd = textBegin + text.size();
  const MlmaruGramRecord* grammarBegin = grammar.data();
  const MlmaruGramRecord* grammarEnd = grammarBegin + grammar.size();
  const bool numbering = (returnFormat_ & kNumberedHomonyms) && n == 2;
  for (int k = 0; k < n; ++k) {
    const MlmaruLemmaRecord& record = lemmas[static_cast<size_t>(k)];
    // The outside engine's answer is checked like any outside data.
    if (!record.lemmaText || record.lemmaText < textBegin || record.lemmaText >= textEnd) continue;
    const char* nul = std::find(record.lemmaText, textEnd, '\0');
    if (nul == textEnd) continue;
    const std::string lemma(record.lemmaText, nul);

    const auto store = [&](const std::string& readingLemma, const std::string& tag, bool plain) {
      if (mode != 0) {
        tagMap_.Set(std::string_view(tag).substr(0, MorphTag::kLength), readingLemma);
        return;
      }
      std::string shown = readingLemma;
      if (plain && numbering && tag[0] != MorphTag::kNumberPos &&
          tag[0] != MorphTag::kUnknownWordPos) {
        shown += std::to_string(k + 1);
        numbered_[shown] = NumberedLemma{tag.substr(0, MorphTag::kLength), record.lexemeId};
      }
      results_.Set(
          FormatResultLine(shown, static_cast<uint32_t>(start_), static_cast<uint32_t>(end_), tag),
          word);
    };

    if (!record.grammar) {
      std::string tag(MorphTag::kLength, MorphTag::kNotApplicable);
      tag[MorphTag::kLetterCase] = static_cast<char>(caseClass_);
      if (mode != 0) {
        tagMap_.Set(tag, lemma);
      } else {
        results_.Set(FormatResultLine(lemma, static_cast<uint32_t>(start_),
                                      static_cast<uint32_t>(end_), tag),
                     word);
      }
      continue;
    }
    if (record.grammarCount <= 0 || record.grammar < grammarBegin ||
        record.grammarCount > grammarEnd - record.grammar) {
      continue;
    }
    for (int32_t g = 0; g < record.grammarCount; ++g) {
      std::string tag(MorphTag::kLength, MorphTag::kNotApplicable);
      tag[MorphTag::kLetterCase] = static_cast<char>(caseClass_);
      GramInfoToTag(record.grammar[g], tag);
      std::string readingLemma = lemma;
      if (IsPronoun(lemma) && word[0] != Words().n && tag[MorphTag::kCase] != 'n') {
        tag[kPronounType] = 's';
      } else if (tag[0] == 'v' && tag[MorphTag::kReflexive] == 'y' && lemma.size() > 2) {
        if (lemma.ends_with(Words().tj)) readingLemma += Words().sja;
        if (lemma.ends_with(Words().ti)) readingLemma += Words().sj;
      }
      const bool applied = syntax_.Apply(readingLemma, tag, [&](std::string_view changed) {
        store(readingLemma, std::string(changed), false);
      });
      if (!applied) store(readingLemma, tag, true);
    }
  }
  return 1;
}

int CRussianWordForms::ConvertSGramInfo2MorphProp(uint32_t low, uint32_t high,
                                                  std::u16string* out) {
  constexpr uint32_t kHighByteMask = 0xFF;
  constexpr uint32_t kTopBitOfClassByte = 0x80;
  if (low == 0 && high == 0) {
    out->assign(MorphTag::kLength, u'0');
    return 1;
  }
  if ((high & ~kHighByteMask) != 0 || (low & kTopBitOfClassByte) != 0) {
    lastError_ = kInvalidHandleText;
    return kInvalidHandle;
  }
  const MlmaruGramRecord record{static_cast<uint8_t>(low), static_cast<uint8_t>(low >> 8),
                                static_cast<uint16_t>(low >> 16), static_cast<uint8_t>(high)};
  std::string tag(MorphTag::kLength, MorphTag::kNotApplicable);
  GramInfoToTag(record, tag);
  out->assign(tag.begin(), tag.end());
  return 1;
}

// ---- Forms -----------------------------------------------------------------------------

void CRussianWordForms::ReadingsIntoTagMap(const std::string& lemma, int mode) {
  const auto numbered = numbered_.find(lemma);
  if ((returnFormat_ & kNumberedHomonyms) && numbered != numbered_.end()) {
    tagMap_.Set(numbered->second.tag, lemma);
  } else {
    AnalyzeWord(lemma, mode);
  }
}

std::vector<std::string> CRussianWordForms::CallBuildForm(const char* lemma, uint32_t lexemeId,
                                                          uint16_t gramInfo, uint8_t extraMark) {
  if (!buildForm_) return {};
  std::vector<char> buffer(kFormBuffer, '\0');
  int answer = buildForm_(lemma, lexemeId, kFlags, gramInfo, extraMark, buffer.data(),
                          static_cast<int>(buffer.size()));
  for (int growth = 0; growth < kGrowths && answer < 0; ++growth) {
    buffer.assign(buffer.size() * 2, '\0');
    answer = buildForm_(lemma, lexemeId, kFlags, gramInfo, extraMark, buffer.data(),
                        static_cast<int>(buffer.size()));
  }
  if (answer <= 0) return {};
  return SplitForms(buffer, answer);
}

std::vector<std::string> CRussianWordForms::BuildForms(const std::string& tag,
                                                       const std::string& lemma) {
  SetCaseClass(lemma);
  ReadingsIntoTagMap(lemma, 2);
  bool qualified = false;
  for (const OrderedStringMap::Entry& entry : tagMap_) {
    if (entry.value != lemma || entry.key.empty()) continue;
    const char letter = entry.key[0] == 'v' && tag[0] == 'g' ? 'g' : entry.key[0];
    if (letter == tag[0]) qualified = true;
  }
  tagMap_.Clear();
  if (!qualified) return {};

  const uint16_t gramInfo = GramInfoOfTag(tag);
  const char mark = tag[25];
  const uint8_t extraMark = mark == 'y' ? 1 : mark == 'n' ? 2 : 3;
  std::vector<std::string> forms;
  if (lemma == Words().pisat) {
    for (const uint32_t id : kPisatIds) {
      std::vector<std::string> some = CallBuildForm(nullptr, id, gramInfo, extraMark);
      forms.insert(forms.end(), some.begin(), some.end());
    }
  } else if (const auto numbered = numbered_.find(lemma);
             (returnFormat_ & kNumberedHomonyms) && numbered != numbered_.end()) {
    forms = CallBuildForm(nullptr, numbered->second.lexemeId, gramInfo, extraMark);
  } else {
    forms = CallBuildForm(lemma.c_str(), 0, gramInfo, extraMark);
  }

  if (forms.size() > 1) {
    const size_t agreeing = IsPronoun(lemma) ? kAgreeingPronoun : kAgreeing;
    OrderedStringMap saved = std::move(results_);
    results_.Clear();
    for (std::string& form : forms) {
      if (form.empty()) continue;
      if (AnalyzeWord(form, 0) && !results_.Empty()) {
        bool agrees = false;
        for (const OrderedStringMap::Entry& entry : results_) {
          const std::string_view readingTag = NarrowText::TagOf(entry.key);
          if (readingTag.substr(0, agreeing) == std::string_view(tag).substr(0, agreeing)) {
            agrees = true;
          }
        }
        if (!agrees) form.clear();
      }
      results_.Clear();
      tagMap_.Clear();
    }
    results_ = std::move(saved);
  }
  return forms;
}

int CRussianWordForms::SynthesizeForm(std::string& tag, std::string_view lemmaView) {
  const std::string lemma(lemmaView);
  const std::vector<std::string> forms = BuildForms(tag, lemma);
  if (forms.empty()) return 0;
  for (const std::string& form : forms) {
    if (!form.empty()) results_.Set(WithHyphenRule(tag, lemma, form), lemma);
  }
  return 1;
}

int CRussianWordForms::EmitFormLines(const std::string& tag, const std::string& lemma) {
  const std::vector<std::string> forms = BuildForms(tag, lemma);
  if (forms.empty()) return 0;
  for (const std::string& form : forms) {
    if (form.empty()) continue;
    std::string line;
    if (IsPronoun(lemma) && form[0] != Words().n && tag[MorphTag::kCase] != 'n') {
      std::string changed = tag;
      changed[kPronounType] = 's';
      line = FormatFormLine(lemma, form, changed);
    } else if (HyphenRuleApplies(tag, lemma, form)) {
      line = FormatFormLine(lemma, form + lemma.back(), tag);
    } else {
      line = FormatFormLine(lemma, form, tag);
    }
    results_.Set(line, lemma);
  }
  return 1;
}

bool CRussianWordForms::EnumerateForms(char letter, std::string tag, const std::string& lemma) {
  using Setter = int (*)(std::string&, int);
  std::vector<Setter> nest;
  switch (letter) {
    case 'a':
      nest = {SetDegree, SetMark14, SetGender, SetNumber, SetCase, SetMark15, SetMark21};
      break;
    case 'g':
      nest = {SetTenseMood, SetKind, SetCase, SetGender, SetNumber, SetMark15, SetMark14};
      break;
    case 'm':
      nest = {SetNumber, SetCase, SetGender};
      break;
    case 'n':
    case 'p':
      nest = {SetNumber, SetCase};
      break;
    case 'v':
      nest = {SetTenseMood, SetPerson, SetGender, SetNumber};
      break;
    default:
      return false;
  }
  bool any = false;
  const std::function<void(size_t)> run = [&](size_t depth) {
    if (depth < nest.size()) {
      for (int value = 0; nest[depth](tag, value); ++value) run(depth + 1);
      return;
    }
    bool emitted = false;
    for (int mark = 0; mark <= 2 && !emitted; ++mark) {
      SetMark25(tag, mark);
      emitted = EmitFormLines(tag, lemma) == 1;
    }
    if (!emitted) return;
    any = true;
    if ((letter == 'n' || letter == 'p') && IsPronoun(lemma)) {
      tag[kPronounType] = 's';
      EmitFormLines(tag, lemma);
      tag[kPronounType] = MorphTag::kNotApplicable;
    }
  };
  run(0);
  return any;
}

int CRussianWordForms::GetLemmaForms(char letter, std::string_view lemmaView) {
  const std::string lemma(lemmaView);
  SetCaseClass(lemma);
  ReadingsIntoTagMap(lemma, 1);
  const std::vector<OrderedStringMap::Entry> entries(tagMap_.begin(), tagMap_.end());
  tagMap_.Clear();
  for (const OrderedStringMap::Entry& entry : entries) {
    if (entry.value != lemma || entry.key.size() != MorphTag::kLength) continue;
    const char entryLetter = entry.key[0] == 'v' && letter == 'g' ? 'g' : entry.key[0];
    if (entryLetter != letter) continue;
    if (std::string_view("agmnpv").find(letter) == std::string_view::npos) continue;
    std::string tag = entry.key;
    tag[0] = entryLetter;
    const bool any = EnumerateForms(letter, tag, lemma);
    if (!any && letter == 'v' && lemma.size() > 4 &&
        (lemma.ends_with(Words().tjsja) || lemma.ends_with(Words().tisj))) {
      EnumerateForms(letter, tag, lemma.substr(0, lemma.size() - 2));
    }
    break;
  }
  tagMap_.Clear();
  if (results_.Empty()) {
    std::string tag(MorphTag::kLength, MorphTag::kNotApplicable);
    tag[0] = letter;
    results_.Set(FormatFormLine(lemma, lemma, tag), lemma);
  }
  return 1;
}

int CRussianWordForms::Synthesize(std::u16string_view text, std::u16string* out) {
  if (!library_.IsLoaded()) return NotInitialized();
  std::string output;
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find(u'\n', start);
    if (end == std::u16string_view::npos) end = text.size();
    const std::u16string_view wideLine = text.substr(start, end - start);
    start = end + 1;
    // A line whose lemma the code page cannot hold adds nothing.
    std::string narrow;
    if (!ToCodePageExactly(kRussianCodePage, wideLine, &narrow)) continue;
    const std::string_view line = TrimWhiteSpace(narrow);
    const size_t space = line.rfind(' ');
    if (line.empty() || space == std::string_view::npos || space == 0) continue;
    std::string lemma(line.substr(0, space));
    const std::string tag(line.substr(space + 1));
    if (tag.size() != MorphTag::kLength) continue;
    if (IsSpecial(tag[0])) {
      output.append(lemma).push_back(' ');
      continue;
    }
    std::vector<std::string> forms = BuildForms(tag, lemma);
    if (forms.empty() && tag[0] == 'v' && lemma.size() > 4) {
      const std::string last = LowerCase(lemma.substr(lemma.size() - 4));
      if (last == Words().tjsja || last == Words().tisj) {
        lemma.resize(lemma.size() - 2);
        forms = BuildForms(tag, lemma);
      }
    }
    std::string joined;
    for (const std::string& form : forms) {
      if (form.empty()) continue;
      if (!joined.empty()) joined.push_back('/');
      joined += WithHyphenRule(tag, lemma, form);
    }
    output.append(joined).push_back(' ');
  }
  results_.Clear();
  *out = FromCodePageText(TrimWhiteSpace(output));
  return 1;
}

int CRussianWordForms::SynthesizeOtherPOS(std::u16string_view text, std::u16string* out) {
  std::string buffer;
  if (!ToCodePageExactly(kRussianCodePage, text, &buffer)) return 0;
  buffer.push_back('\n');
  std::string output;
  NarrowText::ForEachLine(buffer, [&](std::string_view rawLine) {
    const std::string_view line = TrimWhiteSpace(rawLine);
    if (line.empty()) return;
    std::vector<std::string_view> words;
    size_t pos = 0;
    while (words.size() < 3 && pos < line.size()) {
      while (pos < line.size() && line[pos] == ' ') ++pos;
      const size_t wordStart = pos;
      while (pos < line.size() && line[pos] != ' ') ++pos;
      if (pos > wordStart) words.push_back(line.substr(wordStart, pos - wordStart));
    }
    if (words.size() < 3 || words[1].size() != 1 || words[2].size() != MorphTag::kLength) return;
    if (IsSpecial(words[2][0])) {
      output.append(words[0]).push_back(' ');
      return;
    }
    std::string tag(words[2]);
    SynthesizeForm(tag, words[0]);
    bool first = true;
    for (const OrderedStringMap::Entry& entry : results_) {
      if (!first) output.push_back('/');
      first = false;
      output += entry.key;
    }
    output.push_back(' ');
    results_.Clear();
  });
  *out = FromCodePageText(TrimWhiteSpace(output));
  return 1;
}

int CRussianWordForms::NormalformsForWord(std::u16string_view word, std::u16string* out) {
  if (!library_.IsLoaded()) return NotInitialized();
  if (!api_ && !Init(kRussian)) return 0;
  std::string narrow;
  if (!ToCodePageExactly(kRussianCodePage, word, &narrow)) return 0;
  std::vector<MlmaruLemmaRecord> lemmas;
  std::vector<char> text;
  const int count = QueryLemmaTexts(narrow, &lemmas, &text);
  if (count <= 0) return 0;
  const char* textEnd = text.data() + text.size();
  std::string joined;
  for (int k = 0; k < count; ++k) {
    const char* lemma = lemmas[static_cast<size_t>(k)].lemmaText;
    if (!lemma || lemma < text.data() || lemma >= textEnd) continue;
    const char* nul = std::find(lemma, textEnd, '\0');
    if (nul == textEnd) continue;
    joined.append(lemma, nul).push_back('|');
  }
  *out = FromCodePageText(joined);
  return 1;
}

}  // namespace Ondrix
