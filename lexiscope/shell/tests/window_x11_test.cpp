// The browser windows as the X server and the window manager see them (Xvfb with openbox),
// read back with xwininfo and xprop, and a screenshot of each.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <set>

#include "lexiscope/shell/tests/browser_window_fixture.h"
#include "lexiscope/tests/support/x_session.h"

namespace Lexiscope {
namespace {

std::string WindowId(QWidget* window) { return std::to_string(window->winId()); }

// A numeric line of xwininfo, such as "  Width: 915"; -1 when missing.
int WindowInfo(QWidget* window, const std::string& field) {
  const std::string info = Testing::RunForOutput({"xwininfo", "-id", WindowId(window)});
  const std::string label = "  " + field + ": ";
  const size_t at = info.find(label);
  return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + label.size());
}

bool StaysAbove(QWidget* window) {
  return Testing::RunForOutput({"xprop", "-id", WindowId(window), "_NET_WM_STATE"})
             .find("_NET_WM_STATE_ABOVE") != std::string::npos;
}

class WindowX11Test : public ::testing::Test, protected Testing::BrowserWindowFixture {
 protected:
  static bool Exposed(QWidget* window) {
    return Testing::WaitFor(
        [window] { return window->windowHandle() && window->windowHandle()->isExposed(); });
  }
};

TEST_F(WindowX11Test, TheWindowsOpenAtTheirSizesOnTheXServer) {
  ASSERT_EQ(std::string(qgetenv("QT_QPA_PLATFORM")), "xcb");
  struct Case {
    int kind;
    int width;
    int height;
  };
  for (const Case& c : {Case{kDefaultView, 915, 508}, Case{kCompactView, 550, 280}}) {
    CBrowserWindow* window = OpenLoaded(c.kind);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Exposed(window));
    EXPECT_EQ(WindowInfo(window, "Width"), c.width) << c.kind;
    EXPECT_EQ(WindowInfo(window, "Height"), c.height) << c.kind;
  }
}

TEST_F(WindowX11Test, StaysAboveFollowsThePin) {
  state_.SetCompactViewPinned(true);
  CBrowserWindow* window = OpenLoaded(kCompactView);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(Exposed(window));
  EXPECT_TRUE(Testing::WaitFor([window] { return StaysAbove(window); }));
  window->HandleAppMessage(WM_TOGGLEPIN, nullptr, 0);
  EXPECT_FALSE(state_.GetCompactViewPinned());
  EXPECT_TRUE(Testing::WaitFor([window] { return !StaysAbove(window); }));
  window->HandleAppMessage(WM_TOGGLEPIN, nullptr, 0);
  EXPECT_TRUE(Testing::WaitFor([window] { return StaysAbove(window); }));
  EXPECT_TRUE(window->isVisible());

  CBrowserWindow* fresh = OpenLoaded(kDefaultView);
  ASSERT_NE(fresh, nullptr);
  ASSERT_TRUE(Exposed(fresh));
  Testing::Pump(300);
  EXPECT_FALSE(StaysAbove(fresh));
}

TEST_F(WindowX11Test, ScreenshotsOfBothWindows) {
  for (int kind : {kDefaultView, kCompactView}) {
    CBrowserWindow* window = OpenLoaded(kind);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Exposed(window));
    Testing::Pump(1500);
    const QRect frame = window->frameGeometry();
    const QImage shot = QGuiApplication::primaryScreen()
                            ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                            .toImage();
    ASSERT_FALSE(shot.isNull());
    const std::string name = std::string(LEXISCOPE_SCREENSHOT_DIR) + "/window-" +
                             std::string(window->ViewName()) + ".png";
    EXPECT_TRUE(shot.save(QString::fromStdString(name)));
    // The page and the window manager's frame are drawn: more than a blank area.
    std::set<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 4) {
      for (int x = 0; x < shot.width(); x += 4) colours.insert(shot.pixel(x, y));
    }
    EXPECT_GT(colours.size(), 3u) << name;
  }
}

}  // namespace
}  // namespace Lexiscope
