// The embedded browser as a person meets it: real pages from the page server, the bridge,
// the load-end work, the zoom, the context menu and the keys, offscreen.
#include <gtest/gtest.h>
#include <signal.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebEngineSettings>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>

#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/shell_services.h"
#include "lexiscope/engine/testing/event_log_capture.h"
#include "lexiscope/engine/testing/recording_shell.h"
#include "lexiscope/shell/client_page.h"
#include "lexiscope/shell/client_view.h"
#include "lexiscope/shell/page_browser_handle.h"
#include "lexiscope/shell/page_state.h"
#include "lexiscope/shell/page_table.h"
#include "lexiscope/shell/web_client.h"
#include "lexiscope/tests/support/page_test.h"
#include "platform/testing/scratch.h"

namespace Lexiscope {
namespace {

using Testing::EvalSync;
using Testing::kCompactRoot;
using Testing::kDefaultRoot;
using Testing::kFullPage;
using Testing::PageWindow;
using Testing::WaitFor;

// A registry, the settings object and a recording shell for each test.
class BrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state_ = std::make_unique<CAppState>();
    SetTheAppState(state_.get());
    thePageState.TakePendingWork();
    thePageState.SetZoomPercent(0);
    Testing::TakeQueuedCommands();
  }
  void TearDown() override {
    for (QWidget* window : QApplication::topLevelWidgets()) window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetTheAppState(nullptr);
  }

  // A screenshot of a window for the record, in the build folder.
  static void Screenshot(QWidget* window, const QString& name) {
    window->grab().save(QStringLiteral(LEXISCOPE_SCREENSHOT_DIR "/") + name + ".png");
  }

  Ondrix::Testing::ScopedRegistry registry_;
  Testing::ScopedRecordingShell shell_;
  std::unique_ptr<CAppState> state_;
};

// --- The page server -------------------------------------------------------------------

struct Row {
  QString host, path, mime;
};

std::vector<Row> ReadPageTable() {
  std::ifstream in(LEXISCOPE_SHELL_TEST_DATA "/page_table.tsv");
  std::vector<Row> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const QStringList fields = QString::fromStdString(line).split(u'\t');
    rows.push_back({fields[0], fields[1], fields[3]});
  }
  return rows;
}

// The file a row's bytes come from: the pages and raster images as the build made them.
QString SourceFile(const Row& row) {
  const QString pages = QStringLiteral(LEXISCOPE_PAGES_DIR);
  const QString built = QStringLiteral(LEXISCOPE_PAGE_BUILD_DIR);
  if (row.path.isEmpty()) return built + "/" + row.host + "/index.html";
  if (row.path.startsWith(u"jquery-")) return QStringLiteral(LEXISCOPE_JQUERY_FILE);
  if (row.path == u"jquery.autosize-min.js") return QStringLiteral(LEXISCOPE_AUTOSIZE_FILE);
  if (row.path == u"purify.min.js") return QStringLiteral(LEXISCOPE_DOMPURIFY_FILE);
  if (row.path.endsWith(u".png") || row.path.endsWith(u".gif") || row.path.endsWith(u".html")) {
    return built + "/" + row.path;
  }
  return pages + "/" + row.path;
}

uint32_t Fnv1a(const QByteArray& bytes) {
  uint32_t hash = 2166136261u;
  for (char c : bytes) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
  return hash;
}

// Fetches each path from the page's own host; every answer is [status, type, length, hash],
// or [-1] for a failed request.
QVariantList FetchAll(ClientPage* page, const QStringList& paths) {
  const QString script =
      QStringLiteral(R"js(
    window.__fetched = null;
    Promise.all(%1.map(function (p) {
      return new Promise(function (done) {
        var request = new XMLHttpRequest();
        request.open('GET', p);
        request.responseType = 'arraybuffer';
        request.onload = function () {
          var a = new Uint8Array(request.response), h = 2166136261;
          for (var i = 0; i < a.length; i++) { h = Math.imul(h ^ a[i], 16777619) >>> 0; }
          done([request.status, request.getResponseHeader('content-type'), a.length, h]);
        };
        request.onerror = function () { done([-1]); };
        request.send();
      });
    })).then(function (all) { window.__fetched = all; });
    true;)js")
          .arg(QString::fromUtf8(
              QJsonDocument(QJsonArray::fromStringList(paths)).toJson(QJsonDocument::Compact)));
  EvalSync(page, script);
  QVariant result;
  WaitFor([&] {
    result = EvalSync(page, QStringLiteral("window.__fetched"));
    return result.isValid() && !result.isNull();
  });
  return result.toList();
}

TEST_F(BrowserTest, ServesEveryTableRowWithItsTypeAndBytes) {
  const std::vector<Row> rows = ReadPageTable();
  ASSERT_EQ(rows.size(), kPageCount);
  for (const QString& host : {QStringLiteral("compact"), QStringLiteral("default")}) {
    PageWindow window(host == u"compact" ? kCompactView : kDefaultView);
    ASSERT_TRUE(window.Load(QUrl(QStringLiteral("lexiscope://%1/").arg(host))));
    QStringList paths;
    std::vector<Row> hostRows;
    for (const Row& row : rows) {
      if (row.host != host) continue;
      paths << (row.path.isEmpty() ? QStringLiteral("/") : row.path);
      hostRows.push_back(row);
    }
    // Not served: an unknown page, a query, another host's page.
    paths << "dict.nothing.html"
          << "dict.full.html?x=1" << (host == u"compact" ? "dict.full.html" : "dict.welcome.html");
    const QVariantList answers = FetchAll(window.Page(), paths);
    ASSERT_EQ(answers.size(), paths.size()) << host.toStdString();
    for (size_t i = 0; i < hostRows.size(); ++i) {
      const Row& row = hostRows[i];
      QFile file(SourceFile(row));
      ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
      const QByteArray bytes = file.readAll();
      const QVariantList answer = answers[static_cast<int>(i)].toList();
      const std::string what = (host + "/" + row.path).toStdString();
      ASSERT_EQ(answer.size(), 4) << what;
      EXPECT_EQ(answer[0].toInt(), 200) << what;
      EXPECT_EQ(answer[1].toString(), row.mime) << what;
      EXPECT_EQ(answer[2].toLongLong(), bytes.size()) << what;
      EXPECT_EQ(answer[3].toLongLong(), Fnv1a(bytes)) << what;
    }
    for (size_t i = hostRows.size(); i < static_cast<size_t>(answers.size()); ++i) {
      EXPECT_EQ(answers[static_cast<int>(i)].toList().value(0).toInt(), -1)
          << paths[static_cast<int>(i)].toStdString();
    }
  }
}

