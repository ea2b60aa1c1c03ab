#include "lexiscope/shell/testing/recording_main_frame.h"

#include <utility>

namespace Lexiscope::Testing {

void RecordingMainFrame::Receive(UINT message, std::unique_ptr<PostedPayload> payload,
                                 LPARAM lParam) {
  RecordedMessage record;
  record.message = message;
  record.lParam = lParam;
  if (payload) {
    record.hasPayload = true;
    if (payload->text) record.text = *payload->text;
    if (payload->list) record.list = *payload->list;
    record.shared = payload->shared.get();
  }
  payload.reset();
  std::lock_guard guard(lock_);
  messages_.push_back(std::move(record));
}

std::vector<RecordedMessage> RecordingMainFrame::Messages() const {
  std::lock_guard guard(lock_);
  return messages_;
}

ScopedRecordingMainFrame::ScopedRecordingMainFrame()
    : frame_(std::make_shared<RecordingMainFrame>()) {
  SetMainFrameReceiver(frame_);
}

ScopedRecordingMainFrame::~ScopedRecordingMainFrame() { SetMainFrameReceiver(nullptr); }

}  // namespace Lexiscope::Testing
