#include "lexiscope/engine/name_days.h"

#include <string>

#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/ini_file.h"
#include "platform/locale.h"

namespace Lexiscope {
namespace {

// The value buffer of 80 characters holds 79 and the terminator.
constexpr size_t kMaxNameDayChars = 79;

std::u16string Format(const std::tm& time, const char* format) {
  char buffer[32];
  const size_t length = std::strftime(buffer, sizeof buffer, format, &time);
  return Ondrix::Utf8ToUtf16(std::string_view(buffer, length));
}

}  // namespace

std::tm CurrentLocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

void GetNameDays(CAppState& state, const LocalClock& clock) {
  const std::tm now = clock();
  const std::u16string key = Format(now, "%d%m");
  const std::u16string date = Format(now, "%Y-%m-%d");
  const std::u16string folder = state.GetProgramFolder();
  // Without a program folder there is no file to read (never the current folder's).
  std::u16string names =
      folder.empty()
          ? std::u16string(u"-1")
          : ReadIniString(std::filesystem::path(Ondrix::Utf16ToUtf8(folder + u"names.ini")),
                          u"Dati", key, u"-1", kMaxNameDayChars);
  state.SetHolidays(date, std::move(names));
}

void GetNameDays() {
  if (CAppState* state = TheAppState()) GetNameDays(*state);
}

}  // namespace Lexiscope
