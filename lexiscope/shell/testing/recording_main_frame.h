// A main-frame receiver for tests: keeps every message it receives, in order, and frees each
// payload at once, as the main frame does after dispatch.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "lexiscope/shell/main_frame_post.h"

namespace Lexiscope::Testing {

struct RecordedMessage {
  UINT message = 0;
  bool hasPayload = false;
  std::optional<std::u16string> text;
  std::optional<std::vector<std::u16string>> list;
  const void* shared = nullptr;  // identity only; the reference itself is released
  LPARAM lParam = 0;
};

class RecordingMainFrame : public MainFrameReceiver {
 public:
  void Receive(UINT message, std::unique_ptr<PostedPayload> payload, LPARAM lParam) override;
  std::vector<RecordedMessage> Messages() const;

 private:
  mutable std::mutex lock_;
  std::vector<RecordedMessage> messages_;
};

// Installs a RecordingMainFrame for the object's lifetime, then removes it.
class ScopedRecordingMainFrame {
 public:
  ScopedRecordingMainFrame();
  ~ScopedRecordingMainFrame();
  ScopedRecordingMainFrame(const ScopedRecordingMainFrame&) = delete;
  ScopedRecordingMainFrame& operator=(const ScopedRecordingMainFrame&) = delete;
  std::vector<RecordedMessage> Messages() const { return frame_->Messages(); }

 private:
  std::shared_ptr<RecordingMainFrame> frame_;
};

}  // namespace Lexiscope::Testing
