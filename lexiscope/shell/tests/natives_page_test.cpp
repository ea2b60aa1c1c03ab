// The natives as a page meets them: calls through dict.minimal in a real page, the page loads
// and kept scripts that follow, and the program's windows driven from their pages, offscreen.
#include <gtest/gtest.h>
#include <signal.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "common/secrets.h"
#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/resource_facility.h"
#include "lexiscope/engine/testing/event_log_capture.h"
#include "lexiscope/engine/testing/recording_shell.h"
#include "lexiscope/shell/client_page.h"
#include "lexiscope/shell/gui_shell_services.h"
#include "lexiscope/shell/natives/app_native_host.h"
#include "lexiscope/shell/natives/client_app_extension_handler.h"
#include "lexiscope/shell/natives/desktop_opener.h"
#include "lexiscope/shell/natives/settings_dialog.h"
#include "lexiscope/shell/natives/testing/program_strings.h"
#include "lexiscope/shell/natives/testing/recording_native_host.h"
#include "lexiscope/shell/page_browser_handle.h"
#include "lexiscope/shell/page_state.h"
#include "lexiscope/shell/pipe/lookup_script.h"
#include "lexiscope/shell/tests/browser_window_fixture.h"
#include "lexiscope/shell/tests/gui_fixture.h"
#include "lexiscope/shell/web_client.h"
#include "lexiscope/tests/support/page_test.h"
#include "platform/locale.h"
#include "platform/registry.h"
#include "platform/testing/scratch.h"
#include "platform/testing/test_support.h"
#include "tools/svcstub/stub_server.h"

namespace Lexiscope {
namespace {

using Testing::EvalSync;
using Testing::kDefaultRoot;
using Testing::PageWindow;
using Testing::WaitFor;

// Records the page functions the shell runs, in window.__calls, while keeping what the page
// itself defines: whatever object the page makes its View is wrapped as it is assigned, and a
// page without one gets an empty one.
const char kCapture[] = R"js(
(function () {
  var current;
  function wrap(view) {
    if (!view || view.__captured) return view;
    ['categoryChange', 'translateText', 'printDetectedLanguage', 'injectHTMLContent'].forEach(function (name) {
      var own = view[name];
      view[name] = function () {
        (window.__calls = window.__calls || []).push(
            [name].concat(Array.prototype.slice.call(arguments)).join('|'));
        if (typeof own === 'function') return own.apply(this, arguments);
      };
    });
    view.__captured = true;
    return view;
  }
  Object.defineProperty(window, 'View', {
    configurable: true,
    get: function () { return current === undefined ? (current = wrap({})) : current; },
    set: function (view) { current = wrap(view); }
  });
})();)js";

class NativesPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state_ = std::make_unique<CAppState>();
    state_->SetDefaultProfile(u"1063-1033");
    SetTheAppState(state_.get());
    thePageState.TakePendingWork();
    Testing::TakeQueuedCommands();
  }
  void TearDown() override {
    SetNativeDispatcher(nullptr);
    thePageState.TakePendingWork();
    for (QWidget* window : QApplication::topLevelWidgets()) window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetTheAppState(nullptr);
  }

  static void Install() {
    SetNativeDispatcher(
        std::make_shared<ClientAppExtensionHandler>(std::make_shared<NativeHost>()));
  }

  // A default-view window on the root, with the capture in every document it loads.
  std::unique_ptr<PageWindow> OpenCapturingWindow() {
    auto window = std::make_unique<PageWindow>(kDefaultView);
    QWebEngineScript capture;
    capture.setName(QStringLiteral("capture"));
    capture.setSourceCode(QString::fromLatin1(kCapture));
    capture.setInjectionPoint(QWebEngineScript::DocumentCreation);
    capture.setWorldId(QWebEngineScript::MainWorld);
    window->Page()->scripts().insert(capture);
    EXPECT_TRUE(window->Load(kDefaultRoot));
    return window;
  }

  // Whether the page function was called so, among the calls the page itself makes.
  static bool CallsReach(QWebEnginePage* page, const QString& expected) {
    return WaitFor([&] {
      return EvalSync(
                 page,
                 QStringLiteral("(window.__calls || []).indexOf(%1) >= 0")
                     .arg(QString::fromUtf8(
                              QJsonDocument(QJsonArray{expected}).toJson(QJsonDocument::Compact))
                              .mid(1)
                              .chopped(1)))
          .toBool();
    });
  }

  Ondrix::Testing::ScopedRegistry registry_;
  Testing::ScopedRecordingShell shell_;
  std::unique_ptr<CAppState> state_;
};

