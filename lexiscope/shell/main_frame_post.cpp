#include "lexiscope/shell/main_frame_post.h"

#include <mutex>
#include <shared_mutex>
#include <utility>

namespace Lexiscope {
namespace {

// Posts hold the lock shared while inside Receive, so that SetMainFrameReceiver waits for
// them and a removed receiver is never called afterwards.
std::shared_mutex& ReceiverLock() {
  static std::shared_mutex lock;
  return lock;
}

std::shared_ptr<MainFrameReceiver>& Receiver() {
  static std::shared_ptr<MainFrameReceiver> receiver;
  return receiver;
}

}  // namespace

void PostToMainFrame(UINT message, std::unique_ptr<PostedPayload> payload, LPARAM lParam) {
  {
    std::shared_lock lock(ReceiverLock());
    if (MainFrameReceiver* receiver = Receiver().get()) {
      receiver->Receive(message, std::move(payload), lParam);
      return;
    }
  }
  payload.reset();  // dropped: nobody else will free it
}

void SetMainFrameReceiver(std::shared_ptr<MainFrameReceiver> receiver) {
  std::shared_ptr<MainFrameReceiver> previous;
  {
    std::unique_lock lock(ReceiverLock());
    previous = std::exchange(Receiver(), std::move(receiver));
  }
  // Released outside the lock, so that its destructor may itself post.
}

}  // namespace Lexiscope
