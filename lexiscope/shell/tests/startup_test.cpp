// Start-up failures in process: an engine that ends before it is ready, and COM that cannot
// be initialised. Nothing may hang.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "lexiscope/engine/command_processor.h"
#include "lexiscope/engine/engine_loop.h"
#include "lexiscope/engine/engine_thread.h"
#include "lexiscope/engine/testing/event_log_capture.h"
#include "lexiscope/engine/translation_history.h"
#include "lexiscope/shell/lexiscope_app.h"
#include "lexiscope/shell/tests/gui_fixture.h"
#include "platform/locale.h"
#include "platform/sync.h"
#include "platform/testing/test_support.h"

namespace Lexiscope {
namespace {

std::string U8(const std::u16string& s) { return Ondrix::Utf16ToUtf8(s); }

// An engine start whose apartment fails: the thread ends without engine-ready.
class DeadEngine : public EngineFactory {
 public:
  HRESULT InitializeApartment() override { return E_FAIL; }
  void Create() override {}
  int Init() override { return 0; }
  void PublishProfiles() override {}
  void Destroy() override {}
};

// Whether the engine thread found the program's history installed when it started.
class HistoryProbe : public DeadEngine {
 public:
  HRESULT InitializeApartment() override {
    sawHistory = TheTranslationHistory() != nullptr;
    return E_FAIL;
  }
  std::atomic<bool> sawHistory{false};
};

// An engine whose start takes until the program is told to quit: a start slowed down by a
// busy machine, or one that never ends.
class EngineStartedUntilQuit : public DeadEngine {
 public:
  HRESULT InitializeApartment() override { return S_OK; }
  int Init() override {
    entered.Set();
    // Bounded, so that a wait that never ends fails the test instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!TheEngineLoop().IsQuitSet()) {
      if (std::chrono::steady_clock::now() > deadline) {
        quitNeverCame = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return 0;
  }
  Ondrix::ManualResetEvent entered;
  std::atomic<bool> quitNeverCame{false};
};

int RunApp(StartupSeams seams, std::vector<std::string> args) {
  std::vector<char*> argv;
  static char name[] = "lexiscope";
  argv.push_back(name);
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  int argc = static_cast<int>(argv.size()) - 1;
  CLexiscopeApp app(std::move(seams));
  return app.Run(argc, argv.data());
}

class StartupTest : public ::testing::Test {
 protected:
  Testing::GuiFixture fixture_;
  Testing::ScopedEnvironment answer_{"ONDRIX_MESSAGEBOX_ANSWER", "ok"};
  Testing::ScopedEnvironment platform_{"QT_QPA_PLATFORM", "offscreen"};
};

TEST_F(StartupTest, AnEngineThatEndsBeforeItIsReadyEndsStartUpWithStatusOne) {
  Testing::ScopedEventLogCapture log;
  StartupSeams seams;
  seams.engineFactory = std::make_shared<DeadEngine>();
  EXPECT_EQ(RunApp(seams, {"silent", "compact"}), 1);
  bool reported = false;
  for (const std::u16string& entry : log.Entries()) {
    if (U8(entry).find("engine thread ended before") != std::string::npos) reported = true;
  }
  EXPECT_TRUE(reported);
  const std::string shellLog = Ondrix::Testing::ReadFileBytes(fixture_.ShellLogPath());
  EXPECT_NE(shellLog.find("message box\tOndrixo Deskaras\tThe dictionary engine stopped"),
            std::string::npos)
      << shellLog;
  EXPECT_EQ(shellLog.find("window shown"), std::string::npos) << shellLog;
}

// The lookups record into the history and the page reads it: both find it through the
// program-wide pointer, which ends with the program.
TEST_F(StartupTest, TheHistoryIsInstalledWhileTheProgramRuns) {
  auto probe = std::make_shared<HistoryProbe>();
  StartupSeams seams;
  seams.engineFactory = probe;
  EXPECT_EQ(RunApp(seams, {"silent", "compact"}), 1);
  EXPECT_TRUE(probe->sawHistory);
  EXPECT_EQ(TheTranslationHistory(), nullptr);
}

TEST_F(StartupTest, SigtermWhileTheEngineStartsEndsTheProgramWithStatusZero) {
  auto engine = std::make_shared<EngineStartedUntilQuit>();
  std::thread terminator([&engine] {
    // The handler is in place before the engine thread starts.
    if (engine->entered.WaitFor(std::chrono::seconds(60))) raise(SIGTERM);
  });
  StartupSeams seams;
  seams.engineFactory = engine;
  const int status = RunApp(seams, {});
  terminator.join();
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(engine->quitNeverCame);
  const std::string shellLog = Ondrix::Testing::ReadFileBytes(fixture_.ShellLogPath());
  EXPECT_NE(shellLog.find("quit while the engine was starting"), std::string::npos) << shellLog;
  EXPECT_EQ(shellLog.find("window shown"), std::string::npos) << shellLog;
}

TEST_F(StartupTest, ComFailureShowsStringOneHundredAndStartsNoEngine) {
  StartupSeams seams;
  seams.coInitialize = [] { return E_FAIL; };
  seams.engineFactory = std::make_shared<DeadEngine>();
  EXPECT_EQ(RunApp(seams, {}), 1);
  const std::string shellLog = Ondrix::Testing::ReadFileBytes(fixture_.ShellLogPath());
  EXPECT_NE(shellLog.find("\tOLE initialization failed.  Make sure that the OLE libraries have "
                          "the correct version.\tok"),
            std::string::npos)
      << shellLog;
  EXPECT_EQ(shellLog.find("engine"), std::string::npos) << shellLog;
}

}  // namespace
}  // namespace Lexiscope
