#include "lexiscope/shell/pipe/pipe_reply.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "lexiscope/engine/shell_services.h"
#include "platform/sync.h"

namespace Lexiscope {
namespace {

constexpr auto kReplyWaitStep = std::chrono::milliseconds(100);
constexpr int kMaxWaitSteps = 100;

}  // namespace

std::u16string BuildPipeReply(PipeWindows& windows, const std::atomic<bool>& stopping) {
  if (windows.ActiveViewKind() != kDefaultView) {
    auto opened = std::make_shared<Ondrix::ManualResetEvent>();
    windows.OpenPreviousView([opened] { opened->Set(); });
    // Bounded too: a busy window must not hold the connection's slot for good.
    for (int step = 0; step < kMaxWaitSteps && !stopping.load() && !opened->WaitFor(kReplyWaitStep);
         ++step) {
    }
  }
  for (int step = 0;
       step < kMaxWaitSteps && windows.ActiveViewKind() == kNoActiveView && !stopping.load();
       ++step) {
    std::this_thread::sleep_for(kReplyWaitStep);
  }
  const std::string id = std::to_string(windows.ActiveWindowId());
  return std::u16string(id.begin(), id.end());
}

}  // namespace Lexiscope
