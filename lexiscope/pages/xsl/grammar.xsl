<?xml version="1.0" encoding="UTF-8"?>
<!-- The grammar page. Placeholder: lists the base forms of the word-form document. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:ox="urn:ondrix:lexiscope:xslt" extension-element-prefixes="ox"
    exclude-result-prefixes="ox">
  <xsl:output method="xml" indent="no" omit-xml-declaration="yes" encoding="UTF-8"/>
  <!--LANGDATA_START--><xsl:include href="language.xsl"/><!--LANGDATA_END-->
  <!--GRAMINFO_START--><xsl:include href="graminfo.xsl"/><!--GRAMINFO_END-->
  <xsl:template match="/">
    <div id="grammar">
      <xsl:for-each select="//word">
        <p><xsl:value-of select="baseform"/></p>
      </xsl:for-each>
    </div>
  </xsl:template>
</xsl:stylesheet>