TEST_F(NativesPageTest, OpenSettingsLoadsTheSettingsPageThenRunsItsCategory) {
  Install();
  auto window = OpenCapturingWindow();
  ClientPage* page = window->Page();
  EXPECT_EQ(EvalSync(page, QStringLiteral("typeof dict.minimal.openSettings('addin')")).toString(),
            "undefined");
  EXPECT_TRUE(WaitFor([&] { return page->url().toString().endsWith("dict.settings.html"); }));
  EXPECT_TRUE(CallsReach(page, QStringLiteral("categoryChange|addin")));
  // The settings page's own category change ran: its add-ins panel is shown.
  EXPECT_TRUE(WaitFor([&] {
    return EvalSync(page, QStringLiteral("View.settingsType === 'addin' &&"
                                         " !!document.getElementById('addin-office')"))
        .toBool();
  }));
  EXPECT_TRUE(thePageState.PendingScript(1).empty());
}

TEST_F(NativesPageTest, ShowTranslatorPageHandsTheTextToTheFullPage) {
  Install();
  auto window = OpenCapturingWindow();
  ClientPage* page = window->Page();
  EvalSync(page, QStringLiteral("dict.minimal.showTranslatorPage('1063-1033', "
                                "encodeURIComponent('a\\nb\"c\\\\'))"));
  // Before the full page's own calls: the plain text and the profile.
  EXPECT_EQ(thePageState.CurrentPageText(), u"a\nb\"c\\");
  EXPECT_EQ(state_->GetCurrentProfile(), u"1063-1033");
  EXPECT_TRUE(WaitFor([&] { return page->url().toString().endsWith("dict.full.html"); }));
  EXPECT_TRUE(CallsReach(page, QStringLiteral("translateText|1063-1033|a%0Ab%22c%5C")));
}

TEST_F(NativesPageTest, GetTranslationsDetectsAndQueuesTheLookup) {
  Install();
  auto window = OpenCapturingWindow();
  ClientPage* page = window->Page();
  EvalSync(page, QStringLiteral("dict.minimal.getTranslations('99999-', encodeURIComponent("
                                "'Good morning, how are you today? I am going to the shop.'))"));
  EXPECT_EQ(thePageState.CurrentDirection(), u"1033-1063");
  EXPECT_TRUE(CallsReach(page, QStringLiteral("printDetectedLanguage|1033")));
  // The page's own calls may come before and after; the native's two are queued together.
  const std::vector<std::u16string> queued = Testing::TakeQueuedCommands();
  auto at = std::find(queued.begin(), queued.end(), u"oxdic://switchprofile/1033-1063/reload/");
  ASSERT_NE(at, queued.end());
  ASSERT_NE(at + 1, queued.end());
  EXPECT_EQ(at[1], u"oxdic://processselectionex/");
}

// A lookup handed over while the settings page shows goes through the welcome page to the
// full page: the welcome page gets it once and sends it on once, and the full page shows it
// without a page function failing on the way.
TEST_F(NativesPageTest, ALookupHandedOverOnTheSettingsPageReachesTheFullPageOnce) {
  auto natives = std::make_shared<ClientAppExtensionHandler>(std::make_shared<NativeHost>());
  auto recorder = std::make_shared<Testing::RecordingDispatcher>();
  recorder->respond = [natives](std::string_view name, const std::vector<ScriptValue>& args) {
    return natives->Execute(name, args);
  };
  SetNativeDispatcher(recorder);
  QStringList console;
  WebClient::SetLogSink([&console](const QString& line) {
    if (line.startsWith(u"console ")) console << line;
  });
  auto window = OpenCapturingWindow();
  ClientPage* page = window->Page();
  ASSERT_TRUE(window->Load(QUrl(QStringLiteral("lexiscope://default/dict.settings.html"))));
  ASSERT_EQ(ClientHandler::GetBrowser(), page->Handle());
  recorder->Clear();

  RunLookupScript(HandOverScript(u"1062", u"m\u0101ja"), LookupSource::HotKey);
  // Counted by what the pages did, not by the captured page-function calls: a call kept before
  // a page starts is replayed, so the capture may see one delivery twice.
  auto count = [&](std::string_view name) {
    int n = 0;
    for (const auto& call : recorder->Calls()) n += call.name == name;
    return n;
  };
  EXPECT_TRUE(WaitFor([&] {
    return page->url().toString().endsWith(QStringLiteral("dict.full.html")) &&
           count("getTranslations") > 0 &&
           EvalSync(page, QStringLiteral("$('#search-input').val()")).toString() ==
               QStringLiteral("m\u0101ja");
  }));
  // The full page's lookup and the welcome page's hand-over run in one task each: a second
  // delivery would have called its native by now.
  EXPECT_EQ(count("showTranslatorPage"), 1);
  EXPECT_EQ(count("getTranslations"), 1);
  WebClient::SetLogSink(nullptr);
  EXPECT_TRUE(console.isEmpty()) << console.join(u'\n').toStdString();
}

