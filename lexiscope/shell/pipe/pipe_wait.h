// Waits on the pipe's sockets that never end before the time asked.
#pragma once

#include <chrono>

namespace Lexiscope {

// Whether fd becomes ready for events (poll's POLLIN, POLLOUT) by the deadline on the steady
// clock. poll counts whole milliseconds, so the rest is rounded up and the wait repeated until
// the deadline has passed: a time-out never ends early. False also when poll fails.
bool WaitReady(int fd, short events, std::chrono::steady_clock::time_point deadline);

}  // namespace Lexiscope
