// The translation page (381) with the language (379) and grammar-info (378) fragments: the
// hand-written lookup documents of data/translation/ through the spliced page, the
// grammar-info templates through a probe page, and a sample-dictionary lookup through the engine.
#include <gtest/gtest.h>
#include <libxml/xpath.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "common/entry_budget.h"
#include "common/guids.h"
#include "common/secrets.h"
#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/interface_languages.h"
#include "lexiscope/engine/long_entries.h"
#include "lexiscope/engine/page_stylesheets.h"
#include "lexiscope/engine/profile_records.h"
#include "lexiscope/engine/resource_facility.h"
#include "lexiscope/engine/shell_services.h"
#include "lexiscope/engine/testing/event_log_capture.h"
#include "lexiscope/engine/testing/language_fragments.h"
#include "lexiscope/engine/testing/recording_shell.h"
#include "lexiscope/engine/tests/page_html.h"
#include "lexiscope/engine/translation_engine.h"
#include "lexiscope/engine/xml/dom.h"
#include "lexiscope/engine/xml/stylesheet.h"
#include "platform/locale.h"
#include "platform/testing/test_support.h"
#include "tools/oxdic-build/dictionary_source.h"
#include "tools/oxdic-build/file_set_writer.h"
#include "wordhold/dictionary/entry_attributes.h"

