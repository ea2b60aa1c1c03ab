// The natives of dict.minimal, each under the name the pages call it by. A family's file
// defines its natives; the dispatch table (native_table.cpp) lists the defined ones by id.
#pragma once

#include <array>
#include <string_view>

#include "lexiscope/shell/natives/native_call.h"

namespace Lexiscope {

struct NativeEntry {
  int id;
  std::string_view name;
  NativeHandler handler;  // null: no effect and no result, as with absent arguments
};

// By id, 0 to 49.
extern const std::array<NativeEntry, kNativeCount> kNativeTable;

namespace Natives {

// Lookup natives (lookup_natives.cpp).
NativeResult getTranslations(NativeCall& call);
NativeResult getTranslationsDefault(NativeCall& call);
NativeResult openFullView(NativeCall& call);
NativeResult openCompactView(NativeCall& call);
NativeResult pronounceText(NativeCall& call);
NativeResult pronounceTextDefault(NativeCall& call);
NativeResult getInflection(NativeCall& call);
NativeResult switchPreviewProfile(NativeCall& call);
NativeResult setInputLanguage(NativeCall& call);
NativeResult getAutocomplete(NativeCall& call);
NativeResult transformOnlDicResult(NativeCall& call);
NativeResult appendTranslationDirection(NativeCall& call);

// Page and window natives (page_natives.cpp).
NativeResult pinApplication(NativeCall& call);
NativeResult pinApplicationDefault(NativeCall& call);
NativeResult GeneralSettings(NativeCall& call);
NativeResult DicSettings(NativeCall& call);
NativeResult openSettings(NativeCall& call);
NativeResult DicSettingsCheckBoxes(NativeCall& call);
NativeResult OpenHelp(NativeCall& call);
NativeResult BackFromSettings(NativeCall& call);
NativeResult showTranslatorPage(NativeCall& call);
NativeResult showWelcomePage(NativeCall& call);
NativeResult showMachineTranslatorPage(NativeCall& call);
NativeResult showOcrPage(NativeCall& call);
NativeResult showTemplatePage(NativeCall& call);
NativeResult showGrammarPage(NativeCall& call);
NativeResult showSynonymPage(NativeCall& call);
NativeResult showReferencePage(NativeCall& call);
NativeResult showInvolvePage(NativeCall& call);

// Settings natives.
NativeResult changeSetting(NativeCall& call);
NativeResult getDictionarySettings(NativeCall& call);
NativeResult getTranslationHistory(NativeCall& call);
NativeResult setDocumentStatus(NativeCall& call);
NativeResult setOCRStatus(NativeCall& call);
NativeResult reloadHolidays(NativeCall& call);

// User-dictionary natives.
NativeResult addTranslation(NativeCall& call);
NativeResult editUserDictionary(NativeCall& call);
NativeResult editExistingUserDict(NativeCall& call);
NativeResult deleteExistingUserDict(NativeCall& call);
NativeResult exportExistingUserDict(NativeCall& call);
NativeResult importExistingUserDict(NativeCall& call);
NativeResult createNewUserDict(NativeCall& call);

// External-resource natives.
NativeResult openLink(NativeCall& call);
NativeResult openExternalResource(NativeCall& call);
NativeResult OpenTemplateWithSoft(NativeCall& call);
NativeResult getTemplateDataUrl(NativeCall& call);
NativeResult downloadFile(NativeCall& call);
NativeResult getPennonSayvoStatus(NativeCall& call);

// Clipboard and digest natives.
NativeResult getHashValue(NativeCall& call);
NativeResult processEvent(NativeCall& call);

}  // namespace Natives
}  // namespace Lexiscope
