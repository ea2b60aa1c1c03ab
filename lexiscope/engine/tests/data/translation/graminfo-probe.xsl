<?xml version="1.0" encoding="UTF-8"?>
<!-- Calls the grammar-info templates the way the pages do: a first line with showOnce, then
     for each case "part of speech|form description". -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="text" encoding="UTF-8"/>
  <!--LANGDATA_START--><!--LANGDATA_END-->
  <!--GRAMINFO_START--><!--GRAMINFO_END-->
  <xsl:template match="/">
    <xsl:value-of select="concat('showOnce=', $showOnce, '&#10;')"/>
    <xsl:for-each select="/document/case">
      <xsl:call-template name="getWordForm">
        <xsl:with-param name="lang" select="@lang"/>
        <xsl:with-param name="pos" select="substring(form/@descr, 1, 1)"/>
        <xsl:with-param name="form" select="form"/>
      </xsl:call-template>
      <xsl:text>|</xsl:text>
      <xsl:call-template name="form">
        <xsl:with-param name="lang" select="@lang"/>
        <xsl:with-param name="form" select="form"/>
      </xsl:call-template>
      <xsl:text>&#10;</xsl:text>
    </xsl:for-each>
  </xsl:template>
</xsl:stylesheet>
