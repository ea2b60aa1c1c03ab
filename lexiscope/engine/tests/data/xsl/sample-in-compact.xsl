<?xml version="1.0" encoding="UTF-8"?>
<!-- Reads the compact-sample number, sets it, reads it again. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:ox="urn:ondrix:lexiscope:xslt" extension-element-prefixes="ox"
    exclude-result-prefixes="ox">
  <xsl:output method="text"/>
  <xsl:template match="/">
    <xsl:value-of select="ox:GetSampleInCompact()"/>
    <xsl:value-of select="ox:SetSampleInCompact(5)"/>
    <xsl:value-of select="ox:GetSampleInCompact()"/>
  </xsl:template>
</xsl:stylesheet>
