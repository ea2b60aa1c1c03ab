// The second script layer: the page's only way to the native side. In "desktop" mode each
// method hands its arguments unchanged to the native of the same name and returns its answer;
// otherwise, or without the bridge, it returns false.
"use strict";

var MODEL_METHODS = [
  ["getTranslations", "direction", "text"],
  ["getInflection", "direction", "text", "pos"],
  ["getAutocomplete", "text"],
  ["switchPreviewProfile", "type"],
  ["addTranslation", "type", "text"],
  ["pronounceText", "text"],
  ["pinApplication"],
  ["transformOnlDicResult", "text"],
  ["appendTranslationDirection", "id", "from", "to", "direction", "short"],
  ["openFullView", "direction", "text"],
  ["openCompactView", "direction", "text"],
  ["BackFromSettings"],
  ["OpenHelp"],
  ["changeSetting", "property", "value", "direction"],
  ["openSettings", "direction"],
  ["showWelcomePage", "direction", "text"],
  ["showTranslatorPage", "direction", "text"],
  ["showMachineTranslatorPage", "direction", "text", "documentFlag"],
  ["showOcrPage", "direction"],
  ["showGrammarPage"],
  ["showReferencePage"],
  ["showSynonymPage"],
  ["showInvolvePage"],
  ["GeneralSettings"],
  ["DicSettings", "direction"],
  ["editUserDictionary", "path", "direction", "translation", "comment", "reload"],
  ["getDictionarySettings"],
  ["openExternalResource", "type", "parameters"],
  ["showTemplatePage"],
  ["OpenTemplateWithSoft", "link"],
  ["getTranslationHistory"],
  ["getTemplateDataUrl"],
  ["getHashValue", "text"],
  ["setInputLanguage", "from", "to"],
  ["editExistingUserDict", "direction", "location"],
  ["deleteExistingUserDict", "direction", "id"],
  ["exportExistingUserDict", "direction", "location"],
  ["createNewUserDict", "direction"],
  ["importExistingUserDict", "direction"],
  ["setDocumentStatus", "status"],
  ["setOCRStatus", "status"],
  ["downloadFile", "url", "decodedUrl"],
  ["processEvent", "event", "data"],
  ["getPennonSayvoStatus"],
  ["reloadHolidays"]
];

function DataModel(mode) {
  this.mode = mode;
}

DataModel.prototype.forward = function (name, args) {
  if (this.mode !== "desktop") return false;
  try {
    var bridge = typeof dict === "object" && dict ? dict.minimal : null;
    if (!bridge || typeof bridge[name] !== "function") return false;
    return bridge[name].apply(bridge, args);
  } catch (e) {
    return false;
  }
};

MODEL_METHODS.forEach(function (entry) {
  var name = entry[0];
  DataModel.prototype[name] = function () {
    return this.forward(name, Array.prototype.slice.call(arguments));
  };
});

// The native needs both texts; the decoded one defaults to the address decoded.
DataModel.prototype.downloadFile = function (url, decodedUrl) {
  if (decodedUrl === undefined || decodedUrl === null) decodedUrl = decodeString(url);
  return this.forward("downloadFile", [url, decodedUrl]);
};

var Model = new DataModel("desktop");