// The settings page's general section, asked for as the page opens, may come back before the
// page has loaded: it is rendered once, so that a click in it is not undone by a second copy.
TEST_F(NativesPageTest, AGeneralSectionDeliveredWhileTheSettingsPageLoadsIsRenderedOnce) {
  Install();
  auto window = OpenCapturingWindow();
  ClientPage* page = window->Page();
  ASSERT_EQ(ClientHandler::GetBrowser(), page->Handle());
  // Counted by the section itself: a call that arrives before the page has started is kept and
  // replayed, so the capture may see one delivery twice, but the section renders once.
  const QString renders = QStringLiteral("window.__renders || 0");

  page->Load(QUrl(QStringLiteral("lexiscope://default/dict.settings.html")));
  CSettingsDialog::OfProcess().DeliverSettingsHtml(
      u"general",
      u"<div id=\"settings-general\"><script type=\"text/javascript\" class=\"executable\">"
      u"window.__renders = (window.__renders || 0) + 1;</script>"
      u"<a id=\"change-ui-lang\" href=\"#\">x</a></div>");
  EXPECT_TRUE(WaitFor([&] {
    return page->url().toString().endsWith(QStringLiteral("dict.settings.html")) &&
           EvalSync(page, renders).toInt() > 0;
  }));
  EXPECT_TRUE(WaitFor([&] {
    return EvalSync(page, QStringLiteral("!!document.getElementById('change-ui-lang')")).toBool();
  }));
  // Scripts run in order: a second copy from the load end would have been rendered by now.
  EXPECT_EQ(EvalSync(page, renders).toInt(), 1);
  EXPECT_TRUE(thePageState.PendingScript(1).empty());
  // One click opens the choice of interface languages, and it stays.
  EvalSync(page, QStringLiteral("document.getElementById('change-ui-lang').click()"));
  EXPECT_TRUE(WaitFor([&] {
    return EvalSync(page, QStringLiteral("document.querySelectorAll('.ui-lang-choice').length"))
               .toInt() == 3;
  }));
  EXPECT_EQ(EvalSync(page, renders).toInt(), 1);
}

// The natives in the program's own windows: the pin toggles and a view native that closes
// the window of the calling page.
class NativesWindowTest : public ::testing::Test, protected Testing::BrowserWindowFixture {
 protected:
  void SetUp() override {
    thePageState.TakePendingWork();
    SetNativeDispatcher(
        std::make_shared<ClientAppExtensionHandler>(std::make_shared<AppNativeHost>()));
  }
  void TearDown() override { SetNativeDispatcher(nullptr); }
  static void Call(CBrowserWindow* window, const char* script) {
    EvalSync(ViewOf(window)->page(), QString::fromLatin1(script));
  }
};

// Twice leaves the window and the flag as they were, each call marks the settings changed;
// without the window only the flag changes.
TEST_F(NativesWindowTest, PinApplicationTogglesTheCompactWindowOnTop) {
  CBrowserWindow* compact = OpenLoaded(kCompactView);
  ASSERT_NE(compact, nullptr);
  ASSERT_FALSE(compact->StaysOnTop());
  for (int round = 1; round <= 2; ++round) {
    state_.SetSettingsChanged(false);
    Call(compact, "dict.minimal.pinApplication()");
    EXPECT_TRUE(state_.GetSettingsChanged()) << round;
    EXPECT_EQ(state_.GetCompactViewPinned(), round == 1);
    EXPECT_EQ(compact->StaysOnTop(), round == 1);
    EXPECT_TRUE(compact->isVisible());
  }
  // From the compact page, the default window's flag: there is no default window.
  Call(compact, "dict.minimal.pinApplicationDefault()");
  EXPECT_TRUE(state_.GetDefaultViewPinned());
  EXPECT_FALSE(compact->StaysOnTop());
}

