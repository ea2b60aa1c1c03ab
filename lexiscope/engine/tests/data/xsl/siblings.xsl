<?xml version="1.0" encoding="UTF-8"?>
<!-- Counts the nodes after the first child of the root. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="text"/>
  <xsl:template match="/"><xsl:value-of select="count(/*/*[1]/following-sibling::node())"/></xsl:template>
</xsl:stylesheet>
