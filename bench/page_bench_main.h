// The main() of the benchmarks that load pages in the embedded browser, offscreen: the browser
// is set up before the application and released after the benchmarks' own pages (release).
#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>

#include "lexiscope/shell/web_client.h"
#include "lexiscope/shell/web_engine.h"

namespace Ondrix::Bench {

template <class Release>
int RunPageBenchmarks(int argc, char** argv, Release release) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
  benchmark::Initialize(&argc, argv);
  Lexiscope::RegisterPageScheme();
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  new Lexiscope::WebClient(&app);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  release();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  Lexiscope::ReleaseBrowserProfile();
  return 0;
}

}  // namespace Ondrix::Bench
