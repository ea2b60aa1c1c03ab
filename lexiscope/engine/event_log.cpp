#include "lexiscope/engine/event_log.h"

#include <atomic>

#include "common/log_text.h"
#include "platform/eventlog.h"

namespace Lexiscope {
namespace {

std::atomic<EventLogSink*>& Sink() {
  static std::atomic<EventLogSink*> sink{nullptr};
  return sink;
}

void WriteEntry(std::u16string_view text) {
  // Entries often carry page arguments or dictionary texts; the log takes only their start.
  const std::u16string entry = Ondrix::LogText(text);
  if (EventLogSink* sink = Sink().load()) {
    sink->Write(entry);
    return;
  }
  Ondrix::ReportEventText(std::u16string(kEventSource), Ondrix::EVENTLOG_INFORMATION_TYPE, kEventId,
                          entry);
}

}  // namespace

void LogEvent(std::u16string_view text) { WriteEntry(text); }
void ReportErrorEvent(std::u16string_view text) { WriteEntry(text); }
void SetEventLogSink(EventLogSink* sink) { Sink().store(sink); }

}  // namespace Lexiscope
