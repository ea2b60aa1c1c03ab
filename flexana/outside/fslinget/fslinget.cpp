// Our stand-in for the outside Estonian engine: look-ups in the table of fslinget.lex, with a
// call log that tests read through StubCallLog.
#include <unicode/ustring.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "flexana/outside/fslinget/fslinget_lexicon.h"
#include "flexana/outside/fslinget_api.h"
#include "platform/files.h"
#include "platform/locale.h"

namespace {

using Ondrix::Fslinget::LexiconLine;

constexpr size_t kMaxLexiconBytes = size_t{64} << 20;
constexpr std::u16string_view kVerb = u"V";
constexpr std::u16string_view kVerbEnding = u"ma";
constexpr std::u16string_view kClitics[] = {u"gi", u"ki"};

std::string& CallLog() {
  static std::string log;
  return log;
}

void Log(const std::string& line) { CallLog().append(line).push_back('\n'); }

std::string Utf8(std::u16string_view text) { return Ondrix::Utf16ToUtf8(text); }

std::u16string LowerCase(std::u16string_view text) {
  std::u16string lower(text.size() * 2 + 1, u'\0');
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = u_strToLower(
      reinterpret_cast<UChar*>(lower.data()), static_cast<int32_t>(lower.size()),
      reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()), "", &status);
  if (U_FAILURE(status)) return std::u16string(text);
  lower.resize(static_cast<size_t>(length));
  return lower;
}

std::u16string WithoutMarks(std::u16string_view lemma) {
  std::u16string plain;
  for (const char16_t c : lemma) {
    if (c != u'+' && c != u'=' && c != u'_') plain.push_back(c);
  }
  return plain;
}

std::u16string Trim(std::u16string_view text) {
  while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
  return std::u16string(text);
}

class Word final : public IFSWord {
 public:
  Word(std::u16string lemma, std::u16string ending, std::u16string clitic, std::u16string pos,
       std::u16string codes)
      : fields_{std::move(lemma), std::move(ending), std::move(clitic), std::move(pos),
                std::move(codes)} {}
  const char16_t* Lemma() const override { return fields_[0].c_str(); }
  const char16_t* Ending() const override { return fields_[1].c_str(); }
  const char16_t* Clitic() const override { return fields_[2].c_str(); }
  const char16_t* PartOfSpeech() const override { return fields_[3].c_str(); }
  const char16_t* FormCodes() const override { return fields_[4].c_str(); }

 private:
  std::u16string fields_[5];
};

class Linguistic final : public IFSLinguistic {
 public:
  explicit Linguistic(std::vector<LexiconLine> lines) : lines_(std::move(lines)) {
    for (size_t i = 0; i < lines_.size(); ++i) {
      const LexiconLine& line = lines_[i];
      std::u16string surface = line.stem;
      if (line.ending != Ondrix::Fslinget::kNoEnding) surface += line.ending;
      bySurface_[surface].push_back(i);
      std::u16string lemma = WithoutMarks(line.lemma);
      if (line.partOfSpeech == kVerb) lemma += kVerbEnding;
      byLexeme_[lemma + u'\t' + line.partOfSpeech].push_back(i);
    }
  }

  void Destroy() override {
    Log("Destroy");
    delete this;
  }

  int Analyse(const char16_t* word) override {
    analysis_.clear();
    const std::u16string text = word ? std::u16string(word) : std::u16string();
    Log("Analyse " + Utf8(text));
    std::u16string clitic;
    const std::vector<size_t>* found = Lookup(text);
    if (!found) {
      for (const std::u16string_view candidate : kClitics) {
        if (text.size() > candidate.size() && text.ends_with(candidate)) {
          found = Lookup(text.substr(0, text.size() - candidate.size()));
          if (found) {
            clitic = candidate;
            break;
          }
        }
      }
    }
    if (!found) return 1;
    // One record per (lemma, POS), in order of first appearance; the codes of all its lines.
    std::vector<std::u16string> keys;
    std::unordered_map<std::u16string, size_t> recordOf;
    std::vector<std::vector<std::u16string>> codes;
    std::vector<size_t> firstLine;
    for (const size_t i : *found) {
      const LexiconLine& line = lines_[i];
      const std::u16string key = line.lemma + u'\t' + line.partOfSpeech;
      auto [it, added] = recordOf.emplace(key, keys.size());
      if (added) {
        keys.push_back(key);
        codes.emplace_back();
        firstLine.push_back(i);
      }
      std::vector<std::u16string>& list = codes[it->second];
      if (!line.code.empty() && std::find(list.begin(), list.end(), line.code) == list.end()) {
        list.push_back(line.code);
      }
    }
    for (size_t r = 0; r < keys.size(); ++r) {
      const LexiconLine& line = lines_[firstLine[r]];
      std::u16string joined;
      for (const std::u16string& code : codes[r]) {
        if (!joined.empty()) joined += u", ";
        joined += code;
      }
      analysis_.emplace_back(line.lemma, line.ending, clitic, line.partOfSpeech, joined);
    }
    return 0;
  }

