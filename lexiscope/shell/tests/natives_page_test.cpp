// The natives as a page meets them: calls through dict.minimal in a real page, the page loads
// and kept scripts that follow, and the pin toggles on real windows, offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/testing/recording_shell.h"
#include "lexiscope/shell/client_page.h"
#include "lexiscope/shell/natives/client_app_extension_handler.h"
#include "lexiscope/shell/natives/widget_native_host.h"
#include "lexiscope/shell/page_state.h"
#include "lexiscope/tests/support/page_test.h"
#include "platform/testing/scratch.h"

namespace Lexiscope {
namespace {

using Testing::EvalSync;
using Testing::PageWindow;
using Testing::WaitFor;

const QUrl kDefaultRoot(QStringLiteral("lexiscope://default/"));

// Records the page functions the shell runs, in window.__calls, while keeping what the page
// itself defines.
const char kCapture[] = R"js(
(function () {
  // The pages make View on document ready, from Dictionary.
  var view = (typeof Dictionary === 'function') ? Dictionary.prototype
           : (typeof View !== 'undefined') ? View : (window.View = {});
  ['categoryChange', 'translateText', 'printDetectedLanguage'].forEach(function (name) {
    var own = view[name];
    view[name] = function () {
      (window.__calls = window.__calls || []).push(
          [name].concat(Array.prototype.slice.call(arguments)).join('|'));
      if (typeof own === 'function') return own.apply(this, arguments);
    };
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
    for (QWidget* window : QApplication::topLevelWidgets()) window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetTheAppState(nullptr);
  }

  void Install(WidgetNativeHost::Windows windows) {
    SetNativeDispatcher(std::make_shared<ClientAppExtensionHandler>(
        std::make_shared<WidgetNativeHost>(std::move(windows))));
  }

  // A default-view window on the root, with the capture in every document it loads.
  std::unique_ptr<PageWindow> OpenCapturingWindow() {
    auto window = std::make_unique<PageWindow>(kDefaultView);
    QWebEngineScript capture;
    capture.setName(QStringLiteral("capture"));
    capture.setSourceCode(QString::fromLatin1(kCapture));
    capture.setInjectionPoint(QWebEngineScript::DocumentReady);
    capture.setWorldId(QWebEngineScript::MainWorld);
    window->Page()->scripts().insert(capture);
    EXPECT_TRUE(window->Load(kDefaultRoot));
    // The page's own start-up calls come first; the tests look at what follows.
    WaitFor([&] {
      return EvalSync(window->Page(), QStringLiteral("!!(window.View && View.status === 2)"))
          .toBool();
    });
    Testing::TakeQueuedCommands();
    return window;
  }

  static bool CallsReach(QWebEnginePage* page, const QString& expected) {
    return WaitFor([&] {
      return EvalSync(page, QStringLiteral("String(window.__calls)")).toString() == expected;
    });
  }

  Ondrix::Testing::ScopedRegistry registry_;
  Testing::ScopedRecordingShell shell_;
  std::unique_ptr<CAppState> state_;
};

TEST_F(NativesPageTest, OpenSettingsLoadsTheSettingsPageThenRunsItsCategory) {
  Install({});
  auto window = OpenCapturingWindow();
  ClientPage* page = window->Page();
  EXPECT_EQ(EvalSync(page, QStringLiteral("typeof dict.minimal.openSettings('addin')")).toString(),
            "undefined");
  EXPECT_TRUE(WaitFor([&] { return page->url().toString().endsWith("dict.settings.html"); }));
  EXPECT_TRUE(CallsReach(page, QStringLiteral("categoryChange|addin")));
  EXPECT_TRUE(thePageState.PendingScript(1).empty());
}

TEST_F(NativesPageTest, ShowTranslatorPageHandsTheTextToTheFullPage) {
  Install({});
  auto window = OpenCapturingWindow();
  ClientPage* page = window->Page();
  EvalSync(page, QStringLiteral("dict.minimal.showTranslatorPage('1063-1033', "
                                "encodeURIComponent('a\\nb\"c\\\\'))"));
  // Before the full page looks the text up (without its backslash).
  EXPECT_EQ(thePageState.CurrentPageText(), u"a\nb\"c\\");
  EXPECT_TRUE(WaitFor([&] { return page->url().toString().endsWith("dict.full.html"); }));
  EXPECT_TRUE(CallsReach(page, QStringLiteral("translateText|1063-1033|a%0Ab%22c%5C")));
  EXPECT_EQ(state_->GetCurrentProfile(), u"1063-1033");
}

TEST_F(NativesPageTest, GetTranslationsDetectsAndQueuesTheLookup) {
  Install({});
  auto window = OpenCapturingWindow();
  ClientPage* page = window->Page();
  EvalSync(page, QStringLiteral("dict.minimal.getTranslations('99999-', encodeURIComponent("
                                "'Good morning, how are you today? I am going to the shop.'))"));
  EXPECT_TRUE(CallsReach(page, QStringLiteral("printDetectedLanguage|1033")));
  const std::vector<std::u16string> expected = {u"oxdic://switchprofile/1033-1063/reload/",
                                                u"oxdic://processselectionex/"};
  EXPECT_EQ(Testing::TakeQueuedCommands(), expected);
  EXPECT_EQ(thePageState.CurrentDirection(), u"1033-1063");
}

// pinApplication toggles the compact window's stays-on-top and, called twice, leaves the
// window and the flag as they were; without the window only the flag changes.
TEST_F(NativesPageTest, PinApplicationTogglesTheCompactWindowOnTop) {
  QWidget compact;
  compact.resize(550, 280);
  compact.show();
  QWidget* current = &compact;
  WidgetNativeHost::Windows windows;
  windows.compactWindow = [&current] { return current; };
  Install(windows);
  auto window = OpenCapturingWindow();
  ClientPage* page = window->Page();
  const bool before = state_->GetCompactViewPinned();
  const auto onTop = [&] { return compact.windowFlags().testFlag(Qt::WindowStaysOnTopHint); };
  ASSERT_FALSE(onTop());

  for (int round = 1; round <= 2; ++round) {
    state_->SetSettingsChanged(false);
    EvalSync(page, QStringLiteral("dict.minimal.pinApplication()"));
    EXPECT_TRUE(state_->GetSettingsChanged()) << round;
    EXPECT_EQ(state_->GetCompactViewPinned(), round == 1 ? !before : before);
    EXPECT_EQ(onTop(), round == 1 ? !before : before);
    EXPECT_TRUE(compact.isVisible());
  }
  current = nullptr;
  EvalSync(page, QStringLiteral("dict.minimal.pinApplication()"));
  EXPECT_EQ(state_->GetCompactViewPinned(), !before);
  EXPECT_EQ(onTop(), before);
}

// Without a browser the page natives skip the page and still open the window.
TEST_F(NativesPageTest, OpenFullViewWithoutABrowserOpensTheDefaultWindow) {
  int shown = 0;
  WidgetNativeHost::Windows windows;
  windows.showDefault = [&shown] { ++shown; };
  auto handler = std::make_shared<ClientAppExtensionHandler>(
      std::make_shared<WidgetNativeHost>(std::move(windows)));
  ASSERT_EQ(ClientHandler::GetBrowser(), nullptr);
  ScriptValue direction, text;
  direction.kind = text.kind = ScriptValue::Kind::String;
  direction.text = u"1063-1033";
  text.text = u"x";
  handler->Execute("showTemplatePage", {});
  handler->Execute("openFullView", {direction, text});
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(thePageState.CurrentDirection(), u"1063-1033");
  EXPECT_EQ(thePageState.CurrentPageText(), u"x");
  EXPECT_EQ(thePageState.PendingPageUrl(), u"lexiscope://default/dict.full.html");
}

}  // namespace
}  // namespace Lexiscope
