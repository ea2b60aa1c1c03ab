// What the in-process window tests share: an isolated registry, runtime, data and config
// folders, the program's own strings, and one QApplication on the offscreen platform.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "lexiscope/engine/resource_facility.h"
#include "platform/resources.h"
#include "platform/testing/scratch.h"

namespace Lexiscope::Testing {

using Ondrix::Testing::ScopedEnvironment;

// Processes events until condition holds; false on time-out.
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 5000) {
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

class GuiFixture {
 public:
  GuiFixture()
      : runtime_("XDG_RUNTIME_DIR", (folder_.Path()).string()),
        data_("XDG_DATA_HOME", (folder_.Path() / "data").string()),
        // Start-up writes the autostart entry there.
        config_("XDG_CONFIG_HOME", (folder_.Path() / "config").string()),
        shellLog_("ONDRIX_SHELL_LOG", ShellLogPath().string()) {
    static bool added = false;
    if (!added) {
      added = true;
      ResourceFacility::Instance().AddModuleTable(Ondrix::ModuleResources());
    }
  }
  std::filesystem::path ShellLogPath() const { return folder_.Path() / "shell.log"; }
  const std::filesystem::path& Folder() const { return folder_.Path(); }

  // The application for tests that do not start the program themselves.
  static QApplication& Application() {
    static int argc = 1;
    static char name[] = "lexiscope_shell_gui_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* application = new QApplication(argc, argv);
    return *application;
  }

 private:
  Ondrix::Testing::ScopedRegistry registry_;
  Ondrix::Testing::TempDir folder_{"ondrix-test", Ondrix::Testing::SocketTempBase()};
  ScopedEnvironment runtime_;
  ScopedEnvironment data_;
  ScopedEnvironment config_;
  ScopedEnvironment shellLog_;
};

}  // namespace Lexiscope::Testing
