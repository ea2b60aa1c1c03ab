<?xml version="1.0" encoding="UTF-8"?>
<!-- The options page: the general settings document ("general") or a profile's description
     document ("description") as the settings pages show them. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:ox="urn:ondrix:lexiscope:xslt" extension-element-prefixes="ox"
    exclude-result-prefixes="ox">
  <xsl:output method="xml" indent="no" omit-xml-declaration="yes" encoding="UTF-8"/>
  <!--LANGDATA_START--><xsl:include href="language.xsl"/><!--LANGDATA_END-->

  <xsl:variable name="ui" select="string(/description/@uilang)"/>

  <xsl:template match="/">
    <xsl:apply-templates select="/general | /description"/>
  </xsl:template>

  <!-- General settings. -->
  <xsl:template match="general">
    <div id="settings-general">
      <script type="text/javascript" class="executable">View.categoryChange("general");</script>
      <xsl:call-template name="checkBox">
        <xsl:with-param name="name">launchonstart</xsl:with-param>
        <xsl:with-param name="checked" select="launchonstart/@value = 'true'"/>
        <xsl:with-param name="label" select="$Settings_launchOnStart"/>
      </xsl:call-template>
      <xsl:call-template name="checkBox">
        <xsl:with-param name="name">hotkeyenabled</xsl:with-param>
        <xsl:with-param name="checked" select="hotkeyenabled/@value = 'true'"/>
        <xsl:with-param name="label" select="$Settings_hotKey"/>
      </xsl:call-template>
      <div class="hotkey">
        <xsl:variable name="modifiers" select="dichotkey/modifiers"/>
        <xsl:variable name="keys">
          <xsl:if test="$modifiers/shift/@value = 'true'">+Shift</xsl:if>
          <xsl:if test="$modifiers/alt/@value = 'true'">+Alt</xsl:if>
          <xsl:if test="$modifiers/ctrl/@value = 'true'">+Ctrl</xsl:if>
          <xsl:text>+</xsl:text>
          <xsl:value-of select="dichotkey/hotkey/@value"/>
        </xsl:variable>
        <input type="text" id="hotKeyBox" name="hotKeyBox" value="{substring($keys, 2)}"
            onclick="this.select();" onkeydown="View.hotKeyChange(event, this);"/>
      </div>
      <xsl:call-template name="checkBox">
        <xsl:with-param name="name">wordtemplates</xsl:with-param>
        <xsl:with-param name="checked" select="@wordtemplates = 'true'"/>
        <xsl:with-param name="label" select="$Settings_wordTemplates"/>
      </xsl:call-template>
      <xsl:if test="starts-with(@osversion, '8')">
        <xsl:call-template name="checkBox">
          <xsl:with-param name="name">appspellcheck</xsl:with-param>
          <xsl:with-param name="checked" select="@appspellcheck = 'true'"/>
          <xsl:with-param name="label" select="$Settings_appSpellCheck"/>
        </xsl:call-template>
      </xsl:if>
      <xsl:call-template name="checkBox">
        <xsl:with-param name="name">autotranslate</xsl:with-param>
        <xsl:with-param name="checked" select="autotranslate/@value = 'true'"/>
        <xsl:with-param name="label" select="$Settings_autoTranslate"/>
      </xsl:call-template>
      <xsl:call-template name="checkBox">
        <xsl:with-param name="name">savehistory</xsl:with-param>
        <xsl:with-param name="checked" select="savehistory/@value = 'true'"/>
        <xsl:with-param name="label" select="$Settings_saveHistory"/>
      </xsl:call-template>
      <p>
        <a id="change-ui-lang" href="#"><xsl:value-of select="$Settings_changeInterfaceLang"/></a>
      </p>
      <p class="zoom">
        <label for="zoom"><xsl:value-of select="$Settings_zoom"/></label>
        <input type="range" id="zoom" name="zoom" min="-2" max="2" step="1" value="{@zoom}"/>
      </p>
      <div class="about">
        <p><xsl:value-of select="@od_version"/></p>
        <xsl:if test="string(@osversion) != ''">
          <p>
            <xsl:value-of select="concat('Windows ', @osversion, $Settings_version, @os_build,
                ' ', @os_service_pack)"/>
          </p>
        </xsl:if>
        <p>
          <xsl:value-of select="$Settings_lang"/>
          <xsl:call-template name="languageName">
            <xsl:with-param name="lcid" select="string(@language)"/>
          </xsl:call-template>
        </p>
      </div>
    </div>
  </xsl:template>

  <xsl:template name="checkBox">
    <xsl:param name="name"/>
    <xsl:param name="checked"/>
    <xsl:param name="label"/>
    <p class="setting">
      <input type="checkbox" id="{$name}" name="{$name}">
        <xsl:if test="$checked">
          <xsl:attribute name="checked">checked</xsl:attribute>
        </xsl:if>
      </input>
      <label for="{$name}"><xsl:value-of select="$label"/></label>
    </p>
  </xsl:template>

  <xsl:template name="languageName">
    <xsl:param name="lcid"/>
    <xsl:choose>
      <xsl:when test="$lcid = '1062'"><xsl:value-of select="$str_1062"/></xsl:when>
      <xsl:when test="$lcid = '1063'"><xsl:value-of select="$str_1063"/></xsl:when>
      <xsl:when test="$lcid = '1033'"><xsl:value-of select="$str_1033"/></xsl:when>
      <xsl:when test="$lcid = '1031'"><xsl:value-of select="$str_1031"/></xsl:when>
      <xsl:when test="$lcid = '1049'"><xsl:value-of select="$str_1049"/></xsl:when>
      <xsl:when test="$lcid = '1036'"><xsl:value-of select="$str_1036"/></xsl:when>
      <xsl:when test="$lcid = '1061'"><xsl:value-of select="$str_1061"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="$lcid"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A profile's dictionaries; the page's direction lists follow the profile shown. -->
  <xsl:template match="description">
    <div id="settings-dict" data-from="{@lang_from}" data-to="{@lang_to}">
      <script type="text/javascript" class="executable">View.categoryChange("dict");</script>
      <p class="toggle-all">
        <input type="checkbox" id="toggle-all" name="toggle-all">
          <xsl:if test="not(states/resource[@enabled = '0'])">
            <xsl:attribute name="checked">checked</xsl:attribute>
          </xsl:if>
        </input>
        <label for="toggle-all"><b><xsl:value-of select="$sett_selectAll"/></b></label>
        <br/>
        <span class="descr"><xsl:value-of select="$sett_selectAll_descr"/></span>
      </p>
      <xsl:call-template name="section">
        <xsl:with-param name="class">main</xsl:with-param>
        <xsl:with-param name="title" select="$Sect_main"/>
        <xsl:with-param name="resources" select="resource[@type = 'main']"/>
      </xsl:call-template>
      <xsl:call-template name="section">
        <xsl:with-param name="class">main_reverse</xsl:with-param>
        <xsl:with-param name="title" select="$Sect_mainRev"/>
        <xsl:with-param name="resources" select="resource[@type = 'main_reverse']"/>
      </xsl:call-template>
      <div class="section user">
        <h3><xsl:value-of select="$Sect_user"/></h3>
        <xsl:for-each select="resource[@type = 'user']">
          <xsl:call-template name="resource"/>
        </xsl:for-each>
        <p class="user-actions">
          <a href="#" onclick="View.createNewUserDict(); return false;">
            <xsl:value-of select="$Settings_createUD"/>
          </a>
          <span class="link-separator"> | </span>
          <a href="#" onclick="View.importExistingUserDict(); return false;">
            <xsl:value-of select="$Settings_addExistingUD"/>
          </a>
        </p>
      </div>
      <xsl:call-template name="section">
        <xsl:with-param name="class">term</xsl:with-param>
        <xsl:with-param name="title" select="$Sect_term"/>
        <xsl:with-param name="resources"
            select="resource[@type = 'term' or @type = 'term_reverse']"/>
      </xsl:call-template>
      <xsl:if test="resource[@type = 'explan' or @type = 'syn']">
        <div class="section explan">
          <h3><xsl:value-of select="$Sect_explan"/></h3>
          <xsl:for-each select="resource[@type = 'explan' or @type = 'syn']">
            <xsl:call-template name="resource"/>
          </xsl:for-each>
        </div>
      </xsl:if>
      <xsl:for-each select="states/resource[@id = 'QDR'][1]">
        <div class="section qdr">
          <h3><xsl:value-of select="$Sect_QDR"/></h3>
          <p class="dictionary">
            <xsl:call-template name="stateBox"/>
            <b><xsl:value-of select="$Sect_QDR_title"/></b>
            <br/>
            <span class="copyright"><xsl:value-of select="$Sect_QDR_copyright"/></span>
          </p>
        </div>
      </xsl:for-each>
    </div>
  </xsl:template>

  <!-- Resources sorted by their titles, under a heading; nothing when there are none. -->
  <xsl:template name="section">
    <xsl:param name="class"/>
    <xsl:param name="title"/>
    <xsl:param name="resources"/>
    <xsl:if test="$resources">
      <div class="section {$class}">
        <h3><xsl:value-of select="$title"/></h3>
        <xsl:for-each select="$resources">
          <xsl:sort select="ox:collationKey(string(title[@lang = $ui] |
              title[1][not(../title[@lang = $ui])]), number($ui))"/>
          <xsl:call-template name="resource"/>
        </xsl:for-each>
      </div>
    </xsl:if>
  </xsl:template>

  <!-- The check box of the resource or state in context, named by its id. -->
  <xsl:template name="stateBox">
    <xsl:variable name="id" select="string(@id)"/>
    <input type="checkbox" class="checkbox dictionary-state" name="{$id}">
      <xsl:if test="/description/states/resource[@id = $id]/@enabled = '1' or @enabled = '1'">
        <xsl:attribute name="checked">checked</xsl:attribute>
      </xsl:if>
    </input>
  </xsl:template>

  <xsl:template name="resource">
    <p class="dictionary">
      <xsl:if test="@type = 'user' and (@missing = '1' or @unavailable)">
        <xsl:attribute name="class">dictionary missing</xsl:attribute>
      </xsl:if>
      <xsl:call-template name="stateBox"/>
      <b>
        <xsl:value-of select="title[@lang = $ui] | title[1][not(../title[@lang = $ui])]"/>
      </b>
      <xsl:if test="@type = 'user'">
        <span class="user-dictionary-actions">
          <a href="#"
              onclick="View.editExistingUserDict('{ox:encodeString(@name)}'); return false;">
            <xsl:value-of select="$Settings_edit"/>
          </a>
          <span class="link-separator"> | </span>
          <a href="#" onclick="View.deleteExistingUserDict('{ox:jsString(@id)}'); return false;">
            <xsl:value-of select="$Settings_delete"/>
          </a>
          <span class="link-separator"> | </span>
          <a href="#"
              onclick="View.exportExistingUserDict('{ox:encodeString(@name)}'); return false;">
            <xsl:value-of select="$Settings_export"/>
          </a>
        </span>
      </xsl:if>
      <xsl:if test="@type = 'user' and (@missing = '1' or @unavailable)">
        <!-- Why the profile could not load it; its file gone comes first. -->
        <xsl:variable name="why">
          <xsl:choose>
            <xsl:when test="@missing = '1' or @unavailable = 'missing'">
              <xsl:value-of select="$Settings_missingUD"/>
            </xsl:when>
            <xsl:when test="@unavailable = 'description-missing'">
              <xsl:value-of select="$Settings_UDnoDescription"/>
            </xsl:when>
            <xsl:when test="@unavailable = 'description-too-large'">
              <xsl:value-of select="$Settings_UDlargeDescription"/>
            </xsl:when>
            <xsl:when test="@unavailable = 'description-utf16'">
              <xsl:value-of select="$Settings_UDutf16Description"/>
            </xsl:when>
            <xsl:when test="@unavailable = 'description-bad'">
              <xsl:value-of select="$Settings_UDbadDescription"/>
            </xsl:when>
            <xsl:otherwise>
              <xsl:value-of select="$Settings_UDunreadable"/>
            </xsl:otherwise>
          </xsl:choose>
        </xsl:variable>
        <br/>
        <span class="user-dictionary-missing">
          <xsl:value-of select="concat($why, ' ', @name)"/>
        </span>
      </xsl:if>
      <xsl:if test="copyright">
        <br/>
        <span class="copyright"><xsl:value-of select="copyright"/></span>
      </xsl:if>
    </p>
  </xsl:template>
</xsl:stylesheet>
