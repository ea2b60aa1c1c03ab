// The page set's test fixture: a window on a real page of the embedded engine, a recording
// dispatcher before the natives, svcstub with the service fixtures, and the helpers the page
// tests share.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <memory>
#include <set>

#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/page_stylesheets.h"
#include "lexiscope/engine/testing/recording_shell.h"
#include "lexiscope/shell/client_page.h"
#include "lexiscope/shell/client_view.h"
#include "lexiscope/shell/page_state.h"
#include "lexiscope/shell/web_client.h"
#include "lexiscope/tests/support/page_test.h"
#include "platform/testing/scratch.h"
#include "tools/svcstub/stub_server.h"

// Readable failure messages for Qt texts.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* out) {
  *out << "[" << list.join(QStringLiteral("\", \"")).prepend('"').append('"').toStdString() << "]";
}
QT_END_NAMESPACE

namespace Lexiscope {

using Testing::EvalSync;
using Testing::PageWindow;
using Testing::WaitFor;

const QUrl kDefaultRoot(QStringLiteral("lexiscope://default/"));
const QUrl kCompactRoot(QStringLiteral("lexiscope://compact/"));
const QUrl kFullPage(QStringLiteral("lexiscope://default/dict.full.html"));

// Short delays, so that the tests wait little; set before the page's scripts run.
const QString kShortTimers = QStringLiteral(
    "window.TimersOverride = {lookup: 30, progress: 3000, mtStart: 20, viewReady: 20,"
    " systemsList: 30, welcome: 20, ocrPolling: 50, errorMark: 50};");

inline QString Str(const std::u16string& text) { return QString::fromStdU16String(text); }

struct PageCase {
  const char* name;
  int kind;
  QUrl url;
  const char* viewType;
};

inline const PageCase kPages[] = {
    {"compact", kCompactView, kCompactRoot, "compact"},
    {"welcome", kDefaultView, kDefaultRoot, "welcome"},
    {"full", kDefaultView, kFullPage, "full"},
};

class PageSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state_ = std::make_unique<CAppState>();
    SetTheAppState(state_.get());
    thePageState.TakePendingWork();
    Testing::TakeQueuedCommands();
    QString error;
    ASSERT_TRUE(stub_.LoadFixtures(QStringLiteral(LEXISCOPE_PAGE_TEST_DATA "/services"), &error))
        << error.toStdString();
    ASSERT_TRUE(stub_.Listen(0, &error)) << error.toStdString();
    settings_ = DefaultSettings();
    dispatcher_ = std::make_shared<Testing::RecordingDispatcher>();
    dispatcher_->respond = [this](std::string_view name,
                                  const std::vector<ScriptValue>& args) -> NativeResult {
      if (name == "getDictionarySettings") {
        return QString::fromUtf8(QJsonDocument(settings_).toJson(QJsonDocument::Compact))
            .toStdU16String();
      }
      if (name == "getTranslationHistory") return history_.toStdU16String();
      if (name == "getHashValue") return std::u16string(u"h4sh");
      if (name == "getPennonSayvoStatus") return componentStatus_.toStdU16String();
      if (name == "reloadHolidays") return holidays_.toStdU16String();
      (void)args;
      return {};
    };
    installed_ = std::make_unique<Testing::ScopedDispatcher>(dispatcher_);
    WebClient::SetLogSink([this](const QString& line) {
      if (line.startsWith(u"console ")) console_ << line;
    });
  }

  void TearDown() override {
    WebClient::SetLogSink(nullptr);
    installed_.reset();
    for (QWidget* window : QApplication::topLevelWidgets()) window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetTheAppState(nullptr);
  }

  QJsonObject DefaultSettings() const {
    const QString base = stub_.BaseUrl();
    return QJsonObject{
        {"UILang", "1033"},
        {"Autotranslate", true},
        {"LanguagePairs", QJsonArray{"1062-1033", "1033-1062", "1063-1033", "1033-1063"}},
        {"LastProfile", "1062-1033"},
        {"DefaultProf", "1062-1033"},
        {"DefaultLang", "1062"},
        {"MTUrl", base},
        {"MTSystems", QJsonArray{}},
        {"OnlDicSystems", QJsonArray{}},
        {"ContextUrl", base},
        {"ContextEnabled", false},
        {"QDRUrl", base + "/qdr"},
        {"ReportUrl", base + "/report"},
        {"OcrAPIUrl", base},
        {"OnlDicEnabled", false},
        {"Holidays", QJsonObject{{"date", "2999-01-01"}, {"nameDay", "Anna, Annija"}}},
        {"MTDocumentStatus", QJsonObject{{"docid", "d-17"}, {"status", "translating"}}},
        {"UpdateCount", "3"},
    };
  }

  // Opens a page with the given scripts run before its own, and waits until its view is ready.
  std::unique_ptr<PageWindow> Open(int kind, const QUrl& url, const QString& before = {},
                                   QSize size = QSize(900, 700)) {
    auto window = std::make_unique<PageWindow>(kind, size);
    QWebEngineScript script;
    script.setName(QStringLiteral("test-setup"));
    script.setSourceCode(kShortTimers + before);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    window->Page()->scripts().insert(script);
    EXPECT_TRUE(window->Load(url)) << url.toString().toStdString();
    EXPECT_TRUE(WaitFor([&] { return Eval(window.get(), "View && View.status") == "2"; }))
        << url.toString().toStdString();
    return window;
  }

  static QString Eval(PageWindow* window, const QString& script) {
    return EvalSync(window->Page(), script).toString();
  }

  static bool WaitTrue(PageWindow* window, const QString& script, int timeoutMs = 10000) {
    return WaitFor([&] { return EvalSync(window->Page(), script).toBool(); }, timeoutMs);
  }

  // The recorded calls of one native, each as its arguments' texts joined by "|".
  QStringList CallsOf(std::string_view name) const {
    QStringList out;
    for (const auto& call : dispatcher_->Calls()) {
      if (call.name != name) continue;
      QStringList args;
      for (const ScriptValue& v : call.args) {
        args << (v.IsString()    ? Str(v.text)
                 : v.IsBoolean() ? QString::fromLatin1(v.boolean ? "true" : "false")
                 : v.IsNumber()  ? QString::number(v.number)
                                 : QStringLiteral("?"));
      }
      out << args.join(u'|');
    }
    return out;
  }

  void ClickOn(PageWindow* window, const QString& selector) {
    Testing::Click(window->View(), Testing::CentreOf(window->Page(), selector));
  }

  // Keys reach the page asynchronously: waits until the field's text ends with what was typed,
  // so that a script run after it sees what a person would.
  static void WaitForTyped(PageWindow* window, const QString& selector, const QString& typed) {
    const QString arguments = QString::fromUtf8(
        QJsonDocument(QJsonArray{selector, typed}).toJson(QJsonDocument::Compact));
    EXPECT_TRUE(WaitTrue(window,
                         "(function(a) { var f = document.querySelector(a[0]);"
                         " return !!f && f.value.endsWith(a[1]); })(" +
                             arguments + ")"))
        << selector.toStdString() << " never showed " << typed.toStdString();
  }

  // Focuses a field by a click, types, and waits until the field shows it.
  void TypeIntoField(PageWindow* window, const QString& selector, const QString& text) {
    ClickOn(window, selector);
    Testing::TypeText(window->View(), text);
    WaitForTyped(window, selector, text);
  }

  // Types into the search input, then presses the key.
  void TypeInto(PageWindow* window, const QString& text, Qt::Key key = Qt::Key_unknown) {
    TypeIntoField(window, "#search-input", text);
    if (key != Qt::Key_unknown) Testing::PressKey(window->View(), key);
  }

  static void Screenshot(PageWindow* window, const QString& name) {
    window->Window()->grab().save(QStringLiteral(LEXISCOPE_SCREENSHOT_DIR "/") + name + ".png");
  }

  Ondrix::Testing::ScopedRegistry registry_;
  Testing::ScopedRecordingShell shell_;
  std::unique_ptr<CAppState> state_;
  Svcstub::StubServer stub_;
  QJsonObject settings_;
  QString history_;
  QString holidays_;
  QString componentStatus_ = QStringLiteral("{\"pennon\":true,\"upkeeper\":true}");
  std::shared_ptr<Testing::RecordingDispatcher> dispatcher_;
  std::unique_ptr<Testing::ScopedDispatcher> installed_;
  QStringList console_;
};

// The HTML a page stylesheet makes of a fixture document, through tools/pagexslt.
inline QString RenderPage(int pageId, const QString& file, const QStringList& params) {
  QStringList args{"--page", QString::number(pageId)};
  for (const QString& p : params) args << "--param" << p;
  args << file;
  QProcess process;
  process.start(QStringLiteral(LEXISCOPE_PAGEXSLT), args);
  if (!process.waitForFinished(30000) || process.exitCode() != 0) {
    ADD_FAILURE() << "pagexslt failed for " << file.toStdString() << ": "
                  << process.readAllStandardError().toStdString();
    return {};
  }
  return QString::fromUtf8(process.readAllStandardOutput());
}

// Puts a fixture's rendered result into the page as the native side would.
inline void ShowResult(PageWindow* window, const QString& html, bool found = true) {
  EvalSync(
      window->Page(),
      QStringLiteral("View.translationsRetrieved(%1[0], %2); true")
          .arg(QString::fromUtf8(QJsonDocument(QJsonArray{html}).toJson(QJsonDocument::Compact)),
               found ? "true" : "false"));
}

}  // namespace Lexiscope
