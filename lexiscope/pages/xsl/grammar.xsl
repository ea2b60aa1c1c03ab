<?xml version="1.0" encoding="UTF-8"?>
<!-- The grammar page: the analyses of a word, the forms of the chosen analysis and its
     paradigm tables. The build generates the tables from paradigms/ (tools/paradigm-gen) and
     puts them in place of the PARADIGM_TABLES marker before the page is embedded. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:ox="urn:ondrix:lexiscope:xslt" extension-element-prefixes="ox"
    exclude-result-prefixes="ox">
  <xsl:output method="xml" indent="no" omit-xml-declaration="yes" encoding="UTF-8"/>
  <!--LANGDATA_START--><xsl:include href="language.xsl"/><!--LANGDATA_END-->
  <!--GRAMINFO_START--><xsl:include href="graminfo.xsl"/><!--GRAMINFO_END-->

  <!-- The forms of the chosen words by word and tag: one look-up per table cell. -->
  <xsl:key name="formsByTag" match="/document/word/form"
      use="concat(generate-id(..), '|', @descr)"/>

  <xsl:variable name="lang" select="string(/document/source_info/@lcid)"/>
  <!-- The interface language, which the tables' labels follow. -->
  <xsl:variable name="uilang" select="string(/document/@uilang)"/>
  <xsl:variable name="analyses" select="/document/source_info/word"/>
  <xsl:variable name="selectedSpellings"
      select="/document/source_info/word[@selected = '1']/form/@spelling"/>
  <xsl:variable name="inflectingLanguages">|1031|1033|1036|1062|1063|1049|</xsl:variable>
  <xsl:variable name="inflecting"
      select="contains($inflectingLanguages, concat('|', $lang, '|'))"/>

  <xsl:template match="/">
    <div id="grammar">
      <xsl:call-template name="analysisList"/>
      <xsl:if test="/document/word">
        <xsl:call-template name="chosenForms"/>
        <xsl:if test="$inflecting">
          <div id="declination_tables_{$lang}">
            <xsl:for-each select="/document/word">
              <xsl:call-template name="paradigmTables"/>
            </xsl:for-each>
          </div>
        </xsl:if>
      </xsl:if>
    </div>
  </xsl:template>

  <xsl:template name="unknownWord">
    <div class="grammar-header">
      <span class="original"><xsl:value-of select="/document/source_info/@original"/></span>
      <xsl:text> </xsl:text>
      <xsl:value-of select="$msg_unknownWordForm"/>
    </div>
  </xsl:template>

  <!-- The header: the analyses to choose from, or the unknown word. -->
  <xsl:template name="analysisList">
    <xsl:choose>
      <xsl:when test="count($analyses) = 0">
        <xsl:call-template name="unknownWord"/>
      </xsl:when>
      <xsl:when test="count($analyses) = 1"/>
      <xsl:when test="not($inflecting)">
        <xsl:call-template name="unknownWord"/>
      </xsl:when>
      <xsl:otherwise>
        <div class="grammar-header">
          <xsl:value-of select="$msg_multipleInflectForms"/>
          <xsl:text> </xsl:text>
          <xsl:for-each select="$analyses">
            <xsl:if test="position() &gt; 1">, </xsl:if>
            <a href="#"
                onclick="View.getInflection('current', '{ox:encodeString(@baseform)}', '{ox:jsString(@pos)}'); return false;">
              <xsl:if test="@selected = '1'">
                <xsl:attribute name="class">highlight</xsl:attribute>
              </xsl:if>
              <xsl:attribute name="title">
                <xsl:call-template name="analysisTooltip"/>
              </xsl:attribute>
              <xsl:value-of select="@txt"/>
              <xsl:text>&#160;&#8209;&#160;</xsl:text>
              <xsl:call-template name="wordForm"/>
            </a>
          </xsl:for-each>
        </div>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- Whether the analysis in context is described by its first form alone. -->
  <xsl:template name="describedOnce">
    <xsl:value-of
        select="substring($showOnce, count(preceding-sibling::word) + 1, 1) = '1'"/>
  </xsl:template>

  <xsl:template name="analysisTooltip">
    <xsl:variable name="once">
      <xsl:call-template name="describedOnce"/>
    </xsl:variable>
    <xsl:for-each select="form[$once = 'false' or position() = 1]">
      <xsl:if test="position() &gt; 1">&#10;</xsl:if>
      <xsl:call-template name="formDescription"/>
    </xsl:for-each>
  </xsl:template>

  <!-- "spelling: description" of the form in context. -->
  <xsl:template name="formDescription">
    <xsl:value-of select="@spelling"/>
    <xsl:text>: </xsl:text>
    <xsl:choose>
      <xsl:when test="starts-with(@descr, '0') or starts-with(@descr, '-')">
        <xsl:value-of select="$msg_unknownWordForm"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="form">
          <xsl:with-param name="lang" select="$lang"/>
          <xsl:with-param name="form" select="."/>
          <xsl:with-param name="descr" select="string(@descr)"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The part-of-speech word of the analysis in context. -->
  <xsl:template name="wordForm">
    <xsl:call-template name="getWordForm">
      <xsl:with-param name="lang" select="$lang"/>
      <xsl:with-param name="pos" select="string(@pos)"/>
      <xsl:with-param name="form" select="form[1]"/>
    </xsl:call-template>
  </xsl:template>

  <!-- The way back to the translation, then the chosen analysis with its forms. -->
  <xsl:template name="chosenForms">
    <div class="grammar-forms">
      <a id="btn-inflection" class="hideInPrint" href="#"
          onclick="View.translateText(null, '{ox:encodeString(/document/source_info/@original)}'); return false;">
        <xsl:value-of select="$msg_backToTransl"/>
      </a>
      <xsl:for-each select="$analyses[@selected = '1']">
        <p class="grammar-analysis">
          <b><xsl:value-of select="@txt"/></b>
          <xsl:text> - </xsl:text>
          <xsl:choose>
            <xsl:when test="starts-with(@pos, '-') or $lang = '1061'">
              <xsl:value-of select="$msg_unknownWordForm"/>
            </xsl:when>
            <xsl:otherwise>
              <xsl:call-template name="wordForm"/>
              <xsl:variable name="once">
                <xsl:call-template name="describedOnce"/>
              </xsl:variable>
              <xsl:for-each select="form[$once = 'false' or position() = 1]">
                <xsl:variable name="next" select="following-sibling::form[1]"/>
                <!-- A verb form that differs from the next one only after position 20 is
                     described by the next. -->
                <xsl:if test="not(starts-with(@descr, 'v') and $next and $once = 'false' and
                        substring(@descr, 1, 20) = substring($next/@descr, 1, 20))">
                  <br/>
                  <xsl:call-template name="formDescription"/>
                </xsl:if>
              </xsl:for-each>
            </xsl:otherwise>
          </xsl:choose>
        </p>
      </xsl:for-each>
    </div>
  </xsl:template>

  <!-- The spellings of the word's forms whose tag is $tag, in descending order; the forms of
       the chosen analysis in bold; "-" when there is none. -->
  <xsl:template name="paradigmCell">
    <xsl:param name="tag"/>
    <xsl:variable name="forms" select="key('formsByTag', concat(generate-id(), '|', $tag))"/>
    <xsl:choose>
      <xsl:when test="$forms">
        <xsl:for-each select="$forms">
          <xsl:sort select="ox:collationKey(string(@spelling), number($lang))"
              order="descending"/>
          <xsl:if test="position() &gt; 1">, </xsl:if>
          <xsl:choose>
            <xsl:when test="@spelling = $selectedSpellings">
              <b><xsl:value-of select="@spelling"/></b>
            </xsl:when>
            <xsl:otherwise>
              <xsl:value-of select="@spelling"/>
            </xsl:otherwise>
          </xsl:choose>
        </xsl:for-each>
      </xsl:when>
      <xsl:otherwise>-</xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The tables of the word in context, by the page's language. -->
  <xsl:template name="paradigmTables">
    <xsl:choose>
      <xsl:when test="$lang = '1033'"><xsl:call-template name="paradigmTables1033"/></xsl:when>
      <xsl:when test="$lang = '1062'"><xsl:call-template name="paradigmTables1062"/></xsl:when>
      <xsl:when test="$lang = '1063'"><xsl:call-template name="paradigmTables1063"/></xsl:when>
      <xsl:when test="$lang = '1031'"><xsl:call-template name="paradigmTables1031"/></xsl:when>
      <xsl:when test="$lang = '1036'"><xsl:call-template name="paradigmTables1036"/></xsl:when>
      <xsl:when test="$lang = '1049'"><xsl:call-template name="paradigmTables1049"/></xsl:when>
    </xsl:choose>
  </xsl:template>

<!--PARADIGM_TABLES-->
</xsl:stylesheet>