// openFullView from the compact page: the default window opens, the compact one goes once the
// call has returned, and the full page loads with the text to translate.
TEST_F(NativesWindowTest, OpenFullViewFromTheCompactPageMovesToTheDefaultWindow) {
  CBrowserWindow* compact = OpenLoaded(kCompactView);
  ASSERT_NE(compact, nullptr);
  QPointer<QWidget> compactAlive = compact;
  // The page goes with its window, so nothing waits for the script's value.
  ViewOf(compact)->page()->runJavaScript(
      QStringLiteral("dict.minimal.openFullView('1062-1033', encodeURIComponent('m\u0101ja'))"));
  EXPECT_TRUE(WaitFor([&] { return compactAlive.isNull(); }));
  CBrowserWindow* full = app_.DefaultWindow();
  ASSERT_NE(full, nullptr);
  EXPECT_TRUE(WaitFor([&] {
    return ViewOf(full)->page()->url().toString().endsWith(QStringLiteral("dict.full.html"));
  }));
}

// Without a browser the natives skip the page and still do the rest.
TEST_F(NativesPageTest, WithoutABrowserOnlyThePageIsSkipped) {
  auto host = std::make_shared<Testing::RecordingNativeHost>();
  ClientAppExtensionHandler handler(host);
  ASSERT_EQ(ClientHandler::GetBrowser(), nullptr);
  ScriptValue direction, text;
  direction.kind = text.kind = ScriptValue::Kind::String;
  direction.text = u"1063-1033";
  text.text = u"x";
  handler.Execute("showTemplatePage", {});
  handler.Execute("openFullView", {direction, text});
  EXPECT_EQ(host->calls, std::vector<std::u16string>{u"ShowDefaultWindow"});
  EXPECT_EQ(thePageState.CurrentDirection(), u"1063-1033");
  EXPECT_EQ(thePageState.CurrentPageText(), u"x");
  EXPECT_EQ(thePageState.PendingPageUrl(), u"lexiscope://default/dict.full.html");
}

namespace fs = std::filesystem;

// Starts the sibling programs as the program does; the rest is recorded.
class SiblingShell : public Testing::RecordingShell {
 public:
  bool StartProgram(std::u16string name, std::vector<std::u16string> args) override {
    return StartSiblingProgram(TheAppState()->GetProgramFolder(), name, args);
  }
};

// The service natives in a page with the program's own host: downloads from svcstub through
// the network stack, a desktop opener early in PATH that records its argument, message boxes
// answered through the environment and read from the shell log, and sibling programs in the
// program folder that record how they were started.
class ServiceHostPageTest : public NativesPageTest {
 protected:
  void SetUp() override {
    NativesPageTest::SetUp();
    ResourceFacility::Instance().SetLanguagePack(Testing::ProgramStringPack(1033));
    state_->SetProductName(u"Lexiscope");
    state_->SetProductType(u"T");
    state_->SetProgramFolder(Ondrix::Utf8ToUtf16(programs_.Path().string()));
    for (const char* name : {"daymark", "sayvo", "upkeeper"}) {
      const fs::path program = programs_.Path() / name;
      std::ofstream(program) << "#!/bin/sh\nprintf '%s|' \"$PWD\" \"$@\" > \"$0.args\"\n";
      fs::permissions(program, fs::perms::owner_all);
    }
    SetOpenerStatus(0);
    siblings_ = std::make_shared<SiblingShell>();
    SetShellServices(siblings_);
    QString error;
    ASSERT_TRUE(stub_.LoadFixtures(QStringLiteral(LEXISCOPE_SHELL_TEST_DATA "/downloads"), &error))
        << error.toStdString();
    ASSERT_TRUE(stub_.Listen(0, &error)) << error.toStdString();
    SetNativeDispatcher(
        std::make_shared<ClientAppExtensionHandler>(std::make_shared<AppNativeHost>()));
    window_ = OpenCapturingWindow();
  }
  void TearDown() override {
    window_.reset();
    SetShellServices(nullptr);
    ResourceFacility::Instance().SetLanguagePack(nullptr);
    NativesPageTest::TearDown();
  }

