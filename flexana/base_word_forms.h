// The abstract word-forms engine of the morphology server: what every language shares (the
// text pipeline, synthesis and form listing, the XML documents) around the language-specific
// operations that each concrete engine supplies.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "flexana/character_tables.h"
#include "flexana/ordered_string_map.h"
#include "flexana/property_table.h"
#include "platform/wintypes.h"

namespace Ondrix {

class WordFormDocument;

// Every operation works on narrow text in the language's code page; the public operations
// take and give UTF-16 and convert at their edges. An operation that fails leaves a text in
// LastError() and returns 0.
class CBaseWordForms {
 public:
  // How a line is read: an analysis line "lemma start end 0000 tag" or a form line
  // "lemma form 0000 tag".
  enum class LineMode { kAnalysis, kForm };

  CBaseWordForms() = default;
  CBaseWordForms(const CBaseWordForms&) = delete;
  CBaseWordForms& operator=(const CBaseWordForms&) = delete;

  // The virtual slots, in this order.
  virtual ~CBaseWordForms();
  // Sets the language (code page, tables, phrases, property table); 1 on success.
  virtual int Init(LCID lcid) = 0;
  // Releases the language data.
  virtual void Terminate() = 0;
  // The result lines of every token, grouped by start offset in ascending order. 1.
  virtual int Analyze(std::u16string_view text, std::u16string* out);
  // As Analyze, masculine readings before feminine ones within a group; *count is the
  // number of groups plus the number of lines whose lemma ends in '.'. 1.
  virtual int Analyze2(std::u16string_view text, std::u16string* out, LONG* count);
  // Lines "lemma tag": the forms of each line joined by '/', the lines' groups by ' '. 1.
  virtual int Synthesize(std::u16string_view text, std::u16string* out);
  // Adds the form lines of a lemma of a part of speech; 1 when forms were added.
  virtual int GetLemmaForms(char letter, std::string_view lemma) = 0;
  // Adds the forms of a lemma for a 28-character tag (which the engine may change) as result
  // keys with the lemma as value; 1 when forms were added.
  virtual int SynthesizeForm(std::string& tag, std::string_view lemma) = 0;
  virtual int SynthesizeOtherPOS(std::u16string_view word, std::u16string* out) = 0;
  virtual int NormalformsForWord(std::u16string_view word, std::u16string* out) = 0;
  virtual void SetReturnFormat(int value);
  virtual int GetReturnFormat() const;
  // Adds one result line per reading of a code-page word (offsets from the engine's fields,
  // the word as value); mode 0 is the analysis of the pipeline. 1 when readings were found.
  virtual int AnalyzeWord(std::string_view word, int mode) = 0;
  virtual int ParseText(std::u16string_view text, std::u16string* out);
  virtual int ConvertTagString2MorphProp(std::u16string_view text, std::u16string* out);
  virtual int ConvertSGramInfo2MorphProp(uint32_t low, uint32_t high, std::u16string* out);

  // Form lines "lemma form 0000 tag" of input lines "lemma letter". 1.
  int GetAllForms(std::u16string_view text, std::u16string* out);
  // The MORPHOLOGY document of an analysis, or of a form listing. 1.
  int AnalyzeXML(std::u16string_view text, std::u16string* out);
  int GetAllFormsXML(std::u16string_view text, std::u16string* out);
  // The word-form document of an analysis, or of a form listing; 0 when no document can be
  // made.
  int AnalyzeXML2(std::u16string_view text, std::u16string* out);
  int GetAllFormsXML2(std::u16string_view text, std::u16string* out);

  const std::string& LastError() const { return lastError_; }
  LCID LanguageId() const { return lcid_; }

  // The result line "lemma start end 0000 tag\n": offsets of at least three digits, at most
  // 28 characters of the tag.
  static std::string FormatResultLine(std::string_view lemma, uint32_t start, uint32_t end,
                                      std::string_view tag);
  // The form line "lemma form 0000 tag\n" with at most 28 characters of the tag.
  static std::string FormatFormLine(std::string_view lemma, std::string_view form,
                                    std::string_view tag);

 protected:
  // Lines of one start offset, in result-map order; groups in ascending start order.
  using LineGroups = std::map<std::string, std::vector<const OrderedStringMap::Entry*>>;

