// Posting WM_APP messages with their payloads to the main frame, from any thread.
#pragma once

#include <memory>

#include "lexiscope/vocabulary/app_messages.h"
#include "lexiscope/vocabulary/posted_payload.h"

namespace Lexiscope {

// What stands for the main frame's message queue: the main frame installs one at start-up.
// Receive is called on the posting thread and must not block; it queues the message for the
// GUI thread (keeping the order of one thread's posts) and owns the payload from then on.
class MainFrameReceiver {
 public:
  virtual ~MainFrameReceiver() = default;
  virtual void Receive(UINT message, std::unique_ptr<PostedPayload> payload, LPARAM lParam) = 0;
};

// Hands the message to the installed receiver. Without one (before the frame exists, after
// it is gone) the message is dropped and its payload freed here. Never blocks on the GUI
// thread. lParam is passed as it stands; a dropped lParam is not freed.
void PostToMainFrame(UINT message, std::unique_ptr<PostedPayload> payload, LPARAM lParam);

// Installs the receiver (null removes it). Returns once no post is still inside the previous
// receiver, so that a removed receiver may be destroyed right after.
void SetMainFrameReceiver(std::shared_ptr<MainFrameReceiver> receiver);

}  // namespace Lexiscope
