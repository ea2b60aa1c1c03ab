// Captures the engine's event-log entries in memory for the object's lifetime.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "lexiscope/engine/event_log.h"

namespace Lexiscope::Testing {

class ScopedEventLogCapture : public EventLogSink {
 public:
  ScopedEventLogCapture() { SetEventLogSink(this); }
  ~ScopedEventLogCapture() override { SetEventLogSink(nullptr); }
  ScopedEventLogCapture(const ScopedEventLogCapture&) = delete;
  ScopedEventLogCapture& operator=(const ScopedEventLogCapture&) = delete;

  void Write(std::u16string_view text) override {
    std::lock_guard guard(lock_);
    entries_.emplace_back(text);
  }
  std::vector<std::u16string> Entries() const {
    std::lock_guard guard(lock_);
    return entries_;
  }

 private:
  mutable std::mutex lock_;
  std::vector<std::u16string> entries_;
};

}  // namespace Lexiscope::Testing