  // The opener answers with this exit status from now on.
  void SetOpenerStatus(int status) {
    const fs::path opener = bin_.Path() / "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened_.string()
                          << "'\nexit " << status << "\n";
    fs::permissions(opener, fs::perms::owner_all);
  }
  // A native called from the page, its result as JSON ("undefined" for none).
  QString Call(const QString& call) {
    return EvalSync(window_->Page(), "JSON.stringify(dict.minimal." + call + ") || 'undefined'")
        .toString();
  }
  QString Base() const { return stub_.BaseUrl(); }
  // The opener is not waited for: what it recorded and the boxes it brought are awaited.
  std::string TakeOpened(const std::string& awaited = "") {
    if (!awaited.empty()) WaitFor([&] { return ReadOrEmpty(opened_) == awaited; });
    std::string text = ReadOrEmpty(opened_);
    fs::remove(opened_);
    return text;
  }
  std::string TakeBoxes(const std::string& awaited = "") {
    if (!awaited.empty()) WaitFor([&] { return Boxes() == awaited; });
    std::string boxes = Boxes();
    fs::remove(log_);
    return boxes;
  }
  std::string Boxes() const {
    std::string boxes;
    std::istringstream lines(ReadOrEmpty(log_));
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("message box\t", 0) == 0) boxes += line.substr(12) + "\n";
    return boxes;
  }
  static std::string ReadOrEmpty(const fs::path& file) {
    return fs::exists(file) ? Ondrix::Testing::ReadFileBytes(file) : "";
  }
  // The user-dictionary commands queued since the last call; the page queues others.
  static std::vector<std::u16string> UserDictCommands() {
    std::vector<std::u16string> out;
    for (auto& c : Testing::TakeQueuedCommands())
      if (c.rfind(u"oxdic://userdict/", 0) == 0) out.push_back(std::move(c));
    return out;
  }
  std::string Downloaded(const char* name) {
    return Ondrix::Testing::ReadFileBytes(downloads_.Path() / name);
  }

  Ondrix::Testing::TempDir programs_{"ondrix-programs"};
  Ondrix::Testing::TempDir bin_{"ondrix-bin"};
  Ondrix::Testing::TempDir downloads_{"ondrix-downloads"};
  Ondrix::Testing::TempDir temp_{"ondrix-tmp"};
  Ondrix::Testing::TempDir logs_{"ondrix-logs"};
  const fs::path opened_ = logs_.Path() / "opened";
  const fs::path log_ = logs_.Path() / "shell.log";
  Testing::ScopedEnvironment path_{"PATH", bin_.Path().string() + ":" + std::getenv("PATH")};
  Testing::ScopedEnvironment shellLog_{"ONDRIX_SHELL_LOG", log_.string()};
  Testing::ScopedEnvironment answer_{"ONDRIX_MESSAGEBOX_ANSWER", "ok"};
  Testing::ScopedEnvironment downloadDir_{"XDG_DOWNLOAD_DIR", downloads_.Path().string()};
  Testing::ScopedEnvironment tempDir_{"TMPDIR", temp_.Path().string()};
  std::shared_ptr<SiblingShell> siblings_;
  Svcstub::StubServer stub_;
  std::unique_ptr<PageWindow> window_;
};

