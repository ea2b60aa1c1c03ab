// Escape on the dictionary pages, pressed as a person does: it clears a non-empty input, and on
// the compact page with nothing left to clear asks the native side to hide the window.
#include "lexiscope/pages/tests/page_set_fixture.h"

namespace Lexiscope {
namespace {

using Testing::WaitFor;

TEST_F(PageSetTest, EscapeClearsTheInputThenHidesOnlyTheCompactWindow) {
  for (const PageCase& page : kPages) {
    SCOPED_TRACE(page.name);
    auto window = Open(page.kind, page.url, {}, QSize(550, 360));
    TypeInto(window.get(), "abols");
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

}  // namespace
}  // namespace Lexiscope
