<?xml version="1.0" encoding="UTF-8"?>
<!-- The translation page. Placeholder: lists the titles of the entries and the query. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:ox="urn:ondrix:lexiscope:xslt" extension-element-prefixes="ox"
    exclude-result-prefixes="ox">
  <xsl:output method="html" indent="yes" omit-xml-declaration="yes" encoding="UTF-8"/>
  <xsl:param name="ReportUrl"/>
  <xsl:param name="isOnline"/>
  <xsl:param name="queryPhrase">Test Phrase</xsl:param>
  <xsl:param name="compact">false</xsl:param>
  <xsl:param name="isOnlDicResult">false</xsl:param>
  <xsl:param name="OnlDicEnabled">true</xsl:param>
  <xsl:param name="mt-enabled">true</xsl:param>
  <xsl:param name="mtServiceURL"/>
  <!--LANGDATA_START--><xsl:include href="language.xsl"/><!--LANGDATA_END-->
  <!--GRAMINFO_START--><xsl:include href="graminfo.xsl"/><!--GRAMINFO_END-->
  <xsl:template match="/">
    <xsl:variable name="direction" select="concat(/entries/@from, '-', /entries/@to)"/>
    <div id="dictionary-results" data-compact="{$compact}">
      <p class="query"><xsl:value-of select="$queryPhrase"/></p>
      <xsl:for-each select="/entries/entry">
        <a href="#" onclick="View.translateText('{$direction}', '{ox:encodeString(@title)}')">
          <xsl:value-of select="@title"/>
        </a>
      </xsl:for-each>
      <xsl:if test="not(/entries/entry)">
        <p><xsl:value-of select="$msg_SpellerNoSuggests"/></p>
      </xsl:if>
    </div>
    <div id="contextMenu"/>
  </xsl:template>
</xsl:stylesheet>
