#include "lexiscope/engine/engine_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "lexiscope/engine/command_processor.h"
#include "lexiscope/engine/engine_loop.h"
#include "lexiscope/engine/engine_startup.h"
#include "lexiscope/engine/profile_records.h"
#include "lexiscope/engine/testing/event_log_capture.h"
#include "lexiscope/engine/testing/recording_handlers.h"
#include "lexiscope/engine/testing/recording_profile_manager/recording_profile_manager.h"
#include "lexiscope/engine/testing/recording_shell.h"
#include "lexiscope/engine/translation_engine.h"
#include "platform/locale.h"
#include "platform/registry.h"
#include "platform/testing/test_support.h"

namespace Lexiscope {
namespace {

using namespace std::chrono_literals;
using Testing::RecordingHandlers;
using Testing::ScopedEventLogCapture;
using Testing::ScopedRecordingShell;

// Generous: only reached when the code under test hangs.
constexpr auto kHang = 10s;

TEST(EngineLoop, ReportsWorkThenQuitThenTasks) {
  struct Case {
    bool work, quit, task;
    EngineLoop::Wake expected;
  };
  const Case cases[] = {
      {true, true, true, EngineLoop::Wake::Work},
      {false, true, true, EngineLoop::Wake::Quit},
      {false, false, true, EngineLoop::Wake::Tasks},
      {true, false, false, EngineLoop::Wake::Work},
  };
  for (const auto& c : cases) {
    EngineLoop loop;
    if (c.work) loop.SetWork();
    if (c.quit) loop.SetQuit();
    if (c.task) loop.Post([] {});
    EXPECT_EQ(loop.Wait(), c.expected);
    // A set flag stays seen until it is reset.
    EXPECT_EQ(loop.Wait(), c.expected);
  }
}

TEST(EngineLoop, TasksPostedAfterCloseAreDestroyedWithoutRunning) {
  EngineLoop loop;
  int ran = 0;
  auto capture = std::make_shared<int>(0);
  loop.Post([&ran, capture] { ++ran; });
  loop.Close();
  loop.Post([&ran, capture] { ++ran; });
  loop.RunTasks();
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(capture.use_count(), 1);
}

// A fake engine: counts its steps and where they ran, with settable failures.
class FakeFactory : public EngineFactory {
 public:
  HRESULT InitializeApartment() override { return apartmentResult; }
  void UninitializeApartment() override { ++uninitialized; }
  void Create() override {
    createdOn = std::this_thread::get_id();
    if (throwOnCreate) throw std::runtime_error("create");
  }
  int Init() override { return initResult; }
  void PublishProfiles() override { ++published; }
  void Destroy() override { destroyedOn = std::this_thread::get_id(); }

  HRESULT apartmentResult = S_OK;
  int initResult = 0;
  bool throwOnCreate = false;
  std::atomic<int> uninitialized{0};
  std::atomic<int> published{0};
  std::thread::id createdOn, destroyedOn;
};

struct Rig {
  EngineLoop loop;
  Ondrix::ManualResetEvent engineReady;
  CCommandProcessor processor{loop};
  RecordingHandlers handlers;
  ScopedRecordingShell shell;
  ScopedEventLogCapture log;
  std::shared_ptr<FakeFactory> factory = std::make_shared<FakeFactory>();
  std::atomic<int> sleeps{0};
  std::unique_ptr<EngineThread> thread;

