<?xml version="1.0" encoding="UTF-8"?>
<!-- Grammatical descriptions shared by the translation and grammar pages. Placeholder: the
     grammar stylesheets' own work brings the real templates. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<!--IMPORT_BEGIN-->
  <xsl:variable name="showOnce">1</xsl:variable>
  <xsl:template name="form">
    <xsl:param name="descr"/>
    <xsl:value-of select="$descr"/>
  </xsl:template>
  <xsl:template name="getWordForm">
    <xsl:param name="form"/>
    <xsl:value-of select="$form"/>
  </xsl:template>
<!--IMPORT_END-->
</xsl:stylesheet>
