// Stopping a long call from another thread. The thread that makes the call names a flag for
// its calls (StopScope); the loops of long calls (a whole profile's title list) look at it now
// and then (StopRequested) and end early, failing with E_ABORT rather than giving part of their
// answer. The flag is per thread, and the platform library holds it, so the servers see it.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/export.h"

namespace Ondrix {

// While it lives, StopRequested on this thread reads flag; the flag named before comes back
// when it ends.
class ONDRIX_API StopScope {
 public:
  explicit StopScope(const std::atomic<bool>& flag);
  ~StopScope();
  StopScope(const StopScope&) = delete;
  StopScope& operator=(const StopScope&) = delete;

 private:
  const std::atomic<bool>* previous_;
};

// Whether the flag named on this thread is set; false without one.
ONDRIX_API bool StopRequested();

// For tight loops: asks StopRequested once every kStepsPerLook steps, so a stop is seen at
// most that many steps after it was asked for.
class StopCheck {
 public:
  static constexpr uint32_t kStepsPerLook = 4096;
  static_assert((kStepsPerLook & (kStepsPerLook - 1)) == 0, "a power of two, for the mask");
  bool Requested() { return (++steps_ & (kStepsPerLook - 1)) == 0 && StopRequested(); }

 private:
  uint32_t steps_ = 0;
};

}  // namespace Ondrix
