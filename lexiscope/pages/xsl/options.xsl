<?xml version="1.0" encoding="UTF-8"?>
<!-- The options page. Placeholder: names the settings document's root and resources. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:ox="urn:ondrix:lexiscope:xslt" extension-element-prefixes="ox"
    exclude-result-prefixes="ox">
  <xsl:output method="xml" indent="no" omit-xml-declaration="yes" encoding="UTF-8"/>
  <!--LANGDATA_START--><xsl:include href="language.xsl"/><!--LANGDATA_END-->
  <xsl:template match="/">
    <div id="options" data-root="{name(/*)}">
      <xsl:for-each select="//resource">
        <p><xsl:value-of select="ox:removeICO(@name)"/></p>
      </xsl:for-each>
    </div>
  </xsl:template>
</xsl:stylesheet>
