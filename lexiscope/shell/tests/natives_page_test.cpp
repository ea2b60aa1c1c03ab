// The natives as a page meets them: calls through dict.minimal in a real page, the page loads
// and kept scripts that follow, and the program's windows driven from their pages, offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <algorithm>

#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/testing/recording_shell.h"
#include "lexiscope/shell/client_page.h"
#include "lexiscope/shell/natives/app_native_host.h"
#include "lexiscope/shell/natives/client_app_extension_handler.h"
#include "lexiscope/shell/natives/testing/recording_native_host.h"
#include "lexiscope/shell/page_state.h"
#include "lexiscope/shell/tests/browser_window_fixture.h"
#include "lexiscope/tests/support/page_test.h"
#include "platform/testing/scratch.h"

namespace Lexiscope {
namespace {

using Testing::EvalSync;
using Testing::PageWindow;
using Testing::WaitFor;

const QUrl kDefaultRoot(QStringLiteral("lexiscope://default/"));

// Records the page functions the shell runs, in window.__calls, while keeping what the page
// itself defines: whatever object the page makes its View is wrapped as it is assigned, and a
// page without one gets an empty one.
const char kCapture[] = R"js(
(function () {
  var current;
  function wrap(view) {
    if (!view || view.__captured) return view;
    ['categoryChange', 'translateText', 'printDetectedLanguage'].forEach(function (name) {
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

}  // namespace
}  // namespace Lexiscope