namespace Lexiscope {
namespace {

using Testing::PageHtml;

std::filesystem::path DataDir() {
  return Ondrix::Testing::SourceDir() / "lexiscope/engine/tests/data/translation";
}

std::string U8(std::u16string_view text) { return Ondrix::Utf16ToUtf8(text); }

// The parameters beside a fixture: NAME=VALUE lines, "#" comments.
Xml::TransformParams ReadParams(const std::filesystem::path& path) {
  Xml::TransformParams params;
  const std::string text = Ondrix::Testing::ReadFileBytes(path);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    const size_t eq = line.find('=');
    if (line.empty() || line[0] == '#' || eq == std::string::npos) continue;
    params.emplace_back(line.substr(0, eq), Ondrix::Utf8ToUtf16(line.substr(eq + 1)));
  }
  return params;
}

const PageFragments& Fragments() {
  static const PageFragments fragments = [] {
    PageFragments f;
    std::u16string fatal;
    EXPECT_TRUE(LoadPageFragments(&f, &fatal)) << U8(fatal);
    return f;
  }();
  return fragments;
}

const Xml::Stylesheet* TranslationPage() {
  static const Xml::StylesheetPtr sheet = [] {
    Xml::StylesheetError error;
    Xml::StylesheetPtr s = LoadPageStylesheet(kTranslationPageXsl, Fragments(), &error);
    EXPECT_NE(s, nullptr) << U8(error.fatalText) << ": " << error.detail;
    return s;
  }();
  return sheet.get();
}

// The fixture's HTML under its own parameters, plus extra ones.
std::string Render(const std::string& name, const Xml::TransformParams& extra = {}) {
  const std::string xml = Ondrix::Testing::ReadFileBytes(DataDir() / (name + ".xml"));
  EXPECT_FALSE(xml.empty()) << name;
  Xml::TransformParams params = ReadParams(DataDir() / (name + ".params"));
  for (const auto& [key, value] : extra) {
    std::erase_if(params, [&](const auto& p) { return p.first == key; });
    params.emplace_back(key, value);
  }
  const Xml::Stylesheet* sheet = TranslationPage();
  if (!sheet) return {};
  std::u16string out;
  std::string error;
  EXPECT_TRUE(Xml::Transform(*sheet, Ondrix::Utf8ToUtf16(xml), params, &out, &error))
      << name << ": " << error;
  return U8(out);
}

std::vector<std::string> FixtureNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(DataDir())) {
    if (entry.path().extension() == ".xml") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

constexpr const char* kPageIds[] = {"dictionary-results",
                                    "dict-header",
                                    "autocomplete-message",
                                    "dict-add-container",
                                    "btn-back-to-translation",
                                    "report-status",
                                    "new-translation-report",
                                    "btn-report",
                                    "ud-report-status",
                                    "link-wrapper",
                                    "btn-edit-dictionary",
                                    "btn-change-settings",
                                    "new-translation",
                                    "new-comment",
                                    "ud-custom-dicts",
                                    "ud-send",
                                    "btn-add",
                                    "btn-inflection-wrapper",
                                    "btn-inflection",
                                    "term-block",
                                    "qdr-block",
                                    "btn-enable-qdr",
                                    "btn-disable-qdr",
                                    "qdr-status",
                                    "qdr-results",
                                    "onldic-block",
                                    "btn-enable-onldic",
                                    "btn-disable-onldic",
                                    "onldic-status",
                                    "onldic-results",
                                    "scrollHere",
                                    "contextMenu"};

TEST(TranslationPage, EveryFixtureGivesAnHtmlFragmentWhoseScriptsCompile) {
  const std::vector<std::string> names = FixtureNames();
  ASSERT_GE(names.size(), 25u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string html = Render(name);
    ASSERT_FALSE(html.empty());
    EXPECT_NE(html.rfind("<?xml", 0), 0u);
    EXPECT_EQ(html.find("<!DOCTYPE"), std::string::npos);
    EXPECT_EQ(html.find("urn:ondrix:lexiscope"), std::string::npos);
    EXPECT_EQ(html.find("exslt"), std::string::npos);
    PageHtml page(html);
    ASSERT_TRUE(page.Parsed());
    for (const char* id : {"dictionary-results", "dict-header", "contextMenu"})
      EXPECT_EQ(page.Eval(std::string("count(//*[@id='") + id + "'])"), "1") << id;
    for (const char* id : kPageIds)
      EXPECT_LE(std::stoi(page.Eval(std::string("count(//*[@id='") + id + "'])")), 1) << id;
    // An executable script never ends early: nothing from the data reaches "</script".
    EXPECT_EQ(page.Eval("count(//script[not(contains(@class, 'executable'))])"), "0");
    const std::vector<std::string> scripts = page.Scripts();
    EXPECT_FALSE(scripts.empty());
    std::string report;
    EXPECT_TRUE(Testing::ScriptsCompile(scripts, &report)) << report << "\n" << html;
  }
}

// One row per case: an XPath expression over the parsed page and its expected string value.
struct Check {
  const char* fixture;
  const char* what;
  const char* xpath;
  const char* expected;
};

constexpr Check kChecks[] = {
    // Header messages.
    {"no-entries", "no entry, info with original only: the message once",
     "count(//*[@id='dict-header']//*[.='Translation not found in the dictionary.'])", "1"},
    {"no-entries", "and nothing else mentions it",
     "count(//*[contains(text(), 'Translation not found')])", "1"},
    {"misspelled-only", "misspelled without suggestions: the message once",
     "count(//*[contains(text(), 'Translation not found in the dictionary.')])", "1"},
    {"no-info", "no info element: no message", "count(//*[@id='dict-header']/*)", "0"},
    {"two-infos", "only the first info element counts",
     "count(//*[@id='dict-header']//a[.='pirmā'])", "1"},
    {"two-infos", "the second is left out", "count(//a[.='otrā'])", "0"},
    // Autocomplete and the forms.
    {"autocomplete", "autocomplete alone: class and message",
     "count(//div[contains(concat(' ', @class, ' '), ' autocomplete ')])", "1"},
    {"autocomplete", "the message", "string(//*[@id='autocomplete-message'])",
     "Exact match not found in the dictionary; closest entry is shown."},
    {"adduserword-autocomplete", "add form shown",
     "count(//*[@id='dict-add-container']//*[@id='btn-add'])", "1"},
    {"adduserword-autocomplete", "no autocomplete class",
     "count(//*[contains(concat(' ', @class, ' '), ' autocomplete ')])", "0"},
    {"adduserword-autocomplete", "no autocomplete message",
     "count(//*[@id='autocomplete-message'])", "0"},
    {"adduserword-autocomplete", "no sections", "count(//*[@class='dic-entry'])", "0"},
    {"adduserword", "translation input limit", "string(//input[@id='new-translation']/@maxlength)",
     "256"},
    {"adduserword", "comment limit", "string(//textarea[@id='new-comment']/@maxlength)", "512"},
    {"adduserword", "only the translation is marked required",
     "concat(count(//label[substring(., string-length(.) - 1) = ' *']), "
     "string(//label[@for='new-comment']))",
     "1Comment"},
    {"adduserword", "one option per user dictionary plus the last",
     "count(//select[@id='ud-custom-dicts']/option)", "2"},
    {"adduserword", "the user dictionary's option value is its encoded name",
     "string(//select[@id='ud-custom-dicts']/option[1]/@value)",
     "%2Fhome%2Fu%2FMy%20Dictionaries%2Fit%27s%20%22mine%22.txt"},
    {"adduserword", "its text is its title", "string(//select/option[1])", "My words"},
    {"adduserword", "the last option is empty and offers a new one",
     "concat(//select/option[2]/@value, '|', //select/option[2])", "|Create a new dictionary"},
    {"adduserword", "the check box", "string(//*[@id='ud-send']/@type)", "checkbox"},
    {"adduserword-autocomplete", "no report service: nothing offers to send",
     "count(//*[@id='ud-send'])", "0"},
    {"main-order", "a report service: both links, set apart",
     "normalize-space(//*[@id='link-wrapper'])", "Add translation | Report translation"},
    {"user-comment", "no report service: no report link", "count(//a[@class='dic-report-link'])",
     "0"},
    {"reporttrans", "report text area limit",
     "string(//textarea[@id='new-translation-report']/@maxlength)", "512"},
    {"reporttrans", "report status", "count(//*[@id='ud-report-status'])", "1"},
    {"reporttrans", "no sections", "count(//*[@class='dic-entry'])", "0"},
    // Sections and their order.
    {"main-order", "order 2 before order 10",
     "substring-before((//span[@class='dictDescription'])[1]/@title, '%3C')", "Second dictionary"},
    {"main-order", "the description: UI-language title, the break and the copyright",
     "string((//span[@class='dictDescription'])[1]/@title)",
     "Second dictionary%3Cbr%20/%3ECopyright of d2"},
    {"main-order", "without a UI-language title the first one",
     "string((//span[@class='dictDescription'])[2]/@title)",
     "Desmitā vārdnīca%3Cbr%20/%3ECopyright of d10"},
    {"main-order", "inflection link", "string(//*[@id='btn-inflection'])", "See\u00a0inflections"},
    {"main-order", "add and report links", "count(//*[@id='link-wrapper']/a)", "2"},
    {"main-order", "no user, reverse or term section",
     "count(//*[@id='term-block'] | //h3[.='My Dictionaries'])", "0"},
    {"main-order", "translations are separated by ', '",
     "string(//span[contains(@class, 'dic-transl')][1]/following-sibling::text()[1])", ", "},
    {"main-order", "the irregular mark",
     "concat(//span[@class='extra']/@title, //span[@class='extra'])", "Irregular*"},
    {"main-order", "right margin on the last translation-like child",
     "count(//span[contains(@class, 'right-margin')])", "2"},
    {"main-order", "endings and the gram block",
     "concat(//i[@class='dic-endings'], '|', "
     "//div[@class='dict-gram-containter']/span[@class='dic-gram'])",
     "-a|v."},
    {"user-comment", "user section title", "count(//h3[.='My Dictionaries'])", "1"},
    {"user-comment", "only the comment not after a translation has the menu",
     "count(//span[@oncontextmenu])", "1"},
    {"user-comment", "the menu's comment", "string(//span[@oncontextmenu])",
     "about \"it's\" \\ here"},
    {"term", "term block with its title", "string(//*[@id='term-block']/h3)", "Term dictionaries"},
    {"term", "sorted by order, then by domain",
     "concat(//*[@id='term-block']/div[1]//a[1], '|', //*[@id='term-block']/div[2]//a[1], '|', "
     "//*[@id='term-block']/div[3]//span[contains(@class, 'dic-transl')])",
     "cat (anatomy)|cat|kaķis"},
    {"term", "term_reverse translations are plain text",
     "count(//*[@id='term-block']/div[3]//span[contains(@class, 'dic-transl')]/a)", "0"},
    {"term", "a link after a link starts with ','",
     "count(//span[starts-with(@class, 'linkToOther')][starts-with(., ',')])", "1"},
    {"term", "the link's index", "string(//span[starts-with(@class, 'linkToOther')]//sup)", "2"},
    {"term-online", "online: no term title", "count(//*[@id='term-block']/h3)", "0"},
    {"term-online", "online: no print header", "count(//*[contains(@class, 'print_from')])", "0"},
    {"term-online", "online: no inflection link", "count(//*[@id='btn-inflection'])", "0"},
    {"term-online", "online: no online block", "count(//*[@id='onldic-block'])", "0"},
    {"explan-syn", "one section under its title", "count(//h3[.='Synonyms and explanations'])",
     "1"},
    {"explan-syn", "sorted by order",
     "string(//div[@class='dic-section-explan']/div[1]//span[@class='entry-title'])", "liels"},
    {"explan-syn", "explanation samples in parentheses",
     "string(//span[starts-with(@class, 'fromSample')])", "(liela māja)"},
    {"explan-syn", "explanation comments as translations",
     "count(//span[contains(@class, 'dic-comment italic transl')])", "1"},
    {"explan-syn", "definitions", "count(//span[starts-with(@class, 'dic-defin')])", "1"},
    // Info variants.
    {"misspelled-links", "the suggestion message",
     "count(//*[.='Translation not found in the dictionary. Please choose one of the following "
     "suggestions:'])",
     "1"},
    {"misspelled-links", "two suggestions", "count(//div[@class='dic-suggestions']/a)", "2"},
    {"misspelled-translated", "corrected word link", "string(//*[@id='dict-header']//a)", "ābols"},
    {"misspelled-translated", "two blanks kept",
     "contains(//*[@id='dict-header']/div, 'The word  ābols has been translated.')", "true"},
    {"misspelled-translated", "inflection link when translated", "count(//*[@id='btn-inflection'])",
     "1"},
    {"misspelled-reversed", "the message",
     "count(//*[.='No translation in the current dictionary direction. Please choose one of the "
     "following suggestions:'])",
     "1"},
    {"misspelled-reversed", "the reverse link's text", "string(//a[@class='dic-reverse'])",
     "apple (English-Latvian)"},
    {"baseform-links", "the other base form", "string(//a[@class='dic-baseform'])", "sēt"},
    {"baseform-links", "its tooltip lists the forms", "string(//a[@class='dic-baseform']/@title)",
     "sēja - darbības vārds; pagātne; vienskaitlis; 3. persona; īstenības izteiksme\n"
     "sēja - darbības vārds; pagātne; daudzskaitlis; 3. persona; īstenības izteiksme"},
    {"baseform-same-word", "the looked-up word in capitals is no other base form",
     "count(//*[contains(text(), 'Other base forms')]) + count(//a[@class='dic-baseform'])", "0"},
    {"baseform-other-and-same", "only the forms that differ beyond letter case",
     "concat(count(//a[@class='dic-baseform']), ':', string(//a[@class='dic-baseform']))", "1:sēt"},
    {"baseform-translated", "base form message",
     "contains(//*[@id='dict-header']/div, 'Exact translation not found. The base form ābols has "
     "been translated.')",
     "true"},
    {"mts", "machine-translation note", "count(//a[@href='oxdic://autotranslateselection/'])", "1"},
    // Search results.
    {"search-highlight", "highlighted title",
     "string(//span[contains(@class, 'entry-title')]/@class)", "entry-title highlight"},
    {"search-highlight", "highlighted sample with the anchor before it",
     "string(//*[@id='scrollHere']/following-sibling::span[1]/@class)", "fromSample highlight"},
    {"search-highlight", "samples joined",
     "normalize-space(//span[@class='toSample']/preceding-sibling::text()[1])", "-"},
    // Terminology and online-dictionary blocks.
    {"qdr-enabled", "block shown", "count(//*[@id='qdr-block'])", "1"},
    {"qdr-enabled", "enable link hidden", "string(//*[@id='btn-enable-qdr']/@style)",
     "display:none"},
    {"qdr-enabled", "disable link shown", "count(//*[@id='btn-disable-qdr']/@style)", "0"},
    {"qdr-disabled", "enable link shown", "count(//*[@id='btn-enable-qdr']/@style)", "0"},
    {"qdr-disabled", "disable link hidden", "string(//*[@id='btn-disable-qdr']/@style)",
     "display:none"},
    {"qdr-compact", "compact: no block", "count(//*[@id='qdr-block'])", "0"},
    {"qdr-compact", "compact: no online block", "count(//*[@id='onldic-block'])", "0"},
    {"qdr-compact", "compact classes",
     "concat(//*[@id='dictionary-results']/@class, '|', //*[@id='dict-header']/@class)",
     "dic-section dic-section-compact|compact"},
    {"online", "online result: no block", "count(//*[@id='qdr-block'])", "0"},
    {"main-order", "no QDR in states: no block", "count(//*[@id='qdr-block'])", "0"},
    {"main-order", "online block hidden at first", "string(//*[@id='onldic-block']/@style)",
     "display:none"},
    {"qdr-disabled", "online dictionary off: enable link shown",
     "count(//*[@id='btn-enable-onldic']/@style)", "0"},
    // Titles, translations and descriptions.
    {"target-title", "two breaks unless after punct",
     "count(//a[@class='transl']/preceding-sibling::*[1][self::br])", "0"},
    {"target-title", "descr in a page language shows", "contains(string(/), 'apraksts')", "true"},
    {"target-title", "descr in another language does not", "contains(string(/), 'нет')", "false"},
    {"target-title", "descr without lang does not", "contains(string(/), 'none')", "false"},
    {"compact-samples", "compact: a new line's samples are hidden",
     "concat(contains(string(/), 'hidden-before'), contains(string(/), 'hidden-after-transl'), "
     "contains(string(/), 'hidden-again'), contains(string(/), 'hidden-last'))",
     "falsefalsefalsefalse"},
    {"compact-samples", "compact: switched-on samples show",
     "concat(contains(string(/), 'shown-after-mean'), contains(string(/), 'shown-pair'), "
     "contains(string(/), 'shown-after-context'), contains(string(/), "
     "'shown-after-mean-and-title'))",
     "truetruetruetrue"},
    {"full-samples", "every sample shows outside compact mode",
     "count(//span[starts-with(@class, 'fromSample') or starts-with(@class, 'toSample')])", "8"},
};

TEST(TranslationPage, FixtureChecks) {
  std::string fixture;
  std::string html;
  for (const Check& check : kChecks) {
    SCOPED_TRACE(std::string(check.fixture) + ": " + check.what);
    if (fixture != check.fixture) {
      fixture = check.fixture;
      html = Render(fixture);
    }
    PageHtml page(html);
    EXPECT_EQ(page.Eval(check.xpath), check.expected) << check.xpath << "\n" << html;
  }
}

// Page calls as the page scripts receive them, matched in the handler and script bodies.
struct CallCheck {
  const char* fixture;
  const char* pattern;
  bool present;
};

constexpr CallCheck kCalls[] = {
    {"main-order", R"(^View\.translateText\('1033-1062', 'apple'\); return false;$)", true},
    {"main-order", R"(^View\.translateText\('1033-1062', 'it%27s'\); return false;$)", true},
    {"main-order", R"(^View\.getInflection\('1062-1033', '%C4%81bols'\); return false;$)", true},
    {"main-order", R"(^View\.addTranslation\('add', '%C4%81bols'\); return false;$)", true},
    {"main-order", R"(^View\.addTranslation\('report', '%C4%81bols'\); return false;$)", true},
    {"main-order", R"(^View\.QDRHash = '0123456789abcdef0123456789abcdef';$)", true},
    {"main-order",
     R"(^View\.ONLDICHash = '0123456789abcdef0123456789abcdef'; Settings\.OnlDicEnabled = true; View\.getONLDICTranslations\('%C4%81bols', 1062, 1033, '1033', '0123456789abcdef0123456789abcdef'\);$)",
     true},
    {"qdr-disabled", R"(Settings\.OnlDicEnabled = false;$)", true},
    {"qdr-disabled", R"(View\.getONLDICTranslations\(.*\);$)", false},
    {"qdr-enabled",
     R"(^View\.getQDRTranslations\('https://terms\.example/q\?a=\\'1\\'&b=\\"2\\"\\\\x\\x3C/script>', 'koks', 1062, 1033, '1033', '0123456789abcdef0123456789abcdef'\); return false;$)",
     true},
    {"qdr-enabled", R"(Settings\.QDREnabled = true; View\.getQDRTranslations\()", true},
    {"qdr-disabled", R"(Settings\.QDREnabled = false;$)", true},
    {"qdr-disabled", R"(^View\.disableQDRTranslations\(\); return false;$)", true},
    {"user-comment",
     R"(^ShowCommentContexMenu\('u1', 'it%27s%20%22x%5Cy%22', 'about%20%22it%27s%22%20%5C%20here'\); return false;$)",
     true},
    {"user-comment", R"(^View\.translateText\('1033-1062', 'word'\); return false;$)", true},
    {"term", R"(^View\.translateText\('1062-1033', 'suns'\); return false;$)", true},
    {"term", R"(^View\.translateText\('1033-1062', 'catnip'\); return false;$)", true},
    {"explan-syn", R"(^View\.translateText\('1062-1033', 'milz%C4%ABgs'\); return false;$)", true},
    {"misspelled-links",
     R"(^View\.translateText\('1062-1033', 'a%27b%20%22c%5Cd'\); return false;$)", true},
    {"misspelled-translated", R"(^View\.setTranslatedWord\('%C4%81bols'\);$)", true},
    {"misspelled-reversed", R"(^View\.translateText\('1033-1062', 'apple'\); return false;$)",
     true},
    {"misspelled-reversed", R"(^View\.translateText\('1062-1033', 'apele'\); return false;$)",
     true},
    {"baseform-links", R"(^View\.translateText\('1062-1033', 's%C4%93t'\); return false;$)", true},
    {"baseform-translated", R"(^View\.setTranslatedWord\('%C4%81bols'\);$)", true},
    {"adduserword", R"(^View\.editUserDictionary\(null\); return false;$)", true},
    {"adduserword", R"(^Model\.openSettings\('1062-1033'\); return false;$)", true},
    {"adduserword",
     R"(^View\.editUserDictionary\('https://report\.example/it%27s\?q=\\'\\"\\\\', '1062-1033', 'it%27s', this\);$)",
     true},
    {"adduserword", R"(^document\.getElementById\('new-translation'\)\.focus\(\);$)", true},
    {"adduserword", R"(^View\.translateText\('1062-1033', 'it%27s'\); return false;$)", true},
    {"reporttrans",
     R"(^View\.reportTranslation\('https://report\.example/form', '1062-1033', 'it%27s', this\);$)",
     true},
    {"reporttrans", R"(^document\.getElementById\('new-translation-report'\)\.focus\(\);$)", true},
    {"target-title", R"(^View\.translateText\('1062-1033', 'it%27s'\); return false;$)", true},
};

TEST(TranslationPage, PageCalls) {
  for (const CallCheck& call : kCalls) {
    SCOPED_TRACE(std::string(call.fixture) + ": " + call.pattern);
    PageHtml page(Render(call.fixture));
    const std::regex pattern(call.pattern);
    bool found = false;
    std::string all;
    for (std::string script : page.Scripts()) {
      // Scripts carry the serializer's indentation around them.
      const size_t begin = script.find_first_not_of(" \n\t");
      const size_t end = script.find_last_not_of(" \n\t");
      script = begin == std::string::npos ? "" : script.substr(begin, end - begin + 1);
      found = found || std::regex_search(script, pattern);
      all += script + "\n";
    }
    EXPECT_EQ(found, call.present) << all;
  }
}

TEST(TranslationPage, ParametersAndTheirDefaults) {
  std::u16string text;
  ASSERT_EQ(ResourceFacility::Instance().LoadTextResource("XSL", kTranslationPageXsl, &text), 0);
  Xml::DocPtr doc = Xml::ParseXml(text, nullptr);
  ASSERT_NE(doc, nullptr);
  const struct {
    const char* name;
    std::u16string_view value;
  } params[] = {{"ReportUrl", u""},
                {"isOnline", u""},
                {"queryPhrase", u"Test Phrase"},
                {"compact", u"false"},
                {"isOnlDicResult", u"false"},
                {"OnlDicEnabled", u"true"},
                {"mt-enabled", u"true"},
                {"mtServiceURL", kBuiltInMTServiceUrl}};
  for (const auto& param : params) {
    SCOPED_TRACE(param.name);
    const std::string path =
        std::string("/*[local-name()='stylesheet']/*[local-name()='param'][@name='") + param.name +
        "']";
    const std::vector<xmlNode*> nodes = Xml::SelectNodes(doc.get(), nullptr, path.c_str());
    ASSERT_EQ(nodes.size(), 1u);
    xmlChar* value = xmlNodeGetContent(nodes[0]);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(value)), U8(param.value));
    xmlFree(value);
  }
  // The output settings.
  const std::vector<xmlNode*> output = Xml::SelectNodes(
      doc.get(), nullptr, "/*/*[local-name()='output'][@method='html'][@indent='yes']");
  EXPECT_EQ(output.size(), 1u);
}

