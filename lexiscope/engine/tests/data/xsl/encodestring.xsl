<?xml version="1.0" encoding="UTF-8"?>
<!-- Applies encodeString to the parameter "text". -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:ox="urn:ondrix:lexiscope:xslt" extension-element-prefixes="ox"
    exclude-result-prefixes="ox">
  <xsl:output method="text"/>
  <xsl:param name="text"/>
  <xsl:template match="/"><xsl:value-of select="ox:encodeString($text)"/></xsl:template>
</xsl:stylesheet>
