// The pages' layout as it is drawn: the first frame is the page as it stays, nothing moving or
// appearing in the frames after it while the page starts (the banner, from a service, aside);
// long results scroll under the header and the translator bar, which stay whole.
#include "lexiscope/pages/tests/page_set_fixture.h"

namespace Lexiscope {
namespace {

using Testing::WaitFor;

// Before the page's scripts: every frame's layout of the page's blocks, and whether the page is
// drawn at all in it. The delayed welcome step comes late enough to be seen.
const QString kRecordFrames = QStringLiteral(
    "window.TimersOverride.welcome = 300;"
    "window.drawnFrames = [];"
    "(function record() {"
    "  requestAnimationFrame(function () {"
    "    if (document.body) {"
    "      var parts = [];"
    "      document.querySelectorAll('#header, #translator, #name-days, .tile, #results')"
    "          .forEach(function (e) {"
    "        var r = e.getBoundingClientRect();"
    "        parts.push((e.id || e.className) + ':' + (e.offsetParent === null ? 'none'"
    "                   : [r.left, r.top, r.width, r.height].join(',')));"
    "      });"
    "      drawnFrames.push({drawn: getComputedStyle(document.body).opacity !== '0',"
    "                        layout: parts.join(' ')});"
    "    }"
    "    record();"
    "  });"
    "})();");

TEST_F(PageSetTest, TheFirstFrameDrawnIsTheStartedPage) {
  const struct {
    const char* name;
    int kind;
    QUrl url;
    const char* components;
    // What the page shows once its delayed start-up step has run.
    const char* settled;
  } cases[] = {
      {"welcome without the updater", kDefaultView, kDefaultRoot, "{\"pennon\":true}",
       "$('#tile-doc .tile-state img').length > 0"},
      {"welcome with the updater", kDefaultView, kDefaultRoot, "{\"upkeeper\":true}",
       "$('#tile-doc .tile-state img').length > 0"},
      {"full", kDefaultView, kFullPage, "{}", "true"},
      {"compact", kCompactView, kCompactRoot, "{}", "true"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    componentStatus_ = QString::fromUtf8(c.components);
    auto window = Open(c.kind, c.url, kRecordFrames, QSize(915, 508));
    ASSERT_TRUE(WaitTrue(window.get(), c.settled));
    // Frames, not time: thirty more after the page settled.
    const int seen = Eval(window.get(), "drawnFrames.length").toInt();
    ASSERT_TRUE(WaitTrue(window.get(), QStringLiteral("drawnFrames.length >= %1").arg(seen + 30)));
    const QStringList drawn = Eval(window.get(),
                                   "drawnFrames.filter(function (f) { return f.drawn; })"
                                   ".map(function (f) { return f.layout; }).join('\\n')")
                                  .split(u'\n');
    QStringList layouts = drawn;
    layouts.removeDuplicates();
    EXPECT_EQ(layouts.size(), 1) << drawn.size() << " frames drawn, in these layouts:\n"
                                 << layouts.join(u'\n').toStdString();
    Screenshot(window.get(), QStringLiteral("first-frame-%1").arg(c.name).replace(u' ', u'-'));
  }
}

TEST_F(PageSetTest, LongResultsScrollUnderTheHeaderAndTheTranslatorBar) {
  auto window = Open(kDefaultView, kFullPage, {}, QSize(915, 508));
  const QString result = RenderPage(
      kTranslationPageXsl, QStringLiteral(LEXISCOPE_TRANSLATION_DATA "/main-order.xml"), {});
  ShowResult(window.get(), result.repeated(12));
  ASSERT_TRUE(WaitTrue(window.get(), "document.body.scrollHeight > 3 * window.innerHeight"));
  // The keyboard scrolls the page once the input no longer has it: a click beside the results.
  const int below =
      Eval(window.get(), "Math.ceil($('#translator')[0].getBoundingClientRect().bottom)").toInt();
  Testing::Click(window->View(), QPoint(3, below + 4));
  ASSERT_TRUE(WaitTrue(window.get(), "document.activeElement !== $('#search-input')[0]"));
  Testing::PressKey(window->View(), Qt::Key_End);
  ASSERT_TRUE(WaitTrue(window.get(), "window.scrollY > window.innerHeight"));
  const QString bars = Eval(window.get(),
                            "(function () { var h = $('#header')[0].getBoundingClientRect(),"
                            " t = $('#translator')[0].getBoundingClientRect();"
                            " return [h.top, h.bottom, t.top].join(); })()");
  const QStringList edges = bars.split(u',');
  ASSERT_EQ(edges.size(), 3) << bars.toStdString();
  EXPECT_EQ(edges[0].toDouble(), 0) << "header top";
  EXPECT_EQ(edges[2].toDouble(), edges[1].toDouble()) << "translator bar top against the header";
  Screenshot(window.get(), QStringLiteral("scrolled-results"));
}

}  // namespace
}  // namespace Lexiscope