TEST(TranslationPage, WordsAndAddressesWithQuotesStillGiveValidScripts) {
  const Xml::TransformParams hostile = {{"ReportUrl", u"'); alert(\"x\\'); </script>"}};
  for (const char* name : {"adduserword", "reporttrans", "qdr-enabled", "user-comment"}) {
    SCOPED_TRACE(name);
    const std::string html = Render(name, hostile);
    PageHtml page(html);
    EXPECT_EQ(html.find("</script>'"), std::string::npos);
    std::string report;
    EXPECT_TRUE(Testing::ScriptsCompile(page.Scripts(), &report)) << report << "\n" << html;
  }
}

// The grammar-info templates through a probe page that calls them for each case element.
class GrammarInfo : public ::testing::Test {
 protected:
  static const Xml::Stylesheet* Probe() {
    static const Xml::StylesheetPtr sheet = [] {
      const std::string probe = Ondrix::Testing::ReadFileBytes(DataDir() / "graminfo-probe.xsl");
      std::u16string spliced;
      EXPECT_TRUE(Xml::SpliceXslFragments(Ondrix::Utf8ToUtf16(probe), Fragments().language,
                                          Fragments().grammarInfo, &spliced));
      Xml::StylesheetError error;
      Xml::StylesheetPtr s = Xml::LoadStylesheet(spliced, &error);
      EXPECT_NE(s, nullptr) << U8(error.fatalText) << ": " << error.detail;
      return s;
    }();
    return sheet.get();
  }

