#include "platform/eventlog.h"

#include <fcntl.h>
#include <syslog.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/locale.h"

namespace Ondrix {

namespace {

constexpr const char* kFileSinkVariable = "ONDRIX_EVENTLOG_FILE";
constexpr mode_t kFileSinkMode = 0644;

int SyslogPriority(WORD type) {
  switch (type) {
    case EVENTLOG_ERROR_TYPE:
      return LOG_ERR;
    case EVENTLOG_WARNING_TYPE:
      return LOG_WARNING;
    default:
      return LOG_INFO;
  }
}

std::string EscapeLine(const std::u16string& text) {
  const std::string utf8 = Utf16ToUtf8(text);
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\0':
        out += "\\0";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string HexId(DWORD eventId) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08X", eventId);
  return buf;
}

void AppendToFileSink(const char* path, const std::string& line) {
  const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, kFileSinkMode);
  if (fd < 0) return;
  // One write with O_APPEND keeps concurrent reporters' lines whole.
  ssize_t r;
  do {
    r = write(fd, line.data(), line.size());
  } while (r < 0 && errno == EINTR);
  close(fd);
}

}  // namespace

void ReportEventText(const std::u16string& source, WORD type, DWORD eventId,
                     const std::u16string& text) noexcept {
  try {
    const std::string ident = EscapeLine(source);
    const std::string message = EscapeLine(text);
    const std::string id = HexId(eventId);
    {
      // openlog keeps the ident pointer and is process-wide, hence the lock around all three.
      static std::mutex syslogMutex;
      std::lock_guard<std::mutex> lock(syslogMutex);
      openlog(ident.c_str(), LOG_PID, LOG_USER);
      syslog(SyslogPriority(type), "[event %s] %s", id.c_str(), message.c_str());
      closelog();
    }
    if (const char* sink = std::getenv(kFileSinkVariable); sink && *sink) {
      AppendToFileSink(sink,
                       ident + '\t' + std::to_string(type) + '\t' + id + '\t' + message + '\n');
    }
  } catch (...) {
    // Reporting must never take its caller down.
  }
}

}  // namespace Ondrix
