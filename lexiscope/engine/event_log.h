// The browser program's event-log entries: source "Ondrix Dictionary", information type,
// event id 0xC0020001, the message as the one string.
#pragma once

#include <string>
#include <string_view>

#include "platform/wintypes.h"

namespace Lexiscope {

inline constexpr std::u16string_view kEventSource = u"Ondrix Dictionary";
constexpr DWORD kEventId = 0xC0020001;

// Each writes exactly one entry and returns; failures of the log are ignored. Any thread.
void LogEvent(std::u16string_view text);
// The same entry, for a failure after which the caller abandons its operation.
void ReportErrorEvent(std::u16string_view text);

// Where entries go instead of the platform's event log while installed (tests).
class EventLogSink {
 public:
  virtual ~EventLogSink() = default;
  virtual void Write(std::u16string_view text) = 0;
};
// Installs the sink (null restores the platform's log); the caller keeps it alive meanwhile.
void SetEventLogSink(EventLogSink* sink);

}  // namespace Lexiscope
