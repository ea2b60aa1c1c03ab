<?xml version="1.0" encoding="UTF-8"?>
<!-- Texts of the pages in Latvian, this language pack's copy of the built-in language
     fragment: the same variable names, spliced the same way (only the part between the IMPORT
     markers). -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<!--IMPORT_BEGIN-->
  <xsl:variable name="UILanguage">1062</xsl:variable>

  <!-- Page texts -->
  <xsl:variable name="H_s2">Skatīt&#160;vārdformas</xsl:variable>
  <xsl:variable name="str_antonym">Antonīmi</xsl:variable>
  <xsl:variable name="str_idiom">Idioma</xsl:variable>
  <xsl:variable name="str_irregular">Neregulārs</xsl:variable>
  <xsl:variable name="str_context">Konteksts</xsl:variable>
  <xsl:variable name="str_addTransl">Pievienot tulkojumu</xsl:variable>
  <xsl:variable name="str_repTransl">Ziņot par tulkojumu</xsl:variable>
  <xsl:variable name="str_OndrixTranslator">Ondrix mašīntulkošana</xsl:variable>

  <!-- Section titles -->
  <xsl:variable name="Sect_user">Manas vārdnīcas</xsl:variable>
  <xsl:variable name="Sect_main">Pamatvārdnīcas</xsl:variable>
  <xsl:variable name="Sect_mainRev">Apgrieztā tulkojuma vārdnīcas</xsl:variable>
  <xsl:variable name="Sect_term">Terminu vārdnīcas</xsl:variable>
  <xsl:variable name="Sect_explan">Sinonīmi un skaidrojumi</xsl:variable>
  <xsl:variable name="Sect_inflect">Vārdformas</xsl:variable>
  <xsl:variable name="Sect_QDR">Terminoloģijas pakalpojums</xsl:variable>
  <xsl:variable name="Sect_QDR_title">Terminu meklēšana tiešsaistē</xsl:variable>
  <xsl:variable name="Sect_QDR_copyright">Termini iegūti no tiešsaistes terminoloģijas pakalpojuma un parādīti tā, kā tas tos sniedz.</xsl:variable>

  <!-- Messages -->
  <xsl:variable name="msg_AutoComplete">Precīza atbilstība vārdnīcā nav atrasta; parādīts tuvākais šķirklis.</xsl:variable>
  <xsl:variable name="msg_notFoundBut">Precīzs vārds nav atrasts, bet šie šķirkļi ir līdzīgi:</xsl:variable>
  <xsl:variable name="msg_hasOtherWordForm">Šim vārdam ir pieejamas arī citas pamatformas: </xsl:variable>
  <xsl:variable name="msg_otherWordFormTranslated">Precīzs tulkojums nav atrasts. Iztulkota pamatforma </xsl:variable>
  <xsl:variable name="msg_otherWordFormTranslated2">.</xsl:variable>
  <xsl:variable name="msg_SpellerCorrected">Tulkojums vārdnīcā nav atrasts. Tā vietā vārds </xsl:variable>
  <xsl:variable name="msg_SpellerCorrected2">ir iztulkots.</xsl:variable>
  <xsl:variable name="msg_SpellerSuggested">Tulkojums vārdnīcā nav atrasts. Lūdzu, izvēlieties kādu no šiem ieteikumiem:</xsl:variable>
  <xsl:variable name="msg_SpellerSuggestedHaveReversed">Pašreizējā vārdnīcas virzienā tulkojuma nav. Lūdzu, izvēlieties kādu no šiem ieteikumiem:</xsl:variable>
  <xsl:variable name="msg_SpellerNoSuggests">Tulkojums vārdnīcā nav atrasts.</xsl:variable>
  <xsl:variable name="msg_unknownWordForm">Šim vārdam vārdformas nav pieejamas.</xsl:variable>
  <xsl:variable name="msg_mtsAd">Šīs frāzes vārdnīcā nav. Izmēģiniet mašīntulkošanu: </xsl:variable>
  <xsl:variable name="msg_backToTransl">Rādīt tulkojumu</xsl:variable>
  <xsl:variable name="msg_multipleInflectForms">Lūdzu, izvēlieties vienu no šīm pamatformām:</xsl:variable>
  <xsl:variable name="msg_entryShortened">Šis šķirklis ir pārāk garš, lai to parādītu visu; parādīts tikai tā sākums.</xsl:variable>
  <xsl:variable name="tooltip_speak">Izrunāt</xsl:variable>

  <!-- Language names, by language id -->
  <xsl:variable name="str_1062">Latviešu</xsl:variable>
  <xsl:variable name="str_1063">Lietuviešu</xsl:variable>
  <xsl:variable name="str_1033">Angļu</xsl:variable>
  <xsl:variable name="str_1031">Vācu</xsl:variable>
  <xsl:variable name="str_1049">Krievu</xsl:variable>
  <xsl:variable name="str_1036">Franču</xsl:variable>
  <xsl:variable name="str_1061">Igauņu</xsl:variable>

  <!-- User dictionaries -->
  <xsl:variable name="ud_translation">Jauns tulkojums</xsl:variable>
  <xsl:variable name="ud_comment">Komentārs</xsl:variable>
  <xsl:variable name="ud_customDicts">Lietotāja vārdnīcas</xsl:variable>
  <xsl:variable name="ud_sendToDevs">Nosūtīt šo tulkojumu arī Ondrix vārdnīcu komandai</xsl:variable>
  <xsl:variable name="ud_submit">Sūtīt</xsl:variable>
  <xsl:variable name="ud_back">Atgriezties pie tulkojuma</xsl:variable>
  <xsl:variable name="ud_missing">Ziņot par tulkojumu</xsl:variable>
  <xsl:variable name="ud_report">Ziņot</xsl:variable>
  <xsl:variable name="ud_add">Pievienot</xsl:variable>
  <xsl:variable name="ud_addTitle">Pievienot lietotāja vārdnīcai</xsl:variable>
  <xsl:variable name="ud_editDictionary">Rediģēt vārdnīcu</xsl:variable>
  <xsl:variable name="ud_changeSettings">Mainīt iestatījumus</xsl:variable>

  <!-- Settings pages -->
  <xsl:variable name="Settings_createUD">Izveidot jaunu vārdnīcu</xsl:variable>
  <xsl:variable name="Settings_addExistingUD">Pievienot esošu vārdnīcu</xsl:variable>
  <xsl:variable name="Settings_edit">Rediģēt</xsl:variable>
  <xsl:variable name="Settings_delete">Dzēst</xsl:variable>
  <xsl:variable name="Settings_export">Eksportēt</xsl:variable>
  <xsl:variable name="Settings_missingUD">Šīs vārdnīcas fails nav atrasts:</xsl:variable>
  <xsl:variable name="Settings_UDnoDescription">Šīs vārdnīcas apraksta fails (.xml) nav atrasts:</xsl:variable>
  <xsl:variable name="Settings_UDlargeDescription">Šīs vārdnīcas apraksta fails (.xml) ir lielāks par 1 MB:</xsl:variable>
  <xsl:variable name="Settings_UDutf16Description">Šīs vārdnīcas apraksta fails (.xml) ir saglabāts UTF-16 kodējumā; saglabājiet to UTF-8 kodējumā:</xsl:variable>
  <xsl:variable name="Settings_UDbadDescription">Šīs vārdnīcas apraksta failā (.xml) trūkst identifikatora, tipa vai valodas:</xsl:variable>
  <xsl:variable name="Settings_UDunreadable">Šīs vārdnīcas vārdus nevar nolasīt (vajadzīga pirmā rinda un rindas vārds;tulkojums;komentārs):</xsl:variable>
  <xsl:variable name="Settings_changeInterfaceLang">Mainīt saskarnes valodu</xsl:variable>
  <xsl:variable name="Settings_version">, būvējums </xsl:variable>
  <xsl:variable name="Settings_lang">Valoda: </xsl:variable>
  <xsl:variable name="Settings_launchOnStart">Palaist, kad piesakos sistēmā</xsl:variable>
  <xsl:variable name="Settings_hotKey">Tulkot atlasīto vārdu ar karsto taustiņu</xsl:variable>
  <xsl:variable name="Settings_wordTemplates">Instalēt teksta redaktora veidnes</xsl:variable>
  <xsl:variable name="Settings_appSpellCheck">Pārbaudīt pareizrakstību biroja lietotnēs</xsl:variable>
  <xsl:variable name="Settings_autoTranslate">Tulkot automātiski</xsl:variable>
  <xsl:variable name="Settings_saveHistory">Saglabāt tulkojumu vēsturi</xsl:variable>
  <xsl:variable name="Settings_zoom">Teksta lielums</xsl:variable>
  <xsl:variable name="sett_selectAll">Atlasīt visu</xsl:variable>
  <xsl:variable name="sett_selectAll_descr">Ieslēgt vai izslēgt visas šī virziena vārdnīcas</xsl:variable>

  <!-- Terminology service block -->
  <xsl:variable name="qdr_descript">Meklēt tiešsaistes terminoloģijas pakalpojumā</xsl:variable>
  <xsl:variable name="qdr_enable">Ieslēgt</xsl:variable>
  <xsl:variable name="qdr_disable">Izslēgt</xsl:variable>
  <xsl:variable name="qdr_searching">Meklē...</xsl:variable>
  <xsl:variable name="qdr_error">Neizdevās sazināties ar terminoloģijas pakalpojumu.</xsl:variable>
  <xsl:variable name="qdr_noResults">Termini nav atrasti.</xsl:variable>

  <!-- Online dictionary block -->
  <xsl:variable name="onldic_descript">Meklēt tiešsaistes vārdnīcā</xsl:variable>
  <xsl:variable name="onldic_enable">Ieslēgt</xsl:variable>
  <xsl:variable name="onldic_disable">Izslēgt</xsl:variable>
  <xsl:variable name="onldic_searching">Meklē...</xsl:variable>
  <xsl:variable name="onldic_error">Neizdevās sazināties ar tiešsaistes vārdnīcu.</xsl:variable>
  <xsl:variable name="onldic_noResults">Tiešsaistē šķirkļi nav atrasti.</xsl:variable>

  <!-- Printing -->
  <xsl:variable name="print_from">Izdrukāts no Ondrixo Deskaras</xsl:variable>
  <xsl:variable name="print_copyrights">Vārdnīcu teksti pieder to izdevējiem. Ondrixo Deskaras, Ondrix.</xsl:variable>
<!--IMPORT_END-->
</xsl:stylesheet>