  Rig() { processor.SetHandlers(handlers.Table()); }
  EngineThread& Make() {
    thread = std::make_unique<EngineThread>(EngineThreadParts{
        &loop, &engineReady, &processor, factory, [this](std::chrono::milliseconds) { ++sleeps; }});
    return *thread;
  }
  std::vector<std::string> Entries() const {
    std::vector<std::string> out;
    for (const auto& entry : log.Entries()) out.push_back(Ondrix::Utf16ToUtf8(entry));
    return out;
  }
};

TEST(EngineThread, QuitWhileCommandsAreQueuedRunsThemAllFirst) {
  Rig rig;
  for (auto c : {u"oxdic://copy/1", u"oxdic://copy/2", u"oxdic://copy/3"}) {
    rig.processor.QueueCommand(c);
  }
  rig.loop.SetQuit();
  EngineThread& thread = rig.Make();
  thread.Start();
  EXPECT_EQ(thread.Stop(), 0);
  EXPECT_EQ(rig.handlers.Lines().size(), 3u);
  EXPECT_TRUE(rig.engineReady.IsSet());
  EXPECT_EQ(rig.factory->createdOn, rig.factory->destroyedOn);
  EXPECT_NE(rig.factory->createdOn, std::this_thread::get_id());
  EXPECT_EQ(rig.factory->uninitialized.load(), 1);
  EXPECT_EQ(rig.sleeps.load(), 0);  // no outstanding request: no sleep at all
}

TEST(EngineThread, CompletionTaskRunsOnTheEngineThreadBetweenCommands) {
  Rig rig;
  std::vector<std::string> order;  // written on the engine thread only
  std::atomic<bool> taskOnEngine{false};
  rig.handlers.onCall = [&](CCommandProcessor& processor, Command) {
    order.push_back("command");
    if (order.size() > 1) return;
    rig.loop.Post([&] {
      order.push_back("task");
      taskOnEngine = IsEngineThread();
      processor.QueueCommand(u"oxdic://copy/B");
    });
  };
  EngineThread& thread = rig.Make();
  thread.Start();
  ASSERT_EQ(thread.WaitForEngineStart(kHang), EngineStart::Ready);
  rig.processor.QueueCommand(u"oxdic://copy/A");
  for (int i = 0; i < 1000 && rig.handlers.Lines().size() < 2; ++i)
    std::this_thread::sleep_for(5ms);
  EXPECT_EQ(thread.Stop(), 0);
  EXPECT_EQ(order, (std::vector<std::string>{"command", "task", "command"}));
  EXPECT_TRUE(taskOnEngine.load());
  EXPECT_FALSE(IsEngineThread());
}

TEST(EngineThread, NeverCompletingRequestIsCancelledAtShutdown) {
  struct Case {
    const char* name;
    bool cancelCompletes;
    int sleeps;
    std::vector<std::string> entries;
  };
  const Case cases[] = {
      {"cancelled", true, 0, {}},
      {"cancel does not end it",
       false,
       kShutdownPolls,
       {"Web requests were still outstanding at shutdown"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    std::atomic<int> cancels{0};
    ++theOutstandingRequests;
    RegisterRequestCancel([&] {
      ++cancels;
      if (c.cancelCompletes) --theOutstandingRequests;
    });
    EngineThread& thread = rig.Make();
    thread.Start();
    EXPECT_EQ(thread.Stop(), 0);
    EXPECT_EQ(cancels.load(), 1);
    EXPECT_EQ(rig.sleeps.load(), c.sleeps);
    EXPECT_EQ(rig.Entries(), c.entries);
    theOutstandingRequests = 0;
  }
}

TEST(EngineThread, ApartmentFailureEndsStartUpWithStatus1) {
  Rig rig;
  rig.factory->apartmentResult = E_FAIL;
  EngineThread& thread = rig.Make();
  thread.Start();
  int status = -1;
  EXPECT_EQ(thread.WaitForEngineStart(kHang, &status), EngineStart::Ended);
  EXPECT_EQ(status, 1);
  EXPECT_FALSE(rig.engineReady.IsSet());
  EXPECT_EQ(rig.factory->createdOn, std::thread::id());
  EXPECT_EQ(rig.factory->uninitialized.load(), 0);
  EXPECT_EQ(thread.Stop(), 1);
}

TEST(EngineThread, ExceptionAtCreateEndsWithStatus1AfterCleanUp) {
  Rig rig;
  rig.factory->throwOnCreate = true;
  EngineThread& thread = rig.Make();
  thread.Start();
  int status = -1;
  EXPECT_EQ(thread.WaitForEngineStart(kHang, &status), EngineStart::Ended);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(rig.factory->uninitialized.load(), 1);
  EXPECT_EQ(rig.factory->destroyedOn, std::thread::id());  // nothing was created
}

TEST(EngineThread, InitFailureIsReportedAndTheThreadStillServes) {
  Rig rig;
  rig.factory->initResult = 31;
  EngineThread& thread = rig.Make();
  thread.Start();
  ASSERT_EQ(thread.WaitForEngineStart(kHang), EngineStart::Ready);
  EXPECT_TRUE(thread.EngineInitFailed());
  EXPECT_EQ(rig.factory->published.load(), 1);
  rig.processor.QueueCommand(u"oxdic://copy/x");
  EXPECT_EQ(thread.Stop(), 0);
  EXPECT_EQ(rig.handlers.Lines().size(), 1u);
  EXPECT_EQ(rig.Entries(), std::vector<std::string>{"Error during TranslationEngine init"});
}

TEST(EngineThread, AThrowingHandlerEndsOnlyItsCommand) {
  Rig rig;
  rig.handlers.onCall = [](CCommandProcessor&, Command command) {
    if (command == Command::UserWord) throw std::runtime_error("handler");
  };
  rig.processor.QueueCommand(u"oxdic://userword/add");
  rig.processor.QueueCommand(u"oxdic://copy/x");
  rig.loop.SetQuit();
  EngineThread& thread = rig.Make();
  thread.Start();
  EXPECT_EQ(thread.Stop(), 0);
  EXPECT_EQ(rig.handlers.Lines().size(), 2u);
  EXPECT_EQ(rig.Entries(), std::vector<std::string>{"Command failed with an unexpected error"});
}

TEST(EngineThread, StartIsPendingWhileTheEngineInitialises) {
  Rig rig;
  Ondrix::ManualResetEvent release;
  struct SlowFactory : FakeFactory {
    Ondrix::ManualResetEvent* release = nullptr;
    int Init() override {
      release->Wait();
      return 0;
    }
  };
  auto slow = std::make_shared<SlowFactory>();
  slow->release = &release;
  rig.factory = slow;
  EngineThread& thread = rig.Make();
  thread.Start();
  EXPECT_EQ(thread.WaitForEngineStart(1ms), EngineStart::Pending);
  release.Set();
  EXPECT_EQ(thread.WaitForEngineStart(kHang), EngineStart::Ready);
  EXPECT_EQ(thread.Stop(), 0);
}

// The real translation engine over the recording servers, with usage counts in the registry.
TEST(EngineThreadWithTranslationEngine, ProfileListIsSortedByUsageBeforeEngineReady) {
  struct Case {
    const char* name;
    std::u16string profiles;
    std::vector<std::pair<std::u16string, uint32_t>> usage;
    std::vector<std::u16string> expectedOrder;
  };
  const auto profile = [](const char16_t* id) {
    return std::u16string(u"<profile id=\"") + id +
           u"\" from=\"1062\" to=\"1033\">"
           u"<title lang=\"1033\">T</title></profile>";
  };
  const Case cases[] = {
      {"7, 7, 12",
       u"<profiles>" + profile(u"1033-1062") + profile(u"1062-1033") + profile(u"1063-1033") +
           u"</profiles>",
       {{u"1033-1062", 7}, {u"1062-1033", 7}, {u"1063-1033", 12}},
       {u"1063-1033", u"1033-1062", u"1062-1033"}},
      {"the largest count sorts first, unsigned",
       u"<profiles>" + profile(u"1033-1062") + profile(u"1062-1033") + u"</profiles>",
       {{u"1033-1062", 1}, {u"1062-1033", 4294967295u}},
       {u"1062-1033", u"1033-1062"}},
      {"an empty profile list", u"<profiles/>", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Ondrix::Testing::ScopedRegistry registry;
    auto* state = RecordingProfileManager::ResetState();
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(RecordingProfileManager::Register(), S_OK);
    state->profiles = c.profiles;
    for (const auto& [id, count] : c.usage) WriteProfileUsage(id, count);
    theProfileList.Clear();

    Rig rig;
    rig.factory = nullptr;
    std::vector<std::u16string> orderAtReady;
    EngineThread thread(EngineThreadParts{&rig.loop, &rig.engineReady, &rig.processor,
                                          std::make_shared<TranslationEngineFactory>(), nullptr});
    thread.Start();
    ASSERT_EQ(thread.WaitForEngineStart(kHang), EngineStart::Ready);
    for (const auto& record : theProfileList.Snapshot()) orderAtReady.push_back(record.id);
    EXPECT_FALSE(thread.EngineInitFailed());
    EXPECT_EQ(thread.Stop(), 0);
    EXPECT_EQ(orderAtReady, c.expectedOrder);
    EXPECT_EQ(theTranslationEngine, nullptr);  // destroyed on the engine thread
    theProfileList.Clear();
  }
}

TEST(EngineThreadWithTranslationEngine, EngineSlotsReachTheEngine) {
  Ondrix::Testing::ScopedRegistry registry;
  auto* state = RecordingProfileManager::ResetState();
  ASSERT_NE(state, nullptr);
  ASSERT_EQ(RecordingProfileManager::Register(), S_OK);
  state->profiles =
      u"<profiles><profile id=\"1062-1033\" from=\"1062\" to=\"1033\">"
      u"<title lang=\"1033\">T</title></profile></profiles>";
  theProfileList.Clear();
  Rig rig;
  CommandHandlers handlers;
  FillEngineSlots(handlers);
  rig.processor.SetHandlers(std::move(handlers));
  EngineThread thread(EngineThreadParts{&rig.loop, &rig.engineReady, &rig.processor,
                                        std::make_shared<TranslationEngineFactory>(), nullptr});
  rig.processor.QueueCommand(u"oxdic://appendTranslationDirection/9-9/1062/1049/A%2FB/a%25");
  rig.processor.QueueCommand(u"oxdic://changedictionarystate/D1/disable");
  rig.loop.SetQuit();
  thread.Start();
  EXPECT_EQ(thread.Stop(), 0);
  const auto records = theProfileList.Snapshot();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].id, u"9-9");
  EXPECT_EQ(records[1].lowerTitle, u"A/B");
  theProfileList.Clear();
}

// The same over the real servers and the sample set-up, with a third profile beside the two.
TEST(EngineThreadWithTranslationEngine, SampleProfilesAreSortedByUsageBeforeEngineReady) {
  using Ondrix::REG_DWORD;
  using Ondrix::REG_SZ;
  using Ondrix::Testing::DwordBytes;
  using Ondrix::Testing::SzBytes;
  Ondrix::Testing::ScopedRegistry registry;
  ASSERT_NO_FATAL_FAILURE(Ondrix::Testing::RegisterSampleSetup());
  const std::u16string third = u"Software\\Ondrix\\Dictionaries\\1063-1033";
  const std::u16string url =
      Ondrix::Utf8ToUtf16((Ondrix::Testing::BinDir() / "dictionaries" / "lv-en").string());
  Ondrix::Testing::SeedRegistry({
      {false, third, u"Description", REG_SZ,
       SzBytes(u"<profile id=\"1063-1033\" from=\"1063\" to=\"1033\">"
               u"<title lang=\"1033\" short=\"LT-EN\">Lithuanian - English</title></profile>")},
      {false, third, u"FromLanguage", REG_DWORD, DwordBytes(1063)},
      {false, third, u"ToLanguage", REG_DWORD, DwordBytes(1033)},
      {false, third + u"\\ondrix-lv-en", u"HandlerGUID", REG_SZ,
       SzBytes(u"{C1EB4D4D-70F1-44B6-931B-35B8F6A094FA}")},
      {false, third + u"\\ondrix-lv-en", u"Enabled", REG_DWORD, DwordBytes(1)},
      {false, third + u"\\ondrix-lv-en", u"URL", REG_SZ, SzBytes(url)},
  });
  WriteProfileUsage(u"1033-1062", 7);
  WriteProfileUsage(u"1062-1033", 7);
  WriteProfileUsage(u"1063-1033", 12);
  theProfileList.Clear();

  Rig rig;
  EngineThread thread(EngineThreadParts{&rig.loop, &rig.engineReady, &rig.processor,
                                        std::make_shared<TranslationEngineFactory>(), nullptr});
  thread.Start();
  ASSERT_EQ(thread.WaitForEngineStart(kHang), EngineStart::Ready);
  std::vector<std::u16string> order;
  for (const auto& record : theProfileList.Snapshot()) order.push_back(record.id);
  EXPECT_FALSE(thread.EngineInitFailed());
  EXPECT_EQ(thread.Stop(), 0);
  EXPECT_EQ(order, (std::vector<std::u16string>{u"1063-1033", u"1033-1062", u"1062-1033"}));
  theProfileList.Clear();
}

}  // namespace
}  // namespace Lexiscope