TEST_F(BrowserTest, BrowserCanonicalisesAddressesBeforeTheServer) {
  PageWindow window(kDefaultView);
  struct Case {
    const char* address;
    bool loads;
  };
  const Case cases[] = {
      {"lexiscope://default/dict.full.html?x=1", false},
      {"lexiscope://default/DICT.FULL.HTML", false},
      {"lexiscope://default/dict.full.html#x", true},
      {"lexiscope://DEFAULT/dict.full.html", true},
      {"lexiscope://default", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(window.Load(QUrl(QString::fromLatin1(c.address))), c.loads) << c.address;
  }
  // Another host is not ours: the window goes back to the page it showed. That return is a
  // navigation of its own, which a load started before it ends would cut short.
  EXPECT_FALSE(window.Load(QUrl(QStringLiteral("lexiscope://elsewhere/"))));
  EXPECT_TRUE(WaitFor([&] {
    return EvalSync(window.Page(), QStringLiteral("location.href + ' ' + document.readyState"))
               .toString() == "lexiscope://default/ complete";
  }));
  ASSERT_TRUE(window.Load(kFullPage));
  EXPECT_EQ(EvalSync(window.Page(), QStringLiteral("document.title")).toString(), "Dictionary");
  EXPECT_EQ(EvalSync(window.Page(), QStringLiteral("typeof jQuery")).toString(), "function");
  Screenshot(window.Window(), QStringLiteral("full-page"));
}

// --- The bridge --------------------------------------------------------------------------

QString JoinedNativeNames() {
  QStringList names;
  for (const NativeFunction& native : kNativeFunctions) {
    names << QString::fromLatin1(native.name.data(), static_cast<qsizetype>(native.name.size()));
  }
  return names.join(u',');
}

TEST_F(BrowserTest, PagesReachTheNativesWithTypedArguments) {
  auto dispatcher = std::make_shared<Testing::RecordingDispatcher>();
  dispatcher->respond = [](std::string_view name,
                           const std::vector<ScriptValue>& args) -> NativeResult {
    if (name == "getHashValue" && !args.empty() && args[0].IsString()) return args[0].text;
    if (name == "deleteExistingUserDict") return true;
    if (name == "getDictionarySettings") return std::u16string(u"{\"UILang\":\"1063\"}");
    return {};
  };
  Testing::ScopedDispatcher installed(dispatcher);
  PageWindow window(kDefaultView);
  // The full page calls natives only while it starts; the welcome page calls more later.
  ASSERT_TRUE(window.Load(kFullPage));
  ClientPage* page = window.Page();

  EXPECT_EQ(EvalSync(page, QStringLiteral("Object.keys(dict.minimal).join(',')")).toString(),
            JoinedNativeNames());
  EXPECT_EQ(EvalSync(page, QStringLiteral("[dict.minimal.editUserDictionary.length,"
                                          "dict.minimal.changeSetting.length,"
                                          "dict.minimal.getInflection.length,"
                                          "dict.minimal.pinApplication.length].join()"))
                .toString(),
            "5,3,3,0");

  // Each wrapper delivers its declared number of arguments, told apart by type.
  dispatcher->Clear();
  EvalSync(page, QStringLiteral("dict.minimal.getInflection('1063-1033', 'namas')"));
  EvalSync(page, QStringLiteral("dict.minimal.appendTranslationDirection(undefined, null, "
                                "true, 1.5, NaN)"));
  EvalSync(page, QStringLiteral("dict.minimal.editUserDictionary('', {}, false, -Infinity, [1])"));
  auto calls = dispatcher->Calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].name, "getInflection");
  ASSERT_EQ(calls[0].args.size(), 3u);
  EXPECT_EQ(calls[0].args[0].text, u"1063-1033");
  EXPECT_EQ(calls[0].args[1].text, u"namas");
  EXPECT_TRUE(calls[0].args[2].IsUndefined());
  using Kind = ScriptValue::Kind;
  const std::vector<Kind> kinds1 = {Kind::Undefined, Kind::Null, Kind::Boolean, Kind::Number,
                                    Kind::Number};
  const std::vector<Kind> kinds2 = {Kind::String, Kind::Object, Kind::Boolean, Kind::Number,
                                    Kind::Object};
  ASSERT_EQ(calls[1].args.size(), 5u);
  ASSERT_EQ(calls[2].args.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(calls[1].args[i].kind, kinds1[i]) << i;
    EXPECT_EQ(calls[2].args[i].kind, kinds2[i]) << i;
  }
  EXPECT_TRUE(calls[1].args[2].boolean);
  EXPECT_EQ(calls[1].args[3].number, 1.5);
  EXPECT_TRUE(std::isnan(calls[1].args[4].number));
  EXPECT_FALSE(calls[2].args[2].boolean);
  EXPECT_EQ(calls[2].args[3].number, -INFINITY);

  // Answers: a text, a boolean, nothing.
  EXPECT_EQ(EvalSync(page, QStringLiteral("dict.minimal.getDictionarySettings()")).toString(),
            "{\"UILang\":\"1063\"}");
  EXPECT_EQ(EvalSync(page, QStringLiteral("dict.minimal.deleteExistingUserDict('a','b') === true"))
                .toBool(),
            true);
  EXPECT_EQ(EvalSync(page, QStringLiteral("typeof dict.minimal.OpenHelp()")).toString(),
            "undefined");

  // A 1 MB text with every kind of character goes there and back whole.
  EXPECT_EQ(EvalSync(page, QStringLiteral(R"js(
      (function () {
        var s = '"\\\n\u0001\u0101\ud83d\ude00</script>', t = '';
        while (t.length < 1048576) { t += s; }
        var back = dict.minimal.getHashValue(t);
        return back === t && back.length >= 1048576;
      })())js"))
                .toBool(),
            true);

  // The marker alone does not make a call: without the key that only the page's script holds,
  // or without the marker, a prompt is refused without a dialog.
  dispatcher->Clear();
  EXPECT_EQ(EvalSync(page, QStringLiteral("[prompt('\\u0001dict:getHashValue', '[[\"s\",\"x\"]]'),"
                                          " prompt('\\u0001dict::getHashValue', '[[\"s\",\"x\"]]'),"
                                          " prompt('\\u0001dict:nothing', '[]'),"
                                          " prompt('question', 'answer')].join('|')"))
                .toString(),
            "|||");
  EXPECT_TRUE(dispatcher->Calls().empty());
}

TEST_F(BrowserTest, TheScriptKeepsAnExistingDictObject) {
  PageWindow window(kDefaultView);
  ASSERT_TRUE(window.Load(kFullPage));
  const std::string_view source = DictExtensionSource();
  const QString script =
      QStringLiteral("dict = {x: 1, minimal: {kept: 2}};") +
      QString::fromLatin1(source.data(), static_cast<qsizetype>(source.size())) +
      QStringLiteral(";[dict.x, dict.minimal.kept, typeof dict.minimal.getInflection].join()");
  EXPECT_EQ(EvalSync(window.Page(), script).toString(), "1,2,function");
}

