// Escape on the dictionary pages, pressed as a person does: it clears a non-empty input, and on
// the compact page with nothing left to clear asks the native side to hide the window.
#include "lexiscope/pages/tests/page_set_fixture.h"

namespace Lexiscope {
namespace {

using Testing::WaitFor;

TEST_F(PageSetTest, EscapeClearsTheInputThenHidesOnlyTheCompactWindow) {
  const QString data = QStringLiteral(LEXISCOPE_TRANSLATION_DATA "/");
  // A result as the stylesheet makes it, with everything it brings along (the comment menu's
  // empty holder among it): it must not take the first Escape.
  const QString fullResult = RenderPage(kTranslationPageXsl, data + "main-order.xml", {});
  const QString compactResult =
      RenderPage(kTranslationPageXsl, data + "compact-samples.xml", {"compact=true"});
  for (const PageCase& page : kPages) {
    SCOPED_TRACE(page.name);
    auto window = Open(page.kind, page.url, {}, QSize(550, 360));
    TypeInto(window.get(), "abols");
    if (page.kind == kCompactView || page.url == kFullPage) {
      ShowResult(window.get(), page.kind == kCompactView ? compactResult : fullResult);
      EXPECT_TRUE(WaitTrue(window.get(), "$('#results').children().length > 0"));
    }
    dispatcher_->Clear();
    Testing::PressKey(window->View(), Qt::Key_Escape);
    EXPECT_TRUE(WaitTrue(window.get(), "$('#search-input').val() === ''"));
    EXPECT_TRUE(CallsOf("processEvent").isEmpty());
    Testing::PressKey(window->View(), Qt::Key_Escape);
    if (page.kind == kCompactView) {
      EXPECT_TRUE(WaitFor([&] { return !CallsOf("processEvent").isEmpty(); }));
    } else {
      Testing::Pump(200);
    }
    EXPECT_EQ(CallsOf("processEvent"),
              page.kind == kCompactView ? QStringList{"hide|compact"} : QStringList{});
  }
}

// A page opened without a text is handed an empty one when it has loaded, which may come after
// the user has started typing: the typed text stays; a text handed over still replaces it.
TEST_F(PageSetTest, AnEmptyHandOverKeepsWhatWasTyped) {
  for (const PageCase& page : kPages) {
    SCOPED_TRACE(page.name);
    auto window = Open(page.kind, page.url, {}, QSize(550, 360));
    TypeInto(window.get(), "abols");
    Eval(window.get(), "View.translateText('1062-1033', ''); true");
    EXPECT_EQ(Eval(window.get(), "$('#search-input').val()"), "abols");
    Eval(window.get(), "View.translateText('1062-1033', 'm%C4%81ja'); true");
    EXPECT_EQ(Eval(window.get(), "$('#search-input').val()"), QString::fromUtf8("māja"));
  }
}

// Enter is the user saying "now": the lookup runs at once, not after the typing delay, and the
// lookup that typing scheduled does not follow it.
TEST_F(PageSetTest, EnterLooksUpAtOnceAndDropsTheScheduledLookup) {
  // The typing delay is longer than any wait here, so only a lookup at once is seen; the page's
  // timers are watched to see what stays scheduled.
  const QString watchTimers = QStringLiteral(
      "window.TimersOverride.lookup = 600000;"
      "window.pendingDelays = {};"
      "(function () {"
      "  var set = window.setTimeout, clear = window.clearTimeout;"
      "  window.setTimeout = function (fn, delay) {"
      "    var id = set.call(window, function () { delete window.pendingDelays[id];"
      "      if (typeof fn === 'function') fn.apply(this, arguments); }, delay);"
      "    window.pendingDelays[id] = delay; return id; };"
      "  window.clearTimeout = function (id) { delete window.pendingDelays[id];"
      "    return clear.call(window, id); };"
      "})();");
  const QString lookupScheduled =
      "Object.keys(pendingDelays).some(function (id) { return pendingDelays[id] === "
      "Timers.lookup; })";
  for (const PageCase& page : kPages) {
    if (page.kind != kCompactView && page.url != kFullPage) continue;  // the dictionary views
    SCOPED_TRACE(page.name);
    auto window = Open(page.kind, page.url, watchTimers, QSize(550, 360));
    dispatcher_->Clear();
    TypeInto(window.get(), "akmens");
    // Autotranslate is on: typing scheduled a lookup.
    EXPECT_TRUE(WaitTrue(window.get(), lookupScheduled));
    EXPECT_TRUE(CallsOf("getTranslations").isEmpty());
    Testing::PressKey(window->View(), Qt::Key_Return);
    EXPECT_TRUE(WaitFor([&] { return !CallsOf("getTranslations").isEmpty(); }));
    EXPECT_EQ(CallsOf("getTranslations"), QStringList{"1062-1033|akmens"});
    EXPECT_EQ(Eval(window.get(), lookupScheduled), "false");
  }
}

}  // namespace
}  // namespace Lexiscope
