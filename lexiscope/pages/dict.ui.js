// The first script layer of every page: constants, delays, service paths, language codes,
// the interface texts in three languages, the on-screen keyboard and the text helpers.
"use strict";

var MT_MIN_WORDS = 2;
var DIC_MAX = 6;
var APP_ID = "ODX2026";

// Every delay of the pages, in milliseconds. A test may set window.TimersOverride before the
// scripts run to shorten them.
var Timers = {
  lookup: 300,
  progress: 3000,
  mtStart: 1000,
  viewReady: 200,
  systemsList: 300,
  welcome: 400,
  ocrPolling: 1000,
  errorMark: 1000
};

// Paths of the online services, appended to the addresses of the settings document. A test may
// set window.ServicesOverride before the scripts run.
var Services = {
  mtTranslate: "/getTranslation.aspx",
  mtSystems: "/GetSystems.aspx",
  mtWordLimit: "/GetWordLimit.aspx",
  mtDocumentStatus: "/AjaxActions.aspx?action=GET%20DOC%20STATUS&docid=",
  mtUpload: "/AjaxActions.aspx?action=UPLOAD%20DOC",
  mtWidgetScript: "/js/translator_widget_2014.js",
  mtUploaderScript: "/js/fileuploader.js",
  onlDicSystemsType: "onldic",
  contextSystems: "/GetSystems",
  contexts: "/contexts",
  contextTranslate: "/getTranslation",
  synonyms: "/Synonyms.aspx",
  encyclopedia: "/getwiki",
  ocrStart: "/StartProcess",
  ocrCheck: "/CheckProcess?processGuid=",
  bannerUrl: "",
  // The template service's fixed list address; a reserved domain until the service is known.
  templateListUrl: "https://templates.ondrix.invalid/templates.xml"
};

(function () {
  function merge(target, source) {
    if (!source || typeof source !== "object") return;
    for (var key in source) {
      if (Object.prototype.hasOwnProperty.call(source, key)) target[key] = source[key];
    }
  }
  merge(Timers, window.TimersOverride);
  merge(Services, window.ServicesOverride);
})();

var Status = { OK: 0, Error: 1, Ready: 2, NotReady: 3 };

var DETECT_LANGUAGE = 99999;

var LANGUAGE_CODES = {
  1062: ["lv", "lav"],
  1033: ["en", "eng"],
  1063: ["lt", "lit"],
  1061: ["et", "est"],
  1049: ["ru", "rus"],
  1031: ["de", "deu"],
  1036: ["fr", "fra"]
};

function langCodeToISO(code) {
  var entry = LANGUAGE_CODES[String(code)];
  return entry ? entry[0] : null;
}

function langCodeTotriISO(code) {
  var entry = LANGUAGE_CODES[String(code)];
  return entry ? entry[1] : null;
}

function isoToLangCode(iso) {
  if (typeof iso !== "string") return null;
  var lower = iso.toLowerCase();
  for (var code in LANGUAGE_CODES) {
    if (LANGUAGE_CODES[code][0] === lower || LANGUAGE_CODES[code][1] === lower) return code;
  }
  return null;
}

