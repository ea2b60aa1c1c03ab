<?xml version="1.0" encoding="UTF-8"?>
<!-- Carries both fragment spans; after splicing, $greeting and the "info" template exist. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="text"/>
  <!--LANGDATA_START--><xsl:include href="language.xsl"/><!--LANGDATA_END-->
  <!--GRAMINFO_START--><xsl:include href="graminfo.xsl"/><!--GRAMINFO_END-->
  <xsl:template match="/"><xsl:value-of select="$greeting"/>/<xsl:call-template name="info"/></xsl:template>
</xsl:stylesheet>
