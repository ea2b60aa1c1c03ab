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
    Testing::Pump(200);
    EXPECT_EQ(CallsOf("processEvent"),
              page.kind == kCompactView ? QStringList{"hide|compact"} : QStringList{});
  }
}

}  // namespace
}  // namespace Lexiscope
