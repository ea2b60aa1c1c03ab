// The facade through which the command handlers reach the dictionary services: the dictionary
// manager, one translator per profile with one current, the alphabets and the page templates.
// Created, used and destroyed on the engine thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/interfaces.h"
#include "lexiscope/engine/page_stylesheets.h"
#include "lexiscope/engine/translator.h"
#include "platform/com_ptr.h"

namespace Lexiscope {

// Decodes a keyboard switcher's alphabet text: "&#DDD;" (exactly three digits) stands for the
// character with that code, anything else is copied. False, with *out untouched, when an "&"
// does not start such an entity.
bool DecodeSwitcherAlphabet(std::u16string_view text, std::u16string* out);

// Results are kEngineOk, or kEngineFailed after a logged or fatal failure (fatal failures are
// reported with ReportErrorEvent, logged ones with LogEvent).
class CTranslationEngine {
 public:
  CTranslationEngine();
  // Destroys the translators, then releases the dictionary manager.
  ~CTranslationEngine();
  CTranslationEngine(const CTranslationEngine&) = delete;
  CTranslationEngine& operator=(const CTranslationEngine&) = delete;

  // The alphabets, the fragments, the dictionary manager, the profiles and the translators.
  int Init();
  // One translator per profile of the profile list text, in document order; the first becomes
  // current when none is. ui is the user-interface language as decimal text.
  int ParseProfiles(std::u16string_view ui);
  // Stands in for the dictionary manager's profile list (tests, fuzzing).
  void SetProfileListText(std::u16string text) { profileListText_ = std::move(text); }
  // The alphabet map as Init fills it (ParseProfiles adds the switcher's alphabets).
  void FillAlphabetMap();

  int SetTranslator(std::u16string_view id);
  int AppendTranslationDirection(std::u16string_view id, std::u16string_view from,
                                 std::u16string_view to, std::u16string_view title,
                                 std::u16string_view shortTitle);
  std::u16string GetCurrentProfileId() const;
  std::u16string GetCurrentShortTitle() const;
  std::u16string GetCurrentSourceLanguage() const;
  int GetReverseDirection(std::u16string* out);
  int GetReverseDirectionOf(std::u16string_view id, std::u16string* out);

  // The page for view: "gram" the grammar page of word (baseForm and partOfSpeech choose among
  // its analyses); any other view the translation page of the current translator.
  int Lookup(std::u16string_view view, std::u16string_view phrase, std::u16string_view word,
             bool autocomplete, uint32_t flags, std::u16string_view baseForm,
             std::u16string_view partOfSpeech, std::u16string* out);
  int TransformOnlineResult(std::u16string_view text, std::u16string* out);
  int GetSuggestions(std::u16string_view word, int32_t maxCount, std::u16string* out);
  int GetAutocomplete(std::u16string_view word, int32_t* index, std::u16string* result);
  // Looks word up in the last translator with id, with the profile lookup's flags; *hasEntry
  // tells whether the result holds an entry, its own or one of its base forms.
  int BackgroundLookup(std::u16string_view id, std::u16string_view word, bool* hasEntry,
                       uint32_t flags = 0);
  int GetProfileDescription(std::u16string_view id, std::u16string* out);
  int AddUserTranslation(std::u16string_view path, std::u16string_view word,
                         std::u16string_view translation, std::u16string_view comment);
  int CreateUserDictionary(std::u16string_view path, std::u16string* dicId);
  int CreateUserDictionaryFor(std::u16string_view id, std::u16string_view path,
                              std::u16string* dicId);
  // refusal receives why the profile manager did not take the file; empty when it did.
  int AddExistingDictionary(std::u16string_view id, std::u16string_view path,
                            std::u16string* refusal);
  int DeleteDictionary(std::u16string_view id, std::u16string_view dicId);
  int SetDictionaryState(std::u16string_view dicId, int32_t state);

  int LoadTranslationXsl();
  int LoadGrammarXsl();
  int LoadOptionsXsl();
  Xml::StylesheetPtr OptionsTemplate() const { return optionsTemplate_; }

  const std::vector<std::unique_ptr<CTranslator>>& Translators() const { return translators_; }
  CTranslator* Current() const { return current_; }
  const std::map<int32_t, std::u16string>& Alphabets() const { return alphabets_; }
  IDictionaryManager2* DictionaryManager() const { return dictionaryManager_.Get(); }

 private:
  CTranslator* FindFirst(std::u16string_view id) const;
  CTranslator* FindLast(std::u16string_view id) const;
  // The current translator; reports "No current translator" when there is none.
  CTranslator* RequireCurrent() const;
  int LoadPage(uint32_t pageId, Xml::StylesheetPtr* slot);
  std::u16string AlphabetFor(int32_t lcid, bool askSwitcher);

  std::u16string profileListText_;
  std::map<int32_t, std::u16string> alphabets_;
  std::vector<std::unique_ptr<CTranslator>> translators_;
  CTranslator* current_ = nullptr;
  Ondrix::ComPtr<IDictionaryManager2> dictionaryManager_;
  Xml::StylesheetPtr translationTemplate_;
  Xml::StylesheetPtr grammarTemplate_;
  Xml::StylesheetPtr optionsTemplate_;
  PageFragments fragments_;
};

// The engine thread's one engine (null before the thread makes it and after it ends).
extern std::unique_ptr<CTranslationEngine> theTranslationEngine;

}  // namespace Lexiscope
