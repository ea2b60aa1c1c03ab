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
}

// What a tight loop relies on: a stop asked for at any step is seen within the check's bound,
// and none is seen without one.
TEST(StopRequest, ATightLoopSeesTheStopWithinItsBound) {
  using Ondrix::StopCheck;
  constexpr uint32_t bound = StopCheck::kStepsPerLook;
  std::atomic<bool> flag{false};
  const Ondrix::StopScope scope(flag);
  for (const uint32_t stopAfter : {0u, 1u, bound - 1, bound, bound + 1, 3 * bound + 17}) {
    SCOPED_TRACE(stopAfter);
    flag = false;
    StopCheck check;
    for (uint32_t step = 0; step < stopAfter; ++step) ASSERT_FALSE(check.Requested()) << step;
    flag = true;
    uint32_t steps = 1;
    while (!check.Requested() && steps <= bound) ++steps;
    EXPECT_LE(steps, bound);
  }
  flag = false;
  StopCheck check;
  for (uint32_t step = 0; step < 3 * bound; ++step) ASSERT_FALSE(check.Requested()) << step;
}

}  // namespace