  static std::string Run(const std::string& document) {
    if (!Probe()) return {};
    std::u16string out;
    std::string error;
    EXPECT_TRUE(Xml::Transform(*Probe(), Ondrix::Utf8ToUtf16(document), {}, &out, &error)) << error;
    return U8(out);
  }
};

// A 28-character tag: the part of speech, then letters at given positions.
std::string Tag(char pos, std::initializer_list<std::pair<int, char>> letters = {}) {
  std::string tag(28, '0');
  tag[0] = pos;
  for (const auto& [at, letter] : letters) tag[static_cast<size_t>(at)] = letter;
  return tag;
}

struct WordCase {
  int lang;
  std::string tag;
  const char* spelling;
  const char* partOfSpeech;  // getWordForm
  const char* form;          // form; null: not checked
};

std::string CaseElement(const WordCase& c) {
  return "<case lang=\"" + std::to_string(c.lang) + "\"><form spelling=\"" + c.spelling +
         "\" descr=\"" + c.tag + "\"/></case>";
}

TEST_F(GrammarInfo, PartOfSpeechWordsOfEveryLanguageAndForms) {
  const std::vector<WordCase> cases = {
      // English, with the form descriptions the pages show.
      {1033, Tag('n', {{3, 'p'}, {4, 'n'}}), "books", "noun", "noun; plural; nominative"},
      {1033, Tag('n', {{3, 's'}, {4, 'g'}}), "book's", "noun", "noun; singular; genitive"},
      {1033, Tag('v', {{1, 's'}, {3, 's'}, {6, '3'}}), "went", "verb",
       "verb; past; singular; 3 person"},
      {1033, Tag('v', {{9, 'n'}}), "go", "verb", "verb; infinitive"},
      {1033, Tag('v', {{1, 'p'}, {3, 'p'}, {6, '1'}, {16, 'y'}}), "don't", "verb",
       "verb; present; plural; 1 person; negative form"},
      {1033, Tag('v', {{13, 'i'}}), "going", "verb", "verb; present participle"},
      {1033, Tag('v', {{13, 'e'}}), "gone", "verb", "verb; past participle"},
      {1033, Tag('a', {{5, 'c'}}), "bigger", "adjective", "adjective; comparative degree"},
      {1033, Tag('a', {{5, 'p'}}), "big", "adjective", "adjective; positive degree"},
      {1033, Tag('a', {{5, 's'}}), "biggest", "adjective", "adjective; superlative degree"},
      {1033, Tag('r'), "fast", "adverb", "adverb"},
      {1033, Tag('p'), "it", "pronoun", "pronoun"},
      {1033, Tag('c'), "and", "conjunction", "conjunction"},
      {1033, Tag('s'), "in", "preposition", "preposition"},
      {1033, Tag('m'), "ten", "numeral", "numeral"},
      {1033, Tag('d'), "the", "article", "article"},
      {1033, Tag('d', {{3, 'p'}}), "12", "digit", "digit"},
      {1033, Tag('i'), "oh", "interjection", "interjection"},
      {1033, Tag('y'), "NATO", "abbreviation", "abbreviation"},
      {1033, Tag('w'), "will", "verb", "verb"},
      {1033, Tag('g'), "done", "participle", "participle"},
      // Latvian.
      {1062, Tag('n', {{2, 'f'}, {3, 's'}, {4, 'g'}}), "mājas", "lietvārds",
       "lietvārds; sieviešu dzimte; vienskaitlis; ģenitīvs"},
      {1062, Tag('v'), "", "darbības vārds", nullptr},
      {1062, Tag('g'), "", "divdabis", nullptr},
      {1062, Tag('a', {{7, 'y'}}), "", "īpašības vārds", "īpašības vārds; noteiktā galotne"},
      {1062, Tag('r'), "", "apstākļa vārds", nullptr},
      {1062, Tag('m'), "", "skaitļa vārds", nullptr},
      {1062, Tag('p', {{12, 'p'}}), "", "vietniekvārds", "vietniekvārds; personas vietniekvārds"},
      {1062, Tag('s'), "", "prievārds", nullptr},
      {1062, Tag('c'), "", "saiklis", nullptr},
      {1062, Tag('i'), "", "izsauksmes vārds", nullptr},
      {1062, Tag('q'), "", "partikula", nullptr},
      {1062, Tag('y'), "", "saīsinājums", nullptr},
      {1062, Tag('d'), "", "skaitlis", nullptr},
      {1062, Tag('t'), "", "pieturzīme", nullptr},
      {1062, Tag('n', {{10, 'n'}}), "", "lietvārds", "lietvārds; nelokāms"},
      // Lithuanian, with the three participle words.
      {1063, Tag('n', {{2, 'm'}, {3, 's'}, {4, 'l'}}), "", "daiktavardis",
       "daiktavardis; vyriškoji giminė; vienaskaita; vietininkas"},
      {1063, Tag('v'), "", "veiksmažodis", nullptr},
      {1063, Tag('g', {{13, 'd'}}), "eidamas", "pusdalyvis", nullptr},
      {1063, Tag('g', {{13, 'n'}}), "einant", "padalyvis", nullptr},
      {1063, Tag('g', {{13, 'l'}}), "einantis", "dalyvis", nullptr},
      {1063, Tag('g'), "bėgdama", "pusdalyvis", nullptr},
      {1063, Tag('g'), "ėjus", "padalyvis", nullptr},
      {1063, Tag('g'), "einąs", "dalyvis", nullptr},
      {1063, Tag('a'), "", "būdvardis", nullptr},
      {1063, Tag('r'), "", "prieveiksmis", nullptr},
      {1063, Tag('m'), "", "skaitvardis", nullptr},
      {1063, Tag('p'), "", "įvardis", nullptr},
      {1063, Tag('s'), "", "prielinksnis", nullptr},
      {1063, Tag('c'), "", "jungtukas", nullptr},
      {1063, Tag('i'), "", "jaustukas", nullptr},
      {1063, Tag('d'), "", "skaičius", nullptr},
      {1063, Tag('q'), "", "dalelytė", nullptr},
      {1063, Tag('o'), "", "ištiktukas", nullptr},
      {1063, Tag('y'), "", "sutrumpinimas", nullptr},
      // German.
      {1031, Tag('n', {{2, 'n'}, {3, 's'}, {4, 'n'}}), "", "das Substantiv",
       "das Substantiv; Neutrum; Singular; Nominativ"},
      {1031, Tag('v'), "", "das Verb", nullptr},
      {1031, Tag('g'), "", "das Verb", nullptr},
      {1031, Tag('a'), "", "das Adjektiv", nullptr},
      {1031, Tag('r'), "", "das Adverb", nullptr},
      {1031, Tag('m'), "", "das Numerale", nullptr},
      {1031, Tag('d'), "", "die Zahl", nullptr},
      {1031, Tag('p'), "", "das Pronomen", nullptr},
      {1031, Tag('s'), "", "die Präposition", nullptr},
      {1031, Tag('c'), "", "die Konjunktion", nullptr},
      {1031, Tag('i'), "", "die Interjektion", nullptr},
      {1031, Tag('y'), "", "die Abkürzung", nullptr},
      {1031, Tag('e'), "", "der Artikel", nullptr},
      // French, with the pronoun kinds of position 12.
      {1036, Tag('n', {{2, 'f'}, {3, 'p'}}), "", "le nom", "le nom; féminin; pluriel"},
      {1036, Tag('v'), "", "le verbe", nullptr},
      {1036, Tag('g'), "", "le participe", nullptr},
      {1036, Tag('a'), "", "l'adjectif qualificatif", nullptr},
      {1036, Tag('r'), "", "l'adverbe", nullptr},
      {1036, Tag('m'), "", "l'adjectif numéral", nullptr},
      {1036, Tag('d'), "", "le nombre", nullptr},
      {1036, Tag('p', {{12, 'y'}}), "", "l' adjectif indéfini", nullptr},
      {1036, Tag('p', {{12, 'i'}}), "", "le pronom indéfini", nullptr},
      {1036, Tag('p', {{12, 'h'}}), "", "l' adjectif possessif", nullptr},
      {1036, Tag('p', {{12, 's'}}), "", "le pronom possessif", nullptr},
      {1036, Tag('p', {{12, 'k'}}), "", "l' adjectif démonstratif", nullptr},
      {1036, Tag('p', {{12, 'd'}}), "", "le pronom démonstratif", nullptr},
      {1036, Tag('p', {{12, 'v'}}), "", "l' adjectif interrogatif", nullptr},
      {1036, Tag('p', {{12, 'q'}}), "", "le pronom interrogatif", nullptr},
      {1036, Tag('p', {{12, 'r'}}), "", "le pronom relatif", nullptr},
      {1036, Tag('p', {{12, 'p'}}), "", "le pronom personnel", nullptr},
      {1036, Tag('p'), "", "le pronom", nullptr},
      {1036, Tag('s'), "", "la préposition", nullptr},
      {1036, Tag('c'), "", "la conjonction", nullptr},
      {1036, Tag('i'), "", "l'interjection", nullptr},
      {1036, Tag('y'), "", "l'abréviation", nullptr},
      {1036, Tag('e'), "", "l'article", nullptr},
      // Russian, with the outside engine's positions.
      {1049, Tag('n', {{2, 'm'}, {3, 's'}, {4, 'n'}, {25, 'y'}}), "", "имя существительное",
       "имя существительное; мужской род; единственное число; именительный падеж; одушевлённое"},
      {1049, Tag('v', {{20, 'p'}, {24, 'n'}}), "", "глагол",
       "глагол; совершенный вид; непереходный"},
      {1049, Tag('a'), "", "имя прилагательное", nullptr},
      {1049, Tag('p'), "", "местоимение", nullptr},
      {1049, Tag('r'), "", "наречие", nullptr},
      {1049, Tag('m'), "", "имя числительное", nullptr},
      {1049, Tag('s'), "", "предлог", nullptr},
      {1049, Tag('c'), "", "союз", nullptr},
      {1049, Tag('i'), "", "междометие", nullptr},
      {1049, Tag('q'), "", "частица", nullptr},
      {1049, Tag('y'), "", "сокращение", nullptr},
      {1049, Tag('t'), "", "знак препинания", nullptr},
      {1049, Tag('d'), "", "число", nullptr},
  };
  std::string document = "<document>";
  for (const WordCase& c : cases) document += CaseElement(c);
  document += "</document>";
  const std::string out = Run(document);
  // One line per case: the part-of-speech word, "|", the form description.
  std::vector<std::string> lines;
  size_t start = out.find('\n') + 1;  // after the showOnce line
  while (start < out.size()) {
    const size_t end = out.find('\n', start);
    lines.push_back(out.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  ASSERT_GE(lines.size(), cases.size()) << out;
  for (size_t i = 0; i < cases.size(); ++i) {
    const WordCase& c = cases[i];
    SCOPED_TRACE(std::to_string(c.lang) + " " + c.tag + " " + c.spelling);
    const size_t bar = lines[i].find('|');
    ASSERT_NE(bar, std::string::npos) << lines[i];
    EXPECT_EQ(lines[i].substr(0, bar), c.partOfSpeech);
    if (c.form) {
      EXPECT_EQ(lines[i].substr(bar + 1), c.form);
    }
  }
}

TEST_F(GrammarInfo, ShowOnceHasOneDigitPerAnalysis) {
  const auto word = [](char pos, const std::string& tag, int forms, const std::string& spelling) {
    std::string w = std::string("<word pos=\"") + pos + "\">";
    for (int i = 0; i < forms; ++i)
      w += "<form spelling=\"" + spelling + "\" descr=\"" + tag + "\"/>";
    return w + "</word>";
  };
  const struct {
    const char* name;
    int lang;
    std::string words;
    const char* digits;
  } rows[] = {
      {"Latvian noun of 11 forms, adverb, noun of 3 forms, diminutive noun of 11, verb, -š", 1062,
       word('n', Tag('n', {{3, 's'}}), 11, "vārds") + word('r', Tag('r'), 1, "ātri") +
           word('n', Tag('n'), 3, "māja") + word('n', Tag('n', {{14, 'y'}}), 11, "mājiņa") +
           word('v', Tag('v'), 1, "iet") + word('a', Tag('a'), 2, "zaļš"),
       "110001"},
      {"Latvian participle, numerals", 1062,
       word('g', Tag('g'), 1, "ejot") + word('g', Tag('g', {{1, 'p'}}), 1, "ejošs") +
           word('m', Tag('m', {{8, 'c'}}), 9, "divi") + word('m', Tag('m', {{8, 'c'}}), 8, "trīs") +
           word('m', Tag('m'), 1, "desmit") + word('s', Tag('s'), 1, "ar"),
       "101011"},
      {"Lithuanian", 1063,
       word('o', Tag('o'), 1, "pokšt") + word('g', Tag('g', {{2, 'm'}}), 1, "einąs") +
           word('g', Tag('g'), 1, "einant") + word('n', Tag('n'), 11, "namas"),
       "1011"},
      {"Russian", 1049,
       word('r', Tag('r'), 1, "быстро") + word('n', Tag('n'), 12, "дом") +
           word('q', Tag('q'), 1, "же"),
       "101"},
      {"other languages", 1033, word('r', Tag('r'), 1, "fast") + word('n', Tag('n'), 12, "sheep"),
       "00"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string out = Run("<document><source_info lcid=\"" + std::to_string(row.lang) +
                                "\" original=\"x\">" + row.words + "</source_info></document>");
    EXPECT_EQ(out.substr(0, out.find('\n')), std::string("showOnce=") + row.digits);
  }
}

// Words of the sample dictionary through the engine and the built-in page, over the sample
// profile that the setup step registers.
class SampleDictionaryPage : public ::testing::Test {
 protected:
  void SetUp() override {
    theProfileList.Clear();
    ASSERT_NO_FATAL_FAILURE(Ondrix::Testing::RegisterSampleSetup());
    shell_->SetUiLanguage(1033);
    ASSERT_EQ(engine_.Init(), kEngineOk);
    ASSERT_EQ(engine_.SetTranslator(u"1062-1033"), kEngineOk);
  }
  void TearDown() override { theProfileList.Clear(); }

  std::string Lookup(std::u16string_view word) {
    std::u16string out;
    EXPECT_EQ(engine_.Lookup(u"default", word, word, false, 0, u"", u"", &out), kEngineOk);
    return U8(out);
  }

  Ondrix::Testing::ScopedRegistry registry_;
  Ondrix::Testing::ComApartment apartment_;
  Testing::ScopedRecordingShell shell_;
  Testing::ScopedEventLogCapture log_;
  CTranslationEngine engine_;
};

// The text of the sample dictionary's description element, from its source.
std::string SampleDescriptionText(const std::string& element) {
  const std::string source =
      Ondrix::Testing::ReadFileBytes(Ondrix::Testing::SourceDir() / "data/dictionaries/lv-en.txt");
  const std::string open = "<" + element + ">";
  const size_t start = source.find(open);
  const size_t end = source.find("</", start);
  if (start == std::string::npos || end == std::string::npos) return "<" + element + " missing>";
  return source.substr(start + open.size(), end - start - open.size());
}

TEST_F(SampleDictionaryPage, EntriesComeWithTheirDictionaryDescription) {
  const std::string html = Lookup(u"skriet");
  PageHtml page(html);
  ASSERT_TRUE(page.Parsed()) << html;
  EXPECT_EQ(page.Eval("string(//span[@class='entry-title'])"), "skriet") << html;
  EXPECT_EQ(page.Eval("string(//span[@class='dictDescription']/@title)"),
            SampleDescriptionText("title lang=\"1033\"") + "%3Cbr%20/%3E" +
                SampleDescriptionText("copyright"));
  EXPECT_EQ(page.Eval("count(//span[starts-with(@class, 'fromSample')])"), "1");
  bool translates = false;
  for (const std::string& script : page.Scripts())
    translates = translates || script == "View.translateText('1033-1062', 'run'); return false;";
  EXPECT_TRUE(translates) << html;
  std::string report;
  EXPECT_TRUE(Testing::ScriptsCompile(page.Scripts(), &report)) << report;
  EXPECT_TRUE(log_.Entries().empty());
}

TEST_F(SampleDictionaryPage, CompactViewHidesTheSamplesThatAreNotSwitchedOn) {
  shell_->SetActiveViewKind(kCompactView);
  const std::string html = Lookup(u"skriet");
  PageHtml page(html);
  EXPECT_EQ(page.Eval("string(//*[@id='dictionary-results']/@class)"),
            "dic-section dic-section-compact")
      << html;
  EXPECT_EQ(
      page.Eval(
          "count(//span[starts-with(@class, 'fromSample') or starts-with(@class, 'toSample')])"),
      "0");
  EXPECT_EQ(page.Eval("count(//span[starts-with(@class, 'dic-transl')])"), "2");
}

TEST_F(SampleDictionaryPage, AnUnknownWordShowsTheNotFoundMessageOnce) {
  const std::string html = Lookup(u"qqqzzz");
  PageHtml page(html);
  EXPECT_EQ(page.Eval("count(//*[contains(text(), 'Translation not found')])"), "1") << html;
  EXPECT_EQ(page.Eval("count(//*[@class='dic-entry'])"), "0");
}

// The messages of a failed and of a base-form look-up in each interface language, from the pack
// that language brings, through a fresh engine as the program starts one.
TEST_F(SampleDictionaryPage, MessagesComeInTheInterfaceLanguage) {
  const auto english = Testing::BuiltInLanguageFragmentFile();
  for (uint32_t language : kInterfaceLanguages) {
    SCOPED_TRACE(language);
    const auto file = Testing::LanguageFragmentFile(language);
    const std::string notFound = Testing::FragmentText(file, "msg_SpellerNoSuggests");
    const std::string baseForm = Testing::FragmentText(file, "msg_otherWordFormTranslated") +
                                 "māja" +
                                 Testing::FragmentText(file, "msg_otherWordFormTranslated2");
    ASSERT_FALSE(notFound.empty());
    if (language != Testing::kBuiltInInterfaceLanguage)
      ASSERT_NE(notFound, Testing::FragmentText(english, "msg_SpellerNoSuggests"));
    ResourceFacility::Instance().SetLanguagePack(Testing::PageTextPack(language));
    shell_->SetUiLanguage(language);
    CTranslationEngine engine;
    ASSERT_EQ(engine.Init(), kEngineOk);
    ASSERT_EQ(engine.SetTranslator(u"1062-1033"), kEngineOk);
    // As a typed word is looked up: with its base forms and the speller's suggestions.
    const auto messages = [&](std::u16string_view word) {
      std::u16string out;
      EXPECT_EQ(engine.Lookup(u"default", word, word, false, 3, u"", u"", &out), kEngineOk);
      PageHtml page(U8(out));
      std::vector<std::string> texts;
      const int count = std::stoi(page.Eval("count(//div[contains(@class, 'dic-message')])"));
      for (int n = 1; n <= count; ++n)
        texts.push_back(page.Eval("normalize-space((//div[contains(@class, 'dic-message')])[" +
                                  std::to_string(n) + "])"));
      return texts;
    };
    EXPECT_EQ(messages(u"qqqzzz"), std::vector<std::string>{notFound});
    EXPECT_EQ(messages(u"mājai"), std::vector<std::string>{baseForm});
  }
  ResourceFacility::Instance().SetLanguagePack(nullptr);
}

// Costly entries through the real readers, the profile's lookup and the page, beside the sample
// dictionary: a file set that its builder's checks never saw holds the attribute bombs for a
// sample word, entries of as many elements as an entry may have, more than a lookup shows
// together, and an entry as deeply nested as an entry may be; a user dictionary holds a field
// longer than an entry may be. What goes past an entry's budget is left out unparsed with one
// event-log line and the rest is shown; what goes past the lookup's is shortened, saying so in
// the interface language; the deepest entry is shown whole.
TEST(LongEntryPage, CostlyEntriesAreLeftOutOrShortenedAndTheRestShown) {
  Ondrix::Testing::ScopedRegistry registry;
  Ondrix::Testing::ComApartment apartment;
  Testing::ScopedRecordingShell shell;
  Testing::ScopedEventLogCapture log;
  theProfileList.Clear();
  ASSERT_NO_FATAL_FAILURE(Ondrix::Testing::RegisterSampleSetup());
  Ondrix::Testing::TempDir folder;
  const std::string events = (folder.Path() / "events.log").string();
  setenv("ONDRIX_EVENTLOG_FILE", events.c_str(), 1);

  const auto repeat = [](const std::string& piece, size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) text += piece;
    return text;
  };
  // Within the bytes an entry may have: the parser's cost, not the text's length, is the attack.
  std::string bomb = "<entry><title>acs</title><i";
  for (size_t i = 0; i < 20000; ++i) bomb += " a" + std::to_string(i) + "=''";
  bomb += "/></entry>";
  const std::string many = "<entry><title>garš</title>" +
                           repeat("<transl>w</transl>", Ondrix::kMaxEntryElements - 2) + "</entry>";
  const size_t manyCount = Ondrix::kMaxLookupElements / Ondrix::kMaxEntryElements + 2;
  const std::string deep = "<entry><title>dziļš</title>" +
                           repeat("<s>", Ondrix::kMaxEntryDepth - 2) + "<transl>deepest</transl>" +
                           repeat("</s>", Ondrix::kMaxEntryDepth - 2) + "</entry>";
  std::string source =
      "lcid\t1062\ndescription\t<resource id=\"long\" type=\"main\" order=\"2\">"
      "<title lang=\"1033\">Long test dictionary</title></resource>\n"
      "entry\tbomb\t" +
      bomb +
      "\nfwd\tacs\tacs\tbomb\t0\t1\t1\t50\t1\n"
      "entry\tdeep\t" +
      deep + "\nfwd\tdziļš\tdziļš\tdeep\t0\t2\t2\t50\t1\n";
  for (size_t i = 0; i < manyCount; ++i) {
    const std::string label = "many" + std::to_string(i);
    source += "entry\t" + label + "\t" + many + "\nfwd\tgarš\tgarš\t" + label + "\t0\t" +
              std::to_string(i + 3) + "\t3\t50\t1\n";
  }
  Ondrix::OxdicBuild::DictionarySource parsed;
  Ondrix::OxdicBuild::FileSetBytes bytes;
  std::string error;
  std::vector<uint8_t> key;
  ASSERT_TRUE(Ondrix::ReadSecretBytes(Ondrix::kDictionaryFileKey, &key));
  const std::string base = (folder.Path() / "long").string();
  ASSERT_TRUE(Ondrix::OxdicBuild::ParseDictionarySource(source, &parsed, &error, false) &&
              Ondrix::OxdicBuild::BuildFileSet(parsed, key, 0, &bytes, &error) &&
              Ondrix::OxdicBuild::WriteFileSet(bytes, base, &error))
      << error;
  Ondrix::Testing::RegisterDictionary(u"1062-1033", CLSID_OXDictionaryDataHandlerMain, "long",
                                      base);
  const std::filesystem::path csv = folder.Path() / "mine.csv";
  std::ofstream(csv, std::ios::binary)
      << "word;translation;comment\r\ngarš;garais " << std::string(Ondrix::kMaxEntryBytes, 'x')
      << ";\r\ndziļš;deep;\r\n";
  std::ofstream(folder.Path() / "mine.xml", std::ios::binary)
      << "<resource id=\"mine\" lang_from=\"1062\" lang_to=\"1033\" type=\"user\" name=\"mine\">"
         "<title>Mine</title></resource>";
  Ondrix::Testing::RegisterDictionary(u"1062-1033", CLSID_OXDictionaryDataHandlerUserCSV, "mine",
                                      csv.string());

  const auto english = Testing::BuiltInLanguageFragmentFile();
  const std::string shortened = Testing::FragmentText(english, "msg_entryShortened");
  ASSERT_FALSE(shortened.empty());
  shell->SetUiLanguage(Testing::kBuiltInInterfaceLanguage);
  CTranslationEngine engine;
  ASSERT_EQ(engine.Init(), kEngineOk);
  ASSERT_EQ(engine.SetTranslator(u"1062-1033"), kEngineOk);
  const auto lookup = [&](std::u16string_view word) {
    std::u16string out;
    EXPECT_EQ(engine.Lookup(u"default", word, word, false, 0, u"", u"", &out), kEngineOk);
    return U8(out);
  };
  const auto dropped = [&](const std::string& word, Ondrix::EntryCost cost) {
    return Ondrix::Testing::ReadFileBytes(events).find(
               "for \"" + word + "\" " + Ondrix::EntryCostText(cost)) != std::string::npos;
  };

  // The sample's entry, and the bomb beside it left out.
  const std::string eye = lookup(u"acs");
  EXPECT_NE(eye.find("eye"), std::string::npos) << eye.substr(0, 2000);
  EXPECT_EQ(eye.find("a29999"), std::string::npos);
  EXPECT_TRUE(dropped("acs", Ondrix::EntryCost::kTooManyAttributes));

  const std::string html = lookup(u"garš");
  EXPECT_LT(html.size(), 4 * Ondrix::kMaxLookupBytes);
  PageHtml page(html);
  ASSERT_TRUE(page.Parsed()) << html.size() << " " << html.substr(0, 2000);
  // The entry that fills the lookup's budgets is cut, and the reader reads none after it: one
  // note, below the last entry shown.
  EXPECT_EQ(page.Eval("count(//div[contains(@class, 'entry-shortened')])"), "1");
  EXPECT_EQ(page.Eval("normalize-space((//div[contains(@class, 'entry-shortened')])[1])"),
            shortened);
  EXPECT_NE(html.find("garš"), std::string::npos);
  EXPECT_EQ(html.find("garais xxx"), std::string::npos);
  EXPECT_TRUE(dropped("garš", Ondrix::EntryCost::kTooLong));

  const std::string deepest = lookup(u"dziļš");
  EXPECT_NE(deepest.find("deepest"), std::string::npos) << deepest.substr(0, 2000);
  EXPECT_EQ(deepest.find("entry-shortened"), std::string::npos);
  EXPECT_TRUE(log.Entries().empty());
  unsetenv("ONDRIX_EVENTLOG_FILE");
}

}  // namespace
}  // namespace Lexiscope
