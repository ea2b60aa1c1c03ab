// The event log stand-in: one syslog(3) entry per report, plus an optional file sink
// ($ONDRIX_EVENTLOG_FILE) that tests read back.
#pragma once

#include <string>

#include "platform/export.h"
#include "platform/wintypes.h"

namespace Ondrix {

// Event types with their Windows values.
constexpr WORD EVENTLOG_SUCCESS = 0x0;
constexpr WORD EVENTLOG_ERROR_TYPE = 0x1;
constexpr WORD EVENTLOG_WARNING_TYPE = 0x2;
constexpr WORD EVENTLOG_INFORMATION_TYPE = 0x4;

// Writes one entry "[event 0x%08X] text" to syslog under the source name. When
// ONDRIX_EVENTLOG_FILE is set, also appends "source<TAB>type<TAB>0x%08X<TAB>text\n" to that
// file in one write. Backslash, tab, CR, LF and NUL in source and text are written as \\ \t \r \n
// \0, so that one report is one line. Never throws; a failing sink is skipped.
ONDRIX_API void ReportEventText(const std::u16string& source, WORD type, DWORD eventId,
                                const std::u16string& text) noexcept;

}  // namespace Ondrix
