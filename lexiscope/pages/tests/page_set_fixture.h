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

#include "common/md5.h"
#include "common/secrets.h"
#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/page_stylesheets.h"
#include "lexiscope/engine/profile_records.h"
#include "lexiscope/engine/registry_settings.h"
#include "lexiscope/engine/testing/recording_shell.h"
#include "lexiscope/shell/client_page.h"
#include "lexiscope/shell/client_view.h"
#include "lexiscope/shell/page_state.h"
#include "lexiscope/shell/web_client.h"
#include "lexiscope/tests/support/page_test.h"
#include "platform/testing/scratch.h"
#include "platform/testing/test_support.h"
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
using Testing::kCompactRoot;
using Testing::kDefaultRoot;
using Testing::kFullPage;
using Testing::PageWindow;
using Testing::WaitFor;

// Short delays, so that the tests wait little; set before the page's scripts run.
const QString kShortTimers = QStringLiteral(
    "window.TimersOverride = {lookup: 30, progress: 3000, mtStart: 20, viewReady: 20,"
    " systemsList: 30, welcome: 20, ocrPolling: 50, errorMark: 50};");

inline QString Str(const std::u16string& text) { return QString::fromStdU16String(text); }

// The settings document the pages are handed: the engine's own, which a test may change only
// where the engine writes a key, so that a key renamed in the engine fails the tests that use it.
class EngineSettingsDocument {
 public:
  void Reset(QJsonObject document) { document_ = std::move(document); }
  QJsonValueRef operator[](const QString& key) {
    if (!document_.contains(key)) {
      ADD_FAILURE() << "the engine's settings document has no key " << key.toStdString();
    }
    return document_[key];
  }
  QByteArray Json() const { return QJsonDocument(document_).toJson(QJsonDocument::Compact); }

 private:
  QJsonObject document_;
};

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
    QString error;
    ASSERT_TRUE(stub_.LoadFixtures(QStringLiteral(LEXISCOPE_PAGE_TEST_DATA "/services"), &error))
        << error.toStdString();
    ASSERT_TRUE(stub_.Listen(0, &error)) << error.toStdString();
    SeedReportUrl(stub_.BaseUrl().toStdU16String() + u"/report");
    state_ = std::make_unique<CAppState>();
    SetTheAppState(state_.get());
    thePageState.TakePendingWork();
    Testing::TakeQueuedCommands();
    PointEngineAtStub();
    ReloadSettings();
    dispatcher_ = std::make_shared<Testing::RecordingDispatcher>();
    dispatcher_->respond = [this](std::string_view name,
                                  const std::vector<ScriptValue>& args) -> NativeResult {
      if (name == "getDictionarySettings") {
        return QString::fromUtf8(settings_.Json()).toStdU16String();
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
    theProfileList.Clear();
  }

  // The report address is a signed registry value, read when the app state is made.
  static void SeedReportUrl(const std::u16string& url) {
    const std::u16string salt = u"pagesalt";
    std::u16string digest;
    Ondrix::MD5HexOfString(url + salt, &digest);
    using Ondrix::Testing::RegistrySeed;
    using Ondrix::Testing::SzBytes;
    constexpr bool kUserHive = false;
    Ondrix::Testing::SeedRegistry({RegistrySeed(kUserHive, std::u16string(Ondrix::kSecretsKey),
                                                u"SignedValueSalt", Ondrix::REG_SZ, SzBytes(salt)),
                                   RegistrySeed(kUserHive, std::u16string(kSettingsKey), u"Report",
                                                Ondrix::REG_SZ, SzBytes(url + u"|" + digest))});
  }

  // The engine's settings with every service address at svcstub, Latvian to English first
  // among four pairs, a name day to show and a document job running.
  void PointEngineAtStub() {
    const std::u16string base = stub_.BaseUrl().toStdU16String();
    state_->SetMTPageUrl(base);
    state_->SetContextServiceUrl(base);
    state_->SetQdrUrl(base + u"/qdr");
    state_->SetOCRApiUrl(base);
    state_->SetLanguageApiUrl(base);
    state_->SetDefaultLanguage(u"1062");
    state_->SetDefaultProfile(u"1062-1033");
    state_->SetCurrentProfile(u"1062-1033");
    state_->SetAutoTransl(true);
    state_->SetContextEnabled(false);
    state_->SetOnlDicEnabled(false);
    state_->SetHolidays(u"2999-01-01", u"Anna, Annija");
    state_->SetDocumentStatus(u"{\"docid\":\"d-17\",\"status\":\"translating\"}");
    theProfileList.Clear();
    for (const char16_t* id : {u"1062-1033", u"1033-1062", u"1063-1033", u"1033-1063"}) {
      ProfileRecord record;
      record.id = id;
      record.source = std::u16string(id).substr(0, 4);
      record.target = std::u16string(id).substr(5);
      theProfileList.Append(record);
    }
  }

  // Takes the settings document from the engine again, after its settings changed.
  void ReloadSettings() {
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(Str(state_->GetSettingsJson()).toUtf8(), &error);
    ASSERT_TRUE(document.isObject()) << error.errorString().toStdString();
    settings_.Reset(document.object());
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
  EngineSettingsDocument settings_;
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