  const IFSWord* GetAnalysis(int index) override { return At(analysis_, index); }

  int Synthesise(const IFSWord* request) override {
    synthesis_.clear();
    if (!request) return 1;
    const std::u16string lemma = request->Lemma();
    const std::u16string clitic = request->Clitic();
    const std::u16string pos = request->PartOfSpeech();
    const std::u16string codes = request->FormCodes();
    Log("Synthesise " + Utf8(lemma) + "|" + Utf8(clitic) + "|" + Utf8(pos) + "|" + Utf8(codes));
    const auto lexeme = byLexeme_.find(lemma + u'\t' + pos);
    if (lexeme == byLexeme_.end()) return 1;
    std::vector<std::u16string> wanted;
    size_t start = 0;
    for (;;) {
      const size_t comma = codes.find(u',', start);
      const std::u16string piece = Trim(std::u16string_view(codes).substr(start, comma - start));
      if (!piece.empty() && std::find(wanted.begin(), wanted.end(), piece) == wanted.end()) {
        wanted.push_back(piece);
      }
      if (comma == std::u16string::npos) break;
      start = comma + 1;
    }
    if (wanted.empty()) wanted.emplace_back();
    for (const std::u16string& code : wanted) {
      for (const size_t i : lexeme->second) {
        const LexiconLine& line = lines_[i];
        if (line.code == code) synthesis_.emplace_back(line.stem, line.ending, clitic, pos, code);
      }
    }
    return synthesis_.empty() ? 1 : 0;
  }

  const IFSWord* GetSynthesis(int index) override { return At(synthesis_, index); }

 private:
  ~Linguistic() = default;

  static const IFSWord* At(const std::vector<Word>& records, int index) {
    return index >= 0 && static_cast<size_t>(index) < records.size() ? &records[index] : nullptr;
  }

  const std::vector<size_t>* Lookup(const std::u16string& word) const {
    if (word.empty()) return nullptr;
    if (const auto exact = bySurface_.find(word); exact != bySurface_.end()) return &exact->second;
    const auto lower = bySurface_.find(LowerCase(word));
    return lower == bySurface_.end() ? nullptr : &lower->second;
  }

  std::vector<LexiconLine> lines_;
  std::unordered_map<std::u16string, std::vector<size_t>> bySurface_;
  std::unordered_map<std::u16string, std::vector<size_t>> byLexeme_;  // "lemma\tPOS"
  std::vector<Word> analysis_;
  std::vector<Word> synthesis_;
};

[[maybe_unused]] IFSLinguistic* Create(const char16_t* lexiconPath) {
  const std::string path = lexiconPath ? Utf8(lexiconPath) : std::string();
  std::string text, error;
  std::vector<LexiconLine> lines;
  if (path.empty() || !Ondrix::ReadWholeFile(path, kMaxLexiconBytes, &text, &error)) {
    Log("Create null");
    return nullptr;
  }
  if (!Ondrix::Fslinget::ParseLexicon(text, &lines, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    Log("Create null");
    return nullptr;
  }
  Log("Create " + path.substr(path.rfind('/') + 1));
  return new Linguistic(std::move(lines));
}

}  // namespace

#ifndef FSLINGET_WITHOUT_CREATE
FSLINGET_EXPORT IFSLinguistic* CreateFSLinguistic(const char16_t* lexiconPath) {
  try {
    return Create(lexiconPath);
  } catch (...) {
    return nullptr;
  }
}
#endif

// Test exports: the calls since the last clear, one line each.
FSLINGET_EXPORT const char* StubCallLog() { return CallLog().c_str(); }
FSLINGET_EXPORT void StubClearLog() { CallLog().clear(); }
