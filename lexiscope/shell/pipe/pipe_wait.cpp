#include "lexiscope/shell/pipe/pipe_wait.h"

#include <errno.h>
#include <poll.h>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace Lexiscope {

bool WaitReady(int fd, short events, std::chrono::steady_clock::time_point deadline) {
  using std::chrono::steady_clock;
  for (;;) {
    const auto left = deadline - steady_clock::now();
    const int64_t ms =
        left.count() > 0 ? std::chrono::ceil<std::chrono::milliseconds>(left).count() : 0;
    pollfd watched{fd, events, 0};
    const int ready = poll(&watched, 1, static_cast<int>(std::min<int64_t>(ms, INT_MAX)));
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return false;
    if (steady_clock::now() >= deadline) return false;
  }
}

}  // namespace Lexiscope
