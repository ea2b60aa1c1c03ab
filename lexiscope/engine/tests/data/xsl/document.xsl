<?xml version="1.0" encoding="UTF-8"?>
<!-- Reads another file through document(). -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="text"/>
  <xsl:param name="path"/>
  <xsl:template match="/">read:<xsl:value-of select="document($path)/*"/></xsl:template>
</xsl:stylesheet>
