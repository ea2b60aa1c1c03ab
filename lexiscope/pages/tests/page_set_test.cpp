// The page set as a person meets it: the compact, welcome and full pages in the real embedded
// engine, driven by real keys and clicks, with the online services played by svcstub.
#include "lexiscope/pages/tests/page_set_fixture.h"

#include <gtest/gtest-spi.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <set>

#include "lexiscope/engine/user_dictionary_commands.h"

namespace Lexiscope {
namespace {

using Testing::EvalSync;
using Testing::PageWindow;
using Testing::WaitFor;

// --- Loading -------------------------------------------------------------------------------

TEST_F(PageSetTest, EachPageReachesReadyWithoutConsoleMessages) {
  for (const PageCase& c : kPages) {
    console_.clear();
    auto window =
        Open(c.kind, c.url, {}, c.kind == kCompactView ? QSize(550, 320) : QSize(900, 700));
    EXPECT_EQ(Eval(window.get(), "ViewType"), c.viewType) << c.name;
    EXPECT_EQ(Eval(window.get(), "Settings.MTUrl"), stub_.BaseUrl()) << c.name;
    EXPECT_EQ(Eval(window.get(), "$('#direction-from').val() + '-' + $('#direction-to').val()"),
              "1062-1033")
        << c.name;
    // The systems list joined German-English, announced once.
    EXPECT_TRUE(WaitTrue(window.get(), "View.isRegistered('1031', '1033')")) << c.name;
    Testing::Pump(100);
    Screenshot(window.get(), QStringLiteral("page-%1").arg(c.name));
    EXPECT_TRUE(console_.isEmpty()) << c.name << ": " << console_.join(u'\n').toStdString();
  }
  EXPECT_EQ(CallsOf("appendTranslationDirection").first(),
            "1031-1033|1031|1033|German-English|DE-EN");
}

TEST_F(PageSetTest, WithoutTheBridgeHeaderAndStartUpDoNothing) {
  installed_.reset();
  for (const PageCase& c : kPages) {
    console_.clear();
    auto window = Open(c.kind, c.url, QStringLiteral("dict = undefined;"));
    EXPECT_EQ(Eval(window.get(), "typeof dict"), "undefined");
    EXPECT_EQ(Eval(window.get(), "Settings.UILang + '|' + Settings.LastProfile"), "1033|1062-1033")
        << c.name;
    if (c.kind == kDefaultView) {
      for (const char* button : {"#btn-settings", "#btn-compact", "#btn-home"}) {
        ClickOn(window.get(), button);
      }
    }
    Testing::Pump(100);
    EXPECT_EQ(Eval(window.get(), "String(Model.openSettings('x'))"), "false");
    EXPECT_TRUE(console_.isEmpty()) << c.name << ": " << console_.join(u'\n').toStdString();
  }
}

TEST_F(PageSetTest, UnparsableSettingsFallBack) {
  auto window = Open(kDefaultView, kFullPage,
                     QStringLiteral("dict.minimal.getDictionarySettings = function () {"
                                    " return '{not json'; };"));
  EXPECT_EQ(Eval(window.get(),
                 "[Settings.UILang, Settings.Autotranslate, Settings.LastProfile,"
                 " Settings.DefaultProf, Settings.DefaultLang, Settings.MTUrl === '',"
                 " Settings.LanguagePairs.join(' ')].join('|')"),
            "1033|true|1062-1033|1062-1033|1033|true|"
            "1062-1033 1033-1062 1063-1033 1033-1063 1062-1063 1063-1062");
  EXPECT_EQ(Eval(window.get(), "$('#direction-from').val() + '-' + $('#direction-to').val()"),
            "1062-1033");
}

// --- Texts, keyboard and helpers -----------------------------------------------------------

// The keys every interface-text set must have.
const char* const kMessageKeys[] = {"title",
                                    "title_settings",
                                    "title_grammar",
                                    "title_synonyms",
                                    "title_reference",
                                    "title_templates",
                                    "lang_detect",
                                    "lang_1062",
                                    "lang_1033",
                                    "lang_1063",
                                    "lang_1061",
                                    "lang_1049",
                                    "lang_1031",
                                    "lang_1036",
                                    "tip_reverse",
                                    "tip_pronounceText",
                                    "tip_translate",
                                    "tip_fullView",
                                    "tip_compactView",
                                    "tip_delete",
                                    "tip_keyboard",
                                    "tip_ocr",
                                    "tip_pinApp",
                                    "tip_settings",
                                    "tip_home",
                                    "tip_history",
                                    "tip_notInstalled",
                                    "tip_enabled",
                                    "tip_disabled",
                                    "text_enterText",
                                    "text_copyright",
                                    "text_detectedLanguage",
                                    "text_unableToDetectLang",
                                    "text_nothingFound",
                                    "text_relatedInfo",
                                    "text_connectionError",
                                    "text_contextUnavailable",
                                    "text_enterTranslation",
                                    "text_enterComment",
                                    "text_qdrEnable",
                                    "text_qdrDisable",
                                    "text_qdrSearching",
                                    "text_qdrError",
                                    "text_qdrNoResults",
                                    "text_onldicEnable",
                                    "text_onldicDisable",
                                    "text_onldicSearching",
                                    "text_onldicError",
                                    "text_onldicNoResults",
                                    "text_reportSending",
                                    "text_reportSuccess",
                                    "text_reportFailed",
                                    "text_commentSuccess",
                                    "text_addFailed",
                                    "text_mandatoryField",
                                    "text_grammarWelcomeHtml",
                                    "text_grammarUnavailable",
                                    "text_referenceWelcomeHtml",
                                    "text_referenceUnavailable",
                                    "text_synonymsWelcomeHtml",
                                    "text_synonymsUnavailable",
                                    "text_templatesWelcomeHtml",
                                    "text_contactHtml",
                                    "text_addTemplates",
                                    "text_onldicUnavailable",
                                    "text_browserTitle",
                                    "text_browserBody",
                                    "text_officeTitle",
                                    "text_officeBody",
                                    "text_outlookTitle",
                                    "text_outlookBody",
                                    "label_on",
                                    "label_off",
                                    "label_translate",
                                    "label_enable",
                                    "label_enableUsage",
                                    "label_disable",
                                    "label_disableUsage",
                                    "label_search",
                                    "label_inflect",
                                    "label_download",
                                    "label_addin",
                                    "label_contextTitle",
                                    "label_searchResults",
                                    "label_mtResults",
                                    "label_back",
                                    "label_forward",
                                    "label_documentTranslation",
                                    "label_textTranslation",
                                    "label_more",
                                    "label_open",
                                    "label_cancel",
                                    "label_upload",
                                    "label_fileName",
                                    "label_fileSize",
                                    "label_wordCount",
                                    "text_maxSize",
                                    "text_typeError",
                                    "text_sizeError",
                                    "text_wordError",
                                    "text_emptyFile",
                                    "text_uploadError",
                                    "text_previewError",
                                    "text_nextDocument",
                                    "text_delete",
                                    "text_documentInfo",
                                    "text_automaticTransl",
                                    "text_automaticTranslDemo",
                                    "text_startDocProgress",
                                    "text_docInProgress",
                                    "text_docUnavailable",
                                    "label_reference",
                                    "label_templates",
                                    "label_sayvo",
                                    "label_grammar",
                                    "label_synonyms",
                                    "label_pennon",
                                    "label_doc_transl",
                                    "label_txt_transl",
                                    "label_ocr",
                                    "label_calendar",
                                    "label_updates",
                                    "label_involve",
                                    "text_greetings",
                                    "label_general",
                                    "label_dictSettings",
                                    "label_help",
                                    "label_name",
                                    "label_email",
                                    "label_subject",
                                    "label_comment",
                                    "label_send",
                                    "text_product",
                                    "text_licence",
                                    "text_content",
                                    "text_suggestion",
                                    "text_other",
                                    "text_enterMessage",
                                    "text_enterName",
                                    "text_enterEmail",
                                    "uploadOCR",
                                    "ocrFormatList",
                                    "ocr_recognize",
                                    "ocr_error_default",
                                    "ocr_error_unknownFileType",
                                    "ocr_error_preview",
                                    "ocr_error_unauthorized",
                                    "text_ocrDemo",
                                    "text_ocrInProgress",
                                    "text_startOcrProgress",
                                    "text_referenceSource"};

// Every MessageBag key the scripts and pages name.
QStringList KeysUsedByPages() {
  QSet<QString> keys;
  const QDir pages(QStringLiteral(LEXISCOPE_PAGES_DIR));
  const QRegularExpression script(QStringLiteral(R"re(MessageBag(?:\.(\w+)|\[\s*"(\w+)"\s*\]))re"));
  const QRegularExpression markup(QStringLiteral(R"re(data-(?:tip|text)="(\w+)")re"));
  QStringList files = pages.entryList({"*.js", "*.html"}, QDir::Files);
  files << "default/index.html"
        << "compact/index.html";
  for (const QString& name : files) {
    QFile file(pages.filePath(name));
    if (!file.open(QIODevice::ReadOnly)) continue;
    const QString text = QString::fromUtf8(file.readAll());
    for (const auto& re : {script, markup}) {
      auto it = re.globalMatch(text);
      while (it.hasNext()) {
        const auto m = it.next();
        keys.insert(m.captured(1).isEmpty() ? m.captured(2) : m.captured(1));
      }
    }
  }
  keys.remove(QString());
  QStringList list(keys.begin(), keys.end());
  list.sort();
  return list;
}

TEST_F(PageSetTest, InterfaceTextsHaveTheSameKeysInEveryLanguage) {
  auto window = Open(kDefaultView, kFullPage);
  QStringList required;
  for (const char* key : kMessageKeys) required << key;
  const QStringList used = KeysUsedByPages();
  EXPECT_GT(used.size(), 20);
  const QString check = QStringLiteral(R"js(
    (function (required) {
      var sets = ["1033", "1062", "1063", "1049", ""].map(UIMessages), problems = [];
      var keys = Object.keys(sets[0]).sort().join();
      sets.forEach(function (s, i) {
        if (Object.keys(s).sort().join() !== keys) problems.push("keys differ in set " + i);
        Object.keys(s).forEach(function (k) {
          if (typeof s[k] !== "string" || !s[k].trim()) problems.push("empty " + k + " in " + i);
          if (!/Html$/.test(k) && /<[a-z]/i.test(s[k])) problems.push("markup in " + k);
        });
      });
      required.forEach(function (k) { if (!(k in sets[0])) problems.push("missing " + k); });
      return problems.join("; ");
    })(%1))js");
  const QString requiredJson = QString::fromUtf8(
      QJsonDocument(QJsonArray::fromStringList(required + used)).toJson(QJsonDocument::Compact));
  EXPECT_EQ(Eval(window.get(), check.arg(requiredJson)), "");

  struct Name {
    const char* key;
    const char* en;
    const char* lv;
    const char* lt;
  };
  const Name names[] = {{"lang_detect", "Detect language", "Noteikt valodu", "Nustatyti kalbą"},
                        {"lang_1062", "Latvian", "Latviešu", "Latvių"},
                        {"lang_1033", "English", "Angļu", "Anglų"},
                        {"lang_1063", "Lithuanian", "Lietuviešu", "Lietuvių"},
                        {"lang_1061", "Estonian", "Igauņu", "Estų"},
                        {"lang_1049", "Russian", "Krievu", "Rusų"},
                        {"lang_1031", "German", "Vācu", "Vokiečių"},
                        {"lang_1036", "French", "Franču", "Prancūzų"}};
  for (const Name& n : names) {
    const QString key = QString::fromLatin1(n.key);
    EXPECT_EQ(Eval(window.get(), QStringLiteral("UIMessages('1033').%1").arg(key)),
              QString::fromUtf8(n.en));
    EXPECT_EQ(Eval(window.get(), QStringLiteral("UIMessages('1062').%1").arg(key)),
              QString::fromUtf8(n.lv));
    EXPECT_EQ(Eval(window.get(), QStringLiteral("UIMessages('1049').%1").arg(key)),
              QString::fromUtf8(n.lv));
    EXPECT_EQ(Eval(window.get(), QStringLiteral("UIMessages('1063').%1").arg(key)),
              QString::fromUtf8(n.lt));
  }
}

TEST_F(PageSetTest, KeyboardCodesAndTextHelpers) {
  auto window = Open(kDefaultView, kFullPage);
  EXPECT_EQ(Eval(window.get(), R"js(
      (function () {
        var box = document.createElement("div");
        box.innerHTML = new Keyboard(1062).html();
        var links = box.querySelectorAll("a"), bad = [];
        for (var i = 0; i < links.length; i++) {
          var a = links[i];
          if (a.getAttribute("href") !== a.textContent.toLowerCase()) bad.push("href " + i);
          if (a.tabIndex !== 100 + i) bad.push("tab " + i);
          if (!a.nextSibling || a.nextSibling.nodeValue !== " ") bad.push("space " + i);
        }
        return links.length + ":" + bad.join();
      })())js"),
            "33:");
  EXPECT_EQ(Eval(window.get(), "new Keyboard(1062).keys.join('')"),
            QString::fromUtf8("AĀBCČDEĒFGĢHIĪJKĶLĻMNŅOPRSŠTUŪVZŽ"));
  EXPECT_EQ(Eval(window.get(),
                 "[new Keyboard(1049).keys.length, new Keyboard(1036).keys.length,"
                 " new Keyboard(1061).keys.length, new Keyboard(2).keys.length]"
                 ".join()"),
            "33,42,27,0");

  struct Case {
    const char* script;
    const char* expected;
  };
  const Case cases[] = {
      {"[1062,1033,1063,1061,1049,1031,1036,5].map(langCodeToISO).join()", "lv,en,lt,et,ru,de,fr,"},
      {"[1062,1033,1063,1061,1049,1031,1036].map(langCodeTotriISO).join()",
       "lav,eng,lit,est,rus,deu,fra"},
      {"['lv','en','lt','et','ru','de','fr','xx'].map(isoToLangCode).join()",
       "1062,1033,1063,1061,1049,1031,1036,"},
      {"encodeString(\"  a b~!*()'ā-_.\\n \")", "a%20b%7E%21%2A%28%29%27%C4%81-_."},
      {"encodeString('x\\ud800y')", "x%EF%BF%BDy"},
      {"decodeString('a%0Ab%22c%5C')", "a\nb\"c\\"},
      {"decodeString('100%') + decodeString('%E0%A4%A')", "100%%E0%A4%A"},
      {"escapeHTMLEntities('<a href=\"x\">&\\'')", "&lt;a href=&quot;x&quot;&gt;&amp;&#39;"},
      {"unescapeHTMLEntities('&lt;b&gt;&amp;&quot;')", "<b>&\""},
      {"[toBoolean('true'), toBoolean('1'), toBoolean('no'), toBoolean(0)].join()",
       "true,true,false,false"},
      {"multiReplace('abcab', {'ab': 'X', 'a': 'Y'})", "XcX"},
      {"[startsWith('abc', 'ab'), startsWith('abc', 'b')].join()", "true,false"},
      {"[Status.OK, Status.Error, Status.Ready, Status.NotReady].join()", "0,1,2,3"},
      {"[MT_MIN_WORDS, DIC_MAX, /^[A-Z]{3}[0-9]{4}$/.test(APP_ID)].join()", "2,6,true"},
      // Every kind of active content goes; the text stays.
      {"(function () { var d = document.createElement('div'); showServiceHtml(d, "
       "'<b onclick=\"x()\">t</b><script>s()</script><iframe></iframe><object></object>"
       "<embed><link><meta><base><form><input></form><a href=\" JavaScript:x\">a</a>"
       "<a href=\"vbscript:x\">v</a><img src=\"data:text/html,x\"><img "
       "src=\"data:image/png;base64,AA\">"
       "<a href=\"https://x.invalid/\">h</a>', 'encyclopedia'); return d.innerHTML; })()",
       "<b>t</b><a>a</a><a>v</a><img><img src=\"data:image/png;base64,AA\">"
       "<a href=\"https://x.invalid/\">h</a>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Eval(window.get(), QString::fromUtf8(c.script)), QString::fromUtf8(c.expected))
        << c.script;
  }
}

TEST_F(PageSetTest, ModelForwardsUnchangedOnlyInDesktopMode) {
  auto window = Open(kDefaultView, kFullPage);
  dispatcher_->Clear();
  EXPECT_EQ(Eval(window.get(),
                 "[Model.getHashValue('a%20b'), String(new DataModel('web').getHashValue('a')),"
                 " Object.keys(DataModel.prototype).length].join('|')"),
            "h4sh|false|46");
  Eval(window.get(),
       "Model.editUserDictionary('p', '1062-1033', 't', 'c', true);"
       "Model.setInputLanguage('1062', ''); Model.downloadFile('a%20b');"
       "Model.changeSetting('QDR', false, -1); true");
  EXPECT_EQ(CallsOf("getHashValue"), QStringList{"a%20b"});
  EXPECT_EQ(CallsOf("editUserDictionary"), QStringList{"p|1062-1033|t|c|true"});
  EXPECT_EQ(CallsOf("setInputLanguage"), QStringList{"1062|"});
  EXPECT_EQ(CallsOf("downloadFile"), QStringList{"a%20b|a b"});
  EXPECT_EQ(CallsOf("changeSetting").filter("QDR"), QStringList{"QDR|false|-1"});
  // A bridge that throws or is missing gives false.
  EXPECT_EQ(Eval(window.get(),
                 "dict.minimal.OpenHelp = function () { throw 1; };"
                 "var m = dict.minimal; var r1 = Model.OpenHelp();"
                 "delete dict.minimal; var r2 = Model.OpenHelp(); dict.minimal = m;"
                 "[r1, r2].join()"),
            "false,false");
}

// --- Typing and looking up -------------------------------------------------------------------

TEST_F(PageSetTest, TypedSlashesAreDroppedAndEnterLooksUp) {
  settings_["Autotranslate"] = false;
  auto window = Open(kDefaultView, kFullPage);
  dispatcher_->Clear();
  TypeInto(window.get(), "a/b\\c", Qt::Key_Return);
  EXPECT_TRUE(WaitFor([&] { return !CallsOf("getTranslations").isEmpty(); }));
  EXPECT_EQ(CallsOf("getTranslations"), QStringList{"1062-1033|abc"});
  // Each key asked for a proposal with the text so far.
  EXPECT_EQ(CallsOf("getAutocomplete").last(), "a%2Fb%5Cc");
  EXPECT_EQ(Eval(window.get(), "$('#search-input').val()"), "a/b\\c");
}

TEST_F(PageSetTest, DetectSourceAsksNoProposalAndLooksUpOnlyOnEnter) {
  auto window = Open(kDefaultView, kFullPage);
  Eval(window.get(), "$('#direction-from').val('99999').trigger('change'); true");
  // The detect entry has no targets: the target list is empty and disabled.
  EXPECT_EQ(Eval(window.get(),
                 "$('#direction-to option').length + '|' + "
                 "$('#direction-to').prop('disabled')"),
            "0|true");
  dispatcher_->Clear();
  TypeInto(window.get(), "house");
  Testing::Pump(200);
  EXPECT_TRUE(CallsOf("getAutocomplete").isEmpty());
  EXPECT_TRUE(CallsOf("getTranslations").isEmpty());
  Testing::PressKey(window->View(), Qt::Key_Return);
  EXPECT_TRUE(WaitFor([&] { return !CallsOf("getTranslations").isEmpty(); }));
  EXPECT_EQ(CallsOf("getTranslations"), QStringList{"99999-|house"});
  EXPECT_EQ(Eval(window.get(), "$('#btn-keyboard').prop('disabled')"), "true");
}

TEST_F(PageSetTest, AutotranslateLooksUpWhileTypingAndTakesTheProposal) {
  auto window = Open(kDefaultView, kFullPage);
  dispatcher_->Clear();
  TypeInto(window.get(), "ma");
  EXPECT_TRUE(WaitFor([&] { return !CallsOf("getTranslations").isEmpty(); }));
  EXPECT_EQ(CallsOf("getTranslations").last(), "1062-1033|ma");
  EXPECT_EQ(CallsOf("getAutocomplete"), QStringList({"m", "ma"}));
  Eval(window.get(), QString::fromUtf8("View.autocompleteRetrived('Maja'); true"));
  EXPECT_EQ(Eval(window.get(), "$('#autocomplete .proposal').text()"), "ja");
  Eval(window.get(), "View.autocompleteRetrived('other'); true");
  EXPECT_EQ(Eval(window.get(), "$('#autocomplete').text()"), "");
  Eval(window.get(), "View.autocompleteRetrived('MAJAS'); true");
  Testing::PressKey(window->View(), Qt::Key_Right);
  EXPECT_TRUE(WaitTrue(window.get(), "$('#search-input').val() === 'MAJAS'"));
}

// A prefix typed on while the proposal stands is no word yet: the lookup that typing started
// says nothing of it not being found, and a proposal that comes after that answer takes the
// message away. A lookup asked for with Enter tells it.
TEST_F(PageSetTest, NoNotFoundWhileTheProposalStands) {
  const QString notFound = QStringLiteral(
      "View.translationsRetrieved('<div id=\"dictionary-results\">not found</div>', false); true");
  const QString shown = QStringLiteral("$('#results').text()");
  {
    auto window = Open(kDefaultView, kFullPage);
    dispatcher_->Clear();
    TypeInto(window.get(), "akm");
    EXPECT_TRUE(WaitFor([&] { return CallsOf("getTranslations").contains("1062-1033|akm"); }));
    Eval(window.get(), "View.autocompleteRetrived('akmens'); true");
    Eval(window.get(), notFound);
    EXPECT_EQ(Eval(window.get(), shown), "");
    // The answer before the proposal.
    TypeInto(window.get(), "x");
    EXPECT_TRUE(WaitFor([&] { return CallsOf("getTranslations").contains("1062-1033|akmx"); }));
    Eval(window.get(), "View.clearProposal(); true");
    Eval(window.get(), notFound);
    EXPECT_EQ(Eval(window.get(), shown), "not found");
    Eval(window.get(), "View.autocompleteRetrived('akmxyz'); true");
    EXPECT_EQ(Eval(window.get(), shown), "");
  }
  settings_["Autotranslate"] = false;
  auto window = Open(kDefaultView, kFullPage);
  dispatcher_->Clear();
  TypeInto(window.get(), "akm", Qt::Key_Return);
  EXPECT_TRUE(WaitFor([&] { return CallsOf("getTranslations").contains("1062-1033|akm"); }));
  Eval(window.get(), "View.autocompleteRetrived('akmens'); true");
  Eval(window.get(), notFound);
  EXPECT_EQ(Eval(window.get(), shown), "not found");
}

TEST_F(PageSetTest, FoundFalseTurnsToMachineTranslation) {
  // Two words on the full page: the dictionary result stays and the translation comes below.
  {
    auto window = Open(kDefaultView, kFullPage);
    EXPECT_TRUE(WaitTrue(window.get(), "View.systemsStatus === Status.Ready"));
    Eval(window.get(), QString::fromUtf8("$('#search-input').val('divi vārdi'); true"));
    ClickOn(window.get(), "#search-input");
    Testing::PressKey(window->View(), Qt::Key_Return);
    EXPECT_TRUE(WaitFor([&] { return !CallsOf("getTranslations").isEmpty(); }));
    Eval(window.get(),
         "View.translationsRetrieved('<div id=\"dictionary-results\">none</div>',"
         " false); true");
    EXPECT_TRUE(WaitTrue(window.get(), "$('#results #mt-block .mt-translation').text() !== ''"));
    EXPECT_EQ(Eval(window.get(), "$('#results #mt-block .mt-translation').text()"),
              "two words, translated by the machine");
    EXPECT_EQ(Eval(window.get(), "$('#results #dictionary-results').length"), "1");
    const QStringList log = stub_.Log();
    EXPECT_TRUE(log.filter("getTranslation.aspx")
                    .first()
                    .contains(QString::fromUtf8(
                        "\"text\":\"divi vārdi\",\"system\":\"smt-lv-en\",\"lang\":\"en\"")))
        << log.join(u'\n').toStdString();
    Screenshot(window.get(), "full-machine-translation");
  }
  // Three words open the machine-translation page.
  {
    dispatcher_->Clear();
    auto window = Open(kDefaultView, kFullPage);
    Eval(window.get(), QString::fromUtf8("$('#search-input').val('trīs vārdi šeit'); true"));
    ClickOn(window.get(), "#search-input");
    Testing::PressKey(window->View(), Qt::Key_Return);
    EXPECT_TRUE(WaitFor([&] { return !CallsOf("getTranslations").isEmpty(); }));
    Eval(window.get(), "View.translationsRetrieved('<p>none</p>', false); true");
    EXPECT_EQ(CallsOf("showMachineTranslatorPage"),
              QStringList{"|tr%C4%ABs%20v%C4%81rdi%20%C5%A1eit|false"});
  }
}

TEST_F(PageSetTest, ALateMachineTranslationOfAnOlderTextIsDropped) {
  auto window = Open(kCompactView, kCompactRoot, {}, QSize(550, 320));
  EXPECT_TRUE(WaitTrue(window.get(), "View.systemsStatus === Status.Ready"));
  // The older request's answer is held back 1500 ms; the newer one answers at once.
  Eval(window.get(),
       QString::fromUtf8("View.currentSearch = 'lēns teksts'; View.startMachineTranslation("
                         "'lēns teksts'); true"));
  Testing::Pump(150);
  Eval(window.get(), QString::fromUtf8("View.currentSearch = 'ātrs'; View.startMachineTranslation("
                                       "'ātrs'); true"));
  EXPECT_TRUE(WaitTrue(window.get(), "$('.mt-translation').text() === 'a machine translation'"));
  Testing::Pump(1800);
  EXPECT_EQ(Eval(window.get(), "$('.mt-translation').length + ':' + $('.mt-translation').text()"),
            "1:a machine translation");
  EXPECT_EQ(stub_.Log().filter("getTranslation.aspx").size(), 2);
}

TEST_F(PageSetTest, SuggestionsAndDetectedLanguage) {
  auto window = Open(kDefaultView, kFullPage);
  Eval(window.get(), "View.printSuggestions('a!-!!-!b'); true");
  EXPECT_EQ(Eval(window.get(),
                 "$('#related a').map(function () { return $(this).text(); })"
                 ".get().join()"),
            "a,b");
  dispatcher_->Clear();
  ClickOn(window.get(), "#related a:last-of-type");
  EXPECT_TRUE(WaitFor([&] { return !CallsOf("getTranslations").isEmpty(); }));
  EXPECT_EQ(CallsOf("getTranslations"), QStringList{"1062-1033|b"});

  // The word on show (typed, or the one the engine interpreted) is no related word of itself.
  struct Related {
    const char* suggestions;
    const char* shown;  // the links, "" when the list is hidden
  };
  Eval(window.get(), "$('#search-input').val(''); true");
  TypeInto(window.get(), "Akmens", Qt::Key_Return);
  EXPECT_TRUE(WaitTrue(window.get(), "View.currentSearch === 'Akmens'"));
  Eval(window.get(), "View.setTranslatedWord('galds'); true");
  const Related related[] = {{"akmens!-!", ""},
                             {"AKMENS!-!akmeni!-!galds!-!", "akmeni"},
                             {"akmeni!-!akmens!-!", "akmeni"}};
  const auto shownRelated = [&](const char* suggestions) {
    Eval(window.get(), QStringLiteral("View.printSuggestions('%1'); true").arg(suggestions));
    return Eval(window.get(),
                "$('#related').is(':visible') ? $('#related a').map(function () {"
                " return $(this).text(); }).get().join() : ''");
  };
  for (const Related& r : related) EXPECT_EQ(shownRelated(r.suggestions), r.shown) << r.suggestions;
  // An inflected form shows the entry of its base form, which is no related word either.
  Eval(window.get(),
       "View.showResults('<div class=\"entry\"><span class=\"entry-title\">M\u0101ja</span>"
       "</div>'); true");
  EXPECT_EQ(shownRelated("m\u0101ja!-!m\u0101jas!-!"), "m\u0101jas");

  // A language found by the dictionaries comes with the direction of the profile that knows
  // the word: the page takes it and tells the native side.
  struct Case {
    const char* argument;
    const char* note;
    const char* source;
    const char* told;  // setInputLanguage's arguments, "" when it is not called
  };
  const Case cases[] = {
      {"'1033'", "Detected language: English", "1033", ""},
      {"'ENGLISH'", "The language could not be detected", "1033", ""},
      {"'1041'", "The language could not be detected", "1033", ""},
      {"''", "", "1033", ""},
      {"'1063', '1063-1033'", "Detected language: Lithuanian", "1063", "1063|1033"},
      {"'1033', '1033-1063'", "Detected language: English", "1033", "1033|1063"},
      // A direction that is not installed, or of another language, is not taken.
      {"'1062', '1062-1049'", "Detected language: Latvian", "1062", ""},
      {"'1062', '1033-1062'", "Detected language: Latvian", "1062", ""},
      {"'1062', '</script>-1033'", "Detected language: Latvian", "1062", ""},
  };
  for (const Case& c : cases) {
    dispatcher_->Clear();
    Eval(window.get(), QStringLiteral("View.printDetectedLanguage(%1); true").arg(c.argument));
    EXPECT_EQ(Eval(window.get(), "$('#detected-language').text()"), c.note) << c.argument;
    EXPECT_EQ(Eval(window.get(), "View.currentDirectionFrom"), c.source) << c.argument;
    EXPECT_EQ(CallsOf("setInputLanguage").join(u' '), c.told) << c.argument;
    if (*c.told) {
      EXPECT_EQ(Eval(window.get(), "View.currentDirection().replace('-', '|')"), c.told);
    }
  }
}

TEST_F(PageSetTest, HistoryListsNewestFirstWithoutRepeats) {
  history_ = QStringLiteral(
      R"([{"word":"māja","profileString":"1062-1033","shortProfileString":"LV-EN"},)"
      R"({"word":"house","profileString":"1033-1062","shortProfileString":"EN-LV"},)"
      "{\"word\":\"two\nlines\",\"profileString\":\"1062-1033\",\"shortProfileString\":\"LV-EN\"},"
      R"({"word":"māja","profileString":"1062-1033","shortProfileString":"LV-EN"}])");
  auto window = Open(kDefaultView, kFullPage);
  ClickOn(window.get(), "#btn-history");
  EXPECT_TRUE(WaitTrue(window.get(), "$('#history-list').is(':visible')"));
  EXPECT_EQ(Eval(window.get(),
                 "$('#history-list a').map(function () { return $(this).text(); })"
                 ".get().join('|')"),
            QString::fromUtf8("māja (LV-EN)|two lines (LV-EN)|house (EN-LV)"));
  Screenshot(window.get(), "full-history");
  dispatcher_->Clear();
  ClickOn(window.get(), "#history-list a:last-of-type");
  EXPECT_TRUE(WaitFor([&] { return !CallsOf("getTranslations").isEmpty(); }));
  EXPECT_EQ(CallsOf("getTranslations"), QStringList{"1033-1062|house"});

  // An empty or broken history opens nothing.
  for (const char* text : {"[]", "{broken"}) {
    history_ = QString::fromLatin1(text);
    Eval(window.get(), "$('#history-list').hide(); true");
    ClickOn(window.get(), "#btn-history");
    Testing::Pump(100);
    EXPECT_EQ(Eval(window.get(), "$('#history-list').is(':visible')"), "false") << text;
  }
}

TEST_F(PageSetTest, TerminologyAnswerIsShownWithoutItsScripts) {
  auto window = Open(kDefaultView, kFullPage);
  Eval(window.get(),
       "$('#results').html('<div id=\"qdr-block\"><a id=\"btn-enable-qdr\"></a>"
       "<a id=\"btn-disable-qdr\" style=\"display:none\"></a><div id=\"qdr-status\">"
       "</div><div id=\"qdr-results\"></div></div>'); true");
  const QString qdrUrl = stub_.BaseUrl() + "/qdr";
  Eval(window.get(), QStringLiteral("View.getQDRTranslations('%1', 'm%C4%81ja', 1062, 1033,"
                                    " '1033', 'h4sh'); true")
                         .arg(qdrUrl));
  EXPECT_TRUE(WaitTrue(window.get(), "$('#qdr-results').text().indexOf('Term from') === 0"));
  Testing::Pump(200);
  EXPECT_EQ(Eval(window.get(), "String(window.qdrScriptRan)"), "undefined");
  EXPECT_EQ(Eval(window.get(), "$('#qdr-results script, #qdr-results [onerror]').length"), "0");
  EXPECT_EQ(CallsOf("changeSetting").filter("QDR"), QStringList{"QDR|true|1062-1033"});
  EXPECT_EQ(Eval(window.get(), "$('#btn-enable-qdr').is(':visible') + '|' + Settings.QDREnabled"),
            "false|true");
  const QString posted = stub_.Log().filter("/qdr").first();
  EXPECT_TRUE(posted.contains(QString::fromUtf8(
      R"("search":"māja","LangFrom":"1062","LangTo":"1033","uiLang":"1033","hash":"h4sh")")))
      << posted.toStdString();
}

// A test may change only what the engine writes: a key it never writes, or one it renamed,
// fails the test that sets it.
TEST_F(PageSetTest, SettingsOverridesNeedAKeyTheEngineWrites) {
  ::testing::TestPartResultArray failures;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
    settings_["Autotranslate"] = false;
    settings_["MTUrl"] = stub_.BaseUrl() + "/other";
    settings_["UpdateCount"] = "3";
  }
  ASSERT_EQ(failures.size(), 1);
  EXPECT_TRUE(std::string(failures.GetTestPartResult(0).message()).find("UpdateCount") !=
              std::string::npos)
      << failures.GetTestPartResult(0).message();
}

// No tile leads to a tool that cannot run here: updates without the updater, and the word
// processor's templates.
TEST_F(PageSetTest, WithoutTheUpdaterTheWelcomePageOffersNoUpdates) {
  componentStatus_ = QStringLiteral("{\"pennon\":true,\"upkeeper\":false}");
  auto window = Open(kDefaultView, kDefaultRoot);
  EXPECT_EQ(Eval(window.get(), "$('#tile-updates').is(':visible')"), "false");
  EXPECT_EQ(Eval(window.get(), "$('#tile-templates').is(':visible')"), "false");
  EXPECT_EQ(Eval(window.get(), "$('#tile-synonyms').is(':visible')"), "true");
}

TEST_F(PageSetTest, WelcomePageTilesNameDaysAndNotifications) {
  settings_["BannerUrl"] = stub_.BaseUrl() + "/banner.rss";
  auto window = Open(kDefaultView, kDefaultRoot);
  EXPECT_TRUE(WaitTrue(window.get(), "$('#name-days .names').length === 1"));
  EXPECT_EQ(Eval(window.get(), "$('#name-days').text()"), "Today's name days: Anna, Annija");
  // The engine gives the page no count of updates: the tile carries no badge.
  EXPECT_EQ(Eval(window.get(),
                 "$('#tile-updates .tile-badge').is(':visible') + '|' +"
                 " $('#tile-updates .tile-badge').text()"),
            "false|");
  // The running document job was asked about and is now complete.
  EXPECT_TRUE(WaitTrue(window.get(),
                       "$('#tile-doc .tile-state img').attr('src') ==="
                       " 'Images/16_check.svg'"));
  EXPECT_EQ(CallsOf("setDocumentStatus").size(), 1);
  EXPECT_TRUE(WaitTrue(window.get(),
                       "$('#banner img').length === 1 &&"
                       " $('#banner img')[0].complete &&"
                       " $('#banner img')[0].naturalWidth === 468"));
  Testing::Pump(100);
  Screenshot(window.get(), "welcome");

  struct Tile {
    const char* id;
    const char* native;
    const char* args;
  };
  const Tile tiles[] = {
      {"#tile-addin", "openSettings", "addin"},
      {"#tile-pennon", "openExternalResource", "pennon|?"},
      {"#tile-updates", "openExternalResource", "upkeeper|?"},
      {"#tile-grammar", "showGrammarPage", ""},
      {"#tile-synonyms", "showSynonymPage", ""},
      {"#tile-doc", "showMachineTranslatorPage", "1062-1033||true"},
      {"#tile-text", "showMachineTranslatorPage", "1062-1033||false"},
      {"#tile-ocr", "showOcrPage", "1062-1033"},
      {"#tile-involve", "showInvolvePage", ""},
      {"#banner img", "openExternalResource", "link|https://ondrix.invalid/offer"},
  };
  for (const Tile& t : tiles) {
    dispatcher_->Clear();
    ClickOn(window.get(), QString::fromLatin1(t.id));
    EXPECT_TRUE(WaitFor([&] { return !CallsOf(t.native).isEmpty(); })) << t.id;
    EXPECT_EQ(CallsOf(t.native).value(0), QString::fromLatin1(t.args)) << t.id;
  }
  // Sayvo is not installed: its greyed tile says so on a click and starts nothing.
  dispatcher_->Clear();
  ClickOn(window.get(), QStringLiteral("#tile-sayvo"));
  EXPECT_TRUE(WaitTrue(window.get(),
                       "$('#welcome-notice').is(':visible') && $('#welcome-notice').text() ==="
                       " MessageBag.text_programNotInstalled.replace('%s', 'Sayvo')"));
  EXPECT_TRUE(CallsOf("openExternalResource").isEmpty());

  // Enter: three words to machine translation, one word to the full view.
  dispatcher_->Clear();
  TypeInto(window.get(), "one two three", Qt::Key_Return);
  EXPECT_TRUE(WaitFor([&] { return !CallsOf("showMachineTranslatorPage").isEmpty(); }));
  EXPECT_EQ(CallsOf("showMachineTranslatorPage"), QStringList{"1062-1033|one%20two%20three|false"});
  EXPECT_TRUE(CallsOf("getTranslations").isEmpty());
  Eval(window.get(), "$('#search-input').val(''); true");
  TypeInto(window.get(), "word", Qt::Key_Return);
  EXPECT_TRUE(WaitFor([&] { return !CallsOf("showTranslatorPage").isEmpty(); }));
  EXPECT_EQ(CallsOf("showTranslatorPage"), QStringList{"1062-1033|word"});
}

TEST_F(PageSetTest, HeaderButtonsActOnLeftClicksAwayFromTheirOwnPage) {
  auto window = Open(kDefaultView, kFullPage);
  Eval(window.get(), "$('#search-input').val(' a b '); true");
  dispatcher_->Clear();
  ClickOn(window.get(), "#btn-compact");
  ClickOn(window.get(), "#btn-home");
  ClickOn(window.get(), "#btn-settings");
  Testing::Click(window->View(), Testing::CentreOf(window->Page(), "#btn-home"), Qt::RightButton);
  // The clicks reach the page in turn; under load the last may come before the first calls end.
  EXPECT_TRUE(WaitFor([&] {
    return !CallsOf("openSettings").isEmpty() && !CallsOf("openCompactView").isEmpty() &&
           !CallsOf("showWelcomePage").isEmpty();
  }));
  EXPECT_EQ(CallsOf("openCompactView"), QStringList{"1062-1033|a%20b"});
  EXPECT_EQ(CallsOf("showWelcomePage"), QStringList{"1062-1033|a%20b"});
  EXPECT_EQ(CallsOf("openSettings"), QStringList{"?"});

  auto welcome = Open(kDefaultView, kDefaultRoot);
  dispatcher_->Clear();
  ClickOn(welcome.get(), "#btn-home");
  Testing::Pump(100);
  EXPECT_TRUE(CallsOf("showWelcomePage").isEmpty());
}

// --- The stylesheets' calls ----------------------------------------------------------------

// Every View.*, Model.*, Settings.* and ShowCommentContexMenu that the HTML uses.
QStringList NamesUsed(const QString& html) {
  QSet<QString> names;
  auto it = QRegularExpression(
                QStringLiteral(R"(\b(View|Model|Settings)\.(\w+)|\bShowCommentContexMenu\b)"))
                .globalMatch(html);
  while (it.hasNext()) names.insert(it.next().captured(0));
  QStringList list(names.begin(), names.end());
  list.sort();
  return list;
}

// The native that a link's page call reaches.
QString ExpectedNative(const QString& onclick) {
  struct Map {
    const char* call;
    const char* native;
  };
  static const Map kMap[] = {{"View.translateText(", "getTranslations"},
                             {"View.getInflection(", "getInflection"},
                             {"View.addTranslation(", "addTranslation"},
                             {"View.editUserDictionary(null", "openSettings"},
                             {"Model.openSettings(", "openSettings"},
                             {"View.getQDRTranslations(", "changeSetting"},
                             {"View.disableQDRTranslations(", "changeSetting"},
                             {"View.getONLDICTranslations(", "changeSetting"},
                             {"View.disableONLDICTranslations(", "changeSetting"}};
  for (const Map& m : kMap) {
    if (onclick.contains(QLatin1String(m.call))) return QString::fromLatin1(m.native);
  }
  return {};
}

TEST_F(PageSetTest, StylesheetOutputFindsEveryCallItMakes) {
  const QString data = QStringLiteral(LEXISCOPE_TRANSLATION_DATA "/");
  struct Fixture {
    const char* name;
    int page;
    QString file;
    QStringList params;
    bool compact;
  };
  const QString report = "ReportUrl=" + stub_.BaseUrl() + "/report";
  const Fixture fixtures[] = {
      {"main", kTranslationPageXsl, data + "main-order.xml", {report}, false},
      {"misspelled", kTranslationPageXsl, data + "misspelled-links.xml", {report}, false},
      {"adduserword", kTranslationPageXsl, data + "adduserword.xml", {report}, false},
      {"qdr", kTranslationPageXsl, data + "qdr-enabled.xml", {report}, false},
      {"comment", kTranslationPageXsl, data + "user-comment.xml", {report}, false},
      {"compact", kTranslationPageXsl, data + "compact-samples.xml", {"compact=true"}, true},
      {"wordforms",
       kGrammarPageXsl,
       QStringLiteral(LEXISCOPE_PAGE_TEST_DATA "/grammar/two-analyses.xml"),
       {},
       false},
  };
  auto full = Open(kDefaultView, kFullPage);
  auto compact = Open(kCompactView, kCompactRoot, {}, QSize(550, 400));
  std::set<QString> kindsClicked;
  for (const Fixture& f : fixtures) {
    PageWindow* window = f.compact ? compact.get() : full.get();
    const QString html = RenderPage(f.page, f.file, f.params);
    ASSERT_FALSE(html.isEmpty()) << f.name;
    for (const QString& name : NamesUsed(html)) {
      const QString owner = name.section(u'.', 0, 0), member = name.section(u'.', 1);
      const QString test =
          member.isEmpty()
              ? QStringLiteral("typeof %1 === 'function'").arg(name)
              : QStringLiteral("%1 in %2").arg(QStringLiteral("'%1'").arg(member), owner);
      EXPECT_EQ(Eval(window, test), "true") << f.name << ": " << name.toStdString();
    }
    const QString json =
        QString::fromUtf8(QJsonDocument(QJsonArray{html}).toJson(QJsonDocument::Compact));
    const QString inject =
        f.page == kGrammarPageXsl
            ? QStringLiteral("View.inflectionRetrieved(%1[0]); true").arg(json)
            : QStringLiteral("View.translationsRetrieved(%1[0], true); true").arg(json);
    console_.clear();
    Eval(window, inject);
    const int links = Eval(window, "$('#results a[onclick]').length").toInt();
    for (int i = 0; i < links; ++i) {
      Eval(window, inject);
      const QString onclick =
          Eval(window, QStringLiteral("(function (a) { if (!a || !a.offsetParent) return '';"
                                      " a.scrollIntoView({block: 'center'});"
                                      " return a.getAttribute('onclick'); })"
                                      "($('#results a[onclick]')[%1])")
                           .arg(i));
      const QString native = ExpectedNative(onclick);
      if (native.isEmpty()) continue;
      dispatcher_->Clear();
      Eval(window, QStringLiteral("$('[data-probe]').removeAttr('data-probe');"
                                  "$($('#results a[onclick]')[%1]).attr('data-probe', '1'); true")
                       .arg(i));
      ClickOn(window, "[data-probe]");
      EXPECT_TRUE(WaitFor([&] { return !CallsOf(native.toStdString()).isEmpty(); }, 3000))
          << f.name << ": " << onclick.toStdString();
      kindsClicked.insert(onclick.section(u'(', 0, 0));
    }
    EXPECT_TRUE(console_.isEmpty()) << f.name << ": " << console_.join(u'\n').toStdString();
    Screenshot(window, QStringLiteral("result-%1").arg(f.name));
  }
  EXPECT_GE(kindsClicked.size(), 5u);

  // The comment menu copies the decoded comment, line breaks as %0A.
  Eval(full.get(),
       "View.translationsRetrieved(" +
           QString::fromUtf8(
               QJsonDocument(
                   QJsonArray{RenderPage(kTranslationPageXsl, data + "user-comment.xml", {report})})
                   .toJson(QJsonDocument::Compact)) +
           "[0], true); ShowCommentContexMenu('u1', 'w', 'a%20b%0Ac'); true");
  dispatcher_->Clear();
  ClickOn(full.get(), "#contextMenu a");
  EXPECT_TRUE(WaitFor([&] { return !CallsOf("processEvent").isEmpty(); }));
  EXPECT_EQ(CallsOf("processEvent"), QStringList{"copy|a b%0Ac"});
  EXPECT_EQ(Eval(full.get(), "$('#contextMenu').is(':visible')"), "false");
}

TEST_F(PageSetTest, AddFormSendsTheEncodedTranslation) {
  auto window = Open(kDefaultView, kFullPage);
  const QString html =
      RenderPage(kTranslationPageXsl, QStringLiteral(LEXISCOPE_TRANSLATION_DATA "/adduserword.xml"),
                 {"ReportUrl=" + stub_.BaseUrl() + "/report"});
  Eval(window.get(),
       "View.translationsRetrieved(" +
           QString::fromUtf8(QJsonDocument(QJsonArray{html}).toJson(QJsonDocument::Compact)) +
           "[0], true); true");
  // Without a translation the form says so and sends nothing.
  dispatcher_->Clear();
  ClickOn(window.get(), "#btn-add");
  EXPECT_TRUE(
      WaitTrue(window.get(), "$('#ud-report-status').text() === MessageBag.text_mandatoryField"));
  EXPECT_TRUE(CallsOf("editUserDictionary").isEmpty());
  // Focusing the fields switches the input language to the target and back.
  TypeIntoField(window.get(), "#new-translation", QString::fromUtf8("nams & co"));
  TypeIntoField(window.get(), "#new-comment", "a/b");
  ClickOn(window.get(), "#btn-add");
  EXPECT_TRUE(WaitFor([&] { return !CallsOf("editUserDictionary").isEmpty(); }));
  const QString path = Eval(window.get(), "$('#ud-custom-dicts').val()");
  EXPECT_EQ(CallsOf("editUserDictionary"),
            QStringList{path + "|1062-1033|nams%20%26%20co|a%2Fb|true"});
  EXPECT_TRUE(CallsOf("setInputLanguage").contains("1033|"));
  EXPECT_TRUE(CallsOf("setInputLanguage").contains("1062|"));
  Screenshot(window.get(), "full-add-form");

  // The engine could not write it: the form says so and keeps what was typed.
  Eval(window.get(), QString::fromStdU16String(std::u16string(kUserWordNotAddedScript)) + " true");
  EXPECT_TRUE(
      WaitTrue(window.get(), "$('#ud-report-status').text() === MessageBag.text_addFailed"));
  EXPECT_EQ(Eval(window.get(), "$('#new-translation').val()"), QString::fromUtf8("nams & co"));
  Screenshot(window.get(), "full-add-failed");
}

// The examples switch shows only where a context service is set up; without one there is no
// notice of missing examples either, and nothing is asked.
TEST_F(PageSetTest, TheExamplesSwitchNeedsAContextService) {
  const struct {
    const char* name;
    QString address;
    bool shown;
  } cases[] = {{"none", QString(), false},
               {"own page", QStringLiteral("lexiscope://default/"), false},
               {"script address", QStringLiteral("javascript:alert(1)//"), false},
               {"service", stub_.BaseUrl(), true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    stub_.ClearLog();
    settings_["ContextUrl"] = c.address;
    settings_["ContextEnabled"] = true;
    settings_["Autotranslate"] = false;
    auto window = Open(kDefaultView, kFullPage);
    TypeInto(window.get(), "abols zals", Qt::Key_Return);
    EXPECT_TRUE(WaitFor([&] { return !CallsOf("getTranslations").isEmpty(); }));
    ShowResult(window.get(),
               RenderPage(kTranslationPageXsl,
                          QStringLiteral(LEXISCOPE_TRANSLATION_DATA "/main-order.xml"),
                          {"OnlDicEnabled=false"}));
    if (c.shown) {
      EXPECT_TRUE(WaitTrue(window.get(),
                           "$('#context-panel').is(':visible') &&"
                           " $('#btn-context').is(':visible')"));
      continue;
    }
    Testing::Pump(300);
    EXPECT_EQ(Eval(window.get(),
                   "$('#btn-context').is(':visible') + '|' +"
                   " $('#context-panel').is(':visible') + '|' +"
                   " $('#context-panel').text().indexOf(MessageBag.text_contextUnavailable)"),
              "false|false|-1");
    EXPECT_TRUE(stub_.Log().filter("/contexts").isEmpty()) << stub_.Log().join(u'\n').toStdString();
    if (c.address.isEmpty()) Screenshot(window.get(), "full-no-context-service");
  }
}

TEST_F(PageSetTest, FullViewAsksContextsOnlineDictionariesAndReports) {
  const QString base = stub_.BaseUrl();
  settings_["ContextEnabled"] = true;
  settings_["Autotranslate"] = false;
  settings_["OnlDicSystems"] = QJsonArray{QJsonObject{
      {"sourceLang", "lv"}, {"targetLang", "en"}, {"id", "onl-lv-en"}, {"url", base + "/onldic"}}};
  auto window = Open(kDefaultView, kFullPage);
  TypeInto(window.get(), "abols zals", Qt::Key_Return);
  EXPECT_TRUE(WaitFor([&] { return !CallsOf("getTranslations").isEmpty(); }));
  const QString report = "ReportUrl=" + base + "/report";
  ShowResult(window.get(), RenderPage(kTranslationPageXsl,
                                      QStringLiteral(LEXISCOPE_TRANSLATION_DATA "/main-order.xml"),
                                      {report, "OnlDicEnabled=false"}));
  // Usage examples come from the context service, without active content.
  EXPECT_TRUE(WaitTrue(window.get(),
                       "$('#context-panel .context-results').text()"
                       ".indexOf('example') > 0"));
  EXPECT_TRUE(
      stub_.Log()
          .filter("/contexts")
          .value(0)
          .contains(
              R"("query":{"appID":"ODX2026","search":"abols zals","langFrom":"1062","langTo":"1033","hash":"h4sh"})"))
      << stub_.Log().join(u'\n').toStdString();
  // The digest is of the text the request carries, as on the synonyms page.
  EXPECT_EQ(CallsOf("getHashValue"), QStringList{"abols zals"});
  Testing::Pump(200);
  Screenshot(window.get(), "full-contexts");

  // The online dictionary serves this direction: its block shows, and its answer goes to the
  // native transform.
  EXPECT_EQ(Eval(window.get(), "$('#onldic-block').is(':visible')"), "true");
  dispatcher_->Clear();
  ClickOn(window.get(), "#btn-enable-onldic");
  EXPECT_TRUE(WaitFor([&] { return !CallsOf("transformOnlDicResult").isEmpty(); }));
  EXPECT_TRUE(CallsOf("transformOnlDicResult").value(0).startsWith("%3Centries%20from%3D%221062"));
  EXPECT_EQ(CallsOf("changeSetting"), QStringList{"OnlDicEnabled|true|-1"});
  Eval(window.get(), "View.OnlDicTransformedStringRetrieved('<b>other</b>', 'other word'); true");
  EXPECT_EQ(Eval(window.get(), "$('#onldic-results').text()"), "");
  Eval(window.get(),
       "View.OnlDicTransformedStringRetrieved('<b>house</b><script>window.ran=1"
       "</script>', 'abols zals'); true");
  EXPECT_EQ(Eval(window.get(), "$('#onldic-results').html() + '|' + window.ran"),
            "<b>house</b>|undefined");

  // A report needs its text; then it is posted with the application's id.
  ShowResult(window.get(),
             RenderPage(kTranslationPageXsl,
                        QStringLiteral(LEXISCOPE_TRANSLATION_DATA "/reporttrans.xml"), {report}));
  ClickOn(window.get(), "#btn-report");
  EXPECT_TRUE(
      WaitTrue(window.get(), "$('#ud-report-status').text() === MessageBag.text_mandatoryField"));
  TypeIntoField(window.get(), "#new-translation-report", "apple");
  ClickOn(window.get(), "#btn-report");
  EXPECT_TRUE(
      WaitTrue(window.get(), "$('#ud-report-status').text() === MessageBag.text_reportSuccess"));
  EXPECT_TRUE(stub_.Log().filter("/report").value(0).contains(QString::fromUtf8(
      R"("form":{"appModule":"ODX2026","title":"report1062-1033","text":"it's → apple"})")))
      << stub_.Log().filter("/report").value(0).toStdString();
}

TEST_F(PageSetTest, CompactViewButtonsKeyboardAndMachineTranslation) {
  auto window = Open(kCompactView, kCompactRoot, {}, QSize(550, 360));
  EXPECT_TRUE(WaitTrue(window.get(), "View.systemsStatus === Status.Ready"));
  // The on-screen keyboard types at the caret.
  ClickOn(window.get(), "#btn-keyboard");
  EXPECT_TRUE(WaitTrue(window.get(), "$('#keyboard').is(':visible')"));
  ClickOn(window.get(), "#keyboard a[href=\"\u0101\"]");
  ClickOn(window.get(), "#keyboard a[href=\"b\"]");
  EXPECT_TRUE(WaitTrue(window.get(), QString::fromUtf8("$('#search-input').val() === 'āb'")));
  Screenshot(window.get(), "compact-keyboard");

  dispatcher_->Clear();
  ClickOn(window.get(), "#btn-reverse");
  EXPECT_TRUE(WaitFor([&] { return !CallsOf("setInputLanguage").isEmpty(); }));
  EXPECT_EQ(CallsOf("setInputLanguage").value(0), "1033|1062");
  Eval(window.get(), "View.toggleSpeaker(true); true");
  ClickOn(window.get(), "#btn-pronounce");
  ClickOn(window.get(), "#btn-pin");
  ClickOn(window.get(), "#btn-full");
  EXPECT_TRUE(WaitFor([&] { return !CallsOf("openFullView").isEmpty(); }));
  EXPECT_EQ(CallsOf("pronounceText"), QStringList{"%C4%81b"});
  EXPECT_EQ(CallsOf("pinApplication").size(), 1);
  EXPECT_EQ(CallsOf("openFullView"), QStringList{"1033-1062|%C4%81b"});

  // Not found: the compact view shows only the machine translation.
  Eval(window.get(), "View.translateText('1062-1033', 'two words', true); true");
  EXPECT_TRUE(
      WaitFor([&] { return CallsOf("getTranslations").contains("1062-1033|two%20words"); }));
  ShowResult(window.get(), "<div class='dic-message'>nothing</div>", false);
  EXPECT_TRUE(
      WaitTrue(window.get(), "$('#results .mt-translation').text() === 'a machine translation'"));
  EXPECT_EQ(Eval(window.get(), "$('#results .dic-message').length"), "0");
  // An empty result clears the panel and starts nothing.
  ShowResult(window.get(), "", false);
  EXPECT_EQ(Eval(window.get(), "$('#results').html()"), "");
}

TEST_F(PageSetTest, TextsFromTheNativeSideAreDecodedUnlessPiped) {
  auto window = Open(kDefaultView, kFullPage);
  struct Case {
    const char* call;
    const char* input;
    const char* lookup;
  };
  const Case cases[] = {
      {"View.translateText('1063-1033', 'a%0Ab%22c%5C')", "a\nb\"c\\", "1063-1033|a%0Ab%22c"},
      {"View.translateText(null, 'x%20y')", "x y", "1063-1033|x%20y"},
      {"View.translateText('', '100%', true)", "100%", "1063-1033|100%25"},
      // Handed over from outside with the detected source language only.
      {"View.translateText('1062', 'akmens', true)", "akmens", "1062-1033|akmens"},
  };
  for (const Case& c : cases) {
    dispatcher_->Clear();
    Eval(window.get(), QString::fromLatin1(c.call) + "; true");
    EXPECT_TRUE(WaitFor([&] { return !CallsOf("getTranslations").isEmpty(); })) << c.call;
    EXPECT_EQ(Eval(window.get(), "$('#search-input').val()"), c.input) << c.call;
    EXPECT_EQ(CallsOf("getTranslations").value(0), c.lookup) << c.call;
  }
  // A call that came before the start-up is carried out after it.
  dispatcher_->Clear();
  Eval(window.get(),
       "var early = new PendingView(); early.translateText('1062-1033', 'x%20y');"
       " replayPendingCalls(early, View); true");
  EXPECT_TRUE(WaitFor([&] { return !CallsOf("getTranslations").isEmpty(); }));
  EXPECT_EQ(CallsOf("getTranslations").value(0), "1062-1033|x%20y");
  // Piped text of more than two words opens the machine-translation page.
  dispatcher_->Clear();
  Eval(window.get(), "View.translateText('1062-1033', 'one two three', true); true");
  EXPECT_TRUE(WaitFor([&] { return !CallsOf("showMachineTranslatorPage").isEmpty(); }));
  EXPECT_EQ(CallsOf("showMachineTranslatorPage"), QStringList{"1062-1033|one%20two%20three|false"});
  EXPECT_TRUE(CallsOf("getTranslations").isEmpty());
}

// The name-day tile is never an empty box: on a day without names it says so.
TEST_F(PageSetTest, TheNameDayTileSaysWhenNobodyHasANameDay) {
  for (const char* names : {"-1", ""}) {
    SCOPED_TRACE(names);
    settings_["Holidays"] = QJsonObject{{"date", "2999-01-01"}, {"nameDay", names}};
    auto window = Open(kDefaultView, kDefaultRoot);
    EXPECT_TRUE(WaitTrue(window.get(), "$('#name-days').text() === MessageBag.text_noNameDays"));
    EXPECT_EQ(Eval(window.get(), "$('#tile-holidays #name-days').is(':visible')"), "true");
    if (*names) Screenshot(window.get(), "welcome-no-name-days");
  }
}

TEST_F(PageSetTest, WelcomePageRefreshesOldNameDaysAndARunningRecognition) {
  settings_["Holidays"] = QJsonObject{{"date", "2000-01-01"}, {"nameDay", "Old"}};
  settings_["OCRTextRecognitionStatus"] =
      QJsonObject{{"status", "recognizing"}, {"guid", "g-1"}, {"hash", "h"}};
  holidays_ = QString::fromUtf8(R"("Holidays":{"date":"2999-12-31","nameDay":"Jānis"})");
  auto window = Open(kDefaultView, kDefaultRoot);
  EXPECT_TRUE(WaitTrue(window.get(), "$('#name-days .names').length === 1"));
  EXPECT_EQ(Eval(window.get(), "$('#name-days .names').text()"), QString::fromUtf8("Jānis"));
  EXPECT_EQ(CallsOf("reloadHolidays").size(), 1);
  EXPECT_TRUE(WaitFor([&] { return !CallsOf("setOCRStatus").isEmpty(); }));
  EXPECT_EQ(
      CallsOf("setOCRStatus").value(0),
      R"({"status":"completed","guid":"g-1","hash":"h","result":"Recognised text of the picture\n"})");
  EXPECT_TRUE(
      stub_.Log().filter("/CheckProcess").value(0).contains(R"("query":{"processGuid":"g-1"})"));
  EXPECT_TRUE(WaitTrue(window.get(),
                       "$('#tile-ocr .tile-state img').attr('src') === 'Images/16_check.svg'"));
}

}  // namespace
}  // namespace Lexiscope
