// A word-forms engine for the tests of the base class: it answers from small tables given in
// UTF-8 and sets up its language as the transducer engine does.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "flexana/base_word_forms.h"
#include "flexana/multi_words.h"
#include "platform/locale.h"

namespace Ondrix::Testing {

class TestWordForms : public CBaseWordForms {
 public:
  // The helpers of the pipeline, open to the tests.
  using CBaseWordForms::AddPropertyLemmaForms;
  using CBaseWordForms::AddPropertyReadings;
  using CBaseWordForms::AddPropertySynthesis;
  using CBaseWordForms::ApplyCaseClass;
  using CBaseWordForms::FormatWordformXml;
  using CBaseWordForms::HasNoLetterOrDigit;
  using CBaseWordForms::RemoveUnitSeparators;
  using CBaseWordForms::SetCaseClass;
  using CBaseWordForms::SetCharacterTables;
  using CBaseWordForms::SplitLeadingDigits;
  using CBaseWordForms::SplitLeadingPunct;
  using CBaseWordForms::SplitTrailingPunct;
  using CBaseWordForms::ToCodePageText;

  explicit TestWordForms(int initialReturnFormat = 0) { returnFormat_ = initialReturnFormat; }

  // Code page, character tables and phrases of the language; the property table from
  // "<lcid>.txt" in the folder given to SetDataFolder, when there is one.
  int Init(LCID lcid) override {
    lcid_ = lcid;
    codePage_ = AnsiCodePageOf(lcid);
    const bool baltic = lcid == kLatvian || lcid == kLithuanian;
    SetCharacterTables(baltic ? BalticCharacterTables() : DefaultCharacterTables());
    SetMultiWordList(MultiWordList(lcid));
    if (!dataFolder_.empty()) {
      LoadPropertyTable((dataFolder_ / (std::to_string(lcid) + ".txt")).string());
    }
    return 1;
  }
  void Terminate() override { readings_.clear(); }

  void SetDataFolder(std::filesystem::path folder) { dataFolder_ = std::move(folder); }

  // Table entries in UTF-8; give them after Init, which fixes the code page.
  void AddReading(std::string_view word, std::string_view lemma, std::string_view tag) {
    readings_[Bytes(word)].push_back({Bytes(lemma), std::string(tag)});
  }
  void AddForm(std::string_view lemma, std::string_view form, std::string_view tag) {
    forms_[Bytes(lemma)].push_back({Bytes(form), std::string(tag)});
  }

  // The words the pipeline asked about, in code-page bytes.
  const std::vector<std::string>& AskedWords() const { return asked_; }
  std::string Bytes(std::string_view utf8) const { return ToCodePageText(Utf8ToUtf16(utf8)); }
  bool ResultMapIsEmpty() const { return results_.Empty() && overrides_.Empty(); }
  int CaseClass() const { return caseClass_; }

  int AnalyzeWord(std::string_view word, int mode) override {
    asked_.emplace_back(word);
    const auto found = readings_.find(std::string(word));
    if (found == readings_.end() || mode != 0) return found != readings_.end();
    for (const auto& [lemma, tag] : found->second) {
      results_.Set(
          FormatResultLine(lemma, static_cast<uint32_t>(start_), static_cast<uint32_t>(end_), tag),
          word);
    }
    return 1;
  }

  int GetLemmaForms(char letter, std::string_view lemma) override {
    int added = 0;
    for (const auto& [form, tag] : FormsOf(lemma)) {
      if (tag.empty() || tag[0] != letter) continue;
      results_.Set(FormatFormLine(lemma, form, tag), lemma);
      added = 1;
    }
    return added;
  }

  int SynthesizeForm(std::string& tag, std::string_view lemma) override {
    int added = 0;
    for (const auto& [form, formTag] : FormsOf(lemma)) {
      if (formTag != tag) continue;
      results_.Set(form, lemma);
      added = 1;
    }
    return added;
  }

  int SynthesizeOtherPOS(std::u16string_view, std::u16string*) override { return 0; }
  int NormalformsForWord(std::u16string_view, std::u16string*) override { return 0; }

 private:
  static constexpr LCID kLatvian = 1062;
  static constexpr LCID kLithuanian = 1063;

  struct Entry {
    std::string text;  // lemma of a reading, or a form
    std::string tag;
  };

  const std::vector<Entry>& FormsOf(std::string_view lemma) const {
    static const std::vector<Entry> none;
    const auto found = forms_.find(std::string(lemma));
    return found == forms_.end() ? none : found->second;
  }

  std::filesystem::path dataFolder_;
  std::map<std::string, std::vector<Entry>> readings_;
  std::map<std::string, std::vector<Entry>> forms_;
  std::vector<std::string> asked_;
};

}  // namespace Ondrix::Testing