// key: [English, Latvian, Lithuanian]. Keys ending in "Html" hold markup; the rest are plain.
var MESSAGE_TABLE = {
  title: ["Dictionary", "Vārdnīca", "Žodynas"],
  title_settings: ["Settings", "Iestatījumi", "Nustatymai"],
  title_grammar: ["Word forms", "Vārdu formas", "Žodžių formos"],
  title_synonyms: ["Synonyms", "Sinonīmi", "Sinonimai"],
  title_reference: ["Encyclopedia", "Enciklopēdija", "Enciklopedija"],
  title_templates: ["Templates", "Veidnes", "Šablonai"],
  lang_detect: ["Detect language", "Noteikt valodu", "Nustatyti kalbą"],
  lang_1062: ["Latvian", "Latviešu", "Latvių"],
  lang_1033: ["English", "Angļu", "Anglų"],
  lang_1063: ["Lithuanian", "Lietuviešu", "Lietuvių"],
  lang_1061: ["Estonian", "Igauņu", "Estų"],
  lang_1049: ["Russian", "Krievu", "Rusų"],
  lang_1031: ["German", "Vācu", "Vokiečių"],
  lang_1036: ["French", "Franču", "Prancūzų"],
  tip_reverse: ["Swap languages", "Mainīt valodas vietām", "Sukeisti kalbas"],
  tip_pronounceText: ["Pronounce", "Izrunāt", "Ištarti"],
  tip_translate: ["Translate", "Tulkot", "Versti"],
  tip_fullView: ["Full view", "Pilnais skats", "Visas langas"],
  tip_compactView: ["Compact view", "Kompaktais skats", "Glaustas langas"],
  tip_delete: ["Clear", "Notīrīt", "Išvalyti"],
  tip_keyboard: ["On-screen keyboard", "Ekrāna tastatūra", "Ekrano klaviatūra"],
  tip_ocr: ["Text recognition", "Teksta atpazīšana", "Teksto atpažinimas"],
  tip_pinApp: ["Keep on top", "Paturēt virspusē", "Laikyti viršuje"],
  tip_settings: ["Settings", "Iestatījumi", "Nustatymai"],
  tip_home: ["Home", "Sākums", "Pradžia"],
  tip_history: ["History", "Vēsture", "Istorija"],
  tip_notInstalled: ["Not installed", "Nav instalēts", "Neįdiegta"],
  text_userDictMissing: ["The dictionary's file is missing, so it cannot be opened: %s",
                         "Vārdnīcas fails nav atrasts, tāpēc to nevar atvērt: %s",
                         "Žodyno failas nerastas, todėl jo negalima atidaryti: %s"],
  text_userDictExported: ["The dictionary was saved as %s.", "Vārdnīca saglabāta kā %s.",
                          "Žodynas išsaugotas kaip %s."],
  text_userDictNotExported: ["The dictionary could not be saved as %s.",
                             "Vārdnīcu nevarēja saglabāt kā %s.",
                             "Žodyno nepavyko išsaugoti kaip %s."],
  text_userDictNotAdded: ["This file was not added as a dictionary: %s.",
                          "Šis fails netika pievienots kā vārdnīca: %s.",
                          "Šis failas nepridėtas kaip žodynas: %s."],
  text_udNotAdded_kind: ["Only custom dictionaries (.txt files of lines word;translation;comment) and Office word lists (.udc) can be added; save a .csv file as .txt first.",
                         "Var pievienot tikai lietotāja vārdnīcas (.txt failus ar rindām vārds;tulkojums;komentārs) un Office vārdu sarakstus (.udc); .csv failu vispirms saglabājiet kā .txt.",
                         "Galima pridėti tik naudotojo žodynus (.txt failus su eilutėmis žodis;vertimas;komentaras) ir Office žodžių sąrašus (.udc); .csv failą pirmiausia išsaugokite kaip .txt."],
  text_udNotAdded_listed: ["It is listed already.", "Tā jau ir sarakstā.", "Jis jau yra sąraše."],
  text_udNotAdded_missing: ["The file is missing.", "Fails nav atrasts.", "Failas nerastas."],
  text_udNotAdded_noDescription: ["Its description file (.xml beside it) is missing.",
                                  "Nav atrasts tās apraksta fails (.xml blakus tai).",
                                  "Nerastas jo aprašo failas (.xml šalia jo)."],
  text_udNotAdded_largeDescription: ["Its description file (.xml) is larger than 1 MB.",
                                     "Tās apraksta fails (.xml) ir lielāks par 1 MB.",
                                     "Jo aprašo failas (.xml) didesnis nei 1 MB."],
  text_udNotAdded_utf16Description: ["Its description file (.xml) is saved as UTF-16; save it as UTF-8.",
                                     "Tās apraksta fails (.xml) ir saglabāts UTF-16 kodējumā; saglabājiet to UTF-8 kodējumā.",
                                     "Jo aprašo failas (.xml) išsaugotas UTF-16 koduote; išsaugokite jį UTF-8 koduote."],
  text_udNotAdded_badDescription: ["Its description file (.xml) lacks the dictionary's id, type or language.",
                                   "Tās apraksta failā (.xml) trūkst vārdnīcas identifikatora, tipa vai valodas.",
                                   "Jo aprašo faile (.xml) trūksta žodyno identifikatoriaus, tipo ar kalbos."],
  text_udNotAdded_unreadable: ["Its words cannot be read: a first line and lines of word;translation;comment are needed.",
                               "Tās vārdus nevar nolasīt: vajadzīga pirmā rinda un rindas vārds;tulkojums;komentārs.",
                               "Jo žodžių negalima perskaityti: reikia pirmosios eilutės ir eilučių žodis;vertimas;komentaras."],
  text_udNotAdded_conversion: ["The word list could not be converted.",
                               "Vārdu sarakstu nevarēja pārveidot.",
                               "Žodžių sąrašo nepavyko konvertuoti."],
  text_udNotAdded_failed: ["It could not be added.", "To nevarēja pievienot.", "Jo nepavyko pridėti."],
  text_noDictionaryFor: ["No dictionary from this language (%s) is installed.",
                         "Nav instalēta neviena vārdnīca no šīs valodas (%s).",
                         "Neįdiegtas nė vienas žodynas iš šios kalbos (%s)."],
  text_programNotInstalled: ["%s is not installed on this computer.",
                             "%s šajā datorā nav instalēts.",
                             "%s šiame kompiuteryje neįdiegta."],
  text_uiLangNextStart: ["The new language is used from the next start.",
                         "Jaunā valoda tiks lietota no nākamās palaišanas.",
                         "Nauja kalba bus naudojama nuo kito paleidimo."],
  text_windowsOnly: ["Not available on Linux: it works with Windows programs",
                     "Linux vidē nav pieejams: darbojas ar Windows programmām",
                     "Linux aplinkoje neprieinama: veikia su Windows programomis"],
  tip_enabled: ["Enabled", "Ieslēgts", "Įjungta"],
  tip_disabled: ["Disabled", "Izslēgts", "Išjungta"],
  text_enterText: ["Enter a word or text", "Ievadiet vārdu vai tekstu", "Įveskite žodį ar tekstą"],
  text_copyright: ["Ondrix", "Ondrix", "Ondrix"],
  text_detectedLanguage: ["Detected language:", "Noteiktā valoda:", "Nustatyta kalba:"],
  text_unableToDetectLang: ["The language could not be detected", "Valodu neizdevās noteikt",
                            "Kalbos nustatyti nepavyko"],
  text_nothingFound: ["Nothing found", "Nekas netika atrasts", "Nieko nerasta"],
  text_relatedInfo: ["Related words", "Saistītie vārdi", "Susiję žodžiai"],
  text_connectionError: ["The service cannot be reached", "Pakalpojums nav sasniedzams",
                         "Paslauga nepasiekiama"],
  text_contextUnavailable: ["Examples are unavailable", "Piemēri nav pieejami",
                            "Pavyzdžių nėra"],
  text_enterTranslation: ["Enter the translation", "Ievadiet tulkojumu", "Įveskite vertimą"],
  text_enterComment: ["Enter a comment", "Ievadiet komentāru", "Įveskite komentarą"],
  text_qdrEnable: ["Show terms", "Rādīt terminus", "Rodyti terminus"],
  text_qdrDisable: ["Hide terms", "Slēpt terminus", "Slėpti terminus"],
  text_qdrSearching: ["Searching terms…", "Meklē terminus…", "Ieškoma terminų…"],
  text_qdrError: ["The term service failed", "Terminu pakalpojuma kļūda",
                  "Terminų paslaugos klaida"],
  text_qdrNoResults: ["No terms found", "Termini netika atrasti", "Terminų nerasta"],
  text_onldicEnable: ["Show online dictionaries", "Rādīt tiešsaistes vārdnīcas",
                      "Rodyti internetinius žodynus"],
  text_onldicDisable: ["Hide online dictionaries", "Slēpt tiešsaistes vārdnīcas",
                       "Slėpti internetinius žodynus"],
  text_onldicSearching: ["Searching online dictionaries…", "Meklē tiešsaistes vārdnīcās…",
                         "Ieškoma internetiniuose žodynuose…"],
  text_onldicError: ["The online dictionary failed", "Tiešsaistes vārdnīcas kļūda",
                     "Internetinio žodyno klaida"],
  text_onldicNoResults: ["Nothing found online", "Tiešsaistē nekas netika atrasts",
                         "Internete nieko nerasta"],
  text_reportSending: ["Sending…", "Sūta…", "Siunčiama…"],
  text_reportSuccess: ["Thank you, the report was sent", "Paldies, ziņojums nosūtīts",
                       "Ačiū, pranešimas išsiųstas"],
  text_reportFailed: ["The report could not be sent", "Ziņojumu neizdevās nosūtīt",
                      "Pranešimo išsiųsti nepavyko"],
  text_serviceNotSetUp: ["The service is not set up", "Pakalpojums nav iestatīts",
                         "Paslauga nenustatyta"],
  text_commentSuccess: ["Thank you for your comment", "Paldies par komentāru",
                        "Ačiū už komentarą"],
  text_addFailed: ["The translation could not be added to the dictionary",
                   "Tulkojumu neizdevās pievienot vārdnīcai",
                   "Vertimo nepavyko pridėti į žodyną"],
  text_mandatoryField: ["This field is required", "Šis lauks ir obligāts",
                        "Šis laukas privalomas"],
  text_grammarWelcomeHtml: ["<p>Enter a word to see all its forms.</p>",
                            "<p>Ievadiet vārdu, lai redzētu visas tā formas.</p>",
                            "<p>Įveskite žodį ir pamatysite visas jo formas.</p>"],
  text_grammarUnavailable: ["Word forms are unavailable", "Vārdu formas nav pieejamas",
                            "Žodžių formų nėra"],
  text_referenceWelcomeHtml: ["<p>Search the encyclopedia.</p>",
                              "<p>Meklējiet enciklopēdijā.</p>",
                              "<p>Ieškokite enciklopedijoje.</p>"],
  text_referenceUnavailable: ["The encyclopedia is unavailable", "Enciklopēdija nav pieejama",
                              "Enciklopedija nepasiekiama"],
  text_synonymsWelcomeHtml: ["<p>Search the synonym dictionary.</p>",
                             "<p>Meklējiet sinonīmu vārdnīcā.</p>",
                             "<p>Ieškokite sinonimų žodyne.</p>"],
  text_synonymsUnavailable: ["The synonym dictionary is unavailable",
                             "Sinonīmu vārdnīca nav pieejama", "Sinonimų žodynas nepasiekiamas"],
  text_templatesWelcomeHtml: ["<p>Choose a document template.</p>",
                              "<p>Izvēlieties dokumenta veidni.</p>",
                              "<p>Pasirinkite dokumento šabloną.</p>"],
  text_contactHtml: ["<p>Tell us what you think.</p>", "<p>Pastāstiet, ko domājat.</p>",
                     "<p>Papasakokite, ką manote.</p>"],
  text_addTemplates: ["Add templates to the word processor",
                      "Pievienot veidnes teksta redaktoram",
                      "Pridėti šablonus teksto rengyklei"],
  text_onldicUnavailable: ["Online dictionaries are unavailable",
                           "Tiešsaistes vārdnīcas nav pieejamas",
                           "Internetiniai žodynai nepasiekiami"],
  text_browserTitle: ["Web browsers", "Tīmekļa pārlūki", "Interneto naršyklės"],
  text_browserBody: ["Translate words on web pages.", "Tulkojiet vārdus tīmekļa lapās.",
                     "Verskite žodžius tinklalapiuose."],
  text_extensionUnavailable: ["No extension for this browser is available yet",
                              "Šim pārlūkam paplašinājums vēl nav pieejams",
                              "Šiai naršyklei plėtinio dar nėra"],
  text_officeTitle: ["Office programs", "Biroja programmas", "Biuro programos"],
  text_officeBody: ["Translate words in documents and mail.",
                    "Tulkojiet vārdus dokumentos un pastā.",
                    "Verskite žodžius dokumentuose ir pašte."],
  text_outlookTitle: ["Name days in the calendar", "Vārda dienas kalendārā",
                      "Vardadieniai kalendoriuje"],
  text_outlookBody: ["Add name days to the mail calendar.",
                     "Pievienojiet vārda dienas pasta kalendāram.",
                     "Pridėkite vardadienius į pašto kalendorių."],
  label_on: ["On", "Ieslēgts", "Įjungta"],
  label_off: ["Off", "Izslēgts", "Išjungta"],
  label_translate: ["Translate", "Tulkot", "Versti"],
  label_enable: ["Enable", "Ieslēgt", "Įjungti"],
  label_enableUsage: ["Show usage examples", "Rādīt lietojuma piemērus",
                      "Rodyti vartojimo pavyzdžius"],
  label_disable: ["Disable", "Izslēgt", "Išjungti"],
  label_disableUsage: ["Hide usage examples", "Slēpt lietojuma piemērus",
                       "Slėpti vartojimo pavyzdžius"],
  label_search: ["Search", "Meklēt", "Ieškoti"],
  label_inflect: ["Show forms", "Rādīt formas", "Rodyti formas"],
  label_download: ["Download", "Lejupielādēt", "Atsisiųsti"],
  label_addin: ["Add-ins", "Papildinājumi", "Priedai"],
  label_contextTitle: ["Usage examples", "Lietojuma piemēri", "Vartojimo pavyzdžiai"],
  label_searchResults: ["Search results", "Meklēšanas rezultāti", "Paieškos rezultatai"],
  label_mtResults: ["Machine translation", "Mašīntulkojums", "Mašininis vertimas"],
  label_back: ["Back", "Atpakaļ", "Atgal"],
  label_forward: ["Forward", "Uz priekšu", "Pirmyn"],
  label_documentTranslation: ["Document translation", "Dokumentu tulkošana",
                              "Dokumentų vertimas"],
  label_textTranslation: ["Text translation", "Teksta tulkošana", "Teksto vertimas"],
  label_more: ["More", "Vairāk", "Daugiau"],
  label_open: ["Open", "Atvērt", "Atverti"],
  label_cancel: ["Cancel", "Atcelt", "Atšaukti"],
  label_upload: ["Upload", "Augšupielādēt", "Įkelti"],
  label_fileName: ["File name", "Faila nosaukums", "Failo pavadinimas"],
  label_fileSize: ["File size", "Faila lielums", "Failo dydis"],
  label_wordCount: ["Words", "Vārdi", "Žodžiai"],
  text_maxSize: ["Largest file: 15 MB", "Lielākais fails: 15 MB",
                 "Didžiausias failas: 15 MB"],
  text_typeError: ["This file type is not supported", "Šāds faila tips netiek atbalstīts",
                   "Šis failo tipas nepalaikomas"],
  text_sizeError: ["The file is too large", "Fails ir pārāk liels", "Failas per didelis"],
  text_wordError: ["The document has too many words", "Dokumentā ir pārāk daudz vārdu",
                   "Dokumente per daug žodžių"],
  text_emptyFile: ["The file is empty", "Fails ir tukšs", "Failas tuščias"],
  text_uploadError: ["The file could not be uploaded", "Failu neizdevās augšupielādēt",
                     "Failo įkelti nepavyko"],
  text_previewError: ["No preview is available", "Priekšskatījums nav pieejams",
                      "Peržiūra negalima"],
  text_nextDocument: ["Translate another document", "Tulkot citu dokumentu",
                      "Versti kitą dokumentą"],
  text_delete: ["Delete", "Dzēst", "Ištrinti"],
  text_documentInfo: ["Document", "Dokuments", "Dokumentas"],
  text_automaticTransl: ["Machine translation", "Mašīntulkojums", "Mašininis vertimas"],
  text_automaticTranslDemo: ["Demonstration version of machine translation",
                             "Mašīntulkošanas demonstrācijas versija",
                             "Mašininio vertimo demonstracinė versija"],
  text_startDocProgress: ["Starting the translation…", "Sāk tulkošanu…",
                          "Pradedamas vertimas…"],
  text_docInProgress: ["The document is being translated", "Dokuments tiek tulkots",
                       "Dokumentas verčiamas"],
  text_docUnavailable: ["Document translation is unavailable",
                        "Dokumentu tulkošana nav pieejama", "Dokumentų vertimas negalimas"],
  label_reference: ["Encyclopedia", "Enciklopēdija", "Enciklopedija"],
  label_templates: ["Templates", "Veidnes", "Šablonai"],
  label_sayvo: ["Sayvo", "Sayvo", "Sayvo"],
  label_grammar: ["Word forms", "Vārdu formas", "Žodžių formos"],
  label_synonyms: ["Synonyms", "Sinonīmi", "Sinonimai"],
  label_pennon: ["Pennon", "Pennon", "Pennon"],
  label_doc_transl: ["Translate documents", "Tulkot dokumentus", "Versti dokumentus"],
  label_txt_transl: ["Translate text", "Tulkot tekstu", "Versti tekstą"],
  label_ocr: ["Recognise text", "Atpazīt tekstu", "Atpažinti tekstą"],
  label_calendar: ["Name days", "Vārda dienas", "Vardadieniai"],
  label_updates: ["Updates", "Atjauninājumi", "Naujinimai"],
  label_involve: ["Feedback", "Atsauksmes", "Atsiliepimai"],
  text_greetings: ["Today's name days:", "Šodien vārda dienu svin:",
                   "Šiandien vardadienius švenčia:"],
  text_noNameDays: ["No name days today", "Šodien vārda dienu nesvin neviens",
                    "Šiandien vardadienių nėra"],
  label_general: ["General", "Vispārīgi", "Bendrieji"],
  label_dictSettings: ["Dictionaries", "Vārdnīcas", "Žodynai"],
  label_help: ["Help", "Palīdzība", "Pagalba"],
  label_name: ["Name", "Vārds", "Vardas"],
  label_email: ["E-mail", "E-pasts", "El. paštas"],
  label_subject: ["Subject", "Temats", "Tema"],
  label_comment: ["Comment", "Komentārs", "Komentaras"],
  label_send: ["Send", "Sūtīt", "Siųsti"],
  text_product: ["The program", "Programma", "Programa"],
  text_licence: ["Licence", "Licence", "Licencija"],
  text_content: ["Dictionary content", "Vārdnīcu saturs", "Žodynų turinys"],
  text_suggestion: ["Suggestion", "Ierosinājums", "Pasiūlymas"],
  text_other: ["Other", "Cits", "Kita"],
  text_enterMessage: ["Write your message", "Uzrakstiet ziņu", "Parašykite žinutę"],
  text_enterName: ["Your name", "Jūsu vārds", "Jūsų vardas"],
  text_enterEmail: ["Your e-mail", "Jūsu e-pasts", "Jūsų el. paštas"],
  text_pageStopped: ["The page stopped working: the process that showed it ended several times " +
                     "in a short while.",
                     "Lapa pārstāja darboties: process, kas to rādīja, īsā laikā vairākas reizes " +
                     "beidza darbu.",
                     "Puslapis nustojo veikti: procesas, kuris jį rodė, per trumpą laiką kelis " +
                     "kartus baigė darbą."],
  label_tryAgain: ["Try again", "Mēģināt vēlreiz", "Bandyti dar kartą"],
  uploadOCR: ["Choose a picture", "Izvēlieties attēlu", "Pasirinkite paveikslėlį"],
  ocrFormatList: ["JPG, PNG, TIFF, BMP, PDF", "JPG, PNG, TIFF, BMP, PDF",
                  "JPG, PNG, TIFF, BMP, PDF"],
  ocr_recognize: ["Recognise", "Atpazīt", "Atpažinti"],
  ocr_error_default: ["The text could not be recognised", "Tekstu neizdevās atpazīt",
                      "Teksto atpažinti nepavyko"],
  ocr_error_unknownFileType: ["This picture type is not supported",
                              "Šāds attēla tips netiek atbalstīts",
                              "Šis paveikslėlio tipas nepalaikomas"],
  ocr_error_preview: ["The picture cannot be shown", "Attēlu nevar parādīt",
                      "Paveikslėlio parodyti negalima"],
  ocr_error_unauthorized: ["Text recognition is not allowed", "Teksta atpazīšana nav atļauta",
                           "Teksto atpažinimas neleidžiamas"],
  text_ocrDemo: ["Demonstration version of text recognition",
                 "Teksta atpazīšanas demonstrācijas versija",
                 "Teksto atpažinimo demonstracinė versija"],
  text_ocrInProgress: ["The text is being recognised", "Teksts tiek atpazīts",
                       "Tekstas atpažįstamas"],
  text_startOcrProgress: ["Starting the recognition…", "Sāk atpazīšanu…",
                          "Pradedamas atpažinimas…"],
  text_referenceSource: ["Source: the open encyclopedia", "Avots: atvērtā enciklopēdija",
                         "Šaltinis: atviroji enciklopedija"],
  // Ours: header and menu texts the list above does not name.
  tip_back: ["Back", "Atpakaļ", "Atgal"],
  tip_forward: ["Forward", "Uz priekšu", "Pirmyn"],
  label_copy: ["Copy", "Kopēt", "Kopijuoti"],
};

