<?xml version="1.0" encoding="UTF-8"?>
<!-- Texts of the pages in the user-interface language (English). Placeholder: the page
     stylesheets' own work brings the full set. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<!--IMPORT_BEGIN-->
  <xsl:variable name="UILanguage">1033</xsl:variable>
  <xsl:variable name="str_1062">Latvian</xsl:variable>
  <xsl:variable name="str_1063">Lithuanian</xsl:variable>
  <xsl:variable name="str_1033">English</xsl:variable>
  <xsl:variable name="str_1031">German</xsl:variable>
  <xsl:variable name="str_1049">Russian</xsl:variable>
  <xsl:variable name="str_1036">French</xsl:variable>
  <xsl:variable name="str_1061">Estonian</xsl:variable>
  <xsl:variable name="msg_AutoComplete">Exact match not found in the dictionary; closest entry is shown.</xsl:variable>
  <xsl:variable name="msg_SpellerNoSuggests">Translation not found in the dictionary.</xsl:variable>
<!--IMPORT_END-->
</xsl:stylesheet>
