// The dispatch table. To add a native, define it in its family's file and put its address
// in its row here.
#include "lexiscope/shell/natives/natives.h"

namespace Lexiscope {

using namespace Natives;

const std::array<NativeEntry, kNativeCount> kNativeTable = {{
    {0, "getTranslations", &getTranslations},
    {1, "getTranslationsDefault", &getTranslationsDefault},
    {2, "openFullView", &openFullView},
    {3, "openCompactView", &openCompactView},
    {4, "pinApplication", &pinApplication},
    {5, "pinApplicationDefault", &pinApplicationDefault},
    {6, "pronounceText", &pronounceText},
    {7, "pronounceTextDefault", &pronounceTextDefault},
    {8, "GeneralSettings", &GeneralSettings},
    {9, "DicSettings", &DicSettings},
    {10, "openSettings", &openSettings},
    {11, "DicSettingsCheckBoxes", &DicSettingsCheckBoxes},
    {12, "changeSetting", &changeSetting},
    {13, "OpenHelp", &OpenHelp},
    {14, "BackFromSettings", &BackFromSettings},
    {15, "showTranslatorPage", &showTranslatorPage},
    {16, "showWelcomePage", &showWelcomePage},
    {17, "openLink", nullptr},
    {18, "showMachineTranslatorPage", &showMachineTranslatorPage},
    {19, "showOcrPage", &showOcrPage},
    {20, "getDictionarySettings", &getDictionarySettings},
    {21, "openExternalResource", nullptr},
    {22, "showTemplatePage", &showTemplatePage},
    {23, "getInflection", &getInflection},
    {24, "switchPreviewProfile", &switchPreviewProfile},
    {25, "addTranslation", nullptr},
    {26, "OpenTemplateWithSoft", nullptr},
    {27, "editUserDictionary", nullptr},
    {28, "getTranslationHistory", &getTranslationHistory},
    {29, "showGrammarPage", &showGrammarPage},
    {30, "getTemplateDataUrl", nullptr},
    {31, "showSynonymPage", &showSynonymPage},
    {32, "showReferencePage", &showReferencePage},
    {33, "getHashValue", nullptr},
    {34, "setInputLanguage", &setInputLanguage},
    {35, "downloadFile", nullptr},
    {36, "editExistingUserDict", nullptr},
    {37, "deleteExistingUserDict", nullptr},
    {38, "exportExistingUserDict", nullptr},
    {39, "importExistingUserDict", nullptr},
    {40, "createNewUserDict", nullptr},
    {41, "getAutocomplete", &getAutocomplete},
    {42, "setDocumentStatus", &setDocumentStatus},
    {43, "setOCRStatus", &setOCRStatus},
    {44, "processEvent", nullptr},
    {45, "showInvolvePage", &showInvolvePage},
    {46, "getPennonSayvoStatus", nullptr},
    {47, "reloadHolidays", &reloadHolidays},
    {48, "transformOnlDicResult", &transformOnlDicResult},
    {49, "appendTranslationDirection", &appendTranslationDirection},
}};

}  // namespace Lexiscope
