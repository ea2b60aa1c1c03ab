<?xml version="1.0" encoding="UTF-8"?>
<!-- Sorts the words of the input in Latvian order through their collation keys. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:ox="urn:ondrix:lexiscope:xslt" extension-element-prefixes="ox"
    exclude-result-prefixes="ox">
  <xsl:output method="text"/>
  <xsl:template match="/">
    <xsl:for-each select="/words/w">
      <xsl:sort select="ox:collationKey(., 1062)"/>
      <xsl:if test="position() &gt; 1"><xsl:text> </xsl:text></xsl:if>
      <xsl:value-of select="."/>
    </xsl:for-each>
  </xsl:template>
</xsl:stylesheet>
