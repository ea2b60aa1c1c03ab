#include "platform/stop_request.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// The flag is the calling thread's own, named by the innermost scope; an ended scope gives the
// one before it back.
TEST(StopRequest, FollowsTheInnermostScopeOfItsOwnThread) {
  std::atomic<bool> outer{false}, inner{true};
  EXPECT_FALSE(Ondrix::StopRequested()) << "no scope";
  {
    const Ondrix::StopScope first(outer);
    EXPECT_FALSE(Ondrix::StopRequested());
    {
      const Ondrix::StopScope second(inner);
      EXPECT_TRUE(Ondrix::StopRequested());
      bool elsewhere = true;
      std::thread([&] { elsewhere = Ondrix::StopRequested(); }).join();
      EXPECT_FALSE(elsewhere) << "another thread has no flag";
    }
    EXPECT_FALSE(Ondrix::StopRequested());
    outer = true;
    EXPECT_TRUE(Ondrix::StopRequested()) << "read at each call";
  }
  EXPECT_FALSE(Ondrix::StopRequested());

  // A tight loop's check asks once every 4096 steps.
  const Ondrix::StopScope scope(inner);
  Ondrix::StopCheck check;
  int steps = 1;
  while (!check.Requested()) ++steps;
  EXPECT_EQ(steps, 4096);
}

}  // namespace
