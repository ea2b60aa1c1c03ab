<?xml version="1.0" encoding="UTF-8"?>
<!-- Writes the queryPhrase parameter as text and as an attribute; the output method is xml
     without omit-xml-declaration. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml"/>
  <xsl:param name="queryPhrase">Test Phrase</xsl:param>
  <xsl:param name="second"/>
  <xsl:template match="/">
    <q value="{$queryPhrase}" second="{$second}"><xsl:value-of select="$queryPhrase"/></q>
  </xsl:template>
</xsl:stylesheet>
