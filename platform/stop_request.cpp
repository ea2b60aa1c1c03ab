#include "platform/stop_request.h"

namespace Ondrix {

namespace {
thread_local const std::atomic<bool>* tStopFlag = nullptr;
}  // namespace

StopScope::StopScope(const std::atomic<bool>& flag) : previous_(tStopFlag) { tStopFlag = &flag; }

StopScope::~StopScope() { tStopFlag = previous_; }

bool StopRequested() { return tStopFlag && tStopFlag->load(std::memory_order_relaxed); }

}  // namespace Ondrix