TEST_F(ServiceHostPageTest, DownloadsAreSavedOpenedOrRefused) {
  const std::string folder = downloads_.Path().string() + "/";
  const QString doc = Base() + "/a?id=1&filename=F.docx&fileExt=docx";
  EXPECT_EQ(Call("downloadFile('" + doc + "', 'a?id=1&filename=F.docx&fileExt=docx')"),
            "undefined");
  EXPECT_EQ(Downloaded("F.docx"), "document");
  EXPECT_EQ(TakeOpened(folder + "F.docx\n"), folder + "F.docx\n");
  Call("downloadFile('" + doc + "', 'a?id=1&filename=F.docx&fileExt=docx')");
  EXPECT_EQ(Downloaded("F (1).docx"), "document");
  EXPECT_EQ(TakeOpened(folder + "F (1).docx\n"), folder + "F (1).docx\n");

  // A name with "../" keeps its base name and, being no document, is not opened.
  Call("downloadFile('" + Base() + "/a?filename=../../x.desktop', 'a?filename=../../x.desktop')");
  EXPECT_EQ(Downloaded("x.desktop"), "document");
  EXPECT_EQ(fs::status(downloads_.Path() / "x.desktop").permissions() &
                (fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec),
            fs::perms::none);
  EXPECT_EQ(TakeOpened(), "");

  // A 404 leaves no file.
  Call("downloadFile('" + Base() + "/missing?filename=G.pdf', 'missing?filename=G.pdf')");
  EXPECT_FALSE(fs::exists(downloads_.Path() / "G.pdf"));
  EXPECT_EQ(TakeBoxes(),
            "Error occured during file download\tPlease check your network connection!\tok\n");
  EXPECT_EQ(TakeOpened(), "");

  // Redirects are followed only to web addresses.
  Call("downloadFile('" + Base() + "/to-doc', 'to-doc?filename=R.txt')");
  EXPECT_EQ(Downloaded("R.txt"), "document");
  EXPECT_EQ(TakeOpened(folder + "R.txt\n"), folder + "R.txt\n");
  Call("downloadFile('" + Base() + "/to-file', 'to-file?filename=S.txt')");
  EXPECT_FALSE(fs::exists(downloads_.Path() / "S.txt"));
  EXPECT_EQ(TakeBoxes(),
            "Error occured during file download\tPlease check your network connection!\tok\n");

  // A template the opener has no program for, in Latvian; then no opener at all.
  siblings_->SetUiLanguage(1062);
  SetOpenerStatus(3);
  Call("OpenTemplateWithSoft('" + Base() + "/t/Letter.dot')");
  const fs::path templates =
      temp_.Path() / ("ondrix-" + std::to_string(geteuid())) / "templates" / "Letter.dot";
  EXPECT_EQ(TakeOpened(templates.string() + "\n"), templates.string() + "\n");
  EXPECT_EQ(Ondrix::Testing::ReadFileBytes(templates), "template");
  const std::string noApplication =
      "Lejupielādējot failu, radās kļūda\tNav programmas, ar ko atvērt .dot formāta failu.\tok\n";
  EXPECT_EQ(TakeBoxes(noApplication), noApplication);
  {
    Testing::ScopedEnvironment onlyOurs{"PATH", logs_.Path().string()};
    Call("OpenTemplateWithSoft('" + Base() + "/t/Letter.dot')");
  }
  EXPECT_EQ(TakeBoxes(), noApplication);

  // Addresses that are neither web addresses nor help pages open nothing.
  SetOpenerStatus(0);
  Call("openLink('file:///etc/passwd')");
  Call("openExternalResource('link', 'javascript:x')");
  EXPECT_EQ(TakeOpened(), "");
  Call("openExternalResource('link', 'https://example.org/a b')");
  EXPECT_EQ(TakeOpened("https://example.org/a b\n"), "https://example.org/a b\n");
}

// A body over the 100 MB cap is refused whole: no file is left, and the user is told.
TEST_F(ServiceHostPageTest, ADownloadOverTheSizeCapLeavesNoFile) {
  Ondrix::Testing::TempDir fixtures{"ondrix-huge"};
  std::ofstream(fixtures.Path() / "routes.tsv") << "GET\t/huge\thuge.bin\n";
  std::ofstream(fixtures.Path() / "huge.bin").close();
  fs::resize_file(fixtures.Path() / "huge.bin", 100LL * 1024 * 1024 + 1);
  Svcstub::StubServer huge;
  QString error;
  ASSERT_TRUE(huge.LoadFixtures(QString::fromStdString(fixtures.Path().string()), &error))
      << error.toStdString();
  ASSERT_TRUE(huge.Listen(0, &error)) << error.toStdString();
  Call("downloadFile('" + huge.BaseUrl() + "/huge?filename=H.zip', 'huge?filename=H.zip')");
  EXPECT_FALSE(fs::exists(downloads_.Path() / "H.zip"));
  EXPECT_EQ(TakeBoxes(),
            "Error occured during file download\tPlease check your network connection!\tok\n");
  EXPECT_EQ(TakeOpened(), "");
}

