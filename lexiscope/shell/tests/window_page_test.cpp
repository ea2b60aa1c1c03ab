// The browser windows' result scripts, evaluated by the real page of each window.
#include <gtest/gtest.h>

#include <algorithm>

#include "lexiscope/engine/lookup_state.h"
#include "lexiscope/shell/tests/browser_window_fixture.h"
#include "lexiscope/shell/windows/browser_windows.h"
#include "lexiscope/vocabulary/posted_payload.h"

namespace Lexiscope {
namespace {

// Records what the page functions receive.
constexpr char kRecordingView[] = R"(
  window.received = [];
  View.translationsRetrieved = function (html, found) { received.push([html, found]); };
  View.printSuggestions = function (text) { received.push([text]); };
  true;
)";

class WindowPageTest : public ::testing::Test, protected Testing::BrowserWindowFixture {
 protected:
  static void Results(CBrowserWindow& window, const std::u16string& html) {
    std::unique_ptr<PostedPayload> payload = NewTextPayload(html);
    window.HandleAppMessage(WM_SHOWRESULTS, payload.get(), 0);
  }
  static QVariantList Received(CBrowserWindow* window, int count) {
    QWebEnginePage* page = ViewOf(window)->page();
    QVariantList received;
    Testing::WaitFor([&] {
      received = Testing::EvalSync(page, QStringLiteral("received")).toList();
      return received.size() >= count;
    });
    return received;
  }
};

TEST_F(WindowPageTest, AResultWithQuotesLineBreaksAndBackslashesArrivesAsOneString) {
  const std::u16string html = u"<b class=\"x\">a\"b</b>\r\n\\c\\\\\"\u2028d'e\r";
  const QString expected = QString::fromStdU16String(u"<b class=\"x\">a\"b</b>\\c\\\\\"\u2028d'e");
  SuggestionsText.Set(u"s\"1\"!-!s\\2");
  // Nothing to look up at creation, so no result is skipped.
  theLookupState.SetSelection(u"");
  for (int kind : {kDefaultView, kCompactView}) {
    CBrowserWindow* window = OpenLoaded(kind);
    ASSERT_NE(window, nullptr) << kind;
    // The page makes its View when it starts, which may come after the load ends: recording
    // functions put in before would be replaced with the page's own.
    ASSERT_TRUE(Testing::WaitFor([&] {
      return Testing::EvalSync(ViewOf(window)->page(),
                               QStringLiteral("typeof View === 'object' && View !== null &&"
                                              " View.status === Status.Ready"))
          .toBool();
    })) << kind;
    ASSERT_TRUE(Testing::EvalSync(ViewOf(window)->page(), kRecordingView).toBool());
    Results(*window, html);
    const QVariantList received = Received(window, kind == kDefaultView ? 2 : 1);
    ASSERT_GE(received.size(), 1) << kind;
    const QVariantList call = received[0].toList();
    ASSERT_EQ(call.size(), 2);
    EXPECT_EQ(call[0].toString(), expected) << kind;
    EXPECT_EQ(call[1].toBool(), false);
    if (kind == kDefaultView) {
      ASSERT_EQ(received.size(), 2);
      EXPECT_EQ(received[1].toList().value(0).toString(), QStringLiteral("s\"1\"!-!s\\2"));
    } else {
      EXPECT_EQ(received.size(), 1);
    }
  }
  SuggestionsText.Set(u"");
}

TEST_F(WindowPageTest, AWindowClosedByANativeOfItsPageGoesAfterTheCall) {
  CBrowserWindow* compact = OpenLoaded(kCompactView);
  ASSERT_NE(compact, nullptr);
  QPointer<QWidget> guard = compact;
  bool hiddenButAlive = false;
  bool pinnedDuringCall = false;
  auto dispatcher = std::make_shared<Testing::RecordingDispatcher>();
  dispatcher->respond = [&](std::string_view name, const std::vector<ScriptValue>&) {
    if (name == "pinApplication") {
      BrowserWindows::ApplyPin(kCompactView, true);
      pinnedDuringCall = compact->StaysOnTop();
    } else if (name == "openFullView") {
      BrowserWindows::ShowDefault();
      hiddenButAlive = guard && !guard->isVisible() && !BrowserWindows::IsOpen(kCompactView);
    }
    return NativeResult{};
  };
  Testing::ScopedDispatcher scoped(dispatcher);
  QWebEnginePage* page = ViewOf(compact)->page();
  // The window's page has the bridge.
  EXPECT_EQ(Testing::EvalSync(page, QStringLiteral("typeof dict.minimal")).toString(),
            QStringLiteral("object"));
  Testing::EvalSync(page, QStringLiteral("dict.minimal.pinApplication(); true"));
  // The page makes calls of its own as it starts; among them is now the pin.
  const auto calls = dispatcher->Calls();
  ASSERT_EQ(std::count_if(calls.begin(), calls.end(),
                          [](const auto& call) { return call.name == "pinApplication"; }),
            1);
  EXPECT_TRUE(pinnedDuringCall);
  Testing::EvalSync(page, QStringLiteral("dict.minimal.openFullView('1063-1033', 'x'); true"));
  EXPECT_TRUE(hiddenButAlive);
  EXPECT_TRUE(Testing::WaitFor([&] { return guard.isNull(); }));
  EXPECT_TRUE(BrowserWindows::IsOpen(kDefaultView));
}

}  // namespace
}  // namespace Lexiscope
