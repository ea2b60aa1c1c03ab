<?xml version="1.0" encoding="UTF-8"?>
<!-- The translation page: a lookup result document (entries, info, the appended profile
     description) as the HTML fragment the dictionary views show.

     Script strings: words go through ox:encodeString, which leaves only letters, digits and
     "-_.%"; every other text put into a call goes through ox:jsString inside its quotes;
     language ids passed as bare numbers go through number(). -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:ox="urn:ondrix:lexiscope:xslt" xmlns:exsl="http://exslt.org/common"
    extension-element-prefixes="ox exsl" exclude-result-prefixes="ox exsl">
  <xsl:output method="html" indent="yes" omit-xml-declaration="yes" encoding="UTF-8"/>

  <xsl:param name="ReportUrl"/>
  <xsl:param name="isOnline"/>
  <xsl:param name="queryPhrase">Test Phrase</xsl:param>
  <xsl:param name="compact">false</xsl:param>
  <xsl:param name="isOnlDicResult">false</xsl:param>
  <xsl:param name="OnlDicEnabled">true</xsl:param>
  <xsl:param name="mt-enabled">true</xsl:param>
  <xsl:param name="mtServiceURL">https://mt.ondrix.invalid</xsl:param>

  <!--LANGDATA_START--><xsl:include href="language.xsl"/><!--LANGDATA_END-->
  <!--GRAMINFO_START--><xsl:include href="graminfo.xsl"/><!--GRAMINFO_END-->

  <xsl:variable name="from" select="string(/entries/@from)"/>
  <xsl:variable name="to" select="string(/entries/@to)"/>
  <xsl:variable name="direction" select="concat($from, '-', $to)"/>
  <xsl:variable name="reverse" select="concat($to, '-', $from)"/>
  <xsl:variable name="uilang" select="string(/entries/@uilang)"/>
  <xsl:variable name="hash" select="string(/entries/@hash)"/>
  <!-- Only the first info element counts. -->
  <xsl:variable name="info" select="/entries/info[1]"/>
  <xsl:variable name="original" select="string($info/@original)"/>
  <xsl:variable name="description" select="/entries/description[last()]"/>
  <xsl:variable name="isCompact" select="$compact = 'true'"/>
  <xsl:variable name="isOnlineResult" select="$isOnlDicResult = 'true'"/>
  <xsl:variable name="isSearch" select="/entries/@search = 'true'"/>
  <xsl:variable name="hasForm"
      select="/entries/@adduserword = 'true' or /entries/@reporttrans = 'true'"/>
  <xsl:variable name="headerNoSuggests"
      select="$info and not(/entries/entry) and count($info/@*) &lt;= 1 and not($hasForm)"/>
  <xsl:variable name="qdrState" select="$description/states/resource[@id = 'QDR'][1]"/>
  <!-- Reports are offered only with a report service to send them to. -->
  <xsl:variable name="reportService"
      select="starts-with($ReportUrl, 'http://') or starts-with($ReportUrl, 'https://')"/>

  <!-- Quoted pieces of page calls, made once. -->
  <xsl:variable name="apos">'</xsl:variable>
  <xsl:variable name="qD" select="concat($apos, ox:jsString($direction), $apos)"/>
  <xsl:variable name="qR" select="concat($apos, ox:jsString($reverse), $apos)"/>
  <xsl:variable name="qOriginal" select="concat($apos, ox:encodeString($original), $apos)"/>
  <xsl:variable name="qReportUrl" select="concat($apos, ox:jsString($ReportUrl), $apos)"/>
  <xsl:variable name="qHash" select="concat($apos, ox:jsString($hash), $apos)"/>
  <xsl:variable name="qUilang" select="concat($apos, ox:jsString($uilang), $apos)"/>
  <xsl:variable name="qQdrUrl" select="concat($apos, ox:jsString(string(/entries/@qdrurl)), $apos)"/>
  <!-- Source and target language ids as bare numbers (NaN for anything else). -->
  <xsl:variable name="languageArgs" select="concat(number($from), ', ', number($to))"/>

  <xsl:template match="/">
    <xsl:apply-templates select="entries"/>
    <div id="contextMenu"></div>
  </xsl:template>

  <xsl:template match="entries">
    <script class="executable">
      <xsl:value-of select="concat('View.QDRHash = ', $qHash, ';')"/>
    </script>
    <xsl:if test="not($isOnlineResult)">
      <div class="hideInScreen print_from">
        <xsl:value-of select="$print_from"/>
        <xsl:if test="string(@short) != ''">
          <xsl:value-of select="concat(' (', @short, ')')"/>
        </xsl:if>
      </div>
    </xsl:if>
    <div class="dic-wrapper">
      <xsl:if test="@autocomplete = 'true' and not($hasForm)">
        <xsl:attribute name="class">dic-wrapper autocomplete</xsl:attribute>
      </xsl:if>
      <div id="dictionary-results" class="dic-section">
        <xsl:if test="$isCompact">
          <xsl:attribute name="class">dic-section dic-section-compact</xsl:attribute>
        </xsl:if>
        <div class="dic-section-body">
          <div id="dict-header">
            <xsl:if test="$isCompact"><xsl:attribute name="class">compact</xsl:attribute></xsl:if>
            <xsl:if test="$info">
              <xsl:if test="$headerNoSuggests">
                <div class="dic-message"><xsl:value-of select="$msg_SpellerNoSuggests"/></div>
              </xsl:if>
              <xsl:apply-templates select="$info"/>
            </xsl:if>
            <xsl:if test="@autocomplete = 'true' and not($hasForm)">
              <div id="autocomplete-message"><xsl:value-of select="$msg_AutoComplete"/></div>
            </xsl:if>
          </div>
          <xsl:choose>
            <xsl:when test="@reporttrans = 'true'"><xsl:call-template name="reportForm"/></xsl:when>
            <xsl:when test="@adduserword = 'true'"><xsl:call-template name="addForm"/></xsl:when>
            <xsl:otherwise><xsl:call-template name="sections"/></xsl:otherwise>
          </xsl:choose>
        </div>
      </div>
    </div>
    <div class="hideInScreen print_copyrights"><xsl:value-of select="$print_copyrights"/></div>
  </xsl:template>

  <!-- Forms -->

  <xsl:template name="backLink">
    <a id="btn-back-to-translation" href="#"
        onclick="{concat('View.translateText(', $qD, ', ', $qOriginal, '); return false;')}">
      <xsl:value-of select="$ud_back"/>
    </a>
  </xsl:template>

  <xsl:template name="reportForm">
    <div id="dict-add-container" class="dic-report">
      <xsl:call-template name="backLink"/>
      <h3 class="dic-form-title"><xsl:value-of select="$ud_missing"/></h3>
      <div class="dic-form-word"><xsl:value-of select="$original"/></div>
      <label for="new-translation-report"><xsl:value-of select="concat($ud_translation, ' *')"/></label>
      <textarea id="new-translation-report" maxlength="512"></textarea>
      <button id="btn-report" type="button"
          onclick="{concat('View.reportTranslation(', $qReportUrl, ', ', $qD, ', ', $qOriginal, ', this);')}">
        <xsl:value-of select="$ud_report"/>
      </button>
      <div id="report-status"></div>
      <div id="ud-report-status"></div>
      <script class="executable">document.getElementById('new-translation-report').focus();</script>
    </div>
  </xsl:template>

  <xsl:template name="addForm">
    <div id="dict-add-container" class="dic-add">
      <xsl:call-template name="backLink"/>
      <h3 class="dic-form-title"><xsl:value-of select="$ud_addTitle"/></h3>
      <div class="dic-form-links">
        <a id="btn-edit-dictionary" href="#" onclick="View.editUserDictionary(null); return false;">
          <xsl:value-of select="$ud_editDictionary"/>
        </a>
        <span class="link-separator"> | </span>
        <a id="btn-change-settings" href="#"
            onclick="{concat('Model.openSettings(', $qD, '); return false;')}">
          <xsl:value-of select="$ud_changeSettings"/>
        </a>
      </div>
      <label for="new-translation"><xsl:value-of select="concat($ud_translation, ' *')"/></label>
      <input type="text" id="new-translation" maxlength="256"/>
      <label for="new-comment"><xsl:value-of select="$ud_comment"/></label>
      <textarea id="new-comment" maxlength="512"></textarea>
      <label for="ud-custom-dicts"><xsl:value-of select="$ud_customDicts"/></label>
      <select id="ud-custom-dicts">
        <xsl:for-each select="$description/resource[@type = 'user']">
          <option value="{ox:encodeString(@name)}">
            <xsl:call-template name="resourceTitle"/>
          </option>
        </xsl:for-each>
        <option value=""><xsl:value-of select="$Settings_createUD"/></option>
      </select>
      <xsl:if test="$reportService">
        <div class="dic-form-send">
          <input type="checkbox" id="ud-send"/>
          <label for="ud-send"><xsl:value-of select="$ud_sendToDevs"/></label>
        </div>
      </xsl:if>
      <button id="btn-add" type="button"
          onclick="{concat('View.editUserDictionary(', $qReportUrl, ', ', $qD, ', ', $qOriginal, ', this);')}">
        <xsl:value-of select="$ud_add"/>
      </button>
      <script class="executable">document.getElementById('new-translation').focus();</script>
    </div>
  </xsl:template>

  <!-- Sections -->

  <!-- "See inflections", where the source language's morphology knows the word. -->
  <xsl:template name="inflectionLink">
    <xsl:variable name="entries" select="/entries/entry"/>
    <xsl:if test="not($isCompact) and not($isOnlineResult) and not(/entries/@wordforms = 'false')
                  and ($info/@type = 'baseform' or $entries
                       or ($info/@type = 'misspelled' and string($info/@translated) != ''))">
      <div id="btn-inflection-wrapper">
        <a id="btn-inflection" href="#"
            onclick="{concat('View.getInflection(', $qD, ', ', $qOriginal, '); return false;')}">
          <xsl:value-of select="$H_s2"/>
        </a>
      </div>
    </xsl:if>
  </xsl:template>

  <!-- "Add translation" and, with a report service, "Report a translation". -->
  <xsl:template name="entryLinks">
    <xsl:if test="not($isCompact) and not($isOnlineResult)">
      <div id="link-wrapper">
        <a class="dic-add-link" href="#"
            onclick="{concat('View.addTranslation(', $apos, 'add', $apos, ', ', $qOriginal, '); return false;')}">
          <xsl:value-of select="$str_addTransl"/>
        </a>
        <xsl:if test="$reportService">
          <span class="link-separator"> | </span>
          <a class="dic-report-link" href="#"
              onclick="{concat('View.addTranslation(', $apos, 'report', $apos, ', ', $qOriginal, '); return false;')}">
            <xsl:value-of select="$str_repTransl"/>
          </a>
        </xsl:if>
      </div>
    </xsl:if>
  </xsl:template>

  <xsl:template name="sections">
    <xsl:variable name="entries" select="/entries/entry"/>
    <xsl:variable name="full" select="not($isCompact) and not($isOnlineResult)"/>
    <xsl:variable name="main" select="$entries[@type = 'main']"/>
    <xsl:variable name="user" select="$entries[@type = 'user']"/>
    <xsl:variable name="mainReverse" select="$entries[@type = 'main_reverse']"/>
    <!-- The links follow the first entries shown (main, else the user's, else the reverse
         dictionaries'): above them they would stand alone over an empty block. -->
    <xsl:variable name="linksAt">
      <xsl:choose>
        <xsl:when test="$main">main</xsl:when>
        <xsl:when test="$user">user</xsl:when>
        <xsl:when test="$mainReverse">reverse</xsl:when>
        <xsl:otherwise>top</xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:if test="$linksAt = 'main' or $linksAt = 'top'">
      <xsl:call-template name="inflectionLink"/>
    </xsl:if>

    <xsl:if test="$main">
      <div class="dic-section-main">
        <xsl:apply-templates select="$main">
          <xsl:sort select="@order" data-type="number"/>
          <xsl:sort select="ox:collationKey(string((@title | title[1])[1]), $from)"/>
        </xsl:apply-templates>
      </div>
    </xsl:if>

    <xsl:if test="$linksAt = 'main' or $linksAt = 'top'">
      <xsl:call-template name="entryLinks"/>
    </xsl:if>

    <xsl:if test="$user">
      <div class="dic-section-user">
        <h3 class="dic-section-title"><xsl:value-of select="$Sect_user"/></h3>
        <xsl:apply-templates select="$user"/>
      </div>
    </xsl:if>
    <xsl:if test="$linksAt = 'user'">
      <xsl:call-template name="inflectionLink"/>
      <xsl:call-template name="entryLinks"/>
    </xsl:if>

    <xsl:if test="$mainReverse">
      <div class="dic-section-reverse">
        <h3 class="dic-section-title"><xsl:value-of select="$Sect_mainRev"/></h3>
        <xsl:apply-templates select="$mainReverse">
          <xsl:sort select="@order" data-type="number"/>
          <xsl:sort select="ox:collationKey(string((@title | title[1])[1]), $from)"/>
        </xsl:apply-templates>
      </div>
    </xsl:if>
    <xsl:if test="$linksAt = 'reverse'">
      <xsl:call-template name="inflectionLink"/>
      <xsl:call-template name="entryLinks"/>
    </xsl:if>

    <xsl:variable name="term" select="$entries[@type = 'term' or @type = 'term_reverse']"/>
    <xsl:if test="$term">
      <div id="term-block">
        <xsl:if test="not($isOnlineResult)">
          <h3 class="dic-section-title"><xsl:value-of select="$Sect_term"/></h3>
        </xsl:if>
        <xsl:apply-templates select="$term">
          <xsl:sort select="@order" data-type="number"/>
          <xsl:sort select="ox:collationKey(string(@domain), $from)"/>
        </xsl:apply-templates>
      </div>
    </xsl:if>

    <xsl:if test="$qdrState and $full">
      <xsl:call-template name="qdrBlock"/>
    </xsl:if>
    <xsl:if test="$full">
      <xsl:call-template name="onlineDictionaryBlock"/>
    </xsl:if>

    <xsl:variable name="explanations" select="$entries[@type = 'explan' or @type = 'syn']"/>
    <xsl:if test="$explanations">
      <div class="dic-section-explan">
        <h3 class="dic-section-title"><xsl:value-of select="$Sect_explan"/></h3>
        <xsl:apply-templates select="$explanations">
          <xsl:sort select="@order" data-type="number"/>
        </xsl:apply-templates>
      </div>
    </xsl:if>
  </xsl:template>

  <xsl:template name="qdrBlock">
    <xsl:variable name="enabled" select="$qdrState/@enabled = '1'"/>
    <xsl:variable name="call"
        select="concat('View.getQDRTranslations(', $qQdrUrl, ', ', $qOriginal, ', ', $languageArgs,
                       ', ', $qUilang, ', ', $qHash, ');')"/>
    <div id="qdr-block" class="dic-online-block">
      <div class="dic-section-title"><xsl:value-of select="$qdr_descript"/></div>
      <a id="btn-enable-qdr" href="#" onclick="{concat($call, ' return false;')}">
        <xsl:if test="$enabled"><xsl:attribute name="style">display:none</xsl:attribute></xsl:if>
        <xsl:value-of select="$qdr_enable"/>
      </a>
      <a id="btn-disable-qdr" href="#" onclick="View.disableQDRTranslations(); return false;">
        <xsl:if test="not($enabled)"><xsl:attribute name="style">display:none</xsl:attribute></xsl:if>
        <xsl:value-of select="$qdr_disable"/>
      </a>
      <div id="qdr-status"></div>
      <div id="qdr-results"></div>
      <script class="executable">
        <xsl:value-of select="concat('View.QDRHash = ', $qHash, '; Settings.QDREnabled = ',
                                     $enabled, ';')"/>
        <xsl:if test="$enabled"><xsl:value-of select="concat(' ', $call)"/></xsl:if>
      </script>
    </div>
  </xsl:template>

  <xsl:template name="onlineDictionaryBlock">
    <xsl:variable name="enabled" select="$OnlDicEnabled = 'true'"/>
    <xsl:variable name="call"
        select="concat('View.getONLDICTranslations(', $qOriginal, ', ', $languageArgs, ', ',
                       $qUilang, ', ', $qHash, ');')"/>
    <div id="onldic-block" class="dic-online-block" style="display:none">
      <div class="dic-section-title"><xsl:value-of select="$onldic_descript"/></div>
      <a id="btn-enable-onldic" href="#" onclick="{concat($call, ' return false;')}">
        <xsl:if test="$enabled"><xsl:attribute name="style">display:none</xsl:attribute></xsl:if>
        <xsl:value-of select="$onldic_enable"/>
      </a>
      <a id="btn-disable-onldic" href="#" onclick="View.disableONLDICTranslations(); return false;">
        <xsl:if test="not($enabled)"><xsl:attribute name="style">display:none</xsl:attribute></xsl:if>
        <xsl:value-of select="$onldic_disable"/>
      </a>
      <div id="onldic-status"></div>
      <div id="onldic-results"></div>
      <script class="executable">
        <xsl:value-of select="concat('View.ONLDICHash = ', $qHash, '; Settings.OnlDicEnabled = ',
                                     $enabled, ';')"/>
        <xsl:if test="$enabled"><xsl:value-of select="concat(' ', $call)"/></xsl:if>
      </script>
    </div>
  </xsl:template>

  <!-- The info element -->

  <xsl:template match="info">
    <xsl:variable name="translated" select="string(@translated)"/>
    <!-- The morphology may give back the looked-up word itself in other letter case. -->
    <xsl:variable name="originalLower" select="ox:lowerCase($original)"/>
    <xsl:variable name="otherBaseForms" select="link[ox:lowerCase(string(@txt)) != $originalLower]"/>
    <xsl:choose>
      <xsl:when test="@type = 'misspelled' and $translated != ''">
        <div class="dic-message">
          <xsl:value-of select="$msg_SpellerCorrected"/>
          <xsl:call-template name="wordLink">
            <xsl:with-param name="word" select="$translated"/>
          </xsl:call-template>
          <xsl:text> </xsl:text>
          <xsl:value-of select="$msg_SpellerCorrected2"/>
        </div>
        <xsl:call-template name="setTranslatedWord">
          <xsl:with-param name="word" select="$translated"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:when test="@type = 'misspelled' and @havereversed = '1'">
        <div class="dic-message"><xsl:value-of select="$msg_SpellerSuggestedHaveReversed"/></div>
        <div class="dic-suggestions">
          <xsl:call-template name="suggestionLinks"/>
          <xsl:if test="link"><xsl:text>, </xsl:text></xsl:if>
          <xsl:call-template name="reverseLink"/>
        </div>
      </xsl:when>
      <xsl:when test="@type = 'misspelled' and link">
        <div class="dic-message"><xsl:value-of select="$msg_SpellerSuggested"/></div>
        <div class="dic-suggestions"><xsl:call-template name="suggestionLinks"/></div>
      </xsl:when>
      <xsl:when test="@type = 'misspelled'">
        <xsl:if test="not($headerNoSuggests)">
          <div class="dic-message"><xsl:value-of select="$msg_SpellerNoSuggests"/></div>
        </xsl:if>
      </xsl:when>
      <xsl:when test="@type = 'baseform' and $translated != ''">
        <div class="dic-message">
          <xsl:value-of select="$msg_otherWordFormTranslated"/>
          <xsl:call-template name="wordLink">
            <xsl:with-param name="word" select="$translated"/>
          </xsl:call-template>
          <xsl:value-of select="$msg_otherWordFormTranslated2"/>
        </div>
        <xsl:call-template name="setTranslatedWord">
          <xsl:with-param name="word" select="$translated"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:when test="@type = 'baseform' and ($otherBaseForms or @havereversed = '1')">
        <div class="dic-message"><xsl:value-of select="$msg_hasOtherWordForm"/></div>
        <div class="dic-suggestions">
          <xsl:for-each select="$otherBaseForms">
            <xsl:if test="position() != 1"><xsl:text>, </xsl:text></xsl:if>
            <a class="dic-baseform" href="#"
                onclick="{concat('View.translateText(', $qD, ', ', $apos, ox:encodeString(@txt), $apos, '); return false;')}">
              <xsl:attribute name="title">
                <xsl:for-each select="form">
                  <xsl:if test="position() != 1"><xsl:text>&#10;</xsl:text></xsl:if>
                  <xsl:value-of select="concat(@spelling, ' - ')"/>
                  <xsl:call-template name="form">
                    <xsl:with-param name="lang" select="$from"/>
                    <xsl:with-param name="form" select="."/>
                  </xsl:call-template>
                </xsl:for-each>
              </xsl:attribute>
              <xsl:value-of select="@txt"/>
            </a>
          </xsl:for-each>
          <xsl:if test="@havereversed = '1'">
            <xsl:if test="$otherBaseForms"><xsl:text>, </xsl:text></xsl:if>
            <xsl:call-template name="reverseLink"/>
          </xsl:if>
        </div>
      </xsl:when>
    </xsl:choose>
    <xsl:if test="@MTS = '1'">
      <div class="dic-message dic-mts">
        <xsl:value-of select="$msg_mtsAd"/>
        <a href="oxdic://autotranslateselection/"><xsl:value-of select="$str_OndrixTranslator"/></a>
      </div>
    </xsl:if>
  </xsl:template>

  <xsl:template name="suggestionLinks">
    <xsl:for-each select="link">
      <xsl:if test="position() != 1"><xsl:text>, </xsl:text></xsl:if>
      <xsl:call-template name="wordLink">
        <xsl:with-param name="word" select="string(@txt)"/>
      </xsl:call-template>
    </xsl:for-each>
  </xsl:template>

  <!-- The original word with the reverse direction's name, looked up the other way. -->
  <xsl:template name="reverseLink">
    <a class="dic-reverse" href="#"
        onclick="{concat('View.translateText(', $qR, ', ', $qOriginal, '); return false;')}">
      <xsl:value-of select="$original"/>
      <xsl:text> (</xsl:text>
      <xsl:call-template name="languageName"><xsl:with-param name="id" select="$to"/></xsl:call-template>
      <xsl:text>-</xsl:text>
      <xsl:call-template name="languageName"><xsl:with-param name="id" select="$from"/></xsl:call-template>
      <xsl:text>)</xsl:text>
    </a>
  </xsl:template>

  <xsl:template name="languageName">
    <xsl:param name="id"/>
    <xsl:choose>
      <xsl:when test="$id = '1062'"><xsl:value-of select="$str_1062"/></xsl:when>
      <xsl:when test="$id = '1063'"><xsl:value-of select="$str_1063"/></xsl:when>
      <xsl:when test="$id = '1033'"><xsl:value-of select="$str_1033"/></xsl:when>
      <xsl:when test="$id = '1031'"><xsl:value-of select="$str_1031"/></xsl:when>
      <xsl:when test="$id = '1049'"><xsl:value-of select="$str_1049"/></xsl:when>
      <xsl:when test="$id = '1036'"><xsl:value-of select="$str_1036"/></xsl:when>
      <xsl:when test="$id = '1061'"><xsl:value-of select="$str_1061"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="$id"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="setTranslatedWord">
    <xsl:param name="word"/>
    <script class="executable">
      <xsl:value-of select="concat('View.setTranslatedWord(', $apos, ox:encodeString($word), $apos, ');')"/>
    </script>
  </xsl:template>

  <!-- A clickable word: View.translateText(D, or R when reverse, W of word), showing the word,
       or the context element's children when children is true. -->
  <xsl:template name="wordLink">
    <xsl:param name="reverse" select="false()"/>
    <xsl:param name="word"/>
    <xsl:param name="text" select="$word"/>
    <xsl:param name="children" select="false()"/>
    <xsl:param name="class"/>
    <xsl:variable name="quotedDirection"
        select="concat(substring($qR, 1, string-length($qR) * number($reverse)),
                       substring($qD, 1, string-length($qD) * number(not($reverse))))"/>
    <a href="#" onclick="{concat('View.translateText(', $quotedDirection, ', ', $apos, ox:encodeString($word), $apos, '); return false;')}">
      <xsl:if test="$class != ''"><xsl:attribute name="class"><xsl:value-of select="$class"/></xsl:attribute></xsl:if>
      <xsl:choose>
        <xsl:when test="$children"><xsl:apply-templates/></xsl:when>
        <xsl:otherwise><xsl:value-of select="$text"/></xsl:otherwise>
      </xsl:choose>
    </a>
  </xsl:template>

  <!-- Entries -->

  <xsl:template match="entry">
    <xsl:variable name="resourceId" select="string(@resource_id)"/>
    <div class="dic-entry">
      <!-- The last of its comments, samples, links, translations and definitions gets the
           class "right-margin". -->
      <xsl:apply-templates>
        <xsl:with-param name="lastOfEntry"
            select="generate-id(*[self::comment or self::from_sample or self::to_sample or self::link
                              or self::transl or self::defin][last()])"/>
        <xsl:with-param name="type" select="string(@type)"/>
      </xsl:apply-templates>
      <xsl:if test="@shortened = 'true'">
        <div class="dic-comment italic entry-shortened"><xsl:value-of select="$msg_entryShortened"/></div>
      </xsl:if>
      <xsl:for-each select="$description/resource[@id = $resourceId][1]">
        <div class="dic-descr-container">
          <xsl:variable name="title"
              select="string((title[@lang = $uilang] | title[1][not(../title[@lang = $uilang])])[1])"/>
          <span class="dictDescription"
              title="{concat($title, '%3Cbr%20/%3E', string(copyright))}">
            <xsl:value-of select="$title"/>
          </span>
        </div>
      </xsl:for-each>
    </div>
  </xsl:template>

  <!-- The context resource's title in the interface language, else its first title. -->
  <xsl:template name="resourceTitle">
    <xsl:choose>
      <xsl:when test="title[@lang = $uilang]"><xsl:value-of select="title[@lang = $uilang][1]"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="title[1]"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A neighbour is taken alone first, "(preceding-sibling::*[1])[test]": with a second
       predicate on the step the processor walks every sibling. Unions of large sets are
       avoided too (their merge compares every pair). Either made an entry of many elements
       take time growing with the square of their number. -->
  <xsl:template match="title">
    <xsl:choose>
      <xsl:when test="not(@lang) or string(@lang) = $from">
        <xsl:if test="preceding-sibling::title and ($direction = '1062-1036' or $direction = '1036-1062'
                      or $direction = '1063-1062' or $direction = '1062-1063' or $direction = '1061-1062'
                      or $direction = '1062-1061' or $direction = '1036-1063')"><br/></xsl:if>
        <span class="entry-title">
          <xsl:if test="$isSearch and @highlight = 'true'">
            <xsl:attribute name="class">entry-title highlight</xsl:attribute>
          </xsl:if>
          <xsl:apply-templates/>
        </span>
      </xsl:when>
      <xsl:when test="string(@lang) = $to">
        <xsl:if test="preceding-sibling::* and not((preceding-sibling::*[1])[self::punct])"><br/><br/></xsl:if>
        <xsl:variable name="own" select="concat(text()[1], text()[2], text()[3], text()[4])"/>
        <xsl:call-template name="wordLink">
          <xsl:with-param name="reverse" select="true()"/>
          <xsl:with-param name="word" select="string($own)"/>
          <xsl:with-param name="children" select="true()"/>
          <xsl:with-param name="class" select="'transl'"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <span class="otherLang"><xsl:apply-templates/></span>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="antonym">
    <p class="dic-antonym">
      <xsl:value-of select="concat($str_antonym, ' - ')"/>
      <b><xsl:apply-templates/></b>
    </p>
  </xsl:template>

  <xsl:template match="related">
    <xsl:choose>
      <xsl:when test="(preceding-sibling::*[1])[self::related]"><xsl:text>; </xsl:text></xsl:when>
      <xsl:otherwise><br/></xsl:otherwise>
    </xsl:choose>
    <xsl:apply-templates/>
  </xsl:template>

  <xsl:template match="expression">
    <xsl:apply-templates/>
  </xsl:template>

  <xsl:template match="context">
    <xsl:if test="$isCompact and not((preceding-sibling::*[1])[self::transl
                  or self::mean[@symbol = ')']])">
      <xsl:value-of select="ox:SetSampleInCompact(1)"/>
    </xsl:if>
    <xsl:if test="not($isCompact) or ox:GetSampleInCompact() = 1">
      <b class="dic-context" title="{$str_context}">:</b>
    </xsl:if>
  </xsl:template>

  <xsl:template match="idiom">
    <xsl:if test="not($isCompact) and not((preceding-sibling::*[1] | preceding-sibling::*[2] | preceding-sibling::*[3])[self::idiom])">
      <br/>
      <span class="idiom" title="{$str_idiom}">&#9830;</span>
    </xsl:if>
    <xsl:apply-templates/>
  </xsl:template>

  <xsl:template match="mean_nr">
    <xsl:if test="not($isCompact and (following-sibling::*[1])[self::from_sample])">
      <xsl:text> </xsl:text>
      <b><xsl:value-of select="concat(@digits, @symbol)"/></b>
    </xsl:if>
  </xsl:template>

  <xsl:template match="punct">
    <xsl:if test="not((preceding-sibling::*[1])[self::to_sample or self::punct]) and following-sibling::node()">
      <xsl:value-of select="concat(@symbol, ' ')"/>
    </xsl:if>
  </xsl:template>

  <xsl:template match="comment">
    <xsl:param name="lastOfEntry"/>
    <xsl:param name="type" select="string(ancestor::entry[1]/@type)"/>
    <xsl:variable name="text" select="string(.)"/>
    <xsl:if test="not($isCompact and ((following-sibling::*[1])[self::to_sample]
                  or string-length($text) &gt; 15))">
      <xsl:variable name="margin"
        select="substring(' right-margin', 1, 13 * number(generate-id() = $lastOfEntry))"/>
      <xsl:choose>
        <xsl:when test="$type = 'explan' or $type = 'syn'">
          <br/>
          <span class="{concat('dic-comment italic transl', $margin)}"><xsl:apply-templates/></span>
        </xsl:when>
        <xsl:otherwise>
          <xsl:if test="($type = 'term' or $type = 'term_reverse') and (preceding-sibling::*[1])[self::mean]
                        and (following-sibling::*[1])[self::transl]"><br/></xsl:if>
          <span class="{concat('dic-comment italic', $margin)}">
            <xsl:if test="$type = 'user' and not((preceding-sibling::*[1])[self::transl])">
              <xsl:variable name="entry" select="ancestor::entry[1]"/>
              <xsl:variable name="resource" select="ox:jsString(string($entry/@resource_id))"/>
              <xsl:attribute name="oncontextmenu">
                <xsl:value-of select="concat('ShowCommentContexMenu(', $apos, $resource, $apos, ', ',
                    $apos, ox:encodeString(string(($entry/@title | $entry/title[1])[1])), $apos, ', ',
                    $apos, ox:encodeString($text), $apos, '); return false;')"/>
              </xsl:attribute>
            </xsl:if>
            <xsl:apply-templates/>
          </span>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:if>
  </xsl:template>

  <xsl:template match="usage">
    <xsl:if test="not($isCompact and (string-length(string(.)) &gt; 10
                  or (following-sibling::*[1])[self::from_sample or self::to_sample]))">
      <i class="dic-usage"><xsl:apply-templates/></i>
    </xsl:if>
  </xsl:template>

  <xsl:template match="pronunc">
    <span class="pronunc"><xsl:apply-templates/></span>
  </xsl:template>

  <xsl:template match="from_sample | to_sample">
    <xsl:param name="lastOfEntry"/>
    <xsl:param name="type" select="string(ancestor::entry[1]/@type)"/>
    <xsl:variable name="isFrom" select="boolean(self::from_sample)"/>
    <xsl:variable name="highlighted" select="$isSearch and @highlight = 'true'"/>
    <xsl:variable name="previous" select="preceding-sibling::*[1]"/>
    <xsl:if test="$isCompact and not($isFrom) and $previous[self::mean]
                  and (preceding-sibling::*[2])[self::title]">
      <xsl:value-of select="ox:SetSampleInCompact(1)"/>
    </xsl:if>
    <xsl:if test="not($isCompact) or $highlighted or ox:GetSampleInCompact() = 1">
      <xsl:choose>
        <xsl:when test="$previous[self::from_sample or self::to_sample]
                        and local-name($previous) = local-name(.)"><xsl:text>; </xsl:text></xsl:when>
        <xsl:when test="not($isFrom) and $previous[self::from_sample]"><xsl:text> - </xsl:text></xsl:when>
      </xsl:choose>
      <xsl:variable name="margin"
        select="substring(' right-margin', 1, 13 * number(generate-id() = $lastOfEntry))"/>
      <xsl:variable name="kind"
          select="concat(substring('fromSample', 1, 10 * number($isFrom)),
                         substring('toSample', 1, 8 * number(not($isFrom))))"/>
      <xsl:variable name="explained" select="$type = 'explan' or $type = 'syn'"/>
      <xsl:if test="$isFrom and $highlighted"><a id="scrollHere"></a></xsl:if>
      <span>
        <xsl:attribute name="class">
          <xsl:value-of select="concat($kind, $margin)"/>
          <xsl:if test="$isFrom and $highlighted"> highlight</xsl:if>
        </xsl:attribute>
        <xsl:if test="$explained"><xsl:text>(</xsl:text></xsl:if>
        <xsl:apply-templates/>
        <xsl:if test="$explained"><xsl:text>)</xsl:text></xsl:if>
      </span>
    </xsl:if>
    <xsl:if test="$isCompact and not((following-sibling::*[1])[self::from_sample or self::to_sample])">
      <xsl:value-of select="ox:SetSampleInCompact(0)"/>
    </xsl:if>
  </xsl:template>

  <xsl:template match="endings">
    <i class="dic-endings"><xsl:apply-templates/></i>
    <xsl:if test="(following-sibling::*[1])[self::transl or self::usage or self::link or self::gram]">
      <xsl:choose>
        <xsl:when test="$direction = '1063-1062' or $direction = '1062-1063'"><xsl:text>, </xsl:text></xsl:when>
        <xsl:otherwise><br/></xsl:otherwise>
      </xsl:choose>
    </xsl:if>
  </xsl:template>

  <xsl:template match="gram">
    <xsl:choose>
      <xsl:when test="(preceding-sibling::*[1])[self::rgroup or self::pronunc or self::title
                      or self::endings or self::index]">
        <div class="dict-gram-containter"><span class="dic-gram"><xsl:apply-templates/></span></div>
      </xsl:when>
      <xsl:otherwise>
        <i class="dic-comment"><xsl:apply-templates/></i>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="index">
    <sup class="dic-index"><xsl:apply-templates/></sup>
  </xsl:template>

  <xsl:template match="mean">
    <xsl:param name="type" select="string(ancestor::entry[1]/@type)"/>
    <xsl:variable name="next" select="following-sibling::*[1]"/>
    <xsl:if test="$isCompact and @symbol = '.' and $next[self::from_sample]
                  and (not($next/@lang) or string($next/@lang) = $from)">
      <xsl:value-of select="ox:SetSampleInCompact(1)"/>
    </xsl:if>
    <xsl:variable name="number" select="concat(@digits, @symbol)"/>
    <xsl:choose>
      <xsl:when test="$type = 'explan' or $type = 'syn' or $type = 'term' or $type = 'term_reverse'"/>
      <xsl:when test="$isCompact and $next[self::from_sample]"/>
      <xsl:when test="$next[self::to_sample]">
        <span class="dic-hyphen"><xsl:text> - </xsl:text></span>
      </xsl:when>
      <xsl:when test="@symbol = ')'">
        <xsl:if test="$direction = '1063-1036' or $direction = '1036-1063'"><br/></xsl:if>
        <span class="sample-meaning"><xsl:value-of select="$number"/></span>
        <xsl:text> </xsl:text>
      </xsl:when>
      <xsl:when test="(preceding-sibling::*[1])[self::gram]">
        <xsl:text> </xsl:text>
        <span class="dic-mean" style="color:gray"><xsl:value-of select="$number"/></span>
        <xsl:text> </xsl:text>
      </xsl:when>
      <xsl:otherwise>
        <br/>
        <span class="dic-mean" style="color:gray;margin-left:1em"><xsl:value-of select="$number"/></span>
        <xsl:text> </xsl:text>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="link">
    <xsl:param name="lastOfEntry"/>
    <xsl:param name="type" select="string(ancestor::entry[1]/@type)"/>
    <xsl:variable name="margin"
        select="substring(' right-margin', 1, 13 * number(generate-id() = $lastOfEntry))"/>
    <span class="{concat('linkToOther', $margin)}">
      <xsl:choose>
        <xsl:when test="(preceding-sibling::*[1])[self::link]"><xsl:text>, </xsl:text></xsl:when>
        <xsl:when test="string(@text) != ''">
          <i style="color:gray"><xsl:value-of select="@text"/></i>
          <xsl:text> </xsl:text>
        </xsl:when>
      </xsl:choose>
      <xsl:variable name="target"
          select="concat(@search, substring(@ref, 1, string-length(@ref) * number(string(@search) = '')))"/>
      <xsl:call-template name="wordLink">
        <xsl:with-param name="reverse" select="$type = 'term_reverse'"/>
        <xsl:with-param name="word" select="string($target)"/>
        <xsl:with-param name="text" select="string(@ref)"/>
      </xsl:call-template>
      <xsl:if test="string(@index) != ''"><sup class="dic-index"><xsl:value-of select="@index"/></sup></xsl:if>
      <xsl:if test="string(@mean_nr) != ''"><xsl:value-of select="concat(' ', @mean_nr)"/></xsl:if>
      <xsl:if test="string(@gram) != ''">
        <xsl:text> </xsl:text>
        <i><xsl:value-of select="@gram"/></i>
      </xsl:if>
    </span>
  </xsl:template>

  <xsl:template match="transl">
    <xsl:param name="lastOfEntry"/>
    <xsl:param name="type" select="string(ancestor::entry[1]/@type)"/>
    <xsl:variable name="margin"
        select="substring(' right-margin', 1, 13 * number(generate-id() = $lastOfEntry))"/>
    <xsl:if test="$isCompact"><xsl:value-of select="ox:SetSampleInCompact(0)"/></xsl:if>
    <xsl:if test="$type = 'user' or (($type = 'term' or $type = 'term_reverse')
                  and not(preceding-sibling::transl))"><br/></xsl:if>
    <span class="{concat('dic-transl', $margin)}">
      <xsl:variable name="own" select="concat(text()[1], text()[2], text()[3], text()[4])"/>
      <xsl:choose>
        <xsl:when test="$type = 'user' or $type = 'main' or $type = 'term'">
          <xsl:call-template name="wordLink">
            <xsl:with-param name="reverse" select="true()"/>
            <xsl:with-param name="word" select="string($own)"/>
            <xsl:with-param name="children" select="true()"/>
          </xsl:call-template>
        </xsl:when>
        <xsl:when test="$type = 'explan' or $type = 'syn'">
          <xsl:call-template name="wordLink">
            <xsl:with-param name="word" select="string($own)"/>
            <xsl:with-param name="children" select="true()"/>
          </xsl:call-template>
        </xsl:when>
        <xsl:otherwise><xsl:apply-templates/></xsl:otherwise>
      </xsl:choose>
    </span>
    <xsl:if test="(following-sibling::*[1])[self::transl]"><xsl:text>, </xsl:text></xsl:if>
  </xsl:template>

  <xsl:template match="extra">
    <xsl:call-template name="extraText"><xsl:with-param name="text" select="string(.)"/></xsl:call-template>
    <xsl:call-template name="extraText"><xsl:with-param name="text" select="string(@text)"/></xsl:call-template>
  </xsl:template>

  <xsl:template name="extraText">
    <xsl:param name="text"/>
    <xsl:choose>
      <xsl:when test="$text = '*'"><span class="extra" title="{$str_irregular}">*</span></xsl:when>
      <xsl:otherwise><xsl:value-of select="$text"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="descr">
    <xsl:choose>
      <xsl:when test="string(@lang) = $from or string(@lang) = $to">
        <br/>
        <xsl:apply-templates/>
      </xsl:when>
      <xsl:when test="@lang"><br/></xsl:when>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="defin">
    <xsl:param name="lastOfEntry"/>
    <xsl:variable name="resource" select="string(ancestor::entry[1]/@resource_id)"/>
    <xsl:if test="not($isCompact) or $resource = 'EN_81' or $resource = 'LV_142'">
      <xsl:variable name="margin"
        select="substring(' right-margin', 1, 13 * number(generate-id() = $lastOfEntry))"/>
      <br/>
      <xsl:choose>
        <xsl:when test="@lang and string(@lang) != $from and string(@lang) != $to">
          <span class="{concat('otherLang', $margin)}"><xsl:apply-templates/></span>
        </xsl:when>
        <xsl:otherwise>
          <span class="{concat('dic-defin', $margin)}"><xsl:apply-templates/></span>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:if>
  </xsl:template>

  <xsl:template match="usage_sample">
    <xsl:if test="not($isCompact)">
      <br/>
      <span class="fromSample" style="margin-left:1em"><xsl:apply-templates/></span>
    </xsl:if>
  </xsl:template>

  <xsl:template match="ending">
    <span class="normal"><xsl:value-of select="@text"/></span>
    <xsl:apply-templates/>
  </xsl:template>

</xsl:stylesheet>
