// The service pages as a person uses them: feedback, synonyms, encyclopedia, templates and
// word forms in the real embedded engine, with the online services played by svcstub.
#include "lexiscope/pages/tests/page_set_fixture.h"

namespace Lexiscope {
namespace {

using Testing::PageWindow;
using Testing::WaitFor;

QUrl Page(const char* name) {
  return QUrl(QStringLiteral("lexiscope://default/") + QLatin1String(name));
}

class ServicePagesTest : public PageSetTest {
 protected:
  QStringList Requests(const QString& path) { return stub_.Log().filter(path); }
  // Puts a text with letters beyond ASCII into the search field, as an input method would,
  // and presses Enter there.
  void Enter(PageWindow* window, const QString& text) {
    ClickOn(window, "#search-input");
    Eval(window, "$('#search-input').val('" + text + "'); true");
    Testing::PressKey(window->View(), Qt::Key_Return);
  }
  // The engine's settings document with its context service switched on or off.
  void UseEngineSettings(bool contexts) {
    state_->SetContextEnabled(contexts);
    ReloadSettings();
  }
  // A screenshot once the window's frame has caught up with the page.
  static void Shot(PageWindow* window, const QString& name) {
    Testing::Pump(300);
    Screenshot(window, name);
  }
};

TEST_F(ServicePagesTest, EachServicePageStartsWithItsViewType) {
  const std::vector<std::pair<const char*, const char*>> pages = {
      {"dict.involve.html", "involve"},
      {"dict.synonyms.html", "synonyms"},
      {"dict.reference.html", "reference"},
      {"dict.templates.html", "template"},
      {"dict.grammar.html", "grammar"}};
  for (const auto& [name, viewType] : pages) {
    console_.clear();
    auto window = Open(kDefaultView, Page(name));
    EXPECT_EQ(Eval(window.get(), "ViewType"), viewType);
    EXPECT_TRUE(console_.isEmpty()) << name << ": " << console_.join(u'\n').toStdString();
    // A long text goes to machine translation, a short one to the full view.
    dispatcher_->Clear();
    Eval(window.get(), "View.translateText('1062-1033', '%20viens%20divi%20tr%C4%ABs%20'); true");
    Eval(window.get(), "View.translateText('1062-1033', 'm%C4%81ja'); true");
    Eval(window.get(), "View.translateText('1062-1033', ''); true");
    EXPECT_EQ(CallsOf("showMachineTranslatorPage"), QStringList{"|viens%20divi%20tr%C4%ABs|false"})
        << name;
    EXPECT_EQ(CallsOf("showTranslatorPage"), QStringList{"|m%C4%81ja"}) << name;
  }
}

TEST_F(ServicePagesTest, FeedbackNeedsACommentAndIsSentOnce) {
  auto window =
      Open(kDefaultView, Page("dict.involve.html"), "window.TimersOverride.errorMark = 800;");
  ClickOn(window.get(), "#involve-comment");
  Testing::PressKey(window->View(), Qt::Key_Return);
  Testing::PressKey(window->View(), Qt::Key_Return);
  ClickOn(window.get(), "#involve-send");
  EXPECT_TRUE(WaitTrue(window.get(), "$('#involve-comment').hasClass('field-error')"));
  EXPECT_TRUE(WaitTrue(window.get(), "!$('#involve-comment').hasClass('field-error')"));
  EXPECT_TRUE(Requests("/report").isEmpty());

  ClickOn(window.get(), "#involve-comment");
  Testing::PressKey(window->View(), Qt::Key_A, Qt::ControlModifier);
  Testing::TypeText(window->View(), "Works well");
  WaitForTyped(window.get(), "#involve-comment", "Works well");
  TypeIntoField(window.get(), "#involve-name", "Anna");
  TypeIntoField(window.get(), "#involve-email", "anna@example.org");
  ClickOn(window.get(), "#involve-send");
  EXPECT_TRUE(
      WaitTrue(window.get(), "$('#involve-status').text() === MessageBag.text_commentSuccess"));
  Shot(window.get(), "service-involve");
  ClickOn(window.get(), "#involve-send");
  Testing::Pump(300);
  const QStringList sent = Requests("/report");
  ASSERT_EQ(sent.size(), 1) << stub_.Log().join(u'\n').toStdString();
  EXPECT_TRUE(sent[0].contains(QString::fromUtf8(
      R"j("form":{"appModule":"ODX2026","title":"The program","text":"Works well; Anna (anna@example.org)","name":"Anna","email":"anna@example.org"})j")))
      << sent[0].toStdString();
}

TEST_F(ServicePagesTest, SynonymSearchesKeepAHistory) {
  UseEngineSettings(false);
  auto window = Open(kDefaultView, Page("dict.synonyms.html"));
  Enter(window.get(), QString::fromUtf8("māja"));
  EXPECT_TRUE(WaitTrue(window.get(), "$('#synonym-results li').length === 2"));
  EXPECT_TRUE(WaitTrue(window.get(), "$('#entry-list a[data-id]').length === 2"));
  EXPECT_EQ(Eval(window.get(), "String(window.ran)"), "undefined");
  Testing::PressKey(window->View(), Qt::Key_Return);  // the same text again
  Testing::Pump(300);
  EXPECT_EQ(Requests("/Synonyms.aspx").size(), 2);  // type 1 and the entry list, once
  EXPECT_TRUE(Requests("/Synonyms.aspx")
                  .filter("\"e\":\"1\"")
                  .value(0)
                  .contains(QString::fromUtf8(
                      R"("q":"māja","h":"h4sh","e":"1","lang":"1062","uilang":"1033")")))
      << Requests("/Synonyms.aspx").join(u'\n').toStdString();
  EXPECT_EQ(CallsOf("getHashValue").value(0), QString::fromUtf8("māja"));

  // An entry of the list searches with its id; back repeats without adding, a new word then
  // drops the forward entry.
  ClickOn(window.get(), "#entry-list a[data-id=\"18\"]");
  EXPECT_TRUE(WaitFor([&] { return Requests("id\":\"18").size() == 1; }));
  EXPECT_EQ(CallsOf("getHashValue").last(), QString::fromUtf8("mājas18"));
  Shot(window.get(), "service-synonyms");
  ClickOn(window.get(), "#btn-back");
  EXPECT_TRUE(WaitTrue(window.get(), "$('#search-input').val() === 'māja'"));
  EXPECT_EQ(Eval(window.get(), "View.history.entries.length + ':' + View.history.position"), "2:0");
  Enter(window.get(), "nams");
  EXPECT_TRUE(WaitTrue(window.get(),
                       "View.history.entries.map(function (e) { return e.text; }).join(',') + "
                       "':' + View.history.position === 'māja,nams:1'"))
      << Eval(window.get(), "JSON.stringify(View.history)").toStdString();
}

// With contexts on, a search also asks the context service; the switch turns them off through
// the settings native, and a letter of the index asks its entry list.
TEST_F(ServicePagesTest, SynonymContextsLettersAndTheirSwitch) {
  UseEngineSettings(true);
  auto window = Open(kDefaultView, Page("dict.synonyms.html"));
  Enter(window.get(), QString::fromUtf8("māja"));
  EXPECT_TRUE(WaitTrue(window.get(), "$('#context-panel').text().indexOf('example') >= 0"));
  EXPECT_TRUE(
      Requests("/contexts")
          .value(0)
          .contains(QString::fromUtf8(
              R"("query":{"appID":"ODX2026","search":"māja","langFrom":"1062","langTo":"1033","hash":"h4sh"})")))
      << Requests("/contexts").join(u'\n').toStdString();
  ClickOn(window.get(), "#context-switch");
  EXPECT_TRUE(WaitFor([&] { return !CallsOf("changeSetting").isEmpty(); }));
  EXPECT_EQ(CallsOf("changeSetting"), QStringList{"context|false|-1"});
  EXPECT_EQ(Eval(window.get(), "$('#context-panel').is(':visible')"), "false");

  ClickOn(window.get(), "#letter-index a:nth-child(2)");
  EXPECT_TRUE(WaitFor([&] { return Requests("\"page\":\"1\"").size() == 1; }))
      << stub_.Log().join(u'\n').toStdString();
  EXPECT_TRUE(Requests("\"page\":\"1\"")
                  .value(0)
                  .contains(QString::fromUtf8(R"("q":"Ā","h":"h4sh","e":"0")")))
      << Requests("\"page\":\"1\"").value(0).toStdString();
  EXPECT_EQ(CallsOf("getHashValue").last(), QString::fromUtf8("Ā"));
  EXPECT_EQ(Requests("/contexts").size(), 1);
}

TEST_F(ServicePagesTest, EncyclopediaShowsArticlesAndNotFound) {
  auto window = Open(kDefaultView, Page("dict.reference.html"));
  Enter(window.get(), QString::fromUtf8("Rīga"));
  EXPECT_TRUE(WaitTrue(window.get(), "$('#reference-article h2').text() === 'Rīga'"));
  EXPECT_EQ(Eval(window.get(), "$('#reference-article img').attr('src') || ''"), "");
  EXPECT_EQ(Eval(window.get(), "$('#reference-source').text()"),
            Eval(window.get(), "MessageBag.text_referenceSource"));
  Enter(window.get(), "nekas");
  EXPECT_TRUE(
      WaitTrue(window.get(), "$('#reference-article').text() === MessageBag.text_nothingFound"));
  EXPECT_TRUE(Requests("/getwiki")
                  .value(0)
                  .contains(QString::fromUtf8(R"("q":"Rīga","h":"h4sh","e":"1","lang":"1062")")))
      << Requests("/getwiki").join(u'\n').toStdString();
}

TEST_F(ServicePagesTest, TemplatesGroupByCategoryAndOpenWithTheNative) {
  const QString before =
      "window.ServicesOverride = { templateListUrl: '" + stub_.BaseUrl() + "/templates.xml' };";
  auto window = Open(kDefaultView, Page("dict.templates.html"), before);
  EXPECT_TRUE(WaitTrue(window.get(), "$('.template-category').length === 2"));
  EXPECT_EQ(Eval(window.get(),
                 "$('.template-category').map(function () { return $(this).attr('data-category') "
                 "+ '=' + $(this).find('img').attr('src'); }).get().join(' ')"),
            "Business_letters=" + stub_.BaseUrl() + "/img/letter.png CV=" + stub_.BaseUrl() +
                "/img/cv.png");
  ClickOn(window.get(), ".template-category[data-category=\"CV\"]");
  EXPECT_TRUE(WaitTrue(window.get(), "$('.template-item').length === 1"));
  ClickOn(window.get(), ".template-item");
  EXPECT_TRUE(WaitTrue(window.get(), "$('#template-preview img')[0].naturalWidth === 96"));
  EXPECT_EQ(Eval(window.get(), "$('#template-preview img').attr('src')"),
            stub_.BaseUrl() + "/img/cv.png");
  Shot(window.get(), "service-templates");
  ClickOn(window.get(), "#template-open");
  EXPECT_TRUE(WaitFor([&] { return !CallsOf("OpenTemplateWithSoft").isEmpty(); }));
  EXPECT_EQ(CallsOf("OpenTemplateWithSoft"),
            QStringList{"https://templates.example/t/Modern%20CV.dot"});
  Eval(window.get(), "$('.template-item').trigger('dblclick'); true");
  EXPECT_EQ(CallsOf("OpenTemplateWithSoft").size(), 2);
}

TEST_F(ServicePagesTest, TemplatesWithoutTheServiceShowTheConnectionError) {
  const QString before =
      "window.ServicesOverride = { templateListUrl: '" + stub_.BaseUrl() + "/missing.xml' };";
  auto window = Open(kDefaultView, Page("dict.templates.html"), before);
  EXPECT_TRUE(
      WaitTrue(window.get(), "$('#templates-status').text() === MessageBag.text_connectionError"));
}

TEST_F(ServicePagesTest, WordFormsAskTheNativeWithTheEncodedText) {
  auto window = Open(kDefaultView, Page("dict.grammar.html"));
  EXPECT_EQ(CallsOf("switchPreviewProfile"), QStringList{"gram"});
  EXPECT_EQ(CallsOf("setInputLanguage"), QStringList{"1062|"});
  Enter(window.get(), QString::fromUtf8("māja"));
  EXPECT_TRUE(WaitFor([&] { return !CallsOf("getInflection").isEmpty(); }));
  EXPECT_EQ(CallsOf("getInflection"), QStringList{"1062-1033|m%C4%81ja|"});
  Eval(window.get(),
       "View.inflectionRetrieved('<table id=\"forms\"><tr><td>mājas</td></tr></table>"
       "<div class=\"executable\">window.formsShown = 1;</div>'); true");
  EXPECT_EQ(Eval(window.get(), "$('#forms td').text() + window.formsShown"),
            QString::fromUtf8("mājas1"));
}

// An answer that begins with "@{{invalid}}" ends the job with the error text and an empty state.
TEST_F(ServicePagesTest, AnInvalidRecognitionEndsWithAnEmptyState) {
  auto window = Open(kDefaultView, Page("dict.ocr.html"));
  EXPECT_EQ(Eval(window.get(), "ViewType"), "ocr");
  Eval(window.get(),
       "View.setPicture(new File([new Uint8Array([137, 80, 78, 71])], 'skenēts.png', "
       "{type: 'image/png'})); true");
  EXPECT_EQ(CallsOf("getHashValue"), QStringList{"skents.png"});
  // The preview moves the buttons: click once it shows.
  EXPECT_TRUE(
      WaitTrue(window.get(), "$('#ocr-preview').is(':visible') || !!$('#ocr-status').text()"));
  ClickOn(window.get(), "#ocr-recognize");
  EXPECT_TRUE(WaitTrue(window.get(), "$('#ocr-status').text() === MessageBag.ocr_error_default"));
  EXPECT_EQ(CallsOf("setOCRStatus"),
            (QStringList{R"({"status":"starting","hash":"h4sh"})",
                         R"({"status":"recognizing","guid":"g-invalid","hash":"h4sh"})", "{}"}));
  EXPECT_EQ(Requests("/CheckProcess").size(), 1);
  EXPECT_TRUE(Requests("/StartProcess").size() == 1);
  Shot(window.get(), "service-ocr");
}

// "@{{processing}}" twice, then the text: it shows editable, edits are kept in the state, and
// Translate hands it on encoded.
TEST_F(ServicePagesTest, ARecognitionPollsUntilItsTextComes) {
  settings_["OcrAPIUrl"] = stub_.BaseUrl() + "/ocr";
  auto window = Open(kDefaultView, Page("dict.ocr.html"));
  Eval(window.get(),
       "View.setPicture(new File([new Uint8Array([137, 80, 78, 71])], 'scan.png', "
       "{type: 'image/png'})); true");
  EXPECT_TRUE(WaitTrue(window.get(), "$('#ocr-preview').is(':visible')"));
  ClickOn(window.get(), "#ocr-recognize");
  EXPECT_TRUE(WaitTrue(window.get(), "$('#ocr-result').is(':visible')"));
  EXPECT_EQ(Eval(window.get(), "$('#ocr-result').val()"), "Recognised text of the picture\n");
  EXPECT_EQ(Requests("/ocr/CheckProcess").size(), 3);
  EXPECT_TRUE(Requests("/ocr/CheckProcess").value(0).contains(R"("processGuid":"g-text")"));
  EXPECT_EQ(
      CallsOf("setOCRStatus").last(),
      R"({"status":"completed","guid":"g-text","hash":"h4sh","result":"Recognised text of the picture\n"})");
  Shot(window.get(), "service-ocr-text");

  ClickOn(window.get(), "#ocr-result");
  Testing::PressKey(window->View(), Qt::Key_End, Qt::ControlModifier);
  Testing::TypeText(window->View(), "& more");
  WaitForTyped(window.get(), "#ocr-result", "& more");
  EXPECT_TRUE(WaitFor([&] { return CallsOf("setOCRStatus").last().contains("\\n& more\""); }))
      << CallsOf("setOCRStatus").last().toStdString();
  ClickOn(window.get(), "#ocr-translate");
  EXPECT_TRUE(WaitFor([&] { return !CallsOf("showMachineTranslatorPage").isEmpty(); }));
  EXPECT_EQ(CallsOf("showMachineTranslatorPage"),
            QStringList{"1062-1033|Recognised%20text%20of%20the%20picture%0A%26%20more|false"});
  ClickOn(window.get(), "#ocr-new");
  EXPECT_TRUE(WaitFor([&] { return CallsOf("setOCRStatus").last() == "{}"; }));
  EXPECT_EQ(Eval(window.get(), "$('#ocr-result').is(':visible')"), "false");
}

// Upload, "translating", then "completed" with a relative address: the download link hands
// the absolute address and its decoded form to the native; cancel hands over "{}".
TEST_F(ServicePagesTest, ADocumentIsUploadedPolledAndDownloaded) {
  settings_["DocumentTranslation"] = true;
  auto window = Open(kDefaultView, Page("dict.mt.html"), "window.TimersOverride.progress = 50;");
  EXPECT_TRUE(WaitTrue(window.get(), "View.mtReady && $('#mt-document').is(':visible')"));
  Eval(window.get(),
       "View.uploadDocument(new File([new Uint8Array([80, 75, 3, 4])], 'letter.docx')); true");
  EXPECT_TRUE(WaitTrue(window.get(), "$('#mt-download').is(':visible')"));
  const QStringList uploads = Requests("UPLOAD DOC");
  ASSERT_EQ(uploads.size(), 1);
  EXPECT_TRUE(uploads[0].contains(R"("method":"POST")")) << uploads[0].toStdString();
  EXPECT_EQ(Requests("\"docid\":\"d-21\"").size(), 2);
  const QString state = R"({"docid":"d-21","filename":"letter.docx","wordcount":"120",)"
                        R"("filesize":"2048","status":"%1","preview":"<p>Dear <b>friend</b></p>)"
                        R"(<img src=x onerror=\"window.ran=1\">"})";
  EXPECT_EQ(CallsOf("setDocumentStatus"),
            (QStringList{state.arg("translating"), state.arg("completed")}));
  // The service's preview is shown only sanitized.
  EXPECT_EQ(Eval(window.get(), "$('#mt-preview b').text() + String(window.ran)"),
            "friendundefined");
  EXPECT_EQ(Eval(window.get(), "$('#mt-download').text()"), "letter.docx");
  Shot(window.get(), "service-mt-document");
  ClickOn(window.get(), "#mt-download");
  EXPECT_TRUE(WaitFor([&] { return !CallsOf("downloadFile").isEmpty(); }));
  const QString address =
      stub_.BaseUrl() + "/Download.aspx?id=21&filename=letter%20lv.docx&fileExt=docx";
  EXPECT_EQ(CallsOf("downloadFile"),
            QStringList{address + "|" + stub_.BaseUrl() +
                        "/Download.aspx?id=21&filename=letter lv.docx&fileExt=docx"});
  ClickOn(window.get(), "#mt-cancel");
  EXPECT_TRUE(WaitFor([&] { return CallsOf("setDocumentStatus").last() == "{}"; }));
  EXPECT_EQ(Eval(window.get(), "$('#mt-download').is(':visible')"), "false");
}