// The shell log hears every load start and end, the process that shows the page, and our pages'
// console.
TEST_F(BrowserTest, LoadEndsAndConsoleMessagesReachTheShellLog) {
  QStringList lines;
  WebClient::SetLogSink([&lines](const QString& line) { lines << line; });
  PageWindow window(kDefaultView);
  ASSERT_TRUE(window.Load(kFullPage));
  EvalSync(window.Page(), QStringLiteral("console.log('hello from the page'); true"));
  EXPECT_TRUE(WaitFor([&] { return lines.size() >= 4; }));
  WebClient::SetLogSink(nullptr);
  ASSERT_EQ(lines.size(), 4) << lines.join(u'|').toStdString();
  EXPECT_EQ(lines[0], "load start lexiscope://default/dict.full.html");
  EXPECT_EQ(lines[1], "render process " + QString::number(window.Page()->renderProcessPid()));
  EXPECT_EQ(lines[2], "load end lexiscope://default/dict.full.html");
  EXPECT_TRUE(lines[3].startsWith("console ")) << lines[3].toStdString();
  EXPECT_TRUE(lines[3].endsWith(": hello from the page")) << lines[3].toStdString();
}

// A page of another origin is never loaded into the window, and gets no native.
TEST_F(BrowserTest, RefusesCallsFromOtherOrigins) {
  auto dispatcher = std::make_shared<Testing::RecordingDispatcher>();
  Testing::ScopedDispatcher installed(dispatcher);
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
  QObject::connect(&server, &QTcpServer::newConnection, [&server] {
    QTcpSocket* socket = server.nextPendingConnection();
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
      socket->readAll();
      const QByteArray body =
          "<html><body><script>window.answer = prompt('\\u0001dict:getHashValue', "
          "'[[\"s\",\"x\"]]'); window.viaWrapper = dict.minimal.getHashValue('y');"
          "</script></body></html>";
      socket->write(
          "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n"
          "Content-Length: " +
          QByteArray::number(body.size()) + "\r\n\r\n" + body);
      socket->disconnectFromHost();
    });
  });
  PageWindow window(kDefaultView);
  ASSERT_TRUE(window.Load(kFullPage));
  dispatcher->Clear();
  window.Page()->Load(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort())));
  Testing::Pump(1000);
  EXPECT_EQ(window.Page()->url(), kFullPage);
  EXPECT_EQ(EvalSync(window.Page(), QStringLiteral("String(window.answer) + '|' + "
                                                   "String(window.viaWrapper)"))
                .toString(),
            "undefined|undefined");
  // Our own page may still call its natives after the refused load; the foreign one never does.
  for (const auto& call : dispatcher->Calls()) EXPECT_NE(call.name, "getHashValue");
}

// Web links open outside, as popups do; nothing moves the window away from our pages, and no
// frame ever loads into them.
TEST_F(BrowserTest, TheWindowNeverLeavesOurPages) {
  auto dispatcher = std::make_shared<Testing::RecordingDispatcher>();
  Testing::ScopedDispatcher installed(dispatcher);
  Testing::ScopedEventLogCapture log;
  PageWindow window(kDefaultView);
  ASSERT_TRUE(window.Load(kFullPage));
  ClientPage* page = window.Page();
  EvalSync(page,
           QStringLiteral("window.marker = 1; document.body.innerHTML = "
                          "'<p><a id=\"web\" href=\"https://example.invalid/page?a=1\">web</a></p>"
                          "<p><a id=\"file\" href=\"file:///etc/passwd\">file</a></p>"
                          "<p><a id=\"data\" href=\"data:text/html,<p>x\">data</a></p>"
                          "<p><a id=\"ftp\" href=\"ftp://example.invalid/\">ftp</a></p>'; true"));
  for (const char* id : {"#web", "#file", "#data", "#ftp"}) {
    Testing::Click(window.View(), Testing::CentreOf(page, id));
    Testing::Pump(200);
  }
  EXPECT_TRUE(WaitFor([&] {
    for (const std::string& line : shell_->Lines()) {
      if (line.find("\"open\"") != std::string::npos) return true;
    }
    return false;
  }));
  // A script's move to a web address goes outside too; a form's post goes nowhere.
  dispatcher->Clear();
  EvalSync(page, QStringLiteral(
                     "setTimeout(function () { location.href = 'https://example.invalid/moved'; });"
                     "var f = document.createElement('form'); f.method = 'POST';"
                     "f.action = 'https://example.invalid/form'; document.body.appendChild(f);"
                     "f.submit(); true"));
  std::vector<std::string> opened;
  // The move comes from a timer, after the form's post: once it is out, the post has had its
  // turn.
  EXPECT_TRUE(WaitFor([&] {
    opened.clear();
    for (const std::string& line : shell_->Lines()) {
      if (line.find("\"open\"") != std::string::npos) opened.push_back(line);
    }
    return opened.size() >= 2;
  }));
  EXPECT_EQ(opened, (std::vector<std::string>{"{\"open\":\"https://example.invalid/page?a=1\"}",
                                              "{\"open\":\"https://example.invalid/moved\"}"}));
  EXPECT_EQ(page->url(), kFullPage);
  EXPECT_EQ(EvalSync(page, QStringLiteral("String(window.marker)")).toString(), "1");

  // Frames: our own page, a document of its own and a web page; none loads or runs.
  EvalSync(page,
           QStringLiteral("document.body.innerHTML = '<iframe srcdoc=\"<script>parent.frameRan = 1;"
                          "prompt(&quot;x&quot;);</script>\"></iframe>"
                          "<iframe src=\"lexiscope://default/dict.full.html\"></iframe>"
                          "<iframe src=\"https://example.invalid/\"></iframe>'; true"));
  Testing::Pump(1500);
  EXPECT_EQ(
      EvalSync(page, QStringLiteral("String(window.frameRan) + '|' + Array.from(window.frames, "
                                    "function (f) { try { return typeof f.dict; } catch (e) {"
                                    " return 'closed'; } }).filter(function (t) {"
                                    " return t !== 'undefined' && t !== 'closed'; }).join()"))
          .toString(),
      "undefined|");
  EXPECT_TRUE(dispatcher->Calls().empty());
  EXPECT_EQ(page->url(), kFullPage);
  EXPECT_FALSE(log.Entries().empty());
}

