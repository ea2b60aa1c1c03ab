<?xml version="1.0" encoding="UTF-8"?>
<!-- No fragment markers: compiles as it is. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="text"/>
  <xsl:template match="/">plain:<xsl:value-of select="name(/*)"/></xsl:template>
</xsl:stylesheet>