  static constexpr int kNumberedHomonyms = 0x10;  // ReturnFormat bit: homonym lemmas carry a digit

  // Code-page text of the engine's language, and back.
  std::string ToCodePageText(std::u16string_view text) const;
  std::u16string FromCodePageText(std::string_view text) const;

  void SetCharacterTables(const CharacterTables& tables) { tables_ = tables; }
  void SetMultiWordList(std::span<const std::string> phrases);
  // Loads the property table from a file in the engine's code page; without a readable file
  // the engine has none. True when loaded.
  bool LoadPropertyTable(const std::string& path);

  // The pipeline's pieces.
  // Fills the result map with the readings of every token of the text.
  // Cost: O(n × p) for the multi-word join (p phrases), then one AnalyzeWord per token piece.
  void AnalyzeText(std::u16string_view text);
  // The line of a special tag ('-' unknown, 'd' number, 't' punctuation) with the current
  // offsets; the token is lemma and value.
  void AddSpecialLine(char kind, std::string_view token);
  void SetCaseClass(std::string_view word);
  // 'f': a lower-case first letter becomes upper case; 'u': every lower-case letter does.
  void ApplyCaseClass(std::string& text, int caseClass) const;
  // Each cuts its part off the token and returns it.
  std::string SplitLeadingDigits(std::string& token) const;
  std::string SplitLeadingPunct(std::string& token) const;
  std::string SplitTrailingPunct(std::string& token) const;
  static std::string RemoveUnitSeparators(std::string_view token);
  bool HasNoLetterOrDigit(std::string_view token) const;
  // Lines whose start field has exactly three digits, grouped by it. Cost: O(n log g).
  LineGroups GroupByStart() const;

  // The property table's answers; each 0 without a table, else 1 when it knew the key.
  int AddPropertyReadings(std::string_view token);
  int AddPropertySynthesis(std::string_view tag, std::string_view lemma);
  int AddPropertyLemmaForms(char letter, std::string_view lemma);

  // Sets "This function is not imlemented for this language" and returns 0.
  int NotImplemented();

  // Fills the result map with the form lines of input lines "lemma letter".
  void ParseLemmaLines(std::u16string_view text);

  // One wordform element of the MORPHOLOGY document; empty for a line with too few fields.
  // The MORPHOLOGY document of the result map's lines; empties the maps.
  std::u16string TakeMorphologyDocument(LineMode mode);
  std::u16string FormatWordformXml(std::string_view line, LineMode mode,
                                   std::string_view surface) const;
  // Adds one reading to the word-form document under its current parent.
  void AddFormToDom(WordFormDocument& document, std::u16string_view line, LineMode mode,
                    std::u16string_view surface) const;

  // The fields, in the engine's order.
  std::string lastError_;
  LCID lcid_ = 0;
  OrderedStringMap tagMap_;  // 28-character tag → lemma
  UINT codePage_ = 0;
  int32_t start_ = 0;           // offsets of the token being analysed: code-page bytes of the whole
  int32_t end_ = 0;             // input; the end is the token's last byte
  int32_t caseClass_ = 'l';     // 'l', 'f' or 'u' of the word being analysed
  OrderedStringMap results_;    // output line → surface word, lemma or form's lemma
  OrderedStringMap overrides_;  // property readings of the current analysis → surface word
  std::unique_ptr<CPropertyTable> properties_;
  int32_t returnFormat_ = 0;
  CharacterTables tables_ = DefaultCharacterTables();
  std::span<const std::string> multiWords_;
  size_t fewestPhraseSpaces_ = 0;  // a text with fewer spaces holds no phrase of the list

 private:
  struct PendingWord;

  bool IsLetter(char c) const;
  bool IsUpperCase(char c) const;
  bool IsPunctuation(char c) const;
  void JoinMultiWords(std::string& buffer) const;
  void AnalyzeToken(std::string_view token, int32_t tokenStart, int32_t tokenEnd,
                    PendingWord* pending);
  // Writes the 'd' line of a number cut off the front of rest; false when nothing remains.
  bool CutNumber(std::string& rest, int32_t tokenEnd);
  std::string JoinSynthesizedForms(std::string_view lemma) const;
  void MergeOverrides();
  void ClearMaps();
};

}  // namespace Ondrix