// Links whose address the engine cannot parse, put into a page as a script there could: a real
// click on each, or Enter on it, does nothing (the engine would blank the window without
// asking), and the page is still the same document when a web link after them opens outside.
TEST_F(BrowserTest, LinksTheEngineCannotParseLeaveTheWindowOnItsPage) {
  const char* const addresses[] = {
      "http:javascript:void(0)", "https:", "http://[::1/", "http://%zz/",
      "http://127.0.0.1:99999/", "http://"};
  PageWindow window(kDefaultView, QSize(800, 900));
  ASSERT_TRUE(window.Load(kFullPage));
  ClientPage* page = window.Page();
  QString links;
  for (size_t i = 0; i < std::size(addresses); ++i) {
    links += QStringLiteral("<p><a id=\"bad%1\" href=\"%2\">bad %1</a></p>")
                 .arg(i)
                 .arg(QString::fromUtf8(addresses[i]).toHtmlEscaped());
  }
  links += "<p><a id=\"web\" href=\"https://example.invalid/after\">web</a></p>";
  const QString literal =
      QString::fromUtf8(QJsonDocument(QJsonArray{links}).toJson(QJsonDocument::Compact));
  ASSERT_EQ(EvalSync(page, "window.marker = 1; document.body.innerHTML = " + literal +
                               "[0]; document.querySelectorAll('a').length")
                .toInt(),
            static_cast<int>(std::size(addresses)) + 1);
  for (size_t i = 0; i < std::size(addresses); ++i) {
    SCOPED_TRACE(addresses[i]);
    const QString id = "bad" + QString::number(i);
    Testing::Click(window.View(), Testing::CentreOf(page, "#" + id));
    // From the keyboard too: Enter on a link clicks it.
    EvalSync(page, "document.getElementById('" + id + "').focus(); true");
    Testing::PressKey(window.View(), Qt::Key_Return);
  }
  Testing::Click(window.View(), Testing::CentreOf(page, "#web"));
  EXPECT_TRUE(WaitFor([&] {
    for (const std::string& line : shell_->Lines())
      if (line == "{\"open\":\"https://example.invalid/after\"}") return true;
    return false;
  }));
  EXPECT_EQ(page->url(), kFullPage);
  EXPECT_EQ(EvalSync(page, QStringLiteral("String(window.marker)")).toString(), "1");
}

// Whatever else the main frame was made to show, the window comes back to its page by itself,
// and a script of the native side reaches the page that came back.
TEST_F(BrowserTest, AMainFrameMadeToShowAnotherPageComesBackToOurs) {
  Testing::ScopedEventLogCapture log;
  PageWindow window(kDefaultView);
  ASSERT_TRUE(window.Load(kFullPage));
  ClientPage* page = window.Page();
  for (const char* address : {"about:blank", "about:blank#blocked", "data:text/html,x"}) {
    SCOPED_TRACE(address);
    EvalSync(page, QStringLiteral("window.marker = 1; true"));
    page->load(QUrl(QString::fromUtf8(address)));
    page->RunNativeScript(QStringLiteral("window.delivered = 'after';"));
    EXPECT_TRUE(WaitFor([&] {
      return page->url() == kFullPage &&
             EvalSync(page, QStringLiteral("String(window.delivered)")).toString() == "after";
    })) << page->url().toString().toStdString();
    EvalSync(page, QStringLiteral("delete window.delivered; true"));
  }
  bool logged = false;
  for (const auto& entry : log.Entries())
    logged = logged || entry.find(u"Navigation refused: about:blank") != std::u16string::npos;
  EXPECT_TRUE(logged);
}

// An address of our own host without a page is refused as any other: the engine's error page
// never becomes the page a hand-over returns to.
TEST_F(BrowserTest, AMissingPageOfOursLeavesTheWindowOnItsLastGoodPage) {
  Testing::ScopedEventLogCapture log;
  PageWindow window(kDefaultView);
  ASSERT_TRUE(window.Load(kFullPage));
  ClientPage* page = window.Page();
  const QString missing = QStringLiteral("lexiscope://default/no-such-page.html");
  const struct {
    const char* how;
    QString script;
  } cases[] = {
      {"location", "location.href = '" + missing + "'; true"},
      {"window.open", "window.open('" + missing + "', '_self'); true"},
      {"a twice missing page", "location.href = '" + missing + "?again=%22%3Cscript%3E'; true"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    const size_t logged = log.Entries().size();
    EvalSync(page, QStringLiteral("window.marker = 1; ") + c.script);
    // Back by itself, as a new document of the last good page.
    EXPECT_TRUE(WaitFor([&] {
      return log.Entries().size() > logged && page->url() == kFullPage &&
             EvalSync(page, QStringLiteral("String(window.marker) + document.readyState"))
                     .toString() == "undefinedcomplete";
    })) << page->url().toString().toStdString();
    // A hand-over finds that page too.
    page->RunNativeScript(QStringLiteral("window.delivered = 'after';"));
    EXPECT_TRUE(WaitFor([&] {
      return EvalSync(page, QStringLiteral("String(window.delivered)")).toString() == "after";
    }));
    ASSERT_GT(log.Entries().size(), logged);
    EXPECT_EQ(log.Entries()[logged].rfind(u"Navigation refused: " + missing.toStdU16String(), 0),
              0u);
  }
}

// Shadow trees are refused in our pages, for good: a frame inside one would be out of the
// frame sweeper's sight, and its script could reach the natives through its parent.
TEST_F(BrowserTest, PagesRefuseShadowRoots) {
  PageWindow window(kDefaultView);
  ASSERT_TRUE(window.Load(kFullPage));
  const QString outcome = EvalSync(window.Page(), QStringLiteral(R"js((function () {
    var out = [];
    var host = document.createElement('div');
    document.body.appendChild(host);
    function attach(label) {
      try {
        var root = host.attachShadow({mode: label});
        root.innerHTML = '<iframe srcdoc="<script>parent.frameRan = 1<\/script>"></iframe>';
        out.push(label + ' made');
      } catch (e) {
        out.push(label + ' ' + e.name);
      }
    }
    attach('open');
    attach('closed');
    Element.prototype.attachShadow = function () { return document.createElement('div'); };
    try {
      Object.defineProperty(Element.prototype, 'attachShadow', {value: function () {}});
      out.push('redefined');
    } catch (e) {
      out.push('locked');
    }
    delete Element.prototype.attachShadow;
    attach('closed');
    var parsed = new DOMParser().parseFromString(
        '<div id="d"><template shadowroot="open" shadowrootmode="open">' +
        '<iframe srcdoc="x"></iframe></template></div>', 'text/html', {includeShadowRoots: true});
    out.push(parsed.getElementById('d').shadowRoot ? 'declarative made' : 'declarative refused');
    return out.join();
  })())js"))
                              .toString();
  EXPECT_EQ(outcome.toStdString(),
            "open NotSupportedError,closed NotSupportedError,locked,closed NotSupportedError,"
            "declarative refused");
}

