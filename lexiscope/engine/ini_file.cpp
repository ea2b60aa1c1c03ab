#include "lexiscope/engine/ini_file.h"

#include "platform/files.h"
#include "platform/locale.h"

namespace Lexiscope {
namespace {

std::u16string_view Trim(std::u16string_view text) {
  const auto blank = [](char16_t c) { return c == u' ' || c == u'\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool SameName(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && Ondrix::ToLowerText(a) == Ondrix::ToLowerText(b);
}

std::u16string Cut(std::u16string_view value, size_t maxChars) {
  if (value.size() > maxChars) {
    size_t end = maxChars;
    if (end > 0 && value[end - 1] >= 0xD800 && value[end - 1] <= 0xDBFF) --end;
    value = value.substr(0, end);
  }
  return std::u16string(value);
}

}  // namespace

std::u16string ReadIniStringFromText(std::u16string_view text, std::u16string_view section,
                                     std::u16string_view key, std::u16string_view defaultValue,
                                     size_t maxChars) {
  const std::u16string_view wantedSection = Trim(section);
  const std::u16string_view wantedKey = Trim(key);
  bool inSection = false;
  bool sectionSeen = false;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(u'\n', start);
    if (end == std::u16string_view::npos) end = text.size();
    std::u16string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
    line = Trim(line);
    if (line.empty() || line.front() == u';') continue;
    if (line.front() == u'[') {
      // Only the first section of that name counts.
      if (inSection) break;
      const size_t close = line.find(u']');
      const std::u16string_view name = Trim(line.substr(
          1, close == std::u16string_view::npos ? std::u16string_view::npos : close - 1));
      inSection = !sectionSeen && SameName(name, wantedSection);
      sectionSeen = sectionSeen || inSection;
      continue;
    }
    if (!inSection) continue;
    const size_t equals = line.find(u'=');
    if (equals == std::u16string_view::npos || !SameName(Trim(line.substr(0, equals)), wantedKey))
      continue;
    std::u16string_view value = Trim(line.substr(equals + 1));
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    return Cut(value, maxChars);
  }
  return std::u16string(defaultValue);
}

std::u16string ReadIniString(const std::filesystem::path& file, std::u16string_view section,
                             std::u16string_view key, std::u16string_view defaultValue,
                             size_t maxChars) {
  std::string bytes;
  if (!Ondrix::ReadWholeFile(file, kMaxIniFileBytes, &bytes, nullptr))
    return std::u16string(defaultValue);
  std::string_view utf8 = bytes;
  if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
  return ReadIniStringFromText(Ondrix::Utf8ToUtf16(utf8), section, key, defaultValue, maxChars);
}

}  // namespace Lexiscope
