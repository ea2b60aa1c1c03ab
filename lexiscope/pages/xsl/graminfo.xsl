<?xml version="1.0" encoding="UTF-8"?>
<!-- Grammatical descriptions shared by the translation and grammar pages. Only the part between
     the IMPORT markers is spliced into a page, so every namespace it needs is declared on the
     element that uses it, and its own names start with "gi." (except the three that pages call).

     Called by name:
       getWordForm (lang, pos, form[, descr]): the part-of-speech word of letter pos in language
         lang; form is the word's first form element (its descr tag and spelling decide a few
         words), descr overrides the tag read from it.
       form (lang, form[, descr]): the description of one form from its 28-character tag: the
         part-of-speech word, then the words of its features, joined by "; ".
     Variable:
       showOnce: one digit per analysis (/document/source_info/word, in document order), 1 when
         the analysis' first form alone describes it; empty for other documents. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<!--IMPORT_BEGIN-->
  <xsl:variable name="showOnce">
    <xsl:variable name="lang" select="string(/document/source_info/@lcid)"/>
    <xsl:for-each select="/document/source_info/word">
      <xsl:call-template name="gi.showOnceDigit">
        <xsl:with-param name="lang" select="$lang"/>
      </xsl:call-template>
    </xsl:for-each>
  </xsl:variable>

  <!-- The digit of the context word. Positions are 0-based tag positions, so position n is
       substring(tag, n + 1, 1). -->
  <xsl:template name="gi.showOnceDigit">
    <xsl:param name="lang"/>
    <xsl:variable name="tag" select="string(form[1]/@descr)"/>
    <xsl:variable name="pos" select="string(@pos)"/>
    <xsl:variable name="forms" select="count(form)"/>
    <xsl:variable name="spelling" select="string(form[1]/@spelling)"/>
    <xsl:variable name="last" select="substring($spelling, string-length($spelling), 1)"/>
    <xsl:variable name="baltic"
        select="($pos = 'n' and $forms &gt; 10 and substring($tag, 15, 1) != 'y')
                or $pos = 'r' or ($pos = 'm' and $last = 't') or $last = 'š'
                or $pos = 's' or $pos = 'c' or $pos = 'i' or $pos = 'q'"/>
    <xsl:choose>
      <xsl:when test="$lang = '1062' and ($baltic
                      or ($pos = 'g' and substring($tag, 2, 2) = '00')
                      or ($pos = 'm' and $forms &gt; 8 and substring($tag, 9, 1) = 'c'))">1</xsl:when>
      <xsl:when test="$lang = '1063' and ($baltic
                      or ($pos = 'g' and substring($tag, 3, 2) = '00') or $pos = 'o')">1</xsl:when>
      <xsl:when test="$lang = '1049' and ($pos = 'r' or $pos = 's' or $pos = 'c'
                      or $pos = 'i' or $pos = 'q')">1</xsl:when>
      <xsl:otherwise>0</xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="getWordForm" xmlns:exsl="http://exslt.org/common">
    <xsl:param name="lang"/>
    <xsl:param name="pos"/>
    <xsl:param name="form" select="/.."/>
    <xsl:param name="descr" select="string($form/@descr)"/>
    <xsl:variable name="l" select="string($lang)"/>
    <xsl:variable name="p" select="string($pos)"/>
    <xsl:choose>
      <xsl:when test="$l = '1033' and $p = 'd'">
        <xsl:choose>
          <xsl:when test="substring($descr, 4, 1) = '0'">article</xsl:when>
          <xsl:otherwise>digit</xsl:otherwise>
        </xsl:choose>
      </xsl:when>
      <xsl:when test="$l = '1036' and $p = 'p'">
        <xsl:variable name="kind">
          <xsl:call-template name="gi.word">
            <xsl:with-param name="key" select="concat('1036|pron|', substring($descr, 13, 1))"/>
          </xsl:call-template>
        </xsl:variable>
        <xsl:choose>
          <xsl:when test="string($kind) != ''"><xsl:value-of select="$kind"/></xsl:when>
          <xsl:otherwise>le pronom</xsl:otherwise>
        </xsl:choose>
      </xsl:when>
      <xsl:when test="$l = '1063' and $p = 'g'">
        <xsl:call-template name="gi.lithuanianParticiple">
          <xsl:with-param name="descr" select="$descr"/>
          <xsl:with-param name="spelling" select="string($form/@spelling)"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="gi.word">
          <xsl:with-param name="key" select="concat($l, '|0|', $p)"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- Lithuanian 'g': position 13 decides when it names the kind: 'd' (-dam-) is a
       pusdalyvis, 'n' (indeclinable) a padalyvis, 'l' (declinable) a dalyvis. Otherwise the
       ending does: -damas, -dama, -dami, -damos make a pusdalyvis; -ant, -int, -us a padalyvis;
       anything else is a dalyvis. -->
  <xsl:template name="gi.lithuanianParticiple">
    <xsl:param name="descr"/>
    <xsl:param name="spelling"/>
    <xsl:variable name="word">
      <xsl:call-template name="gi.lithuanianParticipleWord">
        <xsl:with-param name="descr" select="$descr"/>
        <xsl:with-param name="spelling" select="$spelling"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="$gi.uilang = '1033' and $word = 'pusdalyvis'">half-participle</xsl:when>
      <xsl:when test="$gi.uilang = '1033' and $word = 'padalyvis'">gerund</xsl:when>
      <xsl:when test="$gi.uilang = '1033'">participle</xsl:when>
      <xsl:when test="$gi.uilang = '1062' and $word = 'pusdalyvis'">daļēji lokāmais divdabis</xsl:when>
      <xsl:when test="$gi.uilang = '1062' and $word = 'padalyvis'">nelokāmais divdabis</xsl:when>
      <xsl:when test="$gi.uilang = '1062'">divdabis</xsl:when>
      <xsl:otherwise><xsl:value-of select="$word"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="gi.lithuanianParticipleWord">
    <xsl:param name="descr"/>
    <xsl:param name="spelling"/>
    <xsl:variable name="kind" select="substring($descr, 14, 1)"/>
    <xsl:variable name="n" select="string-length($spelling)"/>
    <xsl:choose>
      <xsl:when test="$kind = 'd'">pusdalyvis</xsl:when>
      <xsl:when test="$kind = 'n'">padalyvis</xsl:when>
      <xsl:when test="$kind = 'l'">dalyvis</xsl:when>
      <xsl:when test="substring($spelling, $n - 4) = 'damas' or substring($spelling, $n - 3) = 'dama'
                      or substring($spelling, $n - 3) = 'dami' or substring($spelling, $n - 4) = 'damos'"
          >pusdalyvis</xsl:when>
      <xsl:when test="$n &gt; 3 and (substring($spelling, $n - 2) = 'ant' or substring($spelling, $n - 2) = 'int'
                      or substring($spelling, $n - 1) = 'us')">padalyvis</xsl:when>
      <xsl:otherwise>dalyvis</xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="form" xmlns:exsl="http://exslt.org/common"
      xmlns:gi="urn:ondrix:lexiscope:graminfo">
    <xsl:param name="lang"/>
    <xsl:param name="form" select="/.."/>
    <xsl:param name="descr" select="string($form/@descr)"/>
    <xsl:variable name="l" select="string($lang)"/>
    <xsl:variable name="pos" select="substring($descr, 1, 1)"/>
    <xsl:variable name="positions">
      <xsl:call-template name="gi.word">
        <xsl:with-param name="key" select="concat($l, '|seq|', $pos)"/>
        <xsl:with-param name="fallback" select="concat($l, '|seq|*')"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:variable name="items">
      <gi:i>
        <xsl:call-template name="getWordForm">
          <xsl:with-param name="lang" select="$l"/>
          <xsl:with-param name="pos" select="$pos"/>
          <xsl:with-param name="form" select="$form"/>
          <xsl:with-param name="descr" select="$descr"/>
        </xsl:call-template>
      </gi:i>
      <xsl:call-template name="gi.features">
        <xsl:with-param name="lang" select="$l"/>
        <xsl:with-param name="descr" select="$descr"/>
        <xsl:with-param name="positions" select="normalize-space($positions)"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:for-each select="exsl:node-set($items)/gi:i[string(.) != '']">
      <xsl:value-of select="."/>
      <xsl:if test="position() != last()">; </xsl:if>
    </xsl:for-each>
  </xsl:template>

  <!-- One gi:i per position of the space-separated list whose letter has a word. -->
  <xsl:template name="gi.features" xmlns:gi="urn:ondrix:lexiscope:graminfo">
    <xsl:param name="lang"/>
    <xsl:param name="descr"/>
    <xsl:param name="positions"/>
    <xsl:if test="$positions != ''">
      <xsl:variable name="position" select="substring-before(concat($positions, ' '), ' ')"/>
      <xsl:variable name="letter" select="substring($descr, $position + 1, 1)"/>
      <xsl:if test="$letter != '0' and $letter != ''">
        <gi:i>
          <xsl:call-template name="gi.word">
            <xsl:with-param name="key" select="concat($lang, '|', $position, '|', $letter)"/>
          </xsl:call-template>
        </gi:i>
      </xsl:if>
      <xsl:call-template name="gi.features">
        <xsl:with-param name="lang" select="$lang"/>
        <xsl:with-param name="descr" select="$descr"/>
        <xsl:with-param name="positions" select="substring-after($positions, ' ')"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <!-- The text of the table entry with this key ("lang|position|letter", position 0 for the
       part of speech, "seq" for the feature positions shown per part of speech, "pron" for
       French pronoun kinds); the fallback key's when there is none. -->
  <xsl:template name="gi.word" xmlns:exsl="http://exslt.org/common">
    <xsl:param name="key"/>
    <xsl:param name="fallback"/>
    <xsl:for-each select="exsl:node-set($gi.words)">
      <xsl:choose>
        <xsl:when test="$gi.uilang != '' and key('gi.uiword', concat($gi.uilang, '>', $key))">
          <xsl:value-of select="key('gi.uiword', concat($gi.uilang, '>', $key))"/>
        </xsl:when>
        <xsl:when test="key('gi.word', $key)">
          <xsl:value-of select="key('gi.word', $key)"/>
        </xsl:when>
        <xsl:when test="$fallback != ''">
          <xsl:value-of select="key('gi.word', $fallback)"/>
        </xsl:when>
      </xsl:choose>
    </xsl:for-each>
  </xsl:template>

  <xsl:key name="gi.word" match="gi:w[not(@u)]" use="concat(@l, '|', @p, '|', @c)"
      xmlns:gi="urn:ondrix:lexiscope:graminfo"/>
  <!-- A word in the interface language u, where it is not the word's own language. -->
  <xsl:key name="gi.uiword" match="gi:w[@u]" use="concat(@u, '>', @l, '|', @p, '|', @c)"
      xmlns:gi="urn:ondrix:lexiscope:graminfo"/>
  <!-- The word-forms page's interface language, which its descriptions follow; any but
       Latvian and Lithuanian reads English, as the tables do. A document without one keeps
       the words of the word's own language. -->
  <xsl:variable name="gi.uilang">
    <xsl:variable name="ui" select="string(/document/@uilang)"/>
    <xsl:choose>
      <xsl:when test="$ui = ''"/>
      <xsl:when test="$ui = '1062' or $ui = '1063'"><xsl:value-of select="$ui"/></xsl:when>
      <xsl:otherwise>1033</xsl:otherwise>
    </xsl:choose>
  </xsl:variable>

  <!-- One table per language: l = language id, p = tag position (0 = part of speech), c = the
       letter at that position. -->
  <xsl:variable name="gi.words" xmlns:gi="urn:ondrix:lexiscope:graminfo">
    <!-- English -->
    <gi:w l="1033" p="0" c="n">noun</gi:w>
    <gi:w l="1033" p="0" c="v">verb</gi:w>
    <gi:w l="1033" p="0" c="a">adjective</gi:w>
    <gi:w l="1033" p="0" c="r">adverb</gi:w>
    <gi:w l="1033" p="0" c="p">pronoun</gi:w>
    <gi:w l="1033" p="0" c="c">conjunction</gi:w>
    <gi:w l="1033" p="0" c="s">preposition</gi:w>
    <gi:w l="1033" p="0" c="m">numeral</gi:w>
    <gi:w l="1033" p="0" c="i">interjection</gi:w>
    <gi:w l="1033" p="0" c="y">abbreviation</gi:w>
    <gi:w l="1033" p="0" c="w">verb</gi:w>
    <gi:w l="1033" p="0" c="g">participle</gi:w>
    <gi:w l="1033" p="seq" c="n">3 4</gi:w>
    <gi:w l="1033" p="seq" c="a">5</gi:w>
    <gi:w l="1033" p="seq" c="v">1 9 3 6 13 16</gi:w>
    <gi:w l="1033" p="seq" c="w">1 9 3 6 13 16</gi:w>
    <gi:w l="1033" p="1" c="s">past</gi:w>
    <gi:w l="1033" p="1" c="p">present</gi:w>
    <gi:w l="1033" p="3" c="s">singular</gi:w>
    <gi:w l="1033" p="3" c="p">plural</gi:w>
    <gi:w l="1033" p="4" c="n">nominative</gi:w>
    <gi:w l="1033" p="4" c="g">genitive</gi:w>
    <gi:w l="1033" p="5" c="c">comparative degree</gi:w>
    <gi:w l="1033" p="5" c="p">positive degree</gi:w>
    <gi:w l="1033" p="5" c="s">superlative degree</gi:w>
    <gi:w l="1033" p="6" c="1">1 person</gi:w>
    <gi:w l="1033" p="6" c="2">2 person</gi:w>
    <gi:w l="1033" p="6" c="3">3 person</gi:w>
    <gi:w l="1033" p="9" c="n">infinitive</gi:w>
    <gi:w l="1033" p="13" c="i">present participle</gi:w>
    <gi:w l="1033" p="13" c="e">past participle</gi:w>
    <gi:w l="1033" p="16" c="y">negative form</gi:w>

    <!-- Latvian -->
    <gi:w l="1062" p="0" c="n">lietvārds</gi:w>
    <gi:w l="1062" p="0" c="v">darbības vārds</gi:w>
    <gi:w l="1062" p="0" c="g">divdabis</gi:w>
    <gi:w l="1062" p="0" c="a">īpašības vārds</gi:w>
    <gi:w l="1062" p="0" c="r">apstākļa vārds</gi:w>
    <gi:w l="1062" p="0" c="m">skaitļa vārds</gi:w>
    <gi:w l="1062" p="0" c="p">vietniekvārds</gi:w>
    <gi:w l="1062" p="0" c="s">prievārds</gi:w>
    <gi:w l="1062" p="0" c="c">saiklis</gi:w>
    <gi:w l="1062" p="0" c="i">izsauksmes vārds</gi:w>
    <gi:w l="1062" p="0" c="q">partikula</gi:w>
    <gi:w l="1062" p="0" c="y">saīsinājums</gi:w>
    <gi:w l="1062" p="0" c="d">skaitlis</gi:w>
    <gi:w l="1062" p="0" c="t">pieturzīme</gi:w>
    <gi:w l="1062" p="seq" c="*">1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 18 19</gi:w>
    <gi:w l="1062" p="1" c="p">tagadne</gi:w>
    <gi:w l="1062" p="1" c="s">pagātne</gi:w>
    <gi:w l="1062" p="1" c="f">nākotne</gi:w>
    <gi:w l="1062" p="2" c="m">vīriešu dzimte</gi:w>
    <gi:w l="1062" p="2" c="f">sieviešu dzimte</gi:w>
    <gi:w l="1062" p="3" c="s">vienskaitlis</gi:w>
    <gi:w l="1062" p="3" c="p">daudzskaitlis</gi:w>
    <gi:w l="1062" p="4" c="n">nominatīvs</gi:w>
    <gi:w l="1062" p="4" c="g">ģenitīvs</gi:w>
    <gi:w l="1062" p="4" c="d">datīvs</gi:w>
    <gi:w l="1062" p="4" c="a">akuzatīvs</gi:w>
    <gi:w l="1062" p="4" c="i">instrumentālis</gi:w>
    <gi:w l="1062" p="4" c="l">lokatīvs</gi:w>
    <gi:w l="1062" p="4" c="v">vokatīvs</gi:w>
    <gi:w l="1062" p="5" c="p">pamata pakāpe</gi:w>
    <gi:w l="1062" p="5" c="c">pārākā pakāpe</gi:w>
    <gi:w l="1062" p="5" c="s">vispārākā pakāpe</gi:w>
    <gi:w l="1062" p="6" c="1">1. persona</gi:w>
    <gi:w l="1062" p="6" c="2">2. persona</gi:w>
    <gi:w l="1062" p="6" c="3">3. persona</gi:w>
    <gi:w l="1062" p="7" c="y">noteiktā galotne</gi:w>
    <gi:w l="1062" p="7" c="n">nenoteiktā galotne</gi:w>
    <gi:w l="1062" p="8" c="c">pamata skaitļa vārds</gi:w>
    <gi:w l="1062" p="8" c="o">kārtas skaitļa vārds</gi:w>
    <gi:w l="1062" p="9" c="i">īstenības izteiksme</gi:w>
    <gi:w l="1062" p="9" c="m">pavēles izteiksme</gi:w>
    <gi:w l="1062" p="9" c="c">vajadzības izteiksme</gi:w>
    <gi:w l="1062" p="9" c="q">atstāstījuma izteiksme</gi:w>
    <gi:w l="1062" p="9" c="s">vēlējuma izteiksme</gi:w>
    <gi:w l="1062" p="9" c="n">nenoteiksme</gi:w>
    <gi:w l="1062" p="10" c="y">lokāms</gi:w>
    <gi:w l="1062" p="10" c="n">nelokāms</gi:w>
    <gi:w l="1062" p="11" c="a">darāmā kārta</gi:w>
    <gi:w l="1062" p="11" c="p">ciešamā kārta</gi:w>
    <gi:w l="1062" p="12" c="d">norādāmais vietniekvārds</gi:w>
    <gi:w l="1062" p="12" c="g">vispārināmais vietniekvārds</gi:w>
    <gi:w l="1062" p="12" c="i">nenoteiktais vietniekvārds</gi:w>
    <gi:w l="1062" p="12" c="m">noteicošais vietniekvārds</gi:w>
    <gi:w l="1062" p="12" c="p">personas vietniekvārds</gi:w>
    <gi:w l="1062" p="12" c="q">jautājamais vietniekvārds</gi:w>
    <gi:w l="1062" p="12" c="r">attieksmes vietniekvārds</gi:w>
    <gi:w l="1062" p="12" c="s">piederības vietniekvārds</gi:w>
    <gi:w l="1062" p="12" c="x">atgriezeniskais vietniekvārds</gi:w>
    <gi:w l="1062" p="12" c="z">noliedzamais vietniekvārds</gi:w>
    <gi:w l="1062" p="13" c="a">divdabis ar -ams, -āms</gi:w>
    <gi:w l="1062" p="13" c="d">divdabis ar -dams, -dama</gi:w>
    <gi:w l="1062" p="13" c="o">divdabis ar -ot, -oties</gi:w>
    <gi:w l="1062" p="13" c="l">lokāms divdabis</gi:w>
    <gi:w l="1062" p="13" c="n">nelokāms divdabis</gi:w>
    <gi:w l="1062" p="14" c="y">pamazināmā forma</gi:w>
    <gi:w l="1062" p="15" c="y">atgriezeniskā forma</gi:w>
    <gi:w l="1062" p="16" c="y">noliegtā forma</gi:w>
    <gi:w l="1062" p="18" c="g">ar ģenitīvu</gi:w>
    <gi:w l="1062" p="18" c="d">ar datīvu</gi:w>
    <gi:w l="1062" p="18" c="a">ar akuzatīvu</gi:w>
    <gi:w l="1062" p="18" c="i">ar instrumentāli</gi:w>
    <gi:w l="1062" p="19" c="p">priekšā vārdam</gi:w>
    <gi:w l="1062" p="19" c="t">aiz vārda</gi:w>

    <!-- Lithuanian -->
    <gi:w l="1063" p="0" c="n">daiktavardis</gi:w>
    <gi:w l="1063" p="0" c="v">veiksmažodis</gi:w>
    <gi:w l="1063" p="0" c="a">būdvardis</gi:w>
    <gi:w l="1063" p="0" c="r">prieveiksmis</gi:w>
    <gi:w l="1063" p="0" c="m">skaitvardis</gi:w>
    <gi:w l="1063" p="0" c="p">įvardis</gi:w>
    <gi:w l="1063" p="0" c="s">prielinksnis</gi:w>
    <gi:w l="1063" p="0" c="c">jungtukas</gi:w>
    <gi:w l="1063" p="0" c="i">jaustukas</gi:w>
    <gi:w l="1063" p="0" c="d">skaičius</gi:w>
    <gi:w l="1063" p="0" c="q">dalelytė</gi:w>
    <gi:w l="1063" p="0" c="o">ištiktukas</gi:w>
    <gi:w l="1063" p="0" c="y">sutrumpinimas</gi:w>
    <gi:w l="1063" p="seq" c="*">1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 18 19</gi:w>
    <gi:w l="1063" p="1" c="p">esamasis laikas</gi:w>
    <gi:w l="1063" p="1" c="s">būtasis kartinis laikas</gi:w>
    <gi:w l="1063" p="1" c="f">būsimasis laikas</gi:w>
    <gi:w l="1063" p="1" c="i">būtasis dažninis laikas</gi:w>
    <gi:w l="1063" p="2" c="m">vyriškoji giminė</gi:w>
    <gi:w l="1063" p="2" c="f">moteriškoji giminė</gi:w>
    <gi:w l="1063" p="2" c="c">bendroji giminė</gi:w>
    <gi:w l="1063" p="2" c="b">bevardė giminė</gi:w>
    <gi:w l="1063" p="3" c="s">vienaskaita</gi:w>
    <gi:w l="1063" p="3" c="p">daugiskaita</gi:w>
    <gi:w l="1063" p="3" c="d">dviskaita</gi:w>
    <gi:w l="1063" p="4" c="n">vardininkas</gi:w>
    <gi:w l="1063" p="4" c="g">kilmininkas</gi:w>
    <gi:w l="1063" p="4" c="d">naudininkas</gi:w>
    <gi:w l="1063" p="4" c="a">galininkas</gi:w>
    <gi:w l="1063" p="4" c="i">įnagininkas</gi:w>
    <gi:w l="1063" p="4" c="l">vietininkas</gi:w>
    <gi:w l="1063" p="4" c="v">šauksmininkas</gi:w>
    <gi:w l="1063" p="5" c="p">nelyginamasis laipsnis</gi:w>
    <gi:w l="1063" p="5" c="c">aukštesnysis laipsnis</gi:w>
    <gi:w l="1063" p="5" c="s">aukščiausiasis laipsnis</gi:w>
    <gi:w l="1063" p="5" c="e">aukštėlesnysis laipsnis</gi:w>
    <gi:w l="1063" p="6" c="1">pirmasis asmuo</gi:w>
    <gi:w l="1063" p="6" c="2">antrasis asmuo</gi:w>
    <gi:w l="1063" p="6" c="3">trečiasis asmuo</gi:w>
    <gi:w l="1063" p="7" c="y">įvardžiuotinė forma</gi:w>
    <gi:w l="1063" p="7" c="n">paprastoji forma</gi:w>
    <gi:w l="1063" p="8" c="c">kiekinis</gi:w>
    <gi:w l="1063" p="8" c="o">kelintinis</gi:w>
    <gi:w l="1063" p="9" c="i">tiesioginė nuosaka</gi:w>
    <gi:w l="1063" p="9" c="m">liepiamoji nuosaka</gi:w>
    <gi:w l="1063" p="9" c="s">tariamoji nuosaka</gi:w>
    <gi:w l="1063" p="9" c="n">bendratis</gi:w>
    <gi:w l="1063" p="10" c="y">linksniuojamas</gi:w>
    <gi:w l="1063" p="10" c="n">nelinksniuojamas</gi:w>
    <gi:w l="1063" p="11" c="a">veikiamoji rūšis</gi:w>
    <gi:w l="1063" p="11" c="p">neveikiamoji rūšis</gi:w>
    <gi:w l="1063" p="12" c="a">įvardis pats</gi:w>
    <gi:w l="1063" p="12" c="d">parodomasis įvardis</gi:w>
    <gi:w l="1063" p="12" c="g">apibendrinamasis įvardis</gi:w>
    <gi:w l="1063" p="12" c="i">nežymimasis įvardis</gi:w>
    <gi:w l="1063" p="12" c="p">asmeninis įvardis</gi:w>
    <gi:w l="1063" p="12" c="r">santykinis įvardis</gi:w>
    <gi:w l="1063" p="12" c="s">savybinis įvardis</gi:w>
    <gi:w l="1063" p="12" c="t">atskiriamasis įvardis</gi:w>
    <gi:w l="1063" p="12" c="x">sangrąžinis įvardis</gi:w>
    <gi:w l="1063" p="12" c="z">neigiamasis įvardis</gi:w>
    <gi:w l="1063" p="13" c="c">reikiamybės dalyvis</gi:w>
    <gi:w l="1063" p="13" c="l">linksniuojamas dalyvis</gi:w>
    <gi:w l="1063" p="13" c="n">nelinksniuojama forma</gi:w>
    <gi:w l="1063" p="14" c="y">mažybinė forma</gi:w>
    <gi:w l="1063" p="14" c="s">trumpoji forma</gi:w>
    <gi:w l="1063" p="15" c="y">sangrąžinė forma</gi:w>
    <gi:w l="1063" p="16" c="y">neigiamoji forma</gi:w>
    <gi:w l="1063" p="18" c="g">valdo kilmininką</gi:w>
    <gi:w l="1063" p="18" c="d">valdo naudininką</gi:w>
    <gi:w l="1063" p="18" c="a">valdo galininką</gi:w>
    <gi:w l="1063" p="18" c="i">valdo įnagininką</gi:w>
    <gi:w l="1063" p="19" c="p">prieš žodį</gi:w>
    <gi:w l="1063" p="19" c="t">po žodžio</gi:w>

    <!-- The Latvian and Lithuanian words in the other interface languages. -->
    <gi:w u="1033" l="1062" p="0" c="n">noun</gi:w>
    <gi:w u="1033" l="1062" p="0" c="v">verb</gi:w>
    <gi:w u="1033" l="1062" p="0" c="g">participle</gi:w>
    <gi:w u="1033" l="1062" p="0" c="a">adjective</gi:w>
    <gi:w u="1033" l="1062" p="0" c="r">adverb</gi:w>
    <gi:w u="1033" l="1062" p="0" c="m">numeral</gi:w>
    <gi:w u="1033" l="1062" p="0" c="p">pronoun</gi:w>
    <gi:w u="1033" l="1062" p="0" c="s">preposition</gi:w>
    <gi:w u="1033" l="1062" p="0" c="c">conjunction</gi:w>
    <gi:w u="1033" l="1062" p="0" c="i">interjection</gi:w>
    <gi:w u="1033" l="1062" p="0" c="q">particle</gi:w>
    <gi:w u="1033" l="1062" p="0" c="y">abbreviation</gi:w>
    <gi:w u="1033" l="1062" p="0" c="d">digit</gi:w>
    <gi:w u="1033" l="1062" p="0" c="t">punctuation mark</gi:w>
    <gi:w u="1033" l="1062" p="1" c="p">present</gi:w>
    <gi:w u="1033" l="1062" p="1" c="s">past</gi:w>
    <gi:w u="1033" l="1062" p="1" c="f">future</gi:w>
    <gi:w u="1033" l="1062" p="2" c="m">masculine</gi:w>
    <gi:w u="1033" l="1062" p="2" c="f">feminine</gi:w>
    <gi:w u="1033" l="1062" p="3" c="s">singular</gi:w>
    <gi:w u="1033" l="1062" p="3" c="p">plural</gi:w>
    <gi:w u="1033" l="1062" p="4" c="n">nominative</gi:w>
    <gi:w u="1033" l="1062" p="4" c="g">genitive</gi:w>
    <gi:w u="1033" l="1062" p="4" c="d">dative</gi:w>
    <gi:w u="1033" l="1062" p="4" c="a">accusative</gi:w>
    <gi:w u="1033" l="1062" p="4" c="i">instrumental</gi:w>
    <gi:w u="1033" l="1062" p="4" c="l">locative</gi:w>
    <gi:w u="1033" l="1062" p="4" c="v">vocative</gi:w>
    <gi:w u="1033" l="1062" p="5" c="p">positive degree</gi:w>
    <gi:w u="1033" l="1062" p="5" c="c">comparative degree</gi:w>
    <gi:w u="1033" l="1062" p="5" c="s">superlative degree</gi:w>
    <gi:w u="1033" l="1062" p="6" c="1">1st person</gi:w>
    <gi:w u="1033" l="1062" p="6" c="2">2nd person</gi:w>
    <gi:w u="1033" l="1062" p="6" c="3">3rd person</gi:w>
    <gi:w u="1033" l="1062" p="7" c="y">definite ending</gi:w>
    <gi:w u="1033" l="1062" p="7" c="n">indefinite ending</gi:w>
    <gi:w u="1033" l="1062" p="8" c="c">cardinal numeral</gi:w>
    <gi:w u="1033" l="1062" p="8" c="o">ordinal numeral</gi:w>
    <gi:w u="1033" l="1062" p="9" c="i">indicative mood</gi:w>
    <gi:w u="1033" l="1062" p="9" c="m">imperative mood</gi:w>
    <gi:w u="1033" l="1062" p="9" c="c">debitive mood</gi:w>
    <gi:w u="1033" l="1062" p="9" c="q">relative mood</gi:w>
    <gi:w u="1033" l="1062" p="9" c="s">conditional mood</gi:w>
    <gi:w u="1033" l="1062" p="9" c="n">infinitive</gi:w>
    <gi:w u="1033" l="1062" p="10" c="y">declinable</gi:w>
    <gi:w u="1033" l="1062" p="10" c="n">indeclinable</gi:w>
    <gi:w u="1033" l="1062" p="11" c="a">active voice</gi:w>
    <gi:w u="1033" l="1062" p="11" c="p">passive voice</gi:w>
    <gi:w u="1033" l="1062" p="12" c="d">demonstrative pronoun</gi:w>
    <gi:w u="1033" l="1062" p="12" c="g">generalising pronoun</gi:w>
    <gi:w u="1033" l="1062" p="12" c="i">indefinite pronoun</gi:w>
    <gi:w u="1033" l="1062" p="12" c="m">determinative pronoun</gi:w>
    <gi:w u="1033" l="1062" p="12" c="p">personal pronoun</gi:w>
    <gi:w u="1033" l="1062" p="12" c="q">interrogative pronoun</gi:w>
    <gi:w u="1033" l="1062" p="12" c="r">relative pronoun</gi:w>
    <gi:w u="1033" l="1062" p="12" c="s">possessive pronoun</gi:w>
    <gi:w u="1033" l="1062" p="12" c="x">reflexive pronoun</gi:w>
    <gi:w u="1033" l="1062" p="12" c="z">negative pronoun</gi:w>
    <gi:w u="1033" l="1062" p="13" c="a">participle in -ams, -āms</gi:w>
    <gi:w u="1033" l="1062" p="13" c="d">participle in -dams, -dama</gi:w>
    <gi:w u="1033" l="1062" p="13" c="o">participle in -ot, -oties</gi:w>
    <gi:w u="1033" l="1062" p="13" c="l">declinable participle</gi:w>
    <gi:w u="1033" l="1062" p="13" c="n">indeclinable participle</gi:w>
    <gi:w u="1033" l="1062" p="14" c="y">diminutive form</gi:w>
    <gi:w u="1033" l="1062" p="15" c="y">reflexive form</gi:w>
    <gi:w u="1033" l="1062" p="16" c="y">negative form</gi:w>
    <gi:w u="1033" l="1062" p="18" c="g">with the genitive</gi:w>
    <gi:w u="1033" l="1062" p="18" c="d">with the dative</gi:w>
    <gi:w u="1033" l="1062" p="18" c="a">with the accusative</gi:w>
    <gi:w u="1033" l="1062" p="18" c="i">with the instrumental</gi:w>
    <gi:w u="1033" l="1062" p="19" c="p">before the word</gi:w>
    <gi:w u="1033" l="1062" p="19" c="t">after the word</gi:w>
    <gi:w u="1033" l="1063" p="0" c="n">noun</gi:w>
    <gi:w u="1033" l="1063" p="0" c="v">verb</gi:w>
    <gi:w u="1033" l="1063" p="0" c="a">adjective</gi:w>
    <gi:w u="1033" l="1063" p="0" c="r">adverb</gi:w>
    <gi:w u="1033" l="1063" p="0" c="m">numeral</gi:w>
    <gi:w u="1033" l="1063" p="0" c="p">pronoun</gi:w>
    <gi:w u="1033" l="1063" p="0" c="s">preposition</gi:w>
    <gi:w u="1033" l="1063" p="0" c="c">conjunction</gi:w>
    <gi:w u="1033" l="1063" p="0" c="i">interjection</gi:w>
    <gi:w u="1033" l="1063" p="0" c="d">digit</gi:w>
    <gi:w u="1033" l="1063" p="0" c="q">particle</gi:w>
    <gi:w u="1033" l="1063" p="0" c="o">onomatopoeia</gi:w>
    <gi:w u="1033" l="1063" p="0" c="y">abbreviation</gi:w>
    <gi:w u="1033" l="1063" p="1" c="p">present tense</gi:w>
    <gi:w u="1033" l="1063" p="1" c="s">simple past tense</gi:w>
    <gi:w u="1033" l="1063" p="1" c="f">future tense</gi:w>
    <gi:w u="1033" l="1063" p="1" c="i">past frequentative tense</gi:w>
    <gi:w u="1033" l="1063" p="2" c="m">masculine</gi:w>
    <gi:w u="1033" l="1063" p="2" c="f">feminine</gi:w>
    <gi:w u="1033" l="1063" p="2" c="c">common gender</gi:w>
    <gi:w u="1033" l="1063" p="2" c="b">neuter</gi:w>
    <gi:w u="1033" l="1063" p="3" c="s">singular</gi:w>
    <gi:w u="1033" l="1063" p="3" c="p">plural</gi:w>
    <gi:w u="1033" l="1063" p="3" c="d">dual</gi:w>
    <gi:w u="1033" l="1063" p="4" c="n">nominative</gi:w>
    <gi:w u="1033" l="1063" p="4" c="g">genitive</gi:w>
    <gi:w u="1033" l="1063" p="4" c="d">dative</gi:w>
    <gi:w u="1033" l="1063" p="4" c="a">accusative</gi:w>
    <gi:w u="1033" l="1063" p="4" c="i">instrumental</gi:w>
    <gi:w u="1033" l="1063" p="4" c="l">locative</gi:w>
    <gi:w u="1033" l="1063" p="4" c="v">vocative</gi:w>
    <gi:w u="1033" l="1063" p="5" c="p">positive degree</gi:w>
    <gi:w u="1033" l="1063" p="5" c="c">comparative degree</gi:w>
    <gi:w u="1033" l="1063" p="5" c="s">superlative degree</gi:w>
    <gi:w u="1033" l="1063" p="5" c="e">diminished comparative degree</gi:w>
    <gi:w u="1033" l="1063" p="6" c="1">1st person</gi:w>
    <gi:w u="1033" l="1063" p="6" c="2">2nd person</gi:w>
    <gi:w u="1033" l="1063" p="6" c="3">3rd person</gi:w>
    <gi:w u="1033" l="1063" p="7" c="y">pronominal form</gi:w>
    <gi:w u="1033" l="1063" p="7" c="n">simple form</gi:w>
    <gi:w u="1033" l="1063" p="8" c="c">cardinal</gi:w>
    <gi:w u="1033" l="1063" p="8" c="o">ordinal</gi:w>
    <gi:w u="1033" l="1063" p="9" c="i">indicative mood</gi:w>
    <gi:w u="1033" l="1063" p="9" c="m">imperative mood</gi:w>
    <gi:w u="1033" l="1063" p="9" c="s">conditional mood</gi:w>
    <gi:w u="1033" l="1063" p="9" c="n">infinitive</gi:w>
    <gi:w u="1033" l="1063" p="10" c="y">declinable</gi:w>
    <gi:w u="1033" l="1063" p="10" c="n">indeclinable</gi:w>
    <gi:w u="1033" l="1063" p="11" c="a">active voice</gi:w>
    <gi:w u="1033" l="1063" p="11" c="p">passive voice</gi:w>
    <gi:w u="1033" l="1063" p="12" c="a">the pronoun pats</gi:w>
    <gi:w u="1033" l="1063" p="12" c="d">demonstrative pronoun</gi:w>
    <gi:w u="1033" l="1063" p="12" c="g">generalising pronoun</gi:w>
    <gi:w u="1033" l="1063" p="12" c="i">indefinite pronoun</gi:w>
    <gi:w u="1033" l="1063" p="12" c="p">personal pronoun</gi:w>
    <gi:w u="1033" l="1063" p="12" c="r">relative pronoun</gi:w>
    <gi:w u="1033" l="1063" p="12" c="s">possessive pronoun</gi:w>
    <gi:w u="1033" l="1063" p="12" c="t">distinguishing pronoun</gi:w>
    <gi:w u="1033" l="1063" p="12" c="x">reflexive pronoun</gi:w>
    <gi:w u="1033" l="1063" p="12" c="z">negative pronoun</gi:w>
    <gi:w u="1033" l="1063" p="13" c="c">participle of necessity</gi:w>
    <gi:w u="1033" l="1063" p="13" c="l">declinable participle</gi:w>
    <gi:w u="1033" l="1063" p="13" c="n">indeclinable form</gi:w>
    <gi:w u="1033" l="1063" p="14" c="y">diminutive form</gi:w>
    <gi:w u="1033" l="1063" p="14" c="s">short form</gi:w>
    <gi:w u="1033" l="1063" p="15" c="y">reflexive form</gi:w>
    <gi:w u="1033" l="1063" p="16" c="y">negative form</gi:w>
    <gi:w u="1033" l="1063" p="18" c="g">governs the genitive</gi:w>
    <gi:w u="1033" l="1063" p="18" c="d">governs the dative</gi:w>
    <gi:w u="1033" l="1063" p="18" c="a">governs the accusative</gi:w>
    <gi:w u="1033" l="1063" p="18" c="i">governs the instrumental</gi:w>
    <gi:w u="1033" l="1063" p="19" c="p">before the word</gi:w>
    <gi:w u="1033" l="1063" p="19" c="t">after the word</gi:w>

    <!-- The Latvian words in Lithuanian and the Lithuanian ones in Latvian. -->
    <gi:w u="1063" l="1062" p="0" c="a">būdvardis</gi:w>
    <gi:w u="1063" l="1062" p="0" c="c">jungtukas</gi:w>
    <gi:w u="1063" l="1062" p="0" c="d">skaičius</gi:w>
    <gi:w u="1063" l="1062" p="0" c="g">dalyvis</gi:w>
    <gi:w u="1063" l="1062" p="0" c="i">jaustukas</gi:w>
    <gi:w u="1063" l="1062" p="0" c="m">skaitvardis</gi:w>
    <gi:w u="1063" l="1062" p="0" c="n">daiktavardis</gi:w>
    <gi:w u="1063" l="1062" p="0" c="p">įvardis</gi:w>
    <gi:w u="1063" l="1062" p="0" c="q">dalelytė</gi:w>
    <gi:w u="1063" l="1062" p="0" c="r">prieveiksmis</gi:w>
    <gi:w u="1063" l="1062" p="0" c="s">prielinksnis</gi:w>
    <gi:w u="1063" l="1062" p="0" c="t">skyrybos ženklas</gi:w>
    <gi:w u="1063" l="1062" p="0" c="v">veiksmažodis</gi:w>
    <gi:w u="1063" l="1062" p="0" c="y">sutrumpinimas</gi:w>
    <gi:w u="1063" l="1062" p="1" c="f">būsimasis laikas</gi:w>
    <gi:w u="1063" l="1062" p="1" c="p">esamasis laikas</gi:w>
    <gi:w u="1063" l="1062" p="1" c="s">būtasis laikas</gi:w>
    <gi:w u="1063" l="1062" p="2" c="f">moteriškoji giminė</gi:w>
    <gi:w u="1063" l="1062" p="2" c="m">vyriškoji giminė</gi:w>
    <gi:w u="1063" l="1062" p="3" c="p">daugiskaita</gi:w>
    <gi:w u="1063" l="1062" p="3" c="s">vienaskaita</gi:w>
    <gi:w u="1063" l="1062" p="4" c="a">galininkas</gi:w>
    <gi:w u="1063" l="1062" p="4" c="d">naudininkas</gi:w>
    <gi:w u="1063" l="1062" p="4" c="g">kilmininkas</gi:w>
    <gi:w u="1063" l="1062" p="4" c="i">įnagininkas</gi:w>
    <gi:w u="1063" l="1062" p="4" c="l">vietininkas</gi:w>
    <gi:w u="1063" l="1062" p="4" c="n">vardininkas</gi:w>
    <gi:w u="1063" l="1062" p="4" c="v">šauksmininkas</gi:w>
    <gi:w u="1063" l="1062" p="5" c="c">aukštesnysis laipsnis</gi:w>
    <gi:w u="1063" l="1062" p="5" c="p">nelyginamasis laipsnis</gi:w>
    <gi:w u="1063" l="1062" p="5" c="s">aukščiausiasis laipsnis</gi:w>
    <gi:w u="1063" l="1062" p="6" c="1">pirmasis asmuo</gi:w>
    <gi:w u="1063" l="1062" p="6" c="2">antrasis asmuo</gi:w>
    <gi:w u="1063" l="1062" p="6" c="3">trečiasis asmuo</gi:w>
    <gi:w u="1063" l="1062" p="7" c="n">paprastoji galūnė</gi:w>
    <gi:w u="1063" l="1062" p="7" c="y">įvardžiuotinė galūnė</gi:w>
    <gi:w u="1063" l="1062" p="8" c="c">kiekinis skaitvardis</gi:w>
    <gi:w u="1063" l="1062" p="8" c="o">kelintinis skaitvardis</gi:w>
    <gi:w u="1063" l="1062" p="9" c="c">reikiamybės nuosaka</gi:w>
    <gi:w u="1063" l="1062" p="9" c="i">tiesioginė nuosaka</gi:w>
    <gi:w u="1063" l="1062" p="9" c="m">liepiamoji nuosaka</gi:w>
    <gi:w u="1063" l="1062" p="9" c="n">bendratis</gi:w>
    <gi:w u="1063" l="1062" p="9" c="q">netiesioginė nuosaka</gi:w>
    <gi:w u="1063" l="1062" p="9" c="s">tariamoji nuosaka</gi:w>
    <gi:w u="1063" l="1062" p="10" c="n">nelinksniuojamas</gi:w>
    <gi:w u="1063" l="1062" p="10" c="y">linksniuojamas</gi:w>
    <gi:w u="1063" l="1062" p="11" c="a">veikiamoji rūšis</gi:w>
    <gi:w u="1063" l="1062" p="11" c="p">neveikiamoji rūšis</gi:w>
    <gi:w u="1063" l="1062" p="12" c="d">parodomasis įvardis</gi:w>
    <gi:w u="1063" l="1062" p="12" c="g">apibendrinamasis įvardis</gi:w>
    <gi:w u="1063" l="1062" p="12" c="i">nežymimasis įvardis</gi:w>
    <gi:w u="1063" l="1062" p="12" c="m">pažymimasis įvardis</gi:w>
    <gi:w u="1063" l="1062" p="12" c="p">asmeninis įvardis</gi:w>
    <gi:w u="1063" l="1062" p="12" c="q">klausiamasis įvardis</gi:w>
    <gi:w u="1063" l="1062" p="12" c="r">santykinis įvardis</gi:w>
    <gi:w u="1063" l="1062" p="12" c="s">savybinis įvardis</gi:w>
    <gi:w u="1063" l="1062" p="12" c="x">sangrąžinis įvardis</gi:w>
    <gi:w u="1063" l="1062" p="12" c="z">neigiamasis įvardis</gi:w>
    <gi:w u="1063" l="1062" p="13" c="a">dalyvis su -ams, -āms</gi:w>
    <gi:w u="1063" l="1062" p="13" c="d">dalyvis su -dams, -dama</gi:w>
    <gi:w u="1063" l="1062" p="13" c="l">linksniuojamas dalyvis</gi:w>
    <gi:w u="1063" l="1062" p="13" c="n">nelinksniuojamas dalyvis</gi:w>
    <gi:w u="1063" l="1062" p="13" c="o">dalyvis su -ot, -oties</gi:w>
    <gi:w u="1063" l="1062" p="14" c="y">mažybinė forma</gi:w>
    <gi:w u="1063" l="1062" p="15" c="y">sangrąžinė forma</gi:w>
    <gi:w u="1063" l="1062" p="16" c="y">neigiamoji forma</gi:w>
    <gi:w u="1063" l="1062" p="18" c="a">valdo galininką</gi:w>
    <gi:w u="1063" l="1062" p="18" c="d">valdo naudininką</gi:w>
    <gi:w u="1063" l="1062" p="18" c="g">valdo kilmininką</gi:w>
    <gi:w u="1063" l="1062" p="18" c="i">valdo įnagininką</gi:w>
    <gi:w u="1063" l="1062" p="19" c="p">prieš žodį</gi:w>
    <gi:w u="1063" l="1062" p="19" c="t">po žodžio</gi:w>
    <gi:w u="1062" l="1063" p="0" c="a">īpašības vārds</gi:w>
    <gi:w u="1062" l="1063" p="0" c="c">saiklis</gi:w>
    <gi:w u="1062" l="1063" p="0" c="d">skaitlis</gi:w>
    <gi:w u="1062" l="1063" p="0" c="i">izsauksmes vārds</gi:w>
    <gi:w u="1062" l="1063" p="0" c="m">skaitļa vārds</gi:w>
    <gi:w u="1062" l="1063" p="0" c="n">lietvārds</gi:w>
    <gi:w u="1062" l="1063" p="0" c="o">onomatopoētisks vārds</gi:w>
    <gi:w u="1062" l="1063" p="0" c="p">vietniekvārds</gi:w>
    <gi:w u="1062" l="1063" p="0" c="q">partikula</gi:w>
    <gi:w u="1062" l="1063" p="0" c="r">apstākļa vārds</gi:w>
    <gi:w u="1062" l="1063" p="0" c="s">prievārds</gi:w>
    <gi:w u="1062" l="1063" p="0" c="v">darbības vārds</gi:w>
    <gi:w u="1062" l="1063" p="0" c="y">saīsinājums</gi:w>
    <gi:w u="1062" l="1063" p="1" c="f">nākotne</gi:w>
    <gi:w u="1062" l="1063" p="1" c="i">atkārtojuma pagātne</gi:w>
    <gi:w u="1062" l="1063" p="1" c="p">tagadne</gi:w>
    <gi:w u="1062" l="1063" p="1" c="s">pagātne</gi:w>
    <gi:w u="1062" l="1063" p="2" c="b">nekatrā dzimte</gi:w>
    <gi:w u="1062" l="1063" p="2" c="c">kopdzimte</gi:w>
    <gi:w u="1062" l="1063" p="2" c="f">sieviešu dzimte</gi:w>
    <gi:w u="1062" l="1063" p="2" c="m">vīriešu dzimte</gi:w>
    <gi:w u="1062" l="1063" p="3" c="d">divskaitlis</gi:w>
    <gi:w u="1062" l="1063" p="3" c="p">daudzskaitlis</gi:w>
    <gi:w u="1062" l="1063" p="3" c="s">vienskaitlis</gi:w>
    <gi:w u="1062" l="1063" p="4" c="a">akuzatīvs</gi:w>
    <gi:w u="1062" l="1063" p="4" c="d">datīvs</gi:w>
    <gi:w u="1062" l="1063" p="4" c="g">ģenitīvs</gi:w>
    <gi:w u="1062" l="1063" p="4" c="i">instrumentālis</gi:w>
    <gi:w u="1062" l="1063" p="4" c="l">lokatīvs</gi:w>
    <gi:w u="1062" l="1063" p="4" c="n">nominatīvs</gi:w>
    <gi:w u="1062" l="1063" p="4" c="v">vokatīvs</gi:w>
    <gi:w u="1062" l="1063" p="5" c="c">pārākā pakāpe</gi:w>
    <gi:w u="1062" l="1063" p="5" c="e">pavājinātā pārākā pakāpe</gi:w>
    <gi:w u="1062" l="1063" p="5" c="p">pamata pakāpe</gi:w>
    <gi:w u="1062" l="1063" p="5" c="s">vispārākā pakāpe</gi:w>
    <gi:w u="1062" l="1063" p="6" c="1">1. persona</gi:w>
    <gi:w u="1062" l="1063" p="6" c="2">2. persona</gi:w>
    <gi:w u="1062" l="1063" p="6" c="3">3. persona</gi:w>
    <gi:w u="1062" l="1063" p="7" c="n">nenoteiktā forma</gi:w>
    <gi:w u="1062" l="1063" p="7" c="y">noteiktā forma</gi:w>
    <gi:w u="1062" l="1063" p="8" c="c">pamata skaitļa vārds</gi:w>
    <gi:w u="1062" l="1063" p="8" c="o">kārtas skaitļa vārds</gi:w>
    <gi:w u="1062" l="1063" p="9" c="i">īstenības izteiksme</gi:w>
    <gi:w u="1062" l="1063" p="9" c="m">pavēles izteiksme</gi:w>
    <gi:w u="1062" l="1063" p="9" c="n">nenoteiksme</gi:w>
    <gi:w u="1062" l="1063" p="9" c="s">vēlējuma izteiksme</gi:w>
    <gi:w u="1062" l="1063" p="10" c="n">nelokāms</gi:w>
    <gi:w u="1062" l="1063" p="10" c="y">lokāms</gi:w>
    <gi:w u="1062" l="1063" p="11" c="a">darāmā kārta</gi:w>
    <gi:w u="1062" l="1063" p="11" c="p">ciešamā kārta</gi:w>
    <gi:w u="1062" l="1063" p="12" c="a">vietniekvārds pats</gi:w>
    <gi:w u="1062" l="1063" p="12" c="d">norādāmais vietniekvārds</gi:w>
    <gi:w u="1062" l="1063" p="12" c="g">vispārināmais vietniekvārds</gi:w>
    <gi:w u="1062" l="1063" p="12" c="i">nenoteiktais vietniekvārds</gi:w>
    <gi:w u="1062" l="1063" p="12" c="p">personas vietniekvārds</gi:w>
    <gi:w u="1062" l="1063" p="12" c="r">attieksmes vietniekvārds</gi:w>
    <gi:w u="1062" l="1063" p="12" c="s">piederības vietniekvārds</gi:w>
    <gi:w u="1062" l="1063" p="12" c="t">atšķirošais vietniekvārds</gi:w>
    <gi:w u="1062" l="1063" p="12" c="x">atgriezeniskais vietniekvārds</gi:w>
    <gi:w u="1062" l="1063" p="12" c="z">noliedzamais vietniekvārds</gi:w>
    <gi:w u="1062" l="1063" p="13" c="c">vajadzības divdabis</gi:w>
    <gi:w u="1062" l="1063" p="13" c="l">lokāms divdabis</gi:w>
    <gi:w u="1062" l="1063" p="13" c="n">nelokāma forma</gi:w>
    <gi:w u="1062" l="1063" p="14" c="s">īsā forma</gi:w>
    <gi:w u="1062" l="1063" p="14" c="y">pamazināmā forma</gi:w>
    <gi:w u="1062" l="1063" p="15" c="y">atgriezeniskā forma</gi:w>
    <gi:w u="1062" l="1063" p="16" c="y">noliegtā forma</gi:w>
    <gi:w u="1062" l="1063" p="18" c="a">ar akuzatīvu</gi:w>
    <gi:w u="1062" l="1063" p="18" c="d">ar datīvu</gi:w>
    <gi:w u="1062" l="1063" p="18" c="g">ar ģenitīvu</gi:w>
    <gi:w u="1062" l="1063" p="18" c="i">ar instrumentāli</gi:w>
    <gi:w u="1062" l="1063" p="19" c="p">priekšā vārdam</gi:w>
    <gi:w u="1062" l="1063" p="19" c="t">aiz vārda</gi:w>

    <!-- German -->
    <gi:w l="1031" p="0" c="n">das Substantiv</gi:w>
    <gi:w l="1031" p="0" c="v">das Verb</gi:w>
    <gi:w l="1031" p="0" c="g">das Verb</gi:w>
    <gi:w l="1031" p="0" c="a">das Adjektiv</gi:w>
    <gi:w l="1031" p="0" c="r">das Adverb</gi:w>
    <gi:w l="1031" p="0" c="m">das Numerale</gi:w>
    <gi:w l="1031" p="0" c="d">die Zahl</gi:w>
    <gi:w l="1031" p="0" c="p">das Pronomen</gi:w>
    <gi:w l="1031" p="0" c="s">die Präposition</gi:w>
    <gi:w l="1031" p="0" c="c">die Konjunktion</gi:w>
    <gi:w l="1031" p="0" c="i">die Interjektion</gi:w>
    <gi:w l="1031" p="0" c="y">die Abkürzung</gi:w>
    <gi:w l="1031" p="0" c="e">der Artikel</gi:w>
    <gi:w l="1031" p="seq" c="*">1 2 3 4 5 6 7 8 9 11 12 13 15 16</gi:w>
    <gi:w l="1031" p="1" c="p">Präsens</gi:w>
    <gi:w l="1031" p="1" c="s">Präteritum</gi:w>
    <gi:w l="1031" p="1" c="f">Futur</gi:w>
    <gi:w l="1031" p="2" c="m">Maskulinum</gi:w>
    <gi:w l="1031" p="2" c="f">Femininum</gi:w>
    <gi:w l="1031" p="2" c="n">Neutrum</gi:w>
    <gi:w l="1031" p="2" c="b">Neutrum</gi:w>
    <gi:w l="1031" p="3" c="s">Singular</gi:w>
    <gi:w l="1031" p="3" c="p">Plural</gi:w>
    <gi:w l="1031" p="4" c="n">Nominativ</gi:w>
    <gi:w l="1031" p="4" c="g">Genitiv</gi:w>
    <gi:w l="1031" p="4" c="d">Dativ</gi:w>
    <gi:w l="1031" p="4" c="a">Akkusativ</gi:w>
    <gi:w l="1031" p="5" c="p">Positiv</gi:w>
    <gi:w l="1031" p="5" c="c">Komparativ</gi:w>
    <gi:w l="1031" p="5" c="s">Superlativ</gi:w>
    <gi:w l="1031" p="6" c="1">1. Person</gi:w>
    <gi:w l="1031" p="6" c="2">2. Person</gi:w>
    <gi:w l="1031" p="6" c="3">3. Person</gi:w>
    <gi:w l="1031" p="7" c="y">bestimmt</gi:w>
    <gi:w l="1031" p="7" c="n">unbestimmt</gi:w>
    <gi:w l="1031" p="8" c="c">Kardinalzahl</gi:w>
    <gi:w l="1031" p="8" c="o">Ordinalzahl</gi:w>
    <gi:w l="1031" p="9" c="i">Indikativ</gi:w>
    <gi:w l="1031" p="9" c="m">Imperativ</gi:w>
    <gi:w l="1031" p="9" c="s">Konjunktiv</gi:w>
    <gi:w l="1031" p="9" c="n">Infinitiv</gi:w>
    <gi:w l="1031" p="11" c="a">Aktiv</gi:w>
    <gi:w l="1031" p="11" c="p">Passiv</gi:w>
    <gi:w l="1031" p="12" c="d">Demonstrativpronomen</gi:w>
    <gi:w l="1031" p="12" c="i">Indefinitpronomen</gi:w>
    <gi:w l="1031" p="12" c="p">Personalpronomen</gi:w>
    <gi:w l="1031" p="12" c="q">Interrogativpronomen</gi:w>
    <gi:w l="1031" p="12" c="r">Relativpronomen</gi:w>
    <gi:w l="1031" p="12" c="s">Possessivpronomen</gi:w>
    <gi:w l="1031" p="12" c="x">Reflexivpronomen</gi:w>
    <gi:w l="1031" p="13" c="i">Partizip I</gi:w>
    <gi:w l="1031" p="13" c="e">Partizip II</gi:w>
    <gi:w l="1031" p="15" c="y">reflexiv</gi:w>
    <gi:w l="1031" p="16" c="y">verneint</gi:w>

    <!-- French -->
    <gi:w l="1036" p="0" c="n">le nom</gi:w>
    <gi:w l="1036" p="0" c="v">le verbe</gi:w>
    <gi:w l="1036" p="0" c="g">le participe</gi:w>
    <gi:w l="1036" p="0" c="a">l'adjectif qualificatif</gi:w>
    <gi:w l="1036" p="0" c="r">l'adverbe</gi:w>
    <gi:w l="1036" p="0" c="m">l'adjectif numéral</gi:w>
    <gi:w l="1036" p="0" c="d">le nombre</gi:w>
    <gi:w l="1036" p="0" c="s">la préposition</gi:w>
    <gi:w l="1036" p="0" c="c">la conjonction</gi:w>
    <gi:w l="1036" p="0" c="i">l'interjection</gi:w>
    <gi:w l="1036" p="0" c="y">l'abréviation</gi:w>
    <gi:w l="1036" p="0" c="e">l'article</gi:w>
    <gi:w l="1036" p="pron" c="y">l' adjectif indéfini</gi:w>
    <gi:w l="1036" p="pron" c="i">le pronom indéfini</gi:w>
    <gi:w l="1036" p="pron" c="h">l' adjectif possessif</gi:w>
    <gi:w l="1036" p="pron" c="s">le pronom possessif</gi:w>
    <gi:w l="1036" p="pron" c="k">l' adjectif démonstratif</gi:w>
    <gi:w l="1036" p="pron" c="d">le pronom démonstratif</gi:w>
    <gi:w l="1036" p="pron" c="v">l' adjectif interrogatif</gi:w>
    <gi:w l="1036" p="pron" c="q">le pronom interrogatif</gi:w>
    <gi:w l="1036" p="pron" c="r">le pronom relatif</gi:w>
    <gi:w l="1036" p="pron" c="p">le pronom personnel</gi:w>
    <gi:w l="1036" p="seq" c="*">1 2 3 5 6 8 9 11 13 15 16</gi:w>
    <gi:w l="1036" p="1" c="p">présent</gi:w>
    <gi:w l="1036" p="1" c="s">passé simple</gi:w>
    <gi:w l="1036" p="1" c="f">futur</gi:w>
    <gi:w l="1036" p="1" c="i">imparfait</gi:w>
    <gi:w l="1036" p="2" c="m">masculin</gi:w>
    <gi:w l="1036" p="2" c="f">féminin</gi:w>
    <gi:w l="1036" p="3" c="s">singulier</gi:w>
    <gi:w l="1036" p="3" c="p">pluriel</gi:w>
    <gi:w l="1036" p="5" c="p">positif</gi:w>
    <gi:w l="1036" p="5" c="c">comparatif</gi:w>
    <gi:w l="1036" p="5" c="s">superlatif</gi:w>
    <gi:w l="1036" p="6" c="1">1re personne</gi:w>
    <gi:w l="1036" p="6" c="2">2e personne</gi:w>
    <gi:w l="1036" p="6" c="3">3e personne</gi:w>
    <gi:w l="1036" p="8" c="c">cardinal</gi:w>
    <gi:w l="1036" p="8" c="o">ordinal</gi:w>
    <gi:w l="1036" p="9" c="i">indicatif</gi:w>
    <gi:w l="1036" p="9" c="m">impératif</gi:w>
    <gi:w l="1036" p="9" c="s">subjonctif</gi:w>
    <gi:w l="1036" p="9" c="c">conditionnel</gi:w>
    <gi:w l="1036" p="9" c="n">infinitif</gi:w>
    <gi:w l="1036" p="11" c="a">voix active</gi:w>
    <gi:w l="1036" p="11" c="p">voix passive</gi:w>
    <gi:w l="1036" p="13" c="i">participe présent</gi:w>
    <gi:w l="1036" p="13" c="e">participe passé</gi:w>
    <gi:w l="1036" p="15" c="y">pronominal</gi:w>
    <gi:w l="1036" p="16" c="y">forme négative</gi:w>

    <!-- Russian, with the positions 20 to 25 of its outside engine -->
    <gi:w l="1049" p="0" c="n">имя существительное</gi:w>
    <gi:w l="1049" p="0" c="v">глагол</gi:w>
    <gi:w l="1049" p="0" c="a">имя прилагательное</gi:w>
    <gi:w l="1049" p="0" c="p">местоимение</gi:w>
    <gi:w l="1049" p="0" c="r">наречие</gi:w>
    <gi:w l="1049" p="0" c="m">имя числительное</gi:w>
    <gi:w l="1049" p="0" c="s">предлог</gi:w>
    <gi:w l="1049" p="0" c="c">союз</gi:w>
    <gi:w l="1049" p="0" c="i">междометие</gi:w>
    <gi:w l="1049" p="0" c="q">частица</gi:w>
    <gi:w l="1049" p="0" c="y">сокращение</gi:w>
    <gi:w l="1049" p="0" c="t">знак препинания</gi:w>
    <gi:w l="1049" p="0" c="d">число</gi:w>
    <gi:w l="1049" p="seq" c="*">1 2 3 4 5 6 8 9 10 11 12 13 14 15 17 20 21 24 25</gi:w>
    <gi:w l="1049" p="1" c="p">настоящее время</gi:w>
    <gi:w l="1049" p="1" c="s">прошедшее время</gi:w>
    <gi:w l="1049" p="1" c="f">будущее время</gi:w>
    <gi:w l="1049" p="2" c="m">мужской род</gi:w>
    <gi:w l="1049" p="2" c="f">женский род</gi:w>
    <gi:w l="1049" p="2" c="b">средний род</gi:w>
    <gi:w l="1049" p="2" c="c">общий род</gi:w>
    <gi:w l="1049" p="3" c="s">единственное число</gi:w>
    <gi:w l="1049" p="3" c="p">множественное число</gi:w>
    <gi:w l="1049" p="4" c="n">именительный падеж</gi:w>
    <gi:w l="1049" p="4" c="g">родительный падеж</gi:w>
    <gi:w l="1049" p="4" c="d">дательный падеж</gi:w>
    <gi:w l="1049" p="4" c="a">винительный падеж</gi:w>
    <gi:w l="1049" p="4" c="i">творительный падеж</gi:w>
    <gi:w l="1049" p="4" c="p">предложный падеж</gi:w>
    <gi:w l="1049" p="4" c="c">второй родительный падеж</gi:w>
    <gi:w l="1049" p="4" c="l">местный падеж</gi:w>
    <gi:w l="1049" p="5" c="p">положительная степень</gi:w>
    <gi:w l="1049" p="5" c="c">сравнительная степень</gi:w>
    <gi:w l="1049" p="6" c="1">1-е лицо</gi:w>
    <gi:w l="1049" p="6" c="2">2-е лицо</gi:w>
    <gi:w l="1049" p="6" c="3">3-е лицо</gi:w>
    <gi:w l="1049" p="8" c="c">количественное</gi:w>
    <gi:w l="1049" p="8" c="k">количественное</gi:w>
    <gi:w l="1049" p="8" c="o">порядковое</gi:w>
    <gi:w l="1049" p="8" c="d">собирательное</gi:w>
    <gi:w l="1049" p="9" c="n">инфинитив</gi:w>
    <gi:w l="1049" p="9" c="m">повелительное наклонение</gi:w>
    <gi:w l="1049" p="10" c="i">имя</gi:w>
    <gi:w l="1049" p="10" c="o">отчество</gi:w>
    <gi:w l="1049" p="10" c="f">фамилия</gi:w>
    <gi:w l="1049" p="10" c="g">географическое название</gi:w>
    <gi:w l="1049" p="10" c="b">имя собственное</gi:w>
    <gi:w l="1049" p="11" c="a">действительный залог</gi:w>
    <gi:w l="1049" p="11" c="p">страдательный залог</gi:w>
    <gi:w l="1049" p="12" c="s">притяжательное местоимение</gi:w>
    <gi:w l="1049" p="13" c="l">причастие</gi:w>
    <gi:w l="1049" p="13" c="n">деепричастие</gi:w>
    <gi:w l="1049" p="14" c="s">краткая форма</gi:w>
    <gi:w l="1049" p="15" c="y">возвратная форма</gi:w>
    <gi:w l="1049" p="15" c="n">невозвратная форма</gi:w>
    <gi:w l="1049" p="17" c="p">только множественное число</gi:w>
    <gi:w l="1049" p="20" c="i">несовершенный вид</gi:w>
    <gi:w l="1049" p="20" c="p">совершенный вид</gi:w>
    <gi:w l="1049" p="20" c="t">двувидовой</gi:w>
    <gi:w l="1049" p="21" c="d">качественное</gi:w>
    <gi:w l="1049" p="21" c="p">притяжательное</gi:w>
    <gi:w l="1049" p="21" c="m">местоименное</gi:w>
    <gi:w l="1049" p="21" c="a">причастного образования</gi:w>
    <gi:w l="1049" p="24" c="y">переходный</gi:w>
    <gi:w l="1049" p="24" c="n">непереходный</gi:w>
    <gi:w l="1049" p="25" c="y">одушевлённое</gi:w>
    <gi:w l="1049" p="25" c="n">неодушевлённое</gi:w>
    <gi:w l="1049" p="25" c="u">одушевлённое и неодушевлённое</gi:w>
  </xsl:variable>
<!--IMPORT_END-->
</xsl:stylesheet>
