#include "lexiscope/engine/autostart.h"

#include <system_error>

#include "lexiscope/engine/event_log.h"
#include "platform/files.h"
#include "platform/locale.h"
#include "platform/paths.h"

namespace Lexiscope {
namespace {

namespace fs = std::filesystem;

// An entry larger than this is not ours.
constexpr size_t kMaxEntryBytes = 64 * 1024;

// An Exec argument in double quotes: inside them `"`, `` ` ``, `$` and `\` take a backslash,
// and the key's own string escaping doubles every backslash again; `%` is doubled for the
// field codes.
std::string QuoteExecArgument(std::string_view argument) {
  std::string out = "\"";
  for (const char c : argument) {
    if (c == '"' || c == '`' || c == '$') {
      out += "\\\\";
      out += c;
    } else if (c == '\\') {
      out += "\\\\\\\\";
    } else if (c == '%') {
      out += "%%";
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// The entry's text for the running program; false when its path is unknown.
bool OwnEntryText(std::string* text, std::string* error) {
  std::error_code code;
  const fs::path program = fs::read_symlink("/proc/self/exe", code);
  if (code) {
    if (error) *error = "the program's own path is unknown: " + code.message();
    return false;
  }
  *text = AutostartEntryText(program.string());
  return true;
}

bool WriteEntry(const fs::path& entry, const std::string& text, std::string* error) {
  // The autostart folder is shared with other programs: an ordinary folder, not a private one.
  if (!Ondrix::EnsureFolder(entry.parent_path(), error, 0755)) return false;
  return Ondrix::ReplaceFileAtomically(entry, text, error);
}

void LogFailure(const std::string& error) {
  LogEvent(u"Start at login not changed: " + Ondrix::Utf8ToUtf16(error));
}

}  // namespace

fs::path AutostartEntryPath() { return Ondrix::ConfigFolder() / "autostart" / "lexiscope.desktop"; }

std::string AutostartEntryText(std::string_view program) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Lexiscope\n"
         "Exec=" +
         QuoteExecArgument(program) +
         " startup\n"
         "Terminal=false\n"
         "NoDisplay=true\n"
         "X-GNOME-Autostart-enabled=true\n";
}

bool SetAutostartEntry(bool on, std::string* error) {
  const fs::path entry = AutostartEntryPath();
  if (!on) {
    std::error_code code;
    if (fs::remove(entry, code) || !code) return true;
    if (error) *error = "cannot remove " + entry.string() + ": " + code.message();
    return false;
  }
  std::string text;
  return OwnEntryText(&text, error) && WriteEntry(entry, text, error);
}

void ApplyLaunchOnStartUp(bool on) {
  std::string error;
  if (!SetAutostartEntry(on, &error)) LogFailure(error);
}

void MatchAutostartEntry(bool on) {
  std::string error;
  if (!on) {
    ApplyLaunchOnStartUp(false);
    return;
  }
  std::string text;
  std::string present;
  const fs::path entry = AutostartEntryPath();
  if (!OwnEntryText(&text, &error)) {
    LogFailure(error);
  } else if (!Ondrix::ReadWholeFile(entry, kMaxEntryBytes, &present, nullptr) || present != text) {
    if (!WriteEntry(entry, text, &error)) LogFailure(error);
  }
}

}  // namespace Lexiscope