var MESSAGE_COLUMNS = { "1033": 0, "1063": 2 };

// The interface texts of a language id: "1063" Lithuanian, "1033" English, anything else
// Latvian.
function UIMessages(lang) {
  var column = MESSAGE_COLUMNS[String(lang)];
  if (column === undefined) column = 1;
  var messages = {};
  for (var key in MESSAGE_TABLE) messages[key] = MESSAGE_TABLE[key][column];
  return messages;
}

function Language(name, code, iso) {
  this.name = name;
  this.code = code;
  this.iso = iso;
}

var KEYBOARD_KEYS = {
  1033: "A B C D E F G H I J K L M N O P Q R S T U V W X Y Z",
  1062: "A Ā B C Č D E Ē F G Ģ H I Ī J K Ķ L Ļ M N Ņ O P R S Š T U Ū V Z Ž",
  1063: "A Ą B C Č D E Ę Ė F G H I Į Y J K L M N O P R S Š T U Ų Ū V Z Ž",
  1061: "A B D E F G H I J K L M N O P R S Š Z Ž T U V Õ Ä Ö Ü",
  1049: "А Б В Г Д Е Ё Ж З И Й К Л М Н О П Р С Т У Ф Х Ц Ч Ш Щ Ъ Ы Ь Э Ю Я",
  1031: "A Ä B C D E F G H I J K L M N O Ö P Q R S T U Ü V W X Y Z ß",
  1036: "A À Â Æ B C Ç D E É È Ê Ë F G H I Î Ï J K L M N O Ô Œ P Q R S T U Ù Û Ü V W X Y Ÿ Z"
};