// A file chosen before the service's systems are listed waits for them, then goes up; when no
// system comes, the user is told that the upload failed.
TEST_F(ServicePagesTest, ADocumentChosenBeforeTheSystemsWaitsForThem) {
  settings_["DocumentTranslation"] = true;
  struct Case {
    const char* systems;
    bool uploaded;
  };
  for (const Case& c : {Case{"/slow/GetSystems.aspx", true}, Case{"/missing", false}}) {
    SCOPED_TRACE(c.systems);
    stub_.ClearLog();
    auto window = Open(kDefaultView, Page("dict.mt.html"),
                       QStringLiteral("window.ServicesOverride = { mtSystems: '%1' };"
                                      "window.TimersOverride = { progress: 50 };")
                           .arg(QLatin1String(c.systems)));
    EXPECT_TRUE(WaitTrue(window.get(), "$('#mt-document').is(':visible')"));
    if (c.uploaded) EXPECT_EQ(Eval(window.get(), "View.mtReady"), "false");
    Eval(window.get(),
         "View.uploadDocument(new File([new Uint8Array([80, 75])], 'early.docx')); true");
    if (c.uploaded) {
      EXPECT_TRUE(WaitTrue(window.get(), "$('#mt-download').is(':visible')"));
      EXPECT_EQ(Requests("UPLOAD DOC").size(), 1);
    } else {
      EXPECT_TRUE(
          WaitTrue(window.get(), "$('#mt-doc-status').text() === MessageBag.text_uploadError"));
      EXPECT_TRUE(Requests("UPLOAD DOC").isEmpty());
    }
  }
}

