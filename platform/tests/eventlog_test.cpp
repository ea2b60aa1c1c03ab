#include "platform/eventlog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/sync.h"
#include "platform/testing/test_support.h"

namespace Ondrix {
namespace {

using namespace std::chrono_literals;

TEST(EventLog, FileSinkGetsOneLinePerReport) {
  Testing::TempDir dir;
  const auto file = dir.Path() / "events.log";
  setenv("ONDRIX_EVENTLOG_FILE", file.c_str(), 1);
  ReportEventText(u"Ondrix Test", EVENTLOG_ERROR_TYPE, 0xC0020001, u"dictionary ķirsis missing");
  ReportEventText(u"Ondrix Test", EVENTLOG_WARNING_TYPE, 7, u"two\nlines\tand a back\\slash\r");
  unsetenv("ONDRIX_EVENTLOG_FILE");
  ReportEventText(u"Ondrix Test", EVENTLOG_INFORMATION_TYPE, 8, u"syslog only");

  EXPECT_EQ(Testing::ReadFileBytes(file),
            "Ondrix Test\t1\t0xC0020001\tdictionary ķirsis missing\n"
            "Ondrix Test\t2\t0x00000007\ttwo\\nlines\\tand a back\\\\slash\\r\n");
}

TEST(EventLog, UnwritableSinkIsSkipped) {
  setenv("ONDRIX_EVENTLOG_FILE", "/nonexistent-folder/events.log", 1);
  ReportEventText(u"Ondrix Test", EVENTLOG_ERROR_TYPE, 1, u"still fine");
  unsetenv("ONDRIX_EVENTLOG_FILE");
}

TEST(ManualResetEvent, StaysSetUntilReset) {
  ManualResetEvent event;
  EXPECT_FALSE(event.IsSet());
  EXPECT_FALSE(event.WaitFor(1ms));
  event.Set();
  EXPECT_TRUE(event.WaitFor(0ms));
  event.Wait();  // returns at once
  EXPECT_TRUE(event.IsSet()) << "waiting does not reset it";
  event.Reset();
  EXPECT_FALSE(event.IsSet());
  EXPECT_TRUE(ManualResetEvent(true).IsSet());
}

TEST(ManualResetEvent, ReleasesWaiterOnOtherThread) {
  ManualResetEvent event;
  std::thread setter([&] {
    std::this_thread::sleep_for(10ms);
    event.Set();
  });
  EXPECT_TRUE(event.WaitFor(10s));
  setter.join();
}

TEST(WaitAny, ReturnsFirstSetEvent) {
  ManualResetEvent work, quit;
  ManualResetEvent* const events[] = {&work, &quit};
  EXPECT_EQ(WaitAny(events, 1ms), -1);
  quit.Set();
  EXPECT_EQ(WaitAny(events, 0ms), 1);
  work.Set();
  EXPECT_EQ(WaitAny(events), 0) << "lowest index wins when several are set";
}

TEST(WaitAny, WakesWhenAnotherThreadSets) {
  ManualResetEvent work, quit;
  ManualResetEvent* const events[] = {&work, &quit};
  std::thread setter([&] {
    std::this_thread::sleep_for(10ms);
    quit.Set();
  });
  EXPECT_EQ(WaitAny(events, 10s), 1);
  setter.join();
  // Waiters detach afterwards: setting again reaches no stale waiter.
  work.Set();
  quit.Set();
}

}  // namespace
}  // namespace Ondrix