// The other realms a page's script can reach (a fresh frame's, by its element, by the window's
// index, by its document, a frame within it, a new window) are locked as the page's own: no
// shadow root comes of them, so no frame hides in one to run script and call the natives.
TEST_F(BrowserTest, RealmsReachedFromThePageRefuseShadowRootsToo) {
  auto dispatcher = std::make_shared<Testing::RecordingDispatcher>();
  Testing::ScopedDispatcher installed(dispatcher);
  PageWindow window(kDefaultView);
  ASSERT_TRUE(window.Load(kFullPage));
  dispatcher->Clear();
  const QString outcome = EvalSync(window.Page(), QStringLiteral(R"js((function () {
    var out = [];
    var hidden = '<iframe srcdoc="<script>parent.frameRan = 1;' +
        'parent.dict.minimal.openLink(&quot;https://example.invalid/shadow&quot;)<\/script>">' +
        '</iframe>';
    function frame(into) {
      var f = (into || document).createElement('iframe');
      (into || document).body.appendChild(f);
      return f;
    }
    function attempt(label, realm) {
      var host = document.createElement('div');
      document.body.appendChild(host);
      try {
        var root = Reflect.apply(realm().attachShadow, host, [{mode: 'open'}]);
        root.innerHTML = hidden;
        out.push(label + ' made');
      } catch (e) {
        out.push(label + ' ' + e.name);
      }
    }
    attempt('element', function () { return frame().contentWindow.Element.prototype; });
    attempt('index', function () { frame(); return window[window.length - 1].Element.prototype; });
    attempt('document', function () {
      return frame().contentDocument.createElement('div');
    });
    attempt('frame in a frame', function () {
      var inner = frame(frame().contentDocument);
      return inner.contentWindow.Element.prototype;
    });
    attempt('index in a frame', function () {
      var outer = frame().contentWindow;
      frame(outer.document);
      return outer[0].Element.prototype;
    });
    // Every way of inserting a frame locks its realm before the caller can reach it by index.
    function byIndex(insert) {
      return function () {
        insert();
        return window[window.length - 1].Element.prototype;
      };
    }
    function box() {
      return document.body.appendChild(document.createElement('div'));
    }
    var ways = {
      innerHTML: function () { box().innerHTML = '<iframe></iframe>'; },
      outerHTML: function () { box().outerHTML = '<p><iframe></iframe></p>'; },
      insertAdjacentHTML: function () {
        document.body.insertAdjacentHTML('beforeend', '<iframe></iframe>');
      },
      append: function () { document.body.append(document.createElement('iframe')); },
      replaceWith: function () { box().replaceWith(document.createElement('iframe')); },
      fragment: function () {
        var fragment = document.createDocumentFragment();
        fragment.appendChild(document.createElement('iframe'));
        document.body.insertBefore(fragment, null);
      },
      range: function () {
        var range = document.createRange();
        range.selectNodeContents(box());
        range.insertNode(document.createElement('iframe'));
      }
    };
    for (var way in ways) attempt('index after ' + way, byIndex(ways[way]));
    attempt('calls poisoned', function () {
      var apply = Reflect.apply;
      Function.prototype.call = function (self) { return apply(this, self, []); };
      Function.prototype.apply = function (self) { return apply(this, self, []); };
      return frame().contentWindow.Element.prototype;
    });
    try {
      var parsed = new (frame().contentWindow.DOMParser)().parseFromString(
          '<div id="d"><template shadowroot="open" shadowrootmode="open">' + hidden +
          '</template></div>', 'text/html', {includeShadowRoots: true});
      out.push(parsed.getElementById('d').shadowRoot ? 'declarative made' : 'declarative refused');
    } catch (e) {
      out.push('declarative ' + e.name);
    }
    try {
      document.open();
      out.push('rewritten');
    } catch (e) {
      out.push('rewrite ' + e.name);
    }
    return out.join();
  })())js"))
                              .toString();
  EXPECT_EQ(outcome.toStdString(),
            "element NotSupportedError,index NotSupportedError,document NotSupportedError,"
            "frame in a frame NotSupportedError,index in a frame NotSupportedError,"
            "index after innerHTML NotSupportedError,index after outerHTML NotSupportedError,"
            "index after insertAdjacentHTML NotSupportedError,index after append NotSupportedError,"
            "index after replaceWith NotSupportedError,index after fragment NotSupportedError,"
            "index after range NotSupportedError,"
            "calls poisoned NotSupportedError,"
            "declarative refused,rewrite NotSupportedError");
  Testing::Pump(1500);
  EXPECT_EQ(EvalSync(window.Page(), QStringLiteral("String(window.frameRan)")).toString(),
            "undefined");
  for (const auto& call : dispatcher->Calls()) EXPECT_NE(call.name, "openLink");
  EXPECT_EQ(window.Page()->url(), kFullPage);
}

// A window shown once its page has loaded has the page laid out at its own size before the page
// paints: never first at the view's initial size, in a corner with scroll bars.
TEST_F(BrowserTest, AWindowShownWhenPaintedHasItsPageAtItsSizeFromTheStart) {
  QWidget window;
  window.resize(720, 530);
  ClientView* view = WebClient::CreateViewIn(&window, kDefaultView, kFullPage);
  bool shown = false;
  WebClient::ShowWhenPainted(&window, [&] {
    shown = true;
    window.show();
  });
  EXPECT_EQ(view->size(), window.size()) << "laid out before the page is made visible";
  ASSERT_TRUE(WaitFor([&] { return shown; }));
  EXPECT_EQ(EvalSync(view->page(), QStringLiteral("window.innerWidth + 'x' + window.innerHeight"))
                .toString(),
            "720x530");
}

// Our pages take scripts only from our scheme; plugins and a base address are refused.
TEST_F(BrowserTest, PagesRefuseScriptsFromElsewhere) {
  const std::vector<QUrl> pages = {kFullPage, kDefaultRoot, kCompactRoot,
                                   QUrl(QStringLiteral("lexiscope://default/dict.settings.html"))};
  for (const QUrl& url : pages) {
    SCOPED_TRACE(url.toString().toStdString());
    PageWindow window(url.host() == u"compact" ? kCompactView : kDefaultView);
    ASSERT_TRUE(window.Load(url));
    EvalSync(
        window.Page(),
        QStringLiteral("window.violations = [];"
                       "document.addEventListener('securitypolicyviolation', function (e) {"
                       " window.violations.push(e.effectiveDirective); });"
                       "var s = document.createElement('script');"
                       "s.src = 'https://example.invalid/x.js'; document.head.appendChild(s);"
                       "var o = document.createElement('object');"
                       "o.data = 'https://example.invalid/x.swf'; document.body.appendChild(o);"
                       "true"));
    EXPECT_TRUE(WaitFor([&] {
      return EvalSync(window.Page(), QStringLiteral("window.violations.sort().join()"))
                 .toString() == "object-src,script-src-elem";
    })) << EvalSync(window.Page(), QStringLiteral("window.violations.join()"))
               .toString()
               .toStdString();
  }
}