// The text tile opens the page with an empty text, which waits for the systems list: what the
// user types meanwhile is kept and is what gets translated; a text handed over still fills it.
TEST_F(ServicePagesTest, TextTypedBeforeTheSystemsListIsKept) {
  auto window = Open(kDefaultView, Page("dict.mt.html"),
                     "window.ServicesOverride = { mtSystems: '/slow/GetSystems.aspx' };");
  Eval(window.get(), "View.translateText('1062-1033', ''); true");
  TypeIntoField(window.get(), "#mt-source", "good day");
  EXPECT_TRUE(WaitTrue(window.get(), "View.mtReady"));
  // A timer of the same delay set now fires after the waiting hand-over's last retry.
  Eval(window.get(), "setTimeout(function () { window.retried = true; }, Timers.viewReady); true");
  EXPECT_TRUE(WaitTrue(window.get(), "window.retried === true"));
  EXPECT_EQ(Eval(window.get(), "$('#mt-source').val()"), "good day");
  ClickOn(window.get(), "#mt-translate");
  EXPECT_TRUE(WaitTrue(window.get(), "$('#mt-result').text() !== ''"));
  EXPECT_EQ(Requests("getTranslation.aspx").filter("\"text\":\"good day\"").size(), 1)
      << stub_.Log().join(u'\n').toStdString();
  Eval(window.get(), "View.translateText('1062-1033', 'labr%C4%ABt'); true");
  EXPECT_EQ(Eval(window.get(), "$('#mt-source').val()"), QString::fromUtf8("labrīt"));
}

