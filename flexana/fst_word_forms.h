// The transducer word-forms engine of German, English, French, Latvian and Lithuanian: three
// lexicon transducers (analysis, synthesis, all forms) loaded from its data folder on first use.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "flexana/base_word_forms.h"

namespace Ondrix {

class CFstLexicon;

// A single-byte code page and UTF-8 through tables made once from the platform's conversions.
// A text with anything the tables do not give exactly (a byte that does not decode to one
// character, malformed UTF-8, a character that does not round-trip) is refused, and the
// caller uses the general conversion, so the result is always the same.
class CodePageUtf8Tables {
 public:
  explicit CodePageUtf8Tables(UINT codePage);
  // False (with *out unspecified) when the general conversion must do it.
  bool ToUtf8(std::string_view text, std::string* out) const;
  bool FromUtf8(std::string_view text, std::string* out) const;

 private:
  static constexpr uint16_t kNone = 0xFFFF;
  std::array<std::string, 256> utf8_;
  std::array<uint16_t, 0x800> byCodePoint_;  // the one- and two-byte characters
};

class CFSTWordForms : public CBaseWordForms {
 public:
  // AnalyzeWord's mode that only asks whether some reading is a verb.
  static constexpr int kVerbQuery = 4;

  // Lexicons and the property table come from the folder of the library that holds the engine.
  CFSTWordForms();
  // The same from another folder (for tests of the engine itself).
  explicit CFSTWordForms(std::filesystem::path dataFolder);
  ~CFSTWordForms() override;

  // Code page, property table, phrases, character tables and letter pairs; loads no lexicon.
  // Always 1.
  int Init(LCID lcid) override;
  // Drops the three lexicons; the next operation that needs one loads it again (one that
  // failed, once its files have changed).
  void Terminate() override;
  int GetLemmaForms(char letter, std::string_view lemma) override;
  int SynthesizeForm(std::string& tag, std::string_view lemma) override;
  int SynthesizeOtherPOS(std::u16string_view word, std::u16string* out) override;
  // "lemma1|lemma2|\n" of the word's readings, repeats and homonym digits kept.
  int NormalformsForWord(std::u16string_view word, std::u16string* out) override;
  int AnalyzeWord(std::string_view word, int mode) override;

  // True when the lexicon is (now) loaded. After a failure the files are read again only once
  // their size or modification time has changed.
  bool LoadAnalysisLexicon();
  bool LoadSynthesisLexicon();
  bool LoadFormsLexicon();

  // The UTF-8 word with its letters lowered (the first one only when lowerFirst), or false when
  // its first character is not one of the upper-case letters of the letter pairs.
  bool LowerCase(std::string_view word, bool lowerFirst, std::string* lowered) const;
  // A German finite verb form with a separable prefix becomes "rest_prefix" when the rest is a
  // verb; any other form comes back unchanged. Code-page text.
  std::string SeparateGermanVerbPrefix(std::string_view form, std::string_view tag);

 private:
  bool LoadLexicon(std::unique_ptr<CFstLexicon>& lexicon, std::string_view fstEnding,
                   std::string_view symbolEnding);
  // Looks the UTF-8 word up as written, then (when not found) all-lower and with its first
  // letter kept; when found as written and the case class is 'f', adds the all-lower lines.
  // Appends the lines to *lines; false when nothing was found.
  bool LookupWithCaseVariants(const std::string& utf8, std::string* lines) const;
  // Code-page text of the language to UTF-8 and back, as CodePageToUtf8 and Utf8ToCodePage.
  std::string ToUtf8(std::string_view text) const;
  std::string FromUtf8(std::string_view text) const;

  std::filesystem::path dataFolder_;
  std::map<std::string, std::string, std::less<>> lowerOfUpper_;  // UTF-8 letter pairs
  std::unique_ptr<CFstLexicon> analysis_;
  std::unique_ptr<CFstLexicon> synthesis_;
  std::unique_ptr<CFstLexicon> forms_;
  std::unique_ptr<const CodePageUtf8Tables> utf8Tables_;  // of the code page, made at Init
  // Transducer path -> size and modification time of the lexicon's files when it failed.
  std::map<std::string, std::string> failedLoads_;
};

// Code-page text to UTF-8 and back, through UTF-16; characters the target code page lacks
// become '?'.
std::string CodePageToUtf8(UINT codePage, std::string_view text);
std::string Utf8ToCodePage(UINT codePage, std::string_view text);

}  // namespace Ondrix