// The on-screen keyboard of a source language: keys is empty for a language without one.
function Keyboard(langId) {
  var row = KEYBOARD_KEYS[String(langId)];
  this.langId = langId;
  this.keys = row ? row.split(" ") : [];
}

Keyboard.prototype.available = function () {
  return this.keys.length > 0;
};

// Each key is a link to its lower-case letter, tab index 100 + position, then a space.
Keyboard.prototype.html = function () {
  var html = "";
  for (var i = 0; i < this.keys.length; i++) {
    var key = this.keys[i];
    html += '<a class="kb-key" href="' + escapeHTMLEntities(key.toLowerCase()) +
            '" tabindex="' + (100 + i) + '">' + escapeHTMLEntities(key) + "</a> ";
  }
  return html;
};

// Percent-encoding as the stylesheets write it: only A-Z a-z 0-9 - _ . stay; a lone
// surrogate becomes U+FFFD.
function encodeString(text) {
  if (text === undefined || text === null) return "";
  var s = String(text).trim(), fixed = "";
  for (var i = 0; i < s.length; i++) {
    var c = s.charCodeAt(i);
    if (c >= 0xd800 && c <= 0xdbff) {
      var next = i + 1 < s.length ? s.charCodeAt(i + 1) : 0;
      if (next >= 0xdc00 && next <= 0xdfff) {
        fixed += s.charAt(i) + s.charAt(i + 1);
        i++;
      } else {
        fixed += "\ufffd";
      }
    } else if (c >= 0xdc00 && c <= 0xdfff) {
      fixed += "\ufffd";
    } else {
      fixed += s.charAt(i);
    }
  }
  return encodeURIComponent(fixed).replace(/[~!*()']/g, function (ch) {
    return "%" + ch.charCodeAt(0).toString(16).toUpperCase();
  });
}

