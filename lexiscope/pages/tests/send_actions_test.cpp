// Every action that sends something to an online service, with no service, a failing one and a
// working one: what the page says must be what happened, and nothing goes to the page's own
// address.
#include "lexiscope/pages/tests/page_set_fixture.h"

namespace Lexiscope {
namespace {

using Testing::PageWindow;
using Testing::WaitFor;

enum class Service { kNone, kOwnPage, kScript, kFailing, kWorking };

const char* Name(Service s) {
  switch (s) {
    case Service::kNone:
      return "none";
    case Service::kOwnPage:
      return "own page";
    case Service::kScript:
      return "script address";
    case Service::kFailing:
      return "failing";
    case Service::kWorking:
      return "working";
  }
  return "?";
}

class SendActionsTest : public PageSetTest {
 protected:
  // The service's base address: the failing one answers with server errors (routes.tsv).
  QString Base(Service s) const {
    switch (s) {
      case Service::kNone:
        return {};
      case Service::kOwnPage:
        return QStringLiteral("lexiscope://default/");
      case Service::kScript:
        return QStringLiteral("javascript:alert(1)//");
      case Service::kFailing:
        return stub_.BaseUrl() + "/failing";
      case Service::kWorking:
        return stub_.BaseUrl();
    }
    return {};
  }
  // The requests that reached the stand-in service under one of the paths, failing or not.
  QStringList ServiceRequests(std::initializer_list<const char*> paths) const {
    QStringList out;
    for (const QString& line : stub_.Log()) {
      for (const char* path : paths) {
        if (line.contains(QLatin1String(path))) {
          out << line;
          break;
        }
      }
    }
    return out;
  }
  QStringList ReportRequests() const { return ServiceRequests({"/report"}); }
  QStringList MachineTranslationRequests() const {
    return ServiceRequests({"/getTranslation", "AjaxActions", "GetSystems", "GetWordLimit"});
  }
  static QUrl Page(const char* name) {
    return QUrl(QStringLiteral("lexiscope://default/") + QLatin1String(name));
  }
  static void Type(PageWindow* window, const QString& text) {
    Testing::TypeText(window->View(), text);
  }
};

// The report form of a lookup result, and the feedback page.
TEST_F(SendActionsTest, ReportsSayWhatHappened) {
  struct Case {
    Service service;
    const char* message;  // the MessageBag key the status shows
    int requests;
  };
  const Case cases[] = {
      {Service::kNone, "text_serviceNotSetUp", 0},   {Service::kOwnPage, "text_serviceNotSetUp", 0},
      {Service::kScript, "text_serviceNotSetUp", 0}, {Service::kFailing, "text_reportFailed", 1},
      {Service::kWorking, "text_reportSuccess", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Name(c.service));
    stub_.ClearLog();
    const QString report = c.service == Service::kNone ? QString() : Base(c.service) + "/report";
    auto full = Open(kDefaultView, kFullPage);
    ShowResult(full.get(),
               RenderPage(381, QStringLiteral(LEXISCOPE_TRANSLATION_DATA "/reporttrans.xml"),
                          {"ReportUrl=" + report}));
    ClickOn(full.get(), "#new-translation-report");
    Type(full.get(), "apple");
    ClickOn(full.get(), "#btn-report");
    EXPECT_TRUE(WaitTrue(full.get(), QStringLiteral("$('#ud-report-status').text() === "
                                                    "MessageBag.%1")
                                         .arg(QLatin1String(c.message))))
        << Eval(full.get(), "$('#ud-report-status').text()").toStdString();
    EXPECT_EQ(ReportRequests().size(), c.requests) << ReportRequests().join(u'\n').toStdString();
    if (c.service == Service::kWorking) {
      Testing::Pump(300);
      Screenshot(full.get(), "send-report-working");
    }
    full.reset();

    // Feedback: the same service address, from the settings document.
    const char* feedback = c.service == Service::kWorking ? "text_commentSuccess" : c.message;
    stub_.ClearLog();
    settings_["ReportUrl"] = report;
    auto involve = Open(kDefaultView, Page("dict.involve.html"));
    ClickOn(involve.get(), "#involve-comment");
    Type(involve.get(), "Works well");
    ClickOn(involve.get(), "#involve-send");
    EXPECT_TRUE(
        WaitTrue(involve.get(), QStringLiteral("$('#involve-status').text() === MessageBag.%1")
                                    .arg(QLatin1String(feedback))))
        << Eval(involve.get(), "$('#involve-status').text()").toStdString();
    // Without a service the button is not offered as working.
    EXPECT_EQ(Eval(involve.get(), "$('#involve-send').prop('disabled')"),
              c.requests ? "false" : "true");
    EXPECT_EQ(ReportRequests().size(), c.requests) << ReportRequests().join(u'\n').toStdString();
    if (c.service == Service::kNone) {
      Testing::Pump(300);
      Screenshot(involve.get(), "send-feedback-none");
    }
  }
}

// Machine translation of a text and of a document.
TEST_F(SendActionsTest, MachineTranslationSaysWhatHappened) {
  struct Case {
    Service service;
    const char* afterTranslate;  // true once the text's translation has ended
    const char* afterUpload;     // true once the document's upload has ended
    int requests;
  };
  const Case cases[] = {
      {Service::kNone,
       "$('#mt-status').text() === MessageBag.text_serviceNotSetUp && "
       "$('#mt-translate').prop('disabled') && $('#mt-system').prop('disabled') && "
       "$('#mt-result').text() === ''",
       "!$('#mt-doc-mode').is(':visible') && !$('#mt-document').is(':visible')", 0},
      {Service::kOwnPage,
       "$('#mt-status').text() === MessageBag.text_serviceNotSetUp && "
       "$('#mt-translate').prop('disabled') && $('#mt-result').text() === ''",
       "!$('#mt-doc-mode').is(':visible') && !$('#mt-document').is(':visible')", 0},
      {Service::kFailing, "$('#mt-result').text() === MessageBag.text_connectionError",
       "$('#mt-doc-status').text() === MessageBag.text_uploadError && "
       "!$('#mt-download').is(':visible')",
       4},
      {Service::kWorking, "$('#mt-result').text() === 'a machine translation'",
       "$('#mt-download').is(':visible')", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Name(c.service));
    stub_.ClearLog();
    settings_["MTUrl"] = Base(c.service);
    settings_["DocumentTranslation"] = false;
    auto window = Open(kDefaultView, Page("dict.mt.html"), "window.TimersOverride.progress = 50;");
    EXPECT_TRUE(WaitTrue(window.get(), "View.mtReady"));
    ClickOn(window.get(), "#mt-source");
    Type(window.get(), "good day");
    ClickOn(window.get(), "#mt-translate");
    EXPECT_TRUE(WaitTrue(window.get(), c.afterTranslate))
        << Eval(window.get(), "$('#mt-status').text() + '|' + $('#mt-result').text()")
               .toStdString();
    if (c.service == Service::kNone) {
      Testing::Pump(300);
      Screenshot(window.get(), "send-mt-none");
    }

    // The document mode is offered only when the service gave its word limit.
    if (c.requests != 0) {
      EXPECT_TRUE(WaitTrue(window.get(), "$('#mt-doc-mode').is(':visible')"));
      ClickOn(window.get(), "#mt-doc-mode");
      EXPECT_TRUE(WaitTrue(window.get(), "$('#mt-document').is(':visible')"));
      Eval(window.get(),
           "View.uploadDocument(new File([new Uint8Array([80, 75, 3, 4])], 'letter.docx')); "
           "true");
    }
    EXPECT_TRUE(WaitTrue(window.get(), c.afterUpload))
        << Eval(window.get(), "$('#mt-doc-status').text()").toStdString();
    // Systems, word limit, text and upload; a working service is then polled.
    if (c.requests >= 0) {
      EXPECT_EQ(MachineTranslationRequests().size(), c.requests)
          << MachineTranslationRequests().join(u'\n').toStdString();
    }
    if (c.service == Service::kFailing) {
      Testing::Pump(300);
      Screenshot(window.get(), "send-mt-failing");
    }
  }
}

// Text recognition of a picture: without a service the page says so from the start, keeps
// saying it after Recognise, and sends nothing to its own address.
TEST_F(SendActionsTest, TextRecognitionSaysWhatHappened) {
  struct Case {
    Service service;
    const char* status;  // the MessageBag key the status shows after Recognise
    bool usable;         // Recognise can be pressed
    int requests;
  };
  const Case cases[] = {
      {Service::kNone, "text_serviceNotSetUp", false, 0},
      {Service::kOwnPage, "text_serviceNotSetUp", false, 0},
      {Service::kScript, "text_serviceNotSetUp", false, 0},
      {Service::kFailing, "ocr_error_default", true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Name(c.service));
    stub_.ClearLog();
    settings_["OcrAPIUrl"] = Base(c.service);
    auto window = Open(kDefaultView, Page("dict.ocr.html"));
    const QString status =
        QStringLiteral("$('#ocr-status').text() === MessageBag.%1").arg(QLatin1String(c.status));
    if (!c.usable) EXPECT_EQ(Eval(window.get(), status), "true");
    Eval(window.get(),
         "View.setPicture(new File([new Uint8Array([137, 80, 78, 71])], 'scan.png',"
         " {type: 'image/png'})); true");
    EXPECT_TRUE(WaitTrue(window.get(), "$('#ocr-preview').is(':visible')"));
    EXPECT_EQ(Eval(window.get(), "!$('#ocr-recognize').prop('disabled')"),
              c.usable ? "true" : "false");
    ClickOn(window.get(), "#ocr-recognize");
    Eval(window.get(), "View.recognize(); true");  // what a click on the disabled button cannot do
    EXPECT_TRUE(WaitTrue(window.get(), status))
        << Eval(window.get(), "$('#ocr-status').text()").toStdString();
    Testing::Pump(300);
    EXPECT_EQ(Eval(window.get(), status), "true");
    EXPECT_EQ(ServiceRequests({"StartProcess", "CheckProcess"}).size(), c.requests)
        << stub_.Log().join(u'\n').toStdString();
    if (c.service == Service::kNone) Screenshot(window.get(), "send-ocr-none");
  }
}

// Every request the page opens, whatever its address (the page's own included).
const char kRecordRequests[] =
    "window.sentRequests = [];"
    "(function () { var open = XMLHttpRequest.prototype.open;"
    " XMLHttpRequest.prototype.open = function (method, url) {"
    " window.sentRequests.push(String(url)); return open.apply(this, arguments); }; })();";

// The synonym and encyclopedia pages, searched with the keyboard: without a service each says
// so from the start, offers no search, and sends nothing, also after Enter.
TEST_F(SendActionsTest, SynonymsAndEncyclopediaSayWhenTheyAreNotSetUp) {
  struct PageCase {
    const char* page;
    const char* address;  // the settings document's address of the page's service
    const char* results;  // where the answer or the notice shows
    const char* answer;   // a text of the stand-in service's answer
    const char* offers;   // the controls shown with a working service (see below)
  };
  const PageCase pages[] = {
      {"dict.synonyms.html", "LetAPIUrl", "#synonym-results", "mājoklis", "false|true|true"},
      {"dict.reference.html", "ContextUrl", "#reference-article", "The capital",
       "false|false|false"},
  };
  for (const PageCase& p : pages) {
    for (Service service :
         {Service::kNone, Service::kOwnPage, Service::kScript, Service::kWorking}) {
      SCOPED_TRACE(std::string(p.page) + ", " + Name(service));
      const bool working = service == Service::kWorking;
      stub_.ClearLog();
      // Examples come from the context service, which is not set up either.
      settings_["ContextUrl"] = working ? Base(service) : QString();
      settings_[p.address] = Base(service);
      auto window = Open(kDefaultView, Page(p.page), kRecordRequests);
      const QString notice =
          QStringLiteral("$('%1').text() === MessageBag.text_serviceNotSetUp").arg(p.results);
      EXPECT_EQ(Eval(window.get(), notice), working ? "false" : "true");
      // The search button, any letter of the index, the examples switch.
      EXPECT_EQ(Eval(window.get(),
                     "$('#btn-search').prop('disabled') + '|' + "
                     "($('#letter-index a').length > 0) + '|' + "
                     "$('.context-switch').is(':visible')"),
                !working ? "true|false|false" : p.offers);
      TypeInto(window.get(), "saule", Qt::Key_Return);
      // Keys arrive in order: once the next one shows, Enter has been handled.
      Type(window.get(), "x");
      WaitForTyped(window.get(), "#search-input", "saulex");
      if (working) {
        EXPECT_TRUE(WaitTrue(window.get(), QStringLiteral("$('%1').text().indexOf('%2') >= 0")
                                               .arg(p.results, QString::fromUtf8(p.answer))))
            << Eval(window.get(), QStringLiteral("$('%1').text()").arg(p.results)).toStdString();
        EXPECT_NE(Eval(window.get(), "window.sentRequests.length"), "0");
        continue;
      }
      EXPECT_EQ(Eval(window.get(), notice), "true");
      EXPECT_EQ(Eval(window.get(), "window.sentRequests.join(' ')"), "");
      EXPECT_TRUE(stub_.Log().isEmpty()) << stub_.Log().join(u'\n').toStdString();
      if (service == Service::kNone) {
        Screenshot(window.get(), QStringLiteral("send-%1-none").arg(QLatin1String(p.page)));
      }
    }
  }
}

}  // namespace
}  // namespace Lexiscope
