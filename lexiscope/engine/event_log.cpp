#include "lexiscope/engine/event_log.h"

#include <atomic>

#include "platform/eventlog.h"

namespace Lexiscope {
namespace {

std::atomic<EventLogSink*>& Sink() {
  static std::atomic<EventLogSink*> sink{nullptr};
  return sink;
}

void WriteEntry(std::u16string_view text) {
  if (EventLogSink* sink = Sink().load()) {
    sink->Write(text);
    return;
  }
  Ondrix::ReportEventText(std::u16string(kEventSource), Ondrix::EVENTLOG_INFORMATION_TYPE, kEventId,
                          std::u16string(text));
}

}  // namespace

void LogEvent(std::u16string_view text) { WriteEntry(text); }
void ReportErrorEvent(std::u16string_view text) { WriteEntry(text); }
void SetEventLogSink(EventLogSink* sink) { Sink().store(sink); }

}  // namespace Lexiscope