// The reverse of encodeString; a text that is not valid percent-encoding stays as it is.
function decodeString(text) {
  if (text === undefined || text === null) return "";
  var s = String(text);
  try {
    return decodeURIComponent(s);
  } catch (e) {
    return s;
  }
}

var HTML_ENTITIES = { "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;", "'": "&#39;" };

function escapeHTMLEntities(text) {
  return String(text === undefined || text === null ? "" : text).replace(/[&<>"']/g, function (c) {
    return HTML_ENTITIES[c];
  });
}

function unescapeHTMLEntities(text) {
  var area = document.createElement("textarea");
  area.innerHTML = String(text === undefined || text === null ? "" : text);
  return area.value;
}

// What each kind of HTML from outside may hold, for DOMPurify: only the elements and attributes
// that kind of answer uses. Addresses may point only at the web, mail or this page's anchors.
var SERVICE_TEXT_TAGS = ["p", "br", "b", "i", "u", "s", "em", "strong", "small", "sub", "sup",
                         "span", "div", "ul", "ol", "li", "dl", "dt", "dd", "h2", "h3", "h4",
                         "blockquote", "a"];
var SERVICE_TABLE_TAGS = ["table", "caption", "thead", "tbody", "tr", "th", "td"];
var SERVICE_TEXT_ATTRIBUTES = ["class", "title", "lang", "dir", "href"];
var SERVICE_HTML_KINDS = {
  // Our own texts of the language packs.
  welcome: { tags: SERVICE_TEXT_TAGS, attributes: SERVICE_TEXT_ATTRIBUTES },
  contexts: { tags: SERVICE_TEXT_TAGS, attributes: SERVICE_TEXT_ATTRIBUTES },
  terms: { tags: SERVICE_TEXT_TAGS.concat(SERVICE_TABLE_TAGS), attributes: SERVICE_TEXT_ATTRIBUTES },
  // The online dictionary's answer after the engine's stylesheet.
  dictionary: { tags: SERVICE_TEXT_TAGS.concat(SERVICE_TABLE_TAGS),
                attributes: SERVICE_TEXT_ATTRIBUTES },
  synonyms: { tags: SERVICE_TEXT_TAGS, attributes: SERVICE_TEXT_ATTRIBUTES },
  // Entry lists: the pages follow a link by its data-id.
  entries: { tags: SERVICE_TEXT_TAGS, attributes: SERVICE_TEXT_ATTRIBUTES.concat(["data-id"]) },
  encyclopedia: { tags: SERVICE_TEXT_TAGS.concat(SERVICE_TABLE_TAGS, ["img"]),
                  attributes: SERVICE_TEXT_ATTRIBUTES.concat(["src", "alt", "width", "height"]) },
  preview: { tags: SERVICE_TEXT_TAGS.concat(SERVICE_TABLE_TAGS), attributes: ["class", "lang", "dir"] }
};
var SERVICE_ADDRESS = /^(?:https?:|mailto:|#)/i;
// Attributes that never hold an address; DOMPurify checks every other one as an address.
var SERVICE_PLAIN_ATTRIBUTES = ["lang", "dir", "data-id", "width", "height"];

// The HTML as nodes of an inert document, cleaned for its kind; empty for an unknown kind or
// without the sanitizer. The nodes are inserted as they are: a string made of them would be
// parsed again, and the second parse may not see what the sanitizer saw.
function cleanServiceHtml(html, kind) {
  var allowed = SERVICE_HTML_KINDS[kind];
  if (!allowed || typeof DOMPurify === "undefined" || !DOMPurify.isSupported) {
    return document.createDocumentFragment();
  }
  // Nothing (null) comes back for an answer that is a frameset.
  return DOMPurify.sanitize(String(html === undefined || html === null ? "" : html), {
    ALLOWED_TAGS: allowed.tags, ALLOWED_ATTR: allowed.attributes, ALLOW_DATA_ATTR: false,
    ALLOW_UNKNOWN_PROTOCOLS: false, ALLOWED_URI_REGEXP: SERVICE_ADDRESS,
    ADD_URI_SAFE_ATTR: SERVICE_PLAIN_ATTRIBUTES, RETURN_DOM_FRAGMENT: true
  }) || document.createDocumentFragment();
}

// Image sources: no script addresses, data: only for images. Links: only where a click can go;
// any other stays as its text.
if (typeof DOMPurify !== "undefined" && DOMPurify.isSupported) {
  DOMPurify.addHook("uponSanitizeAttribute", function (node, data) {
    if (data.attrName === "src" && !safeAddress(data.attrValue)) data.keepAttr = false;
    if (data.attrName === "href" && !isServiceLink(data.attrValue)) data.keepAttr = false;
  });
}

// Whether a link from outside leads where a click can go: an anchor of this page, or an address
// that parses as the browser parses it, to the web with a host or to a mail address. A prefix
// alone is not enough: the engine blanks the window for an address it cannot parse.
function isServiceLink(value) {
  var text = String(value === undefined || value === null ? "" : value);
  if (/^[\u0000-\u0020]*#/.test(text)) return true;
  var url;
  try {
    url = new URL(text);
  } catch (e) {
    return false;
  }
  if (url.protocol === "http:" || url.protocol === "https:") return url.hostname !== "";
  return url.protocol === "mailto:" && url.pathname !== "";
}

// Replaces the content of target (an element or a jQuery set) by the cleaned HTML. True when
// something besides blanks is shown.
function showServiceHtml(target, html, kind) {
  var element = $(target)[0];
  if (!element) return false;
  var fragment = cleanServiceHtml(html, kind);
  var shown = $.trim(fragment.textContent) !== "" || !!fragment.querySelector("img");
  $(element).empty();
  element.appendChild(fragment);
  return shown;
}

// Whether an address from outside may be an image source: no script addresses, data: only
// for images.
function safeAddress(value) {
  var compact = String(value).replace(/[\u0000-\u0020\u007f]+/g, "").toLowerCase();
  if (/^(javascript|vbscript):/.test(compact)) return false;
  if (/^data:/.test(compact)) return /^data:image\//.test(compact);
  return true;
}

function startsWith(text, prefix) {
  return String(text).indexOf(String(prefix)) === 0;
}

// Replaces every key of the map by its value, longest keys first.
function multiReplace(text, map) {
  var keys = Object.keys(map).sort(function (a, b) { return b.length - a.length; });
  if (!keys.length) return String(text);
  var pattern = new RegExp(keys.map(function (k) {
    return k.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
  }).join("|"), "g");
  return String(text).replace(pattern, function (m) { return map[m]; });
}

function toBoolean(value) {
  if (typeof value === "boolean") return value;
  if (typeof value === "number") return value !== 0;
  if (typeof value === "string") {
    var v = value.trim().toLowerCase();
    return v === "true" || v === "1" || v === "yes" || v === "on";
  }
  return false;
}

// Words split at spaces and line feeds.
function wordCount(text) {
  return String(text).split(/[ \n\r\t]+/).filter(function (w) { return w.length > 0; }).length;
}

// Caret and selection of a text field.
function getCaretPosition(field) {
  return field && typeof field.selectionStart === "number" ? field.selectionStart : 0;
}

function setCaretPosition(field, position) {
  if (!field || typeof field.setSelectionRange !== "function") return;
  field.focus();
  field.setSelectionRange(position, position);
}

function getSelectedText(field) {
  if (field && typeof field.selectionStart === "number") {
    return field.value.substring(field.selectionStart, field.selectionEnd);
  }
  return window.getSelection ? String(window.getSelection()) : "";
}

// Puts text in place of the field's selection and leaves the caret after it.
function insertAtCaret(field, text) {
  if (!field) return;
  var start = field.selectionStart || 0, end = field.selectionEnd || start;
  field.value = field.value.substring(0, start) + text + field.value.substring(end);
  setCaretPosition(field, start + text.length);
}

// Keys typed while a page starts, before its input can take them (the page has just replaced
// the one they were typed on, after Enter): kept, and put into the input once it is there.
var earlyKeys = "";
function keepEarlyKey(event) {
  var target = event.target;
  if (target && /^(INPUT|TEXTAREA|SELECT)$/.test(target.tagName)) return;
  if (event.key && event.key.length === 1 && !event.ctrlKey && !event.altKey && !event.metaKey) {
    earlyKeys += event.key;
    event.preventDefault();
  }
}
window.addEventListener("keydown", keepEarlyKey, true);

// The input takes the keys typed before it could; from now on keys go where the focus is.
function takeEarlyKeys(input) {
  window.removeEventListener("keydown", keepEarlyKey, true);
  if (input && earlyKeys && document.activeElement === input) insertAtCaret(input, earlyKeys);
  earlyKeys = "";
}

// The word handed to the next page on Enter and what was typed after it while that page
// loads, kept in the session so that the next page's input continues the typing.
var TYPED_ON_KEY = "lexiscope.typedOn";
function keepTypedOn(word, text) {
  try {
    sessionStorage.setItem(TYPED_ON_KEY, JSON.stringify({ word: String(word), text: String(text) }));
  } catch (e) {
    // Without the session storage only the word goes over.
  }
}
// What was typed after word on the page before, null when that word was not handed over so.
function takeTypedOn(word) {
  var kept = null;
  try {
    kept = JSON.parse(sessionStorage.getItem(TYPED_ON_KEY) || "null");
    sessionStorage.removeItem(TYPED_ON_KEY);
  } catch (e) {
    kept = null;
  }
  if (!kept || kept.word !== word || typeof kept.text !== "string") return null;
  var at = kept.text.indexOf(word);
  return at < 0 ? "" : kept.text.substring(at + word.length);
}

// Tooltips: every element with data-tip gets the MessageBag text of that key.
function applyTooltips(root) {
  if (typeof MessageBag !== "object" || !MessageBag) return;
  $(root || document).find("[data-tip]").each(function () {
    var text = MessageBag[$(this).attr("data-tip")];
    if (text) $(this).attr("title", text);
  });
  $(root || document).find("[data-text]").each(function () {
    var text = MessageBag[$(this).attr("data-text")];
    if (text) $(this).text(text);
  });
}

// The copy action: the native takes plain text with each line break written "%0A".
function copyToClipboard(text) {
  if (typeof Model !== "object" || !Model) return false;
  return Model.processEvent("copy", String(text).replace(/\r\n|\r|\n/g, "%0A"));
}

// Joins a service address and a path, whatever slash the address ends with.
function serviceAddress(base, path) {
  if (!base) return "";
  return String(base).replace(/\/+$/, "") + path;
}

// Whether an address can reach an online service: an empty or relative one would go to the
// page's own lexiscope:// address, which answers every request.
function isServiceAddress(address) {
  var text = address === undefined || address === null ? "" : String(address);
  return /^https?:\/\/[^\/\s]/i.test(text);
}

// Debian's Autosize 4 is a plain function.
if (typeof jQuery !== "undefined" && typeof autosize === "function") {
  $.fn.autosize = function () { autosize(this); return this; };
}

// The settings document's built-in values, for a document that does not parse or a page
// without the native side. An empty service address means the service is unavailable.
var FALLBACK_LANGUAGE_PAIRS = ["1062-1033", "1033-1062", "1063-1033", "1033-1063", "1062-1063",
                               "1063-1062"];

function fallbackSettings() {
  return {
    UILang: "1033",
    Autotranslate: true,
    LanguagePairs: FALLBACK_LANGUAGE_PAIRS.slice(),
    LastProfile: "1062-1033",
    DetectLanguage: false,
    DefaultProf: "1062-1033",
    DefaultLang: "1033",
    MTUrl: "",
    MTSystems: [],
    MTDocumentStatus: {},
    DocumentTranslation: false,
    ContextUrl: "",
    ContextEnabled: false,
    LetAPIUrl: "",
    OcrAPIUrl: "",
    OCRTextRecognitionStatus: {},
    OnlDicEnabled: false,
    OnlDicSystems: [],
    QDRUrl: "",
    QDREnabled: false,
    ReportUrl: "",
    BannerUrl: "",
    UpdateCount: 0,
    Holidays: { date: "", nameDay: "-1" },
    WordTemplates: false,
    IEPlugin: false,
    WordPlugin: false,
    OutlookPlugin: false,
    OutlookVersion: ""
  };
}

// The parsed settings document, or the built-in values when it is missing or does not parse.
// Keys the document lacks take their built-in values.
function loadSettings() {
  var parsed = null;
  try {
    var text = typeof Model === "object" && Model ? Model.getDictionarySettings() : false;
    if (typeof text === "string") parsed = JSON.parse(text);
  } catch (e) {
    parsed = null;
  }
  var settings = fallbackSettings();
  if (!parsed || typeof parsed !== "object" || Array.isArray(parsed)) return settings;
  for (var key in parsed) {
    if (Object.prototype.hasOwnProperty.call(parsed, key)) settings[key] = parsed[key];
  }
  if (!Array.isArray(settings.LanguagePairs)) settings.LanguagePairs = [];
  settings.Autotranslate = toBoolean(settings.Autotranslate);
  settings.ContextEnabled = toBoolean(settings.ContextEnabled);
  settings.OnlDicEnabled = toBoolean(settings.OnlDicEnabled);
  settings.DocumentTranslation = toBoolean(settings.DocumentTranslation);
  settings.UpdateCount = parseInt(settings.UpdateCount, 10) || 0;
  settings.MTSystems = parseList(settings.MTSystems);
  settings.OnlDicSystems = parseList(settings.OnlDicSystems);
  if (!settings.Holidays || typeof settings.Holidays !== "object") {
    settings.Holidays = { date: "", nameDay: "-1" };
  }
  return settings;
}

// A systems list as an array, whether it came as one or as JSON text.
function parseList(value) {
  if (Array.isArray(value)) return value;
  if (typeof value === "string" && value.trim()) {
    try {
      var parsed = JSON.parse(value);
      return Array.isArray(parsed) ? parsed : [];
    } catch (e) {
      return [];
    }
  }
  return [];
}

// The state every page object starts with.
function initViewState(view) {
  view.status = Status.NotReady;
  view.currentDirectionFrom = null;
  view.currentDirectionTo = null;
  view.currentSearch = "";
  view.currentTranslated = "";
  view.currentAutocomplete = "";
  view.currentMTId = "";
  view.languages = [];
  view.languagePairs = {};
  view.QDRHash = "";
  view.ONLDICHash = "";
  // A document or picture job that is starting blocks the header (mt and ocr pages).
  view.jobStarting = false;
}

// Every page function that the native side or a stylesheet may call, so that a call to a page
// without the feature does nothing instead of failing.
var PAGE_FUNCTIONS = [
  "translateText", "printDetectedLanguage", "translationsRetrieved", "inflectionRetrieved",
  "printSuggestions", "autocompleteRetrived", "OnlDicTransformedStringRetrieved",
  "toggleSpeaker", "addNotification", "injectHTMLContent", "categoryChange", "hotKeyChange",
  "getInflection", "addTranslation", "reportTranslation", "editUserDictionary",
  "setTranslatedWord", "getQDRTranslations", "disableQDRTranslations", "getONLDICTranslations",
  "disableONLDICTranslations", "editExistingUserDict", "deleteExistingUserDict",
  "exportExistingUserDict", "createNewUserDict", "importExistingUserDict", "initDictionary",
  "registerLanguagePair", "setDirection", "reverseDirection", "getSystemList",
  "getOnlDicSystemList", "historyBack", "historyForward", "userWordNotAdded",
  "userDictionaryMissing", "noDictionaryFor"
];

function addPageFunctionDefaults(prototype) {
  PAGE_FUNCTIONS.forEach(function (name) {
    prototype[name] = function () {};
  });
}

// Stands for View until the page has started: the native side may run a page function at the
// load end, before the document-ready start-up; the calls are kept and replayed in order.
function PendingView() {
  this.status = Status.NotReady;
  this.calls = [];
}

PAGE_FUNCTIONS.forEach(function (name) {
  PendingView.prototype[name] = function () {
    this.calls.push([name, Array.prototype.slice.call(arguments)]);
  };
});

function replayPendingCalls(pending, view) {
  if (!(pending instanceof PendingView)) return;
  pending.calls.forEach(function (call) {
    try {
      view[call[0]].apply(view, call[1]);
    } catch (e) {
      // One failed call must not stop the others.
    }
  });
}

// Shows the page once the start-up's last document-ready step has run: each of those steps
// runs in a task of its own, and a frame drawn between them would show a half-built page.
function revealPageWhenStarted() {
  $(function () { document.documentElement.classList.remove("page-starting"); });
}

// Runs the "executable" elements of HTML that came from the native side.
function runExecutables(container) {
  $(container).find(".executable").each(function () {
    try {
      (0, eval)(this.textContent);
    } catch (e) {
      // A broken fragment must not stop the page.
    }
  });
}
