// The main of every page test program: GoogleTest's flags first (CTest lists the cases with
// no display and no environment, so listing creates no QApplication), then the page scheme
// and the QApplication, then the tests.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <cstdlib>

#include "lexiscope/shell/web_client.h"
#include "lexiscope/shell/web_engine.h"
#include "lexiscope/tests/support/x_session.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

  // The X11 tests bring their own X server and window manager.
  Lexiscope::Testing::XSession x11;
  if (std::getenv("ONDRIX_TEST_X11") && !x11.Start()) return 1;
  // Without a display Qt aborts, and as root Chromium will not start with its sandbox.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
  Lexiscope::RegisterPageScheme();
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  new Lexiscope::WebClient(&app);

  const int result = RUN_ALL_TESTS();
  for (QWidget* window : QApplication::topLevelWidgets()) delete window;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  Lexiscope::ReleaseBrowserProfile();
  return result;
}