// A window closed by a native of its own page stays until the call has returned.
TEST_F(BrowserTest, AWindowClosedInsideItsNativeGoesAfterTheCall) {
  auto dispatcher = std::make_shared<Testing::RecordingDispatcher>();
  Testing::ScopedDispatcher installed(dispatcher);
  auto* window = new PageWindow(kDefaultView);
  ASSERT_TRUE(window->Load(kDefaultRoot));
  QPointer<QWidget> top = window->Window();
  bool hiddenButAlive = false;
  dispatcher->respond = [&](std::string_view, const std::vector<ScriptValue>&) -> NativeResult {
    WebClient::DisposeWindow(top);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    hiddenButAlive = top && !top->isVisible();
    return std::u16string(u"done");
  };
  window->Page()->runJavaScript(QStringLiteral("dict.minimal.pinApplication()"));
  EXPECT_TRUE(WaitFor([&] { return top.isNull(); }));
  EXPECT_TRUE(hiddenButAlive);
  delete window;
}

// --- Load end ----------------------------------------------------------------------------

TEST_F(BrowserTest, LoadEndCarriesOutThePendingWork) {
  // The five scripts run once, in order, and the slots are empty afterwards.
  {
    PageWindow window(kDefaultView);
    for (int n = 1; n <= 5; ++n) {
      thePageState.SetPendingScript(n, (u"window.order = (window.order || []).concat([" +
                                        std::u16string(1, u'0' + n) + u"]);"));
    }
    ASSERT_TRUE(window.Load(kDefaultRoot));
    EXPECT_TRUE(WaitFor([&] {
      return EvalSync(window.Page(), QStringLiteral("String(window.order)")).toString() ==
             "1,2,3,4,5";
    }));
    for (int n = 1; n <= 5; ++n) EXPECT_TRUE(thePageState.PendingScript(n).empty()) << n;
    ASSERT_TRUE(window.Load(kFullPage));
    Testing::Pump(200);
    EXPECT_EQ(EvalSync(window.Page(), QStringLiteral("String(window.order)")).toString(),
              "undefined");
  }
  // The pending address is loaded next.
  {
    PageWindow window(kDefaultView);
    thePageState.SetPendingPageUrl(u"lexiscope://default/dict.settings.html");
    ASSERT_TRUE(window.Load(kDefaultRoot));
    EXPECT_TRUE(WaitFor([&] {
      return window.Page()->url().toString() == "lexiscope://default/dict.settings.html";
    }));
    EXPECT_TRUE(thePageState.PendingPageUrl().empty());
  }
  // The compact window goes when the default one's page has loaded.
  {
    auto* compact = new PageWindow(kCompactView, QSize(550, 280));
    QPointer<QWidget> compactWindow = compact->Window();
    ASSERT_TRUE(compact->Load(kCompactRoot));
    PageWindow full(kDefaultView);
    EXPECT_EQ(ClientHandler::GetBrowser(), full.Page()->Handle());
    thePageState.SetCloseCompactOnLoad(true);
    ASSERT_TRUE(full.Load(kDefaultRoot));
    EXPECT_TRUE(WaitFor([&] { return compactWindow.isNull(); }));
    EXPECT_EQ(ClientHandler::GetBrowser(), full.Page()->Handle());
    delete compact;
  }
}

// --- The browser handle --------------------------------------------------------------------

TEST_F(BrowserTest, TheHandleReachesThePageFromAnyThread) {
  std::shared_ptr<BrowserHandle> handle;
  {
    PageWindow window(kDefaultView);
    ASSERT_TRUE(window.Load(kDefaultRoot));
    handle = ClientHandler::GetBrowser();
    ASSERT_EQ(handle, window.Page()->Handle());
    EXPECT_EQ(handle->MainFrameUrl(), u"lexiscope://default/");
    EXPECT_TRUE(handle->HasMainFrame());

    std::thread other([handle] {
      for (int i = 0; i < 20; ++i) {
        handle->RunScript(u"window.seen = (window.seen || '') + '" + std::u16string(1, u'a' + i) +
                          u"';");
      }
      handle->Navigate(u"lexiscope://default/dict.full.html");
    });
    other.join();
    EXPECT_TRUE(
        WaitFor([&] { return handle->MainFrameUrl() == u"lexiscope://default/dict.full.html"; }));
    handle->RunScript(u"window.direct = 1;");
    EXPECT_TRUE(WaitFor(
        [&] { return EvalSync(window.Page(), QStringLiteral("window.direct")).toInt() == 1; }));
  }
  // The window is gone: no browser, no main frame, and calls do nothing.
  EXPECT_FALSE(ClientHandler::GetBrowser());
  EXPECT_FALSE(handle->HasMainFrame());
  handle->RunScript(u"1;");
  handle->Navigate(u"lexiscope://default/");
}

// A page function that the native side runs while a document loads reaches that document once
// its own scripts have run: not the empty document of a new window, nor the one it replaces;
// one that reaches a document without our page layer waits for the next page.
TEST_F(BrowserTest, AScriptRunWhileAPageLoadsReachesTheLoadedDocument) {
  QStringList console;
  WebClient::SetLogSink([&console](const QString& line) {
    if (line.startsWith(u"console ")) console << line;
  });
  const std::u16string script =
      u"window.reached = (window.reached || '') + typeof View.toggleSpeaker;";
  const QString reached = QStringLiteral("String(window.reached)");
  {
    PageWindow compact(kCompactView, QSize(550, 280));
    compact.Page()->Handle()->RunScript(script);
    ASSERT_TRUE(compact.Load(kCompactRoot));
    EXPECT_TRUE(
        WaitFor([&] { return EvalSync(compact.Page(), reached).toString() != "undefined"; }));
    EXPECT_EQ(EvalSync(compact.Page(), reached).toString().toStdString(), "function");
  }
  PageWindow window(kDefaultView);
  ASSERT_TRUE(window.Load(kDefaultRoot));
  Testing::LoadWatch navigation(window.Page(), kFullPage);
  window.Page()->Handle()->Navigate(kFullPage.toString().toStdU16String());
  window.Page()->Handle()->RunScript(script);
  ASSERT_TRUE(navigation.Wait());
  EXPECT_TRUE(WaitFor([&] { return EvalSync(window.Page(), reached).toString() != "undefined"; }));
  EXPECT_EQ(EvalSync(window.Page(), reached).toString().toStdString(), "function");
  EXPECT_EQ(EvalSync(window.Page(), QStringLiteral("location.href")).toString(),
            "lexiscope://default/dict.full.html");
  // A document without our page layer cannot show it: the call does not fail there, and the
  // next page to load gets it. Our files that are no page never reach the main frame; a page
  // whose View is gone stands for such a document.
  ASSERT_TRUE(window.Load(kFullPage));
  ASSERT_EQ(EvalSync(window.Page(), QStringLiteral("View = undefined; typeof View")).toString(),
            "undefined");
  window.Page()->Handle()->RunScript(script);
  // Scripts run in order: once this one has answered, so has the page function's.
  EXPECT_EQ(EvalSync(window.Page(), reached).toString(), "undefined");
  ASSERT_TRUE(window.Load(kFullPage));
  EXPECT_TRUE(WaitFor([&] { return EvalSync(window.Page(), reached).toString() != "undefined"; }));
  EXPECT_EQ(EvalSync(window.Page(), reached).toString().toStdString(), "function");
  WebClient::SetLogSink(nullptr);
  EXPECT_TRUE(console.isEmpty()) << console.join(u'\n').toStdString();
}