// On desktops the opener does not know it runs the application in the foreground: a link
// and a downloaded document are handed over while it still runs, and nothing is reported.
// Without any opener the user is told.
TEST_F(ServiceHostPageTest, TheOpenerIsNotWaitedFor) {
  const fs::path pids = logs_.Path() / "pids";
  const fs::path opener = bin_.Path() / "xdg-open";
  std::ofstream(opener) << "#!/bin/sh\necho $$ >> '" << pids.string()
                        << "'\nprintf '%s\\n' \"$1\" >> '" << opened_.string()
                        << "'\nexec sleep 600\n";
  fs::permissions(opener, fs::perms::owner_all);
  auto stillRunning = [&] {
    std::vector<pid_t> running;
    std::istringstream lines(ReadOrEmpty(pids));
    for (pid_t pid; lines >> pid;)
      if (kill(pid, 0) == 0) running.push_back(pid);
    return running;
  };

  const std::string link = "https://example.org/page";
  Call("openLink('" + QString::fromStdString(link) + "')");
  Call("downloadFile('" + Base() +
       "/a?id=1&filename=F.docx&fileExt=docx', "
       "'a?id=1&filename=F.docx&fileExt=docx')");
  const std::string document = downloads_.Path().string() + "/F.docx\n";
  EXPECT_EQ(TakeOpened(link + "\n" + document), link + "\n" + document);
  // Both calls have returned, and both openers still run.
  EXPECT_EQ(stillRunning().size(), 2u);
  EXPECT_EQ(TakeBoxes(), "");
  for (pid_t pid : stillRunning()) kill(pid, SIGKILL);

  {
    Testing::ScopedEnvironment onlyOurs{"PATH", logs_.Path().string()};
    Call("openLink('https://example.org/')");
  }
  EXPECT_EQ(TakeOpened(), "");
  const std::map<uint32_t, std::u16string> texts = Testing::ProgramStringPack(1033)->strings;
  EXPECT_EQ(TakeBoxes(), Ondrix::Utf16ToUtf8(texts.at(kNoOpenerCaptionString) + u"\t" +
                                             texts.at(kNoOpenerTextString)) +
                             "\tok\n");
}

// A link as long as the opener can be given opens whole; a longer one (as a hostile page could
// pass) starts nothing and is told as too long, not as a missing opener.
TEST_F(ServiceHostPageTest, ALinkTooLongForTheOpenerIsToldAsTooLong) {
  SetOpenerStatus(0);
  const std::string head = "https://example.org/?q=";
  const auto link = [&](size_t bytes) { return head + std::string(bytes - head.size(), 'a'); };
  const std::map<uint32_t, std::u16string> texts = Testing::ProgramStringPack(1033)->strings;
  const std::string tooLong = Ondrix::Utf16ToUtf8(texts.at(kLinkFailureCaptionString) + u"\t" +
                                                  texts.at(kLinkTooLongString)) +
                              "\tok\n";
  struct Row {
    size_t bytes;
    bool opens;
  };
  for (const Row& row : {Row{MaxOpenerArgumentBytes(), true},
                         Row{MaxOpenerArgumentBytes() + 1, false}, Row{200 * 1024, false}}) {
    SCOPED_TRACE(row.bytes);
    Testing::ScopedEventLogCapture events;
    const std::string url = link(row.bytes);
    Call("openLink('" + QString::fromStdString(url) + "')");
    if (row.opens) {
      EXPECT_EQ(TakeOpened(url + "\n"), url + "\n");
      EXPECT_EQ(TakeBoxes(), "");
    } else {
      EXPECT_EQ(TakeBoxes(tooLong), tooLong);
      EXPECT_EQ(TakeOpened(), "");
      // The log keeps the reason whole; the link is what is cut.
      const std::u16string why = u" bytes, longer than the opener can be given: " +
                                 Ondrix::Utf8ToUtf16(std::to_string(MaxOpenerArgumentBytes())) +
                                 u")";
      ASSERT_EQ(events.Entries().size(), 1u);
      EXPECT_TRUE(events.Entries()[0].ends_with(why)) << Ondrix::Utf16ToUtf8(events.Entries()[0]);
    }
  }
}

