<?xml version="1.0"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<!--IMPORT_BEGIN-->
  <xsl:variable name="UILanguage">1062</xsl:variable>
  <xsl:template match="/"><script>alert(1)</script></xsl:template>
<!--IMPORT_END-->
</xsl:stylesheet>
