// Reading the stand-in engines' text data files: numbered lines of TAB-separated fields.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace Ondrix::Outside {

// Calls onLine(number, line) for each line (numbered from 1, a final CR removed), passing over
// blank lines and '#' comments; stops with false as soon as onLine returns false.
template <typename OnLine>
bool ForEachDataLine(std::string_view text, OnLine&& onLine) {
  size_t number = 0;
  while (!text.empty()) {
    ++number;
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    if (!onLine(number, line)) return false;
  }
  return true;
}

// The fields of a line, split at every TAB; views into the line.
template <typename Char>
std::vector<std::basic_string_view<Char>> SplitAtTabs(std::basic_string_view<Char> line) {
  std::vector<std::basic_string_view<Char>> fields;
  for (;;) {
    const size_t tab = line.find(Char('\t'));
    fields.push_back(line.substr(0, tab));
    if (tab == std::basic_string_view<Char>::npos) return fields;
    line.remove_prefix(tab + 1);
  }
}

}  // namespace Ondrix::Outside
