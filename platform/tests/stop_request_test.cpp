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

// What a tight loop relies on: a stop asked for at any step is seen within the steps promised,
// and none is seen without one. The loops that count steps (an element parsed, an instruction of
// a transform, a title listed) take a microsecond a step at most: seen within 10,000 steps, a
// stop ends them within milliseconds, well inside the time a new request takes over in.
TEST(StopRequest, ATightLoopSeesTheStopWithinThePromisedSteps) {
  using Ondrix::StopCheck;
  constexpr uint32_t promised = 10000;
  // The steps between two looks, where a stop asked for is hardest to see.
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
    while (!check.Requested() && steps <= promised) ++steps;
    EXPECT_LE(steps, promised);
  }
  flag = false;
  StopCheck check;
  for (uint32_t step = 0; step < 3 * bound; ++step) ASSERT_FALSE(check.Requested()) << step;
}

}  // namespace
