// The browser program's client of one dictionary profile: it connects to the profile on first
// use and turns lookup results and the profile description into the documents the pages show.
// Engine thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/interfaces.h"
#include "lexiscope/engine/title_list.h"
#include "lexiscope/engine/xml/stylesheet.h"
#include "platform/com_ptr.h"

namespace Lexiscope {

// Results of the translator and engine operations.
constexpr int kEngineOk = 0;
constexpr int kEngineFailed = 31;

// Kinds of lookup.
constexpr int kLookupPlain = 0;
constexpr int kLookupAddUserWord = 1;
constexpr int kLookupReportTranslation = 2;
constexpr int kLookupSearch = 3;

// The titles of a profile from a profile manager of its own, made, used and released on the
// calling thread (which it initialises for COM): what a translator's export runs on.
std::unique_ptr<TitleSource> NewProfileTitleSource(std::u16string_view profileId);

class CTranslator {
 public:
  CTranslator(std::u16string id, std::u16string source, std::u16string target, std::u16string title,
              std::u16string shortTitle, std::u16string lowerTitle, std::u16string alphabet,
              IDictionaryManager2* dictionaryManager);
  // Writes the usage count back when the translator was used.
  ~CTranslator();
  CTranslator(const CTranslator&) = delete;
  CTranslator& operator=(const CTranslator&) = delete;

  // Connects to the profile once; a failure is reported and gives kEngineFailed.
  int Init();

  // Every operation below first connects (a failure is reported and gives kEngineFailed);
  // other failures are logged and give kEngineOk as stated per operation.

  // The lookup result as the page's HTML (sheet null: the result document as XML text).
  // Failures leave *out empty, except a failed LookupEx, which leaves it unchanged.
  // With morphologySource a plain lookup's result tells whether the source language's
  // morphology knows the word (wordforms="true|false"): the page offers its forms only then.
  int Lookup(std::u16string* out, std::u16string_view phrase, std::u16string_view word,
             const Xml::Stylesheet* sheet, bool autocomplete, uint32_t flags, int kind,
             IDictionaryManager2* morphologySource = nullptr);
  // An online-dictionary result shown like a lookup result.
  int TransformOnlineResult(std::u16string_view text, const Xml::Stylesheet* sheet,
                            std::u16string* out);
  int Search(std::u16string_view word, int32_t maxCount, std::u16string* out);
  // The grammar page of word: its analyses in the source language and, for the chosen one
  // (baseForm and partOfSpeech, or the only analysis), every form. The morphology object comes
  // from manager's cache; a language without one gets word as its own unknown form. *out is
  // left unchanged when nothing is produced and when sheet is null.
  int Analyze(std::u16string* out, const Xml::Stylesheet* sheet, std::u16string_view word,
              IDictionaryManager2* manager, std::u16string_view baseForm,
              std::u16string_view partOfSpeech);
  // The profile description, with the default user dictionary added when it lacks it.
  int GetDescription(std::u16string* out);
  // Whether the morphology of the source language (from manager's cache) knows word.
  bool HasWordForms(std::u16string_view word, IDictionaryManager2* manager);
  // *id is empty on failure.
  int CreateUserDictionary(std::u16string_view location, std::u16string* id);
  int AddTranslation(std::u16string_view dicId, std::u16string_view word,
                     std::u16string_view translation, std::u16string_view comment);
  int DeleteTranslation(std::u16string_view dicId, std::u16string_view word,
                        std::u16string_view translation, std::u16string_view comment);
  // refusal receives why the profile manager did not take the file (its reason word, or
  // "failed"); empty when it did.
  int AddExistingDictionary(std::u16string_view path, std::u16string* refusal);
  int DeleteDictionary(std::u16string_view dicId);
  int SetDictionaryState(std::u16string_view dicId, int32_t state);
  // Builds the title list when forced or when there is none.
  int LoadTitleList(bool force);
  // The same, but for a large profile an export (no valid cache) runs on a thread of its own
  // with a profile manager of its own; proposals meanwhile come from the profile's title
  // windows.
  int StartTitleList(bool force);
  int Autocomplete(std::u16string_view word, int32_t prefixLength, int32_t* index,
                   std::u16string* result, bool* found);

  const std::u16string& Id() const { return id_; }
  const std::u16string& Source() const { return source_; }
  const std::u16string& Target() const { return target_; }
  const std::u16string& Title() const { return title_; }
  const std::u16string& LowerTitle() const { return lowerTitle_; }
  const std::u16string& ShortTitle() const { return shortTitle_; }
  const std::u16string& Alphabet() const { return alphabet_; }
  uint32_t UsageCount() const { return usageCount_; }
  bool IsInitialised() const { return initialised_; }
  bool IsTitleListStale() const { return titleList_.IsStale(); }
  bool DefaultUserDictionaryAdded() const { return defaultUserDictionaryAdded_; }
  bool HasSpeaker() const { return hasSpeaker_; }
  void SetHasSpeaker(bool has) { hasSpeaker_ = has; }
  const TitleList& Titles() const { return titleList_; }
  // The reverse direction text: target, "-", source.
  std::u16string ReverseDirection() const { return target_ + u"-" + source_; }

 private:
  bool EnsureInitialised();
  // The title list and the description in hand no longer hold.
  void DictionariesChanged();
  TitleListInputs TitleInputs(TitleSource* source);
  // Appends the parsed description's root to parent; false when it does not parse.
  void AppendDescription(xmlDoc* doc, xmlNode* parent);
  // The file of the profile's default user dictionary.
  std::u16string DefaultUserDictionaryPath() const;
  // Whether dicId is the profile's default user dictionary, listed or added.
  bool IsDefaultUserDictionary(std::u16string_view dicId);

  IDictionaryManager2* dictionaryManager_;
  bool initialised_ = false;
  bool defaultUserDictionaryAdded_ = false;
  uint32_t usageCount_ = 0;
  std::u16string id_;
  std::u16string source_;
  std::u16string target_;
  std::u16string title_;
  std::u16string lowerTitle_;
  std::u16string shortTitle_;
  bool hasSpeaker_ = false;
  TitleList titleList_;
  // The last description read, which every lookup result carries; dropped on every change the
  // translator makes to the profile's dictionaries.
  Xml::DocPtr description_;
  // The profile manager's text of it, whose change means other dictionaries.
  std::u16string descriptionText_;
  std::u16string alphabet_;
  Ondrix::ComPtr<IProfileManager2> profileManager_;
  Ondrix::ComPtr<IDictionaryReader2> reader_;
  Ondrix::ComPtr<IDictionaryEditor> editor_;
};

}  // namespace Lexiscope
