<?xml version="1.0" encoding="UTF-8"?>
<!-- Texts of the pages in Lithuanian, this language pack's copy of the built-in language
     fragment: the same variable names, spliced the same way (only the part between the IMPORT
     markers). -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<!--IMPORT_BEGIN-->
  <xsl:variable name="UILanguage">1063</xsl:variable>

  <!-- Page texts -->
  <xsl:variable name="H_s2">Žiūrėti&#160;formas</xsl:variable>
  <xsl:variable name="str_antonym">Antonimai</xsl:variable>
  <xsl:variable name="str_idiom">Idioma</xsl:variable>
  <xsl:variable name="str_irregular">Netaisyklingas</xsl:variable>
  <xsl:variable name="str_context">Kontekstas</xsl:variable>
  <xsl:variable name="str_addTransl">Pridėti vertimą</xsl:variable>
  <xsl:variable name="str_repTransl">Pranešti apie vertimą</xsl:variable>
  <xsl:variable name="str_OndrixTranslator">Ondrix mašininis vertimas</xsl:variable>

  <!-- Section titles -->
  <xsl:variable name="Sect_user">Mano žodynai</xsl:variable>
  <xsl:variable name="Sect_main">Pagrindiniai žodynai</xsl:variable>
  <xsl:variable name="Sect_mainRev">Atvirkštinio vertimo žodynai</xsl:variable>
  <xsl:variable name="Sect_term">Terminų žodynai</xsl:variable>
  <xsl:variable name="Sect_explan">Sinonimai ir paaiškinimai</xsl:variable>
  <xsl:variable name="Sect_inflect">Žodžio formos</xsl:variable>
  <xsl:variable name="Sect_QDR">Terminologijos paslauga</xsl:variable>
  <xsl:variable name="Sect_QDR_title">Terminų paieška internete</xsl:variable>
  <xsl:variable name="Sect_QDR_copyright">Terminai gauti iš internetinės terminologijos paslaugos ir pateikiami taip, kaip ji juos pateikia.</xsl:variable>

  <!-- Messages -->
  <xsl:variable name="msg_AutoComplete">Tikslaus atitikmens žodyne nerasta; rodomas artimiausias straipsnis.</xsl:variable>
  <xsl:variable name="msg_notFoundBut">Tikslaus žodžio nerasta, bet šie straipsniai yra artimi:</xsl:variable>
  <xsl:variable name="msg_hasOtherWordForm">Šis žodis turi ir kitų pagrindinių formų: </xsl:variable>
  <xsl:variable name="msg_otherWordFormTranslated">Tikslaus vertimo nerasta. Išversta pagrindinė forma </xsl:variable>
  <xsl:variable name="msg_otherWordFormTranslated2">.</xsl:variable>
  <xsl:variable name="msg_SpellerCorrected">Vertimo žodyne nerasta. Vietoj jo žodis </xsl:variable>
  <xsl:variable name="msg_SpellerCorrected2">išverstas.</xsl:variable>
  <xsl:variable name="msg_SpellerSuggested">Vertimo žodyne nerasta. Pasirinkite vieną iš šių pasiūlymų:</xsl:variable>
  <xsl:variable name="msg_SpellerSuggestedHaveReversed">Dabartine žodyno kryptimi vertimo nėra. Pasirinkite vieną iš šių pasiūlymų:</xsl:variable>
  <xsl:variable name="msg_SpellerNoSuggests">Vertimo žodyne nerasta.</xsl:variable>
  <xsl:variable name="msg_unknownWordForm">Šio žodžio formų nėra.</xsl:variable>
  <xsl:variable name="msg_mtsAd">Šios frazės žodyne nėra. Išbandykite mašininį vertimą: </xsl:variable>
  <xsl:variable name="msg_backToTransl">Rodyti vertimą</xsl:variable>
  <xsl:variable name="msg_multipleInflectForms">Pasirinkite vieną iš šių pagrindinių formų:</xsl:variable>
  <xsl:variable name="msg_entryShortened">Šis straipsnis per ilgas, kad būtų parodytas visas; rodoma tik jo pradžia.</xsl:variable>
  <xsl:variable name="tooltip_speak">Ištarti</xsl:variable>

  <!-- Language names, by language id -->
  <xsl:variable name="str_1062">Latvių</xsl:variable>
  <xsl:variable name="str_1063">Lietuvių</xsl:variable>
  <xsl:variable name="str_1033">Anglų</xsl:variable>
  <xsl:variable name="str_1031">Vokiečių</xsl:variable>
  <xsl:variable name="str_1049">Rusų</xsl:variable>
  <xsl:variable name="str_1036">Prancūzų</xsl:variable>
  <xsl:variable name="str_1061">Estų</xsl:variable>

  <!-- User dictionaries -->
  <xsl:variable name="ud_translation">Naujas vertimas</xsl:variable>
  <xsl:variable name="ud_comment">Komentaras</xsl:variable>
  <xsl:variable name="ud_customDicts">Naudotojo žodynai</xsl:variable>
  <xsl:variable name="ud_sendToDevs">Taip pat siųsti šį vertimą Ondrix žodynų komandai</xsl:variable>
  <xsl:variable name="ud_submit">Siųsti</xsl:variable>
  <xsl:variable name="ud_back">Grįžti prie vertimo</xsl:variable>
  <xsl:variable name="ud_missing">Pranešti apie vertimą</xsl:variable>
  <xsl:variable name="ud_report">Pranešti</xsl:variable>
  <xsl:variable name="ud_add">Pridėti</xsl:variable>
  <xsl:variable name="ud_addTitle">Pridėti į naudotojo žodyną</xsl:variable>
  <xsl:variable name="ud_editDictionary">Redaguoti žodyną</xsl:variable>
  <xsl:variable name="ud_changeSettings">Keisti nustatymus</xsl:variable>

  <!-- Settings pages -->
  <xsl:variable name="Settings_createUD">Sukurti naują žodyną</xsl:variable>
  <xsl:variable name="Settings_addExistingUD">Pridėti esamą žodyną</xsl:variable>
  <xsl:variable name="Settings_edit">Redaguoti</xsl:variable>
  <xsl:variable name="Settings_delete">Šalinti</xsl:variable>
  <xsl:variable name="Settings_export">Eksportuoti</xsl:variable>
  <xsl:variable name="Settings_missingUD">Šio žodyno failas nerastas:</xsl:variable>
  <xsl:variable name="Settings_UDnoDescription">Šio žodyno aprašo failas (.xml) nerastas:</xsl:variable>
  <xsl:variable name="Settings_UDlargeDescription">Šio žodyno aprašo failas (.xml) didesnis nei 1 MB:</xsl:variable>
  <xsl:variable name="Settings_UDutf16Description">Šio žodyno aprašo failas (.xml) išsaugotas UTF-16 koduote; išsaugokite jį UTF-8 koduote:</xsl:variable>
  <xsl:variable name="Settings_UDbadDescription">Šio žodyno aprašo faile (.xml) trūksta identifikatoriaus, tipo ar kalbos:</xsl:variable>
  <xsl:variable name="Settings_UDunreadable">Šio žodyno žodžių negalima perskaityti (reikia pirmosios eilutės ir eilučių žodis;vertimas;komentaras):</xsl:variable>
  <xsl:variable name="Settings_changeInterfaceLang">Keisti sąsajos kalbą</xsl:variable>
  <xsl:variable name="Settings_version">, versija </xsl:variable>
  <xsl:variable name="Settings_lang">Kalba: </xsl:variable>
  <xsl:variable name="Settings_launchOnStart">Paleisti prisijungus</xsl:variable>
  <xsl:variable name="Settings_hotKey">Versti pažymėtą žodį sparčiuoju klavišu</xsl:variable>
  <xsl:variable name="Settings_wordTemplates">Įdiegti teksto rengyklės šablonus</xsl:variable>
  <xsl:variable name="Settings_appSpellCheck">Tikrinti rašybą biuro programose</xsl:variable>
  <xsl:variable name="Settings_autoTranslate">Versti automatiškai</xsl:variable>
  <xsl:variable name="Settings_saveHistory">Saugoti vertimų istoriją</xsl:variable>
  <xsl:variable name="Settings_zoom">Teksto dydis</xsl:variable>
  <xsl:variable name="sett_selectAll">Žymėti viską</xsl:variable>
  <xsl:variable name="sett_selectAll_descr">Įjungti arba išjungti visus šios krypties žodynus</xsl:variable>

  <!-- Terminology service block -->
  <xsl:variable name="qdr_descript">Ieškoti internetinėje terminologijos paslaugoje</xsl:variable>
  <xsl:variable name="qdr_enable">Įjungti</xsl:variable>
  <xsl:variable name="qdr_disable">Išjungti</xsl:variable>
  <xsl:variable name="qdr_searching">Ieškoma...</xsl:variable>
  <xsl:variable name="qdr_error">Nepavyko prisijungti prie terminologijos paslaugos.</xsl:variable>
  <xsl:variable name="qdr_noResults">Terminų nerasta.</xsl:variable>

  <!-- Online dictionary block -->
  <xsl:variable name="onldic_descript">Ieškoti internetiniame žodyne</xsl:variable>
  <xsl:variable name="onldic_enable">Įjungti</xsl:variable>
  <xsl:variable name="onldic_disable">Išjungti</xsl:variable>
  <xsl:variable name="onldic_searching">Ieškoma...</xsl:variable>
  <xsl:variable name="onldic_error">Nepavyko prisijungti prie internetinio žodyno.</xsl:variable>
  <xsl:variable name="onldic_noResults">Internete straipsnių nerasta.</xsl:variable>

  <!-- Printing -->
  <xsl:variable name="print_from">Išspausdinta iš Ondrixo Deskaras</xsl:variable>
  <xsl:variable name="print_copyrights">Žodynų tekstai priklauso jų leidėjams. Ondrixo Deskaras, Ondrix.</xsl:variable>
<!--IMPORT_END-->
</xsl:stylesheet>