// --- Zoom ----------------------------------------------------------------------------------

TEST_F(BrowserTest, ZoomFollowsTheSetting) {
  // The setting counts the text-size control's steps: the page shows at 100% + 25% a step,
  // never below a quarter nor above five times.
  struct Case {
    const char16_t* scale;
    double size;
  };
  const Case cases[] = {{u"0", 1.0},  {u"1", 1.25},   {u"2", 1.5},
                        {u"-2", 0.5}, {u"-10", 0.25}, {u"100", 5.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(QString::fromStdU16String(c.scale).toStdString());
    state_->SetZoomScale(c.scale);
    thePageState.SetZoomPercent(0);
    PageWindow window(kDefaultView);
    ASSERT_TRUE(window.Load(kDefaultRoot));
    EXPECT_NEAR(window.Page()->zoomFactor(), c.size, 1e-6);
  }
  auto level = [](double size) { return std::log(size) / std::log(1.2); };

  // SetZoomPercent moves from the size of the applied setting to the new one and records the
  // previous setting in the active view's field.
  state_->SetZoomScale(u"2");
  state_->SetActiveView(u"compact");
  PageWindow window(kCompactView);
  ASSERT_TRUE(window.Load(kCompactRoot));
  EXPECT_NEAR(window.Page()->zoomFactor(), 1.5, 1e-6);
  ClientHandler::SetZoomPercent(ClientHandler::GetBrowser(), u"-1");
  EXPECT_TRUE(WaitFor([&] { return std::abs(window.Page()->zoomFactor() - 0.75) < 1e-6; }));
  EXPECT_EQ(state_->GetCompactViewZoom(), 2.0);
  EXPECT_EQ(thePageState.ZoomPercent(), -1.0);
  // A later load of the compact page corrects by what the compact view recorded.
  ASSERT_TRUE(window.Load(kCompactRoot));
  EXPECT_NEAR(window.Page()->ZoomLevel(), level(0.75) + level(0.75) - level(1.5), 1e-9);
  EXPECT_EQ(state_->GetCompactViewZoom(), -1.0);
}

// --- Context menu, clipboard and keys --------------------------------------------------------

QStringList MenuTexts(QMenu* menu) {
  QStringList texts;
  for (QAction* action : menu->actions()) texts << action->text();
  return texts;
}

QMenu* WaitForMenu(int timeoutMs = Testing::kEvalTimeoutMs) {
  QMenu* menu = nullptr;
  WaitFor(
      [&] {
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu != nullptr;
      },
      timeoutMs);
  return menu;
}

const QString kTestBody = QStringLiteral(
    "document.body.innerHTML = '<textarea id=\"field\" rows=3 cols=30>abc</textarea>"
    "<p id=\"plain\">Plain text of the page</p><p id=\"long\">' + 'x'.repeat(600) + '</p>';"
    "true;");

TEST_F(BrowserTest, ContextMenuSpeaksTheUserInterfaceLanguage) {
  shell_->SetUiLanguage(1063);
  PageWindow window(kDefaultView);
  ASSERT_TRUE(window.Load(kFullPage));
  EvalSync(window.Page(), kTestBody);
  ClientView* view = window.View();

  Testing::Click(view, Testing::CentreOf(window.Page(), "#field"), Qt::RightButton);
  QMenu* menu = WaitForMenu();
  ASSERT_TRUE(menu);
  EXPECT_EQ(MenuTexts(menu), QStringList({"Atšaukti", "Iškirpti", "Kopijuoti", "Įklijuoti",
                                          "Naikinti", "Žymėti viską"}));
  Screenshot(window.Window(), QStringLiteral("context-menu-page"));
  menu->grab().save(QStringLiteral(LEXISCOPE_SCREENSHOT_DIR "/context-menu.png"));
  menu->close();
  Testing::Pump(100);

  // Plain text without a selection: no menu.
  Testing::Click(view, Testing::CentreOf(window.Page(), "#plain"), Qt::RightButton);
  EXPECT_FALSE(WaitForMenu(1000));

  // A 600-character selection copies its first 500 characters.
  EvalSync(window.Page(),
           QStringLiteral("var r = document.createRange();"
                          "r.selectNodeContents(document.getElementById('long'));"
                          "getSelection().removeAllRanges(); getSelection().addRange(r);"
                          "getSelection().toString().length"));
  Testing::Click(view, Testing::CentreOf(window.Page(), "#long"), Qt::RightButton);
  menu = WaitForMenu();
  ASSERT_TRUE(menu);
  EXPECT_EQ(MenuTexts(menu), QStringList({"Kopijuoti"}));
  menu->actions().first()->trigger();
  menu->close();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString(500, u'x'));
}

TEST_F(BrowserTest, MenuLabelsByLanguage) {
  struct Case {
    int lcid;
    const char* undo;
    const char* selectAll;
  };
  const Case cases[] = {{1062, "Atcelt", "Iezīmēt visu"},
                        {1063, "Atšaukti", "Žymėti viską"},
                        {1033, "Undo", "Select All"},
                        {1049, "Undo", "Select All"}};
  for (const Case& c : cases) {
    EXPECT_EQ(ClientView::MenuLabel(c.lcid, 110), QString::fromUtf8(c.undo)) << c.lcid;
    EXPECT_EQ(ClientView::MenuLabel(c.lcid, 116), QString::fromUtf8(c.selectAll)) << c.lcid;
  }
  EXPECT_TRUE(ClientView::MenuLabel(1033, 111).isEmpty());
}