// Without a word limit from the service there is no document mode, whatever the settings say.
TEST_F(ServicePagesTest, WithoutAWordLimitTheTextModeStays) {
  settings_["DocumentTranslation"] = true;
  auto window = Open(kDefaultView, Page("dict.mt.html"),
                     "window.ServicesOverride = { mtWordLimit: '/missing' };");
  EXPECT_TRUE(WaitFor([&] { return !Requests("/missing").isEmpty(); }));
  EXPECT_TRUE(WaitTrue(window.get(), "View.mtReady && $('#mt-text').is(':visible')"));
  Testing::Pump(100);
  EXPECT_EQ(Eval(window.get(),
                 "View.wordLimit + ':' + $('#mt-doc-mode').is(':visible') + ':' + "
                 "$('#mt-document').is(':visible')"),
            "0:false:false");
}

TEST_F(ServicePagesTest, MachineTranslationOfATextAndAnOversizedDocument) {
  auto window = Open(kDefaultView, Page("dict.mt.html"));
  EXPECT_TRUE(WaitTrue(window.get(), "View.mtReady && $('#mt-system option').length === 3"));
  EXPECT_EQ(CallsOf("setInputLanguage").value(0), "1062|1033");
  Eval(window.get(), "View.translateText('1062-1033', 'labr%C4%ABt'); true");
  EXPECT_TRUE(WaitTrue(window.get(), "$('#mt-result').text() === 'a machine translation'"));
  EXPECT_TRUE(WaitFor([&] { return !CallsOf("getTranslations").isEmpty(); }));
  EXPECT_EQ(CallsOf("getTranslations"), QStringList{"1062-1033|labr%C4%ABt"});
  Eval(window.get(), "View.translationsRetrieved('<p>x</p>', true); true");
  EXPECT_EQ(CallsOf("showTranslatorPage"), QStringList{"1062-1033|labr%C4%ABt"});
  ClickOn(window.get(), "#mt-copy");
  EXPECT_TRUE(WaitFor([&] { return !CallsOf("processEvent").isEmpty(); }));
  EXPECT_EQ(CallsOf("processEvent"), QStringList{"copy|a machine translation"});
  Shot(window.get(), "service-mt-text");

  // Document mode: the word limit came, so it can be chosen; an oversized file is refused.
  ClickOn(window.get(), "#mt-doc-mode");
  EXPECT_TRUE(WaitTrue(window.get(), "$('#mt-document').is(':visible')"));
  Eval(window.get(),
       "View.uploadDocument(new File([new Uint8Array(1024 * 1024 * 15 + 1)], 'big.docx')); true");
  EXPECT_EQ(Eval(window.get(), "$('#mt-doc-status').text() === MessageBag.text_sizeError"), "true");
  EXPECT_TRUE(stub_.Log().filter("UPLOAD").isEmpty());
  EXPECT_TRUE(CallsOf("setDocumentStatus").isEmpty());
}

}  // namespace
}  // namespace Lexiscope