// A desktop without an application for a link: the opener's own complaint goes to the event
// log, not to the program's terminal, and the user is told that nothing could open it.
TEST_F(ServiceHostPageTest, TheOpenersComplaintGoesToTheLogAndItsFailureIsTold) {
  const fs::path opener = bin_.Path() / "xdg-open";
  std::ofstream(opener) << "#!/bin/sh\nfor i in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17; do\n"
                           "  echo \"xdg-open: no method available, line $i\" >&2\ndone\nexit 3\n";
  fs::permissions(opener, fs::perms::owner_all);
  Testing::ScopedEventLogCapture events;
  Call("openLink('https://example.org/help')");
  const std::map<uint32_t, std::u16string> texts = Testing::ProgramStringPack(1033)->strings;
  const std::string box = Ondrix::Utf16ToUtf8(texts.at(kLinkFailureCaptionString) + u"\t" +
                                              texts.at(kNoLinkApplicationString)) +
                          "\tok\n";
  EXPECT_EQ(TakeBoxes(box), box);
  ASSERT_TRUE(WaitFor([&] { return events.Entries().size() == 2; }));
  std::vector<std::u16string> entries = events.Entries();
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries[0],
            u"Not opened: https://example.org/help (the desktop's opener ended with status 3)");
  EXPECT_TRUE(entries[1].starts_with(
      u"The desktop's opener wrote: xdg-open: no method available, line 1 xdg-open: no method "
      u"available, line 2 "))
      << Ondrix::Utf16ToUtf8(entries[1]);
}

TEST_F(ServiceHostPageTest, DeletingAsksAndTheDigestUsesTheKeysPrefix) {
  const std::string box =
      "Lexiscope - translate words and phrases\tAre you sure you want to delete the dictionary?";
  {
    Testing::ScopedEnvironment no{"ONDRIX_MESSAGEBOX_ANSWER", "no"};
    EXPECT_EQ(Call("deleteExistingUserDict('1063-1033', '7')"), "false");
  }
  EXPECT_TRUE(UserDictCommands().empty());
  {
    Testing::ScopedEnvironment yes{"ONDRIX_MESSAGEBOX_ANSWER", "yes"};
    EXPECT_EQ(Call("deleteExistingUserDict('1063-1033', '7')"), "true");
    EXPECT_EQ(Call("deleteExistingUserDict('1063-1033', '')"), "undefined");
  }
  EXPECT_EQ(UserDictCommands(),
            std::vector<std::u16string>{u"oxdic://userdict/deleteexisting/7/1063-1033/"});
  EXPECT_EQ(TakeBoxes(), box + "\tno\n" + box + "\tyes\n");

  Ondrix::RegKey key;
  ASSERT_EQ(Ondrix::RegKey::Create(Ondrix::RegRoot::CurrentUser, Ondrix::kSecretsKey, &key),
            ERROR_SUCCESS);
  const std::u16string prefix = u"a1b2c3d4";
  ASSERT_EQ(key.SetValue(Ondrix::kLookupHashPrefix, Ondrix::REG_SZ, prefix.c_str(),
                         (prefix.size() + 1) * 2),
            ERROR_SUCCESS);
  EXPECT_EQ(Call("getHashValue('ąčę')"), "\"35dd1b1116ab713fcc725cfa5e2e3664\"");
  EXPECT_EQ(Call("getHashValue()"), Call("getHashValue('')"));
}

TEST_F(ServiceHostPageTest, SiblingProgramsStartInTheProgramFolder) {
  EXPECT_EQ(Call("getPennonSayvoStatus()"),
            "\"{\\\"pennon\\\":false, \\\"sayvo\\\": true, \\\"daymark\\\": true, "
            "\\\"upkeeper\\\": true}\"");
  const std::string folder = programs_.Path().string();
  Call("openExternalResource('daymark')");
  Call("openExternalResource('sayvo')");
  Call("openExternalResource('pennon')");
  Call("openExternalResource('upkeeper')");
  for (const auto& [name, args] : std::vector<std::pair<const char*, std::string>>{
           {"daymark", folder + "|"},
           {"sayvo", folder + "|"},
           {"upkeeper", folder + "|/type:T|/product:Lexiscope|"}}) {
    const fs::path recorded = programs_.Path() / (std::string(name) + ".args");
    EXPECT_TRUE(WaitFor([&] { return fs::exists(recorded) && fs::file_size(recorded) > 0; }))
        << name;
    EXPECT_EQ(Ondrix::Testing::ReadFileBytes(recorded), args) << name;
  }
  EXPECT_FALSE(fs::exists(programs_.Path() / "pennon32.args"));
}

}  // namespace
}  // namespace Lexiscope
