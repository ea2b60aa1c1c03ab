// Small helpers for the code-page text of the word-forms engine.
#pragma once

#include <string_view>

namespace Ondrix::NarrowText {

inline bool IsWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

inline std::string_view TrimWhiteSpace(std::string_view text) {
  while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsWhiteSpace(text.back())) text.remove_suffix(1);
  return text;
}

// The tag of a result or form line: the text behind its last space (with the line end).
inline std::string_view TagOf(std::string_view line) {
  const size_t space = line.rfind(' ');
  return space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
}

// Calls handle(line) for every piece of the text up to a '\n', and for the piece after the
// last one.
template <typename Handler>
void ForEachLine(std::string_view text, Handler handle) {
  for (;;) {
    const size_t end = text.find('\n');
    handle(text.substr(0, end));
    if (end == std::string_view::npos) return;
    text.remove_prefix(end + 1);
  }
}

}  // namespace Ondrix::NarrowText