TEST_F(BrowserTest, KeysOfTheProgramAndOfThePage) {
  PageWindow window(kDefaultView);
  ASSERT_TRUE(window.Load(kDefaultRoot));
  ASSERT_TRUE(window.Load(kFullPage));
  EvalSync(window.Page(), kTestBody);
  ClientView* view = window.View();

  // F1 asks the engine for help; the program's own keys do not reach the page (the Control
  // key of Ctrl+Space does, on its own).
  EvalSync(window.Page(), QStringLiteral("window.keys = [];"
                                         "addEventListener('keydown', function (e) {"
                                         " window.keys.push(e.key); }); true"));
  Testing::PressKey(view, Qt::Key_F1);
  Testing::PressKey(view, Qt::Key_F5);
  Testing::PressKey(view, Qt::Key_F9);
  Testing::PressKey(view, Qt::Key_Space, Qt::ControlModifier);
  Testing::PressKey(view, Qt::Key_F2);
  EXPECT_TRUE(WaitFor([&] {
    return EvalSync(window.Page(), QStringLiteral("window.keys.join()")).toString() == "Control,F2";
  })) << EvalSync(window.Page(), QStringLiteral("window.keys.join()")).toString().toStdString();
  EXPECT_EQ(Testing::TakeQueuedCommands(), std::vector<std::u16string>{u"oxdic://openhelp/"});

  // Nothing can be dropped into the page.
  EXPECT_FALSE(view->acceptDrops());
  EXPECT_FALSE(Testing::InputWidget(view)->acceptDrops());

  // Backspace deletes in a field, and navigates nowhere outside one.
  Testing::Click(view, Testing::CentreOf(window.Page(), "#field"));
  EvalSync(window.Page(), QStringLiteral("var f = document.getElementById('field'); f.focus();"
                                         "f.setSelectionRange(3, 3); true"));
  Testing::TypeText(view, QStringLiteral("de"));
  Testing::PressKey(view, Qt::Key_Backspace);
  EXPECT_TRUE(WaitFor([&] {
    return EvalSync(window.Page(), QStringLiteral("document.getElementById('field').value"))
               .toString() == "abcd";
  }));
  EvalSync(window.Page(), QStringLiteral("document.activeElement.blur(); true"));
  Testing::Click(view, Testing::CentreOf(window.Page(), "#plain"));
  Testing::PressKey(view, Qt::Key_Backspace);
  Testing::Pump(500);
  EXPECT_EQ(window.Page()->url(), kFullPage);
  EXPECT_TRUE(window.Page()->action(QWebEnginePage::Back)->isEnabled());
}

// --- Popups and the render process ------------------------------------------------------------

TEST_F(BrowserTest, PopupsOpenOutsideAndNeverBecomeTheBrowser) {
  PageWindow window(kDefaultView);
  ASSERT_TRUE(window.Load(kFullPage));
  EvalSync(window.Page(),
           QStringLiteral("document.body.innerHTML = '<a id=\"web\" target=\"_blank\" "
                          "href=\"https://example.invalid/page\">web</a><br><br><a id=\"own\" "
                          "target=\"_blank\" href=\"lexiscope://default/\">own</a>'; true"));
  const auto browser = ClientHandler::GetBrowser();
  Testing::Click(window.View(), Testing::CentreOf(window.Page(), "#web"));
  Testing::Click(window.View(), Testing::CentreOf(window.Page(), "#own"));
  EXPECT_TRUE(WaitFor([&] {
    for (const std::string& line : shell_->Lines()) {
      if (line.find("\"open\"") != std::string::npos) return true;
    }
    return false;
  }));
  Testing::Pump(500);
  std::vector<std::string> opened;
  for (const std::string& line : shell_->Lines()) {
    if (line.find("\"open\"") != std::string::npos) opened.push_back(line);
  }
  EXPECT_EQ(opened, std::vector<std::string>{"{\"open\":\"https://example.invalid/page\"}"});
  EXPECT_EQ(ClientHandler::GetBrowser(), browser);
}

// A render process killed as the system kills one that runs out of memory: the page comes back
// by itself, as a new document; past the restarts allowed it says what happened, also when its
// own render process ends, and both a hand-over and its button bring the page back.
TEST_F(BrowserTest, APageWhoseRenderProcessEndsComesBack) {
  Testing::ScopedEventLogCapture log;
  PageWindow window(kDefaultView);
  ASSERT_TRUE(window.Load(kFullPage));
  ClientPage* page = window.Page();
  // All restarts of this test count together, however slow the machine.
  page->SetRestartWindow(std::chrono::hours(1));
  auto kill = [&] {
    const qint64 pid = page->renderProcessPid();
    ASSERT_GT(pid, 0);
    EvalSync(page, QStringLiteral("window.marker = 1; true"));
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
    // Until the engine has seen it end, a script would wait on the dead process.
    const size_t ended = log.Entries().size() + 1;
    ASSERT_TRUE(WaitFor([&] { return log.Entries().size() >= ended; }));
  };
  auto showsFullPage = [&] {
    return page->url() == kFullPage &&
           EvalSync(page, QStringLiteral("String(window.marker) + String(typeof View === 'object' "
                                         "&& View.status === Status.Ready)"))
                   .toString() == "undefinedtrue";
  };
  for (int restart = 1; restart <= ClientPage::kMaxRestarts; ++restart) {
    SCOPED_TRACE(restart);
    kill();
    EXPECT_TRUE(WaitFor(showsFullPage)) << page->url().toString().toStdString();
  }
  for (const auto& entry : log.Entries())
    EXPECT_EQ(entry.rfind(u"Render process ended: status ", 0), 0u);
  ASSERT_EQ(log.Entries().size(), static_cast<size_t>(ClientPage::kMaxRestarts));

  auto showsStoppedPage = [&] {
    return page->url() == ClientPage::StoppedPageUrl() &&
           EvalSync(page,
                    QStringLiteral("typeof MessageBag === 'object' && MessageBag !== null && "
                                   "document.getElementById('stopped-text').textContent === "
                                   "MessageBag.text_pageStopped && MessageBag.text_pageStopped "
                                   "!== undefined"))
               .toBool();
  };
  for (const char* back : {"hand-over", "button"}) {
    SCOPED_TRACE(back);
    kill();
    ASSERT_TRUE(WaitFor(showsStoppedPage)) << page->url().toString().toStdString();
    if (std::string_view(back) == "hand-over") {
      // Its own render process ends as well: it comes back, as a new document.
      kill();
      ASSERT_TRUE(WaitFor([&] {
        return showsStoppedPage() &&
               EvalSync(page, QStringLiteral("String(window.marker)")).toString() == "undefined";
      })) << page->url().toString().toStdString();
      // An answer still on its way to the page waits for it; a word brings it back.
      page->RunNativeScript(QStringLiteral("window.delivered = 'after';"));
      EXPECT_EQ(page->url(), ClientPage::StoppedPageUrl());
      page->RunNativeScript(QStringLiteral("View.translateText(\"1062\",\"m\u0101ja\", true);"));
      EXPECT_TRUE(WaitFor([&] {
        return page->url() == kFullPage &&
               EvalSync(page, QStringLiteral("window.delivered + ' ' + "
                                             "document.getElementById('search-input').value"))
                       .toString() == u"after māja";
      }));
    } else {
      Testing::Click(window.View(), Testing::CentreOf(page, "#stopped-again"));
      EXPECT_TRUE(WaitFor(showsFullPage)) << page->url().toString().toStdString();
    }
  }
  EXPECT_TRUE(window.Window());
}

}  // namespace
}  // namespace Lexiscope
