// Our stand-in for the outside Russian engine: hashed look-ups in the table of morphrus.lex
// (found beside this library), with a call log that tests read through StubCallLog.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/morph_tag.h"
#include "flexana/outside/morphrus/morphrus_lexicon.h"
#include "flexana/outside/morphrus_api.h"
#include "flexana/russian_tags.h"
#include "platform/files.h"
#include "platform/locale.h"
#include "platform/paths.h"

namespace {

using Ondrix::Morphrus::FormLine;
using Ondrix::Morphrus::LowerCase1251;

constexpr size_t kMaxLexiconBytes = size_t{64} << 20;
constexpr int kLoadFailed = 1;
constexpr uint8_t kAnyMark = 3;

std::string& CallLog() {
  static std::string log;
  return log;
}

void Log(const std::string& line) { CallLog().append(line).push_back('\n'); }

std::string Utf8(std::string_view cp1251) {
  std::u16string wide;
  Ondrix::FromCodePage(1251, cp1251, &wide);
  return Ondrix::Utf16ToUtf8(wide);
}

// Position 0 of the line's tag; 'g' for a verb with a participle kind.
char LetterOf(const FormLine& line) {
  std::string tag(Ondrix::MorphTag::kLength, '0');
  const MlmaruGramRecord record{line.classAndFlag, 0, line.info, line.mark25};
  Ondrix::RussianTags::GramInfoToTag(record, tag);
  return tag[0];
}

uint16_t MaskOf(char letter) {
  switch (letter) {
    case 'a':
      return 0xFFC0;
    case 'g':
      return 0xFF67;
    case 'm':
      return 0x7E00;
    case 'n':
    case 'p':
      return 0x7800;
    case 'v':
      return 0x8E1F;
    default:
      return 0;
  }
}

int MarkOf(const FormLine& line) {
  if (line.mark25 == 1 || line.mark25 == 2) return line.mark25;
  switch (line.classAndFlag & 0x3F) {
    case 8:
    case 11:
    case 12:
    case 14:
    case 17:
    case 20:
    case 22:
      return 1;
    case 7:
    case 10:
    case 13:
    case 16:
    case 19:
    case 21:
    case 23:
    case 24:
      return 2;
    default:
      return 0;
  }
}

class Engine final : public IMlmaruApi {
 public:
  bool Load(const std::string& path) {
    std::string text, error;
    std::vector<FormLine> lines;
    if (!Ondrix::ReadWholeFile(path, kMaxLexiconBytes, &text, &error)) return false;
    if (!Ondrix::Morphrus::ParseLexicon(text, &lines, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return false;
    }
    lines_ = std::move(lines);
    byForm_.clear();
    byLemma_.clear();
    byId_.clear();
    for (size_t i = 0; i < lines_.size(); ++i) {
      byForm_[LowerCase1251(lines_[i].form)].push_back(i);
      byLemma_[LowerCase1251(lines_[i].lemma)].push_back(i);
      byId_[lines_[i].lexemeId].push_back(i);
    }
    return true;
  }

  int Reserved0() override { return -1; }
  int Reserved1() override { return -1; }
  int Reserved2() override { return -1; }

  int QueryLemmas(const char* word, int wordLength, MlmaruLemmaRecord* lemmas, int lemmaCapacity,
                  char* text, int textSize, MlmaruGramRecord* grammar, int grammarCapacity,
                  unsigned flags) override {
    const std::string bytes = !word            ? std::string()
                              : wordLength < 0 ? std::string(word)
                                               : std::string(word, static_cast<size_t>(wordLength));
    const int result =
        Query(bytes, lemmas, lemmaCapacity, text, textSize, grammar, grammarCapacity);
    Log("QueryLemmas " + Utf8(bytes) + " " + std::to_string(lemmaCapacity) + " " +
        std::to_string(textSize) + " " + std::to_string(grammarCapacity) + " " +
        std::to_string(flags) + " -> " + std::to_string(result));
    return result;
  }

  int16_t BuildForms(const char* lemma, uint32_t lexemeId, uint16_t gramInfo, uint8_t extraMark,
                     char* out, int outSize) const {
    const std::vector<size_t>* selected = nullptr;
    if (lemma) {
      const auto found = byLemma_.find(LowerCase1251(lemma));
      if (found != byLemma_.end()) selected = &found->second;
    } else {
      const auto found = byId_.find(lexemeId);
      if (found != byId_.end()) selected = &found->second;
    }
    if (!selected) return 0;
    std::vector<std::string> forms;
    for (const size_t i : *selected) {
      const FormLine& line = lines_[i];
      if (!line.hasGrammar) continue;
      if ((line.info & MaskOf(LetterOf(line))) != gramInfo) continue;
      if (extraMark != kAnyMark && extraMark != MarkOf(line)) continue;
      if (std::find(forms.begin(), forms.end(), line.form) == forms.end()) {
        forms.push_back(line.form);
      }
    }
    size_t needed = 0;
    for (const std::string& form : forms) needed += form.size() + 1;
    if (!out || outSize < 0 || needed > static_cast<size_t>(outSize)) return forms.empty() ? 0 : -1;
    for (const std::string& form : forms) {
      std::memcpy(out, form.c_str(), form.size() + 1);
      out += form.size() + 1;
    }
    return static_cast<int16_t>(forms.size());
  }

 private:
  int Query(const std::string& word, MlmaruLemmaRecord* lemmas, int lemmaCapacity, char* text,
            int textSize, MlmaruGramRecord* grammar, int grammarCapacity) const {
    const auto found = byForm_.find(LowerCase1251(word));
    if (found == byForm_.end()) return 0;
    // Lexemes in order of first appearance, each with its matching lines.
    std::vector<uint32_t> ids;
    std::unordered_map<uint32_t, std::vector<size_t>> linesOf;
    for (const size_t i : found->second) {
      auto [it, added] = linesOf.try_emplace(lines_[i].lexemeId);
      if (added) ids.push_back(lines_[i].lexemeId);
      it->second.push_back(i);
    }
    size_t textNeeded = 0;
    size_t records = 0;
    for (const uint32_t id : ids) {
      const std::vector<size_t>& matched = linesOf[id];
      textNeeded += lines_[matched.front()].lemma.size() + 1;
      if (lines_[matched.front()].hasGrammar) records += matched.size();
    }
    const bool hasText = text && textSize > 0;
    const bool hasGrammar = grammar && grammarCapacity > 0;
    if (!lemmas || ids.size() > static_cast<size_t>(std::max(lemmaCapacity, 0)) ||
        (hasText && textNeeded > static_cast<size_t>(textSize)) ||
        (hasGrammar && records > static_cast<size_t>(grammarCapacity))) {
      return -1;
    }
    for (size_t k = 0; k < ids.size(); ++k) {
      const std::vector<size_t>& matched = linesOf[ids[k]];
      const FormLine& first = lines_[matched.front()];
      MlmaruLemmaRecord& record = lemmas[k];
      record = MlmaruLemmaRecord{ids[k], nullptr, nullptr, 0};
      if (hasText) {
        std::memcpy(text, first.lemma.c_str(), first.lemma.size() + 1);
        record.lemmaText = text;
        text += first.lemma.size() + 1;
      }
      if (!first.hasGrammar) continue;
      record.grammarCount = static_cast<int32_t>(matched.size());
      if (hasGrammar) {
        record.grammar = grammar;
        for (const size_t i : matched) {
          *grammar++ =
              MlmaruGramRecord{lines_[i].classAndFlag, 0, lines_[i].info, lines_[i].mark25};
        }
      }
    }
    return static_cast<int>(ids.size());
  }

  std::vector<FormLine> lines_;
  std::unordered_map<std::string, std::vector<size_t>> byForm_;
  std::unordered_map<std::string, std::vector<size_t>> byLemma_;
  std::unordered_map<uint32_t, std::vector<size_t>> byId_;
};

Engine& TheEngine() {
  static Engine engine;  // process-wide; goes with the library
  return engine;
}

void AnchorOfThisLibrary() {}

[[maybe_unused]] int LoadApi(IMlmaruApi** api) {
  const std::filesystem::path folder =
      Ondrix::LibraryFolderOf(reinterpret_cast<const void*>(&AnchorOfThisLibrary));
  if (!api || !TheEngine().Load((folder / "morphrus.lex").string())) return kLoadFailed;
  *api = &TheEngine();
  return 0;
}

}  // namespace

#ifndef MORPHRUS_WITHOUT_LOAD
MORPHRUS_EXPORT int mlmaruLoadMbAPI(IMlmaruApi** api) {
  int result = kLoadFailed;
  try {
    result = LoadApi(api);
  } catch (...) {
  }
  Log("LoadMbAPI -> " + std::to_string(result));
  return result;
}
#endif

#ifndef MORPHRUS_WITHOUT_BUILD
MORPHRUS_EXPORT int16_t mlmaruBuildFormGI(const char* lemma, uint32_t lexemeId, unsigned flags,
                                          uint16_t gramInfo, uint8_t extraMark, char* out,
                                          int outSize) {
  int16_t result = 0;
  try {
    result = TheEngine().BuildForms(lemma, lexemeId, gramInfo, extraMark, out, outSize);
  } catch (...) {
  }
  Log("BuildFormGI " + (lemma ? Utf8(lemma) : std::string("-")) + " " + std::to_string(lexemeId) +
      " " + std::to_string(flags) + " " + std::to_string(gramInfo) + " " +
      std::to_string(extraMark) + " " + std::to_string(outSize) + " -> " + std::to_string(result));
  return result;
}
#endif

// Test exports: the calls since the last clear, one line each.
MORPHRUS_EXPORT const char* StubCallLog() { return CallLog().c_str(); }
MORPHRUS_EXPORT void StubClearLog() { CallLog().clear(); }
