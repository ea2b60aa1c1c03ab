<?xml version="1.0" encoding="UTF-8"?>
<!-- Texts of the pages in the user-interface language; this copy is the English one. A language
     pack may carry its own copy with the same names. Only the part between the IMPORT markers is
     spliced into the pages, so keep every variable inside it. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<!--IMPORT_BEGIN-->
  <xsl:variable name="UILanguage">1033</xsl:variable>

  <!-- Page texts -->
  <xsl:variable name="H_s2">See&#160;inflections</xsl:variable>
  <xsl:variable name="str_antonym">Antonyms</xsl:variable>
  <xsl:variable name="str_idiom">Idiom</xsl:variable>
  <xsl:variable name="str_irregular">Irregular</xsl:variable>
  <xsl:variable name="str_context">Context</xsl:variable>
  <xsl:variable name="str_addTransl">Add translation</xsl:variable>
  <xsl:variable name="str_repTransl">Report translation</xsl:variable>
  <xsl:variable name="str_OndrixTranslator">Ondrix machine translation</xsl:variable>

  <!-- Section titles -->
  <xsl:variable name="Sect_user">My Dictionaries</xsl:variable>
  <xsl:variable name="Sect_main">Main dictionaries</xsl:variable>
  <xsl:variable name="Sect_mainRev">Reverse translation dictionaries</xsl:variable>
  <xsl:variable name="Sect_term">Term dictionaries</xsl:variable>
  <xsl:variable name="Sect_explan">Synonyms and explanations</xsl:variable>
  <xsl:variable name="Sect_inflect">Inflections</xsl:variable>
  <xsl:variable name="Sect_QDR">Terminology service</xsl:variable>
  <xsl:variable name="Sect_QDR_title">Online terminology search</xsl:variable>
  <xsl:variable name="Sect_QDR_copyright">Terms come from an online terminology service and are shown as it gives them.</xsl:variable>

  <!-- Messages -->
  <xsl:variable name="msg_AutoComplete">Exact match not found in the dictionary; closest entry is shown.</xsl:variable>
  <xsl:variable name="msg_notFoundBut">The exact word was not found, but these entries are close:</xsl:variable>
  <xsl:variable name="msg_hasOtherWordForm">Other base forms are available for this word: </xsl:variable>
  <xsl:variable name="msg_otherWordFormTranslated">Exact translation not found. The base form </xsl:variable>
  <xsl:variable name="msg_otherWordFormTranslated2"> has been translated.</xsl:variable>
  <xsl:variable name="msg_SpellerCorrected">Translation not found in the dictionary. The word  </xsl:variable>
  <xsl:variable name="msg_SpellerCorrected2">has been translated.</xsl:variable>
  <xsl:variable name="msg_SpellerSuggested">Translation not found in the dictionary. Please choose one of the following suggestions:</xsl:variable>
  <xsl:variable name="msg_SpellerSuggestedHaveReversed">No translation in the current dictionary direction. Please choose one of the following suggestions:</xsl:variable>
  <xsl:variable name="msg_SpellerNoSuggests">Translation not found in the dictionary.</xsl:variable>
  <xsl:variable name="msg_unknownWordForm">Inflections are unavailable for this word.</xsl:variable>
  <xsl:variable name="msg_mtsAd">This phrase is not in the dictionary. Try a machine translation: </xsl:variable>
  <xsl:variable name="msg_backToTransl">Show translation</xsl:variable>
  <xsl:variable name="msg_multipleInflectForms">Please select one of the following principal forms:</xsl:variable>
  <xsl:variable name="msg_entryShortened">This entry is too long to show whole; only its beginning is shown.</xsl:variable>
  <xsl:variable name="tooltip_speak">Pronounce</xsl:variable>

  <!-- Language names, by language id -->
  <xsl:variable name="str_1062">Latvian</xsl:variable>
  <xsl:variable name="str_1063">Lithuanian</xsl:variable>
  <xsl:variable name="str_1033">English</xsl:variable>
  <xsl:variable name="str_1031">German</xsl:variable>
  <xsl:variable name="str_1049">Russian</xsl:variable>
  <xsl:variable name="str_1036">French</xsl:variable>
  <xsl:variable name="str_1061">Estonian</xsl:variable>

  <!-- User dictionaries -->
  <xsl:variable name="ud_translation">New translation</xsl:variable>
  <xsl:variable name="ud_comment">Comment</xsl:variable>
  <xsl:variable name="ud_customDicts">Custom dictionaries</xsl:variable>
  <xsl:variable name="ud_sendToDevs">Also send this translation to the Ondrix dictionary team</xsl:variable>
  <xsl:variable name="ud_submit">Send</xsl:variable>
  <xsl:variable name="ud_back">Return to translation</xsl:variable>
  <xsl:variable name="ud_missing">Report translation</xsl:variable>
  <xsl:variable name="ud_report">Report</xsl:variable>
  <xsl:variable name="ud_add">Add</xsl:variable>
  <xsl:variable name="ud_addTitle">Add to user dictionary</xsl:variable>
  <xsl:variable name="ud_editDictionary">Edit dictionary</xsl:variable>
  <xsl:variable name="ud_changeSettings">Change settings</xsl:variable>

  <!-- Settings pages -->
  <xsl:variable name="Settings_createUD">Create a new dictionary</xsl:variable>
  <xsl:variable name="Settings_addExistingUD">Add an existing dictionary</xsl:variable>
  <xsl:variable name="Settings_edit">Edit</xsl:variable>
  <xsl:variable name="Settings_delete">Delete</xsl:variable>
  <xsl:variable name="Settings_export">Export</xsl:variable>
  <xsl:variable name="Settings_missingUD">The file of this dictionary is missing:</xsl:variable>
  <xsl:variable name="Settings_UDnoDescription">The description file (.xml) of this dictionary is missing:</xsl:variable>
  <xsl:variable name="Settings_UDlargeDescription">The description file (.xml) of this dictionary is larger than 1 MB:</xsl:variable>
  <xsl:variable name="Settings_UDutf16Description">The description file (.xml) of this dictionary is saved as UTF-16; save it as UTF-8:</xsl:variable>
  <xsl:variable name="Settings_UDbadDescription">The description file (.xml) of this dictionary lacks its id, type or language:</xsl:variable>
  <xsl:variable name="Settings_UDunreadable">The words of this dictionary cannot be read (a first line and lines of word;translation;comment are needed):</xsl:variable>
  <xsl:variable name="Settings_changeInterfaceLang">Change the interface language</xsl:variable>
  <xsl:variable name="Settings_version">, build </xsl:variable>
  <xsl:variable name="Settings_lang">Language: </xsl:variable>
  <xsl:variable name="Settings_launchOnStart">Start when I log in</xsl:variable>
  <xsl:variable name="Settings_hotKey">Translate the selected word with the hot key</xsl:variable>
  <xsl:variable name="Settings_wordTemplates">Install the word-processor templates</xsl:variable>
  <xsl:variable name="Settings_appSpellCheck">Check spelling in office applications</xsl:variable>
  <xsl:variable name="Settings_autoTranslate">Translate automatically</xsl:variable>
  <xsl:variable name="Settings_saveHistory">Keep the translation history</xsl:variable>
  <xsl:variable name="Settings_zoom">Text size</xsl:variable>
  <xsl:variable name="sett_selectAll">Select all</xsl:variable>
  <xsl:variable name="sett_selectAll_descr">Turn every dictionary of this direction on or off</xsl:variable>

  <!-- Terminology service block -->
  <xsl:variable name="qdr_descript">Search the online terminology service</xsl:variable>
  <xsl:variable name="qdr_enable">Enable</xsl:variable>
  <xsl:variable name="qdr_disable">Disable</xsl:variable>
  <xsl:variable name="qdr_searching">Searching...</xsl:variable>
  <xsl:variable name="qdr_error">The terminology service could not be reached.</xsl:variable>
  <xsl:variable name="qdr_noResults">No terms found.</xsl:variable>

  <!-- Online dictionary block -->
  <xsl:variable name="onldic_descript">Search the online dictionary</xsl:variable>
  <xsl:variable name="onldic_enable">Enable</xsl:variable>
  <xsl:variable name="onldic_disable">Disable</xsl:variable>
  <xsl:variable name="onldic_searching">Searching...</xsl:variable>
  <xsl:variable name="onldic_error">The online dictionary could not be reached.</xsl:variable>
  <xsl:variable name="onldic_noResults">No entries found online.</xsl:variable>

  <!-- Printing -->
  <xsl:variable name="print_from">Printed from Ondrixo Deskaras</xsl:variable>
  <xsl:variable name="print_copyrights">Dictionary texts belong to their publishers. Ondrixo Deskaras, Ondrix.</xsl:variable>
<!--IMPORT_END-->
</xsl:stylesheet>