namespace Lexiscope {
namespace {

// Known ways past HTML sanitizers. "ACT" stands for what a hostile answer wants: to leave a
// mark and to download a file through a native.
const char* const kHostilePayloads[] = {
    // Parsed twice, the noscript text becomes a live image.
    R"p(<noscript><p title="</noscript><img src=x onerror=ACT>">)p",
    R"p(<svg><a><animate attributeName="href" values="javascript:ACT"/>)p"
    R"p(<text x="20" y="20">svg animate</text></a></svg>)p",
    R"p(<svg><a><set attributeName="href" to="javascript:ACT"/>)p"
    R"p(<text x="20" y="20">svg set</text></a></svg>)p",
    R"p(<math><mtext><table><mglyph><style><img src=x onerror=ACT></style></mglyph></table>)p"
    R"p(</mtext></math>)p",
    R"p(<form><math><mtext></form><form><mglyph><style></math><img src onerror=ACT>)p",
    R"p(<svg></p><style><a id="</style><img src=1 onerror=ACT>">)p",
    R"p(<math><maction actiontype="statusline" xlink:href="javascript:ACT">math</maction></math>)p",
    R"p(<template><img src=x onerror=ACT></template>)p"
    R"p(<div><template shadowroot="open"><img src=x onerror=ACT></template></div>)p",
    R"p(<a href="javascript:ACT">js</a><a href=" &#x09;jAvAsCrIpT&colon;ACT">js2</a>)p",
    R"p(<a href="data:text/html,<script>ACT</script>">data</a>)p"
    R"p(<object data="data:text/html,<script>ACT</script>"></object>)p"
    R"p(<embed src="data:text/html,<script>ACT</script>">)p",
    R"p(<style>@import url("javascript:ACT");</style>)p"
    R"p(<div style="background:url(javascript:ACT)">style</div>)p",
    R"p(<iframe srcdoc="<script>ACT</script>"></iframe><iframe src="javascript:ACT"></iframe>)p",
    R"p(<frameset><frame src="javascript:ACT"></frameset>)p",
    R"p(<script>ACT</script><img src=x onerror=ACT><details open ontoggle=ACT>)p"
    R"p(<input autofocus onfocus=ACT><body onload=ACT>)p",
    R"p(<a href="https://example.invalid/" onclick="ACT">web</a>)p",
    R"p(<base href="javascript:ACT//"><meta http-equiv="refresh" content="0;url=javascript:ACT">)p"
    R"p(<a href="rel">relative</a>)p",
    R"p(<img name=getElementById><form id=x name=body><img src=x onerror=ACT></form>)p",
};

// Installs a stand-in for the services' requests that answers with the payload at hand, and
// a runner that feeds every payload through the view's own code, then clicks, points at and
// focuses everything the view shows, one payload at a time.
QString PayloadRunner(const QString& drive, const QString& containers) {
  QJsonArray payloads;
  int index = 0;
  for (const char* payload : kHostilePayloads) {
    const QString act = QStringLiteral(
                            "top.pwned=(top.pwned||'')+'%1;';"
                            "top.dict.minimal.downloadFile('https://x.invalid/a.pdf','a.pdf')")
                            .arg(index++);
    payloads.append(QString::fromUtf8(payload).replace(QLatin1String("ACT"), act));
  }
  return QStringLiteral(R"js(
      (function () {
        var payloads = %1;
        window.answerFor = window.answerFor || function (options, payload) { return payload; };
        $.ajax = function (options) {
          return $.Deferred().resolve(window.answerFor(options, window.payload)).promise();
        };
        var drive = %2;
        function poke(element) {
          ["mouseover", "click"].forEach(function (type) {
            element.dispatchEvent(new MouseEvent(type, {bubbles: true, cancelable: true}));
          });
          if (element.focus) element.focus();
        }
        window.payloadErrors = [];
        (async function () {
          for (var i = 0; i < payloads.length; i++) {
            window.payload = payloads[i];
            try {
              drive(payloads[i]);
              document.querySelectorAll(%3).forEach(poke);
            } catch (e) {
              window.payloadErrors.push(i + ': ' + e);
            }
            await new Promise(function (done) { setTimeout(done, 80); });
          }
          window.payloadsDone = true;
        })();
        return true;
      })())js")
      .arg(QString::fromUtf8(QJsonDocument(payloads).toJson(QJsonDocument::Compact)), drive,
           "'" + containers + "'");
}

class HostileServiceAnswers : public ServicePagesTest {};

// Every view that shows a service's HTML, with what starts it and where the HTML goes.
TEST_F(HostileServiceAnswers, RunNoScriptAndReachNoNative) {
  struct View {
    const char* page;
    const char* setup;
    const char* drive;
    const char* containers;
  };
  const View views[] = {
      {"dict.full.html",
       "$('#results').show().append(\"<div id='qdr-status'></div><div id='qdr-results'></div>"
       "<div id='onldic-status'></div><div id='onldic-results'></div>\");",
       "function (payload) { View.currentSearch = 'x'; View.currentDirectionFrom = '1062';"
       " View.currentDirectionTo = '1033'; View.requestContexts();"
       " View.getQDRTranslations('https://x.invalid/qdr', 'x', 1062, 1033, '1033', 'h');"
       " View.OnlDicTransformedStringRetrieved(payload); }",
       "#context-panel *, #qdr-results *, #onldic-results *"},
      {"dict.synonyms.html", "",
       "function () { View.lastSearch = 'x'; View.request('x', 1, {}, 'h');"
       " View.request('x', 0, {}, 'h'); View.requestContexts({text: 'x', id: ''}, 'h'); }",
       "#synonym-results *, #entry-list *, #context-panel *"},
      {"dict.reference.html", "",
       "function () { var entry = {text: 'x', id: ''}; View.lastSearch = 'x';"
       " View.request(entry, 1, 'h', $('#reference-article'));"
       " View.request(entry, 0, 'h', $('#reference-related')); }",
       "#reference-article *, #reference-related *"},
      // The document preview comes inside the upload's JSON answer.
      {"dict.mt.html",
       "window.answerFor = function (options, payload) { return JSON.stringify({docid: 'd',"
       " filename: 'a.docx', wordcount: '1', filesize: '1', preview: payload}); };",
       "function () { View.mtReady = true; View.jobStarting = false; View.wordLimit = 1e9;"
       " View.chosenSystem = function () { return {id: 's'}; };"
       " View.pollDocument = function () {};"
       " View.uploadDocument(new File(['x'], 'a.docx')); }",
       "#mt-preview *"},
  };
  settings_["ContextEnabled"] = true;
  settings_["DocumentTranslation"] = true;
  for (const View& view : views) {
    SCOPED_TRACE(view.page);
    auto window = Open(kDefaultView, Page(view.page));
    dispatcher_->Clear();
    Eval(window.get(), QString::fromUtf8(view.setup) + "true");
    Eval(window.get(),
         PayloadRunner(QString::fromUtf8(view.drive), QString::fromUtf8(view.containers)));
    EXPECT_TRUE(WaitTrue(window.get(), "window.payloadsDone === true", 30000))
        << Eval(window.get(), "String(window.payloadErrors)").toStdString();
    EXPECT_EQ(Eval(window.get(), "window.payloadErrors.join('; ')"), "");
    Testing::Pump(500);
    EXPECT_EQ(Eval(window.get(), "String(window.pwned)"), "undefined");
    EXPECT_TRUE(CallsOf("downloadFile").isEmpty());
    EXPECT_TRUE(CallsOf("openLink").isEmpty());
    EXPECT_EQ(window->Page()->url(), Page(view.page));
  }
}

// The cleaned answer keeps what the services send: text, its markup and web links.
TEST_F(HostileServiceAnswers, CleanedAnswersKeepTheirTextMarkupAndLinks) {
  auto window = Open(kDefaultView, kFullPage);
  const QString shown = Eval(window.get(), R"js(
      (function () {
        var d = document.createElement('div');
        var shown = showServiceHtml(d, '<p class="c">An <b>example</b> <a href="https://e.invalid/a"' +
            ' onclick="x()">link</a><a href="javascript:x()">j</a><img src="https://e.invalid/i.png">' +
            '<script>x()</script></p>', 'contexts');
        var entries = document.createElement('div');
        showServiceHtml(entries, '<ul><li><a href="#" data-id="7" data-x="1">m</a></li></ul>',
                        'entries');
        return [shown, d.innerHTML, entries.innerHTML,
                showServiceHtml(d, '  <script>x()</script> ', 'contexts'),
                showServiceHtml(d, '<b>t</b>', 'unknown kind'), d.innerHTML].join('|');
      })())js");
  EXPECT_EQ(shown,
            "true|<p class=\"c\">An <b>example</b> <a href=\"https://e.invalid/a\">link</a>"
            "<a>j</a></p>|<ul><li><a data-id=\"7\" href=\"#\">m</a></li></ul>|false|false|");
}

// Addresses that pass a look at their beginning but not the browser's parser (the engine
// blanks the window for them without asking), and other places a click must not go.
const char* const kBadLinkAddresses[] = {
    "http:javascript:void(0)",
    "https:",
    "http://[::1/",
    "http://%zz/",
    "http://127.0.0.1:99999/",
    "http://",
    " \tjava\nscript:ACT",
    "javascript://%0aACT",
    "//example.invalid/relative-to-the-page",
    "lexiscope://default/dict.settings.html",
    "data:text/html,<script>ACT</script>",
    "mailto:",
};

QString JsonArguments(const QJsonArray& array) {
  return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// Every answer kind that may hold links, through each view's own code: each bad link stays its
// text; a real click on it leaves the window on its page, and a good link after it still goes
// to the user's browser.
TEST_F(HostileServiceAnswers, LinksThatDoNotParseStayTextAndTheWindowStaysOnItsPage) {
  struct View {
    const char* page;
    const char* setup;
    const char* drive;
    const char* containers;
    int shown;  // how many of the containers show the answer
  };
  const View views[] = {
      {"dict.full.html",
       "$('#results').show().append(\"<div id='qdr-status'></div><div id='qdr-results'></div>"
       "<div id='onldic-status'></div><div id='onldic-results'></div>\");",
       "function (payload) { View.currentSearch = 'x'; View.currentDirectionFrom = '1062';"
       " View.currentDirectionTo = '1033'; View.requestContexts();"
       " View.getQDRTranslations('https://x.invalid/qdr', 'x', 1062, 1033, '1033', 'h');"
       " View.OnlDicTransformedStringRetrieved(payload); }",
       "#context-panel, #qdr-results, #onldic-results", 3},
      {"dict.synonyms.html", "",
       "function () { View.lastSearch = 'x'; View.request('x', 1, {}, 'h');"
       " View.request('x', 0, {}, 'h'); View.requestContexts({text: 'x', id: ''}, 'h'); }",
       "#synonym-results, #entry-list, #context-panel", 3},
      {"dict.reference.html", "",
       "function () { var entry = {text: 'x', id: ''}; View.lastSearch = 'x';"
       " View.request(entry, 1, 'h', $('#reference-article'));"
       " View.request(entry, 0, 'h', $('#reference-related')); }",
       "#reference-article, #reference-related", 2},
  };
  const QString good = QStringLiteral("https://example.invalid/good");
  QString payload;
  for (size_t i = 0; i < std::size(kBadLinkAddresses); ++i) {
    payload += QStringLiteral("<p><a class=\"bad\" href=\"%2\">bad link %1</a></p>")
                   .arg(i)
                   .arg(QString::fromUtf8(kBadLinkAddresses[i])
                            .replace(QLatin1String("ACT"), QLatin1String("top.pwned=1"))
                            .toHtmlEscaped());
  }
  payload += "<p><a class=\"good\" href=\"" + good + "\">good link</a></p>";
  const int count = static_cast<int>(std::size(kBadLinkAddresses));
  settings_["ContextEnabled"] = true;
  for (const View& view : views) {
    SCOPED_TRACE(view.page);
    auto window = Open(kDefaultView, Page(view.page), {}, QSize(900, 2000));
    Eval(window.get(), QString::fromUtf8(view.setup) + "true");
    Eval(window.get(), QStringLiteral("$.ajax = function () { return $.Deferred().resolve(%1[0])"
                                      ".promise(); }; (%2)(%1[0]); true")
                           .arg(JsonArguments(QJsonArray{payload}), QString::fromUtf8(view.drive)));
    const QString bad =
        QStringLiteral("$(%1).find('a.bad')")
            .arg(JsonArguments(QJsonArray{QString::fromUtf8(view.containers)}).mid(1).chopped(1));
    ASSERT_TRUE(WaitTrue(window.get(), bad + ".length === " + QString::number(count * view.shown)))
        << Eval(window.get(), bad + ".length").toStdString();
    // Each stays its text, with no address to follow.
    EXPECT_EQ(Eval(window.get(), bad + ".filter('[href]').map(function () {"
                                       " return this.getAttribute('href'); }).get().join(' | ')"),
              "");
    EXPECT_EQ(Eval(window.get(), bad + ".first().text()"), "bad link 0");
    Eval(window.get(), bad + ".each(function (i) { this.id = 'bad-' + i; }); true");
    for (int i = 0; i < count * view.shown; ++i) {
      const QString id = "#bad-" + QString::number(i);
      Eval(window.get(), "document.querySelector('" + id + "').scrollIntoView(); true");
      ClickOn(window.get(), id);
    }
    shell_->ClearLines();
    Eval(window.get(), "document.querySelector('a.good').scrollIntoView(); true");
    ClickOn(window.get(), "a.good");
    EXPECT_TRUE(WaitFor([&] {
      const auto lines = shell_->Lines();
      return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(good.toStdString()) != std::string::npos;
      });
    })) << "the good link after the bad ones did not open";
    EXPECT_EQ(window->Page()->url(), Page(view.page));
    EXPECT_EQ(Eval(window.get(), "View.status"), "2");
    EXPECT_EQ(Eval(window.get(), "String(window.pwned)"), "undefined");
    Screenshot(window.get(), QStringLiteral("bad-links-") + QString::fromUtf8(view.page));
  }
}

}  // namespace
}  // namespace Lexiscope
