#include "common/entry_budget.h"

namespace Ondrix {
namespace {

// The position after the first end at or after `at`, or the end of text.
size_t After(std::string_view text, size_t at, std::string_view end) {
  const size_t found = text.find(end, at);
  return found == std::string_view::npos ? text.size() : found + end.size();
}

}  // namespace

EntryCost MeasureEntry(std::string_view utf8) {
  if (utf8.size() > kMaxEntryBytes) return EntryCost::kTooLong;
  size_t elements = 0;
  size_t depth = 0;
  size_t at = utf8.find('<');
  while (at < utf8.size()) {
    const std::string_view rest = utf8.substr(at);
    if (rest.starts_with("<!--")) {
      at = After(utf8, at + 4, "-->");
    } else if (rest.starts_with("<![CDATA[")) {
      at = After(utf8, at + 9, "]]>");
    } else if (rest.starts_with("<?")) {
      at = After(utf8, at + 2, "?>");
    } else if (rest.starts_with("<!")) {
      at = After(utf8, at + 2, ">");
    } else if (rest.starts_with("</")) {
      if (depth > 0) --depth;
      at = After(utf8, at + 2, ">");
    } else {
      if (++elements > kMaxEntryElements) return EntryCost::kTooManyElements;
      if (++depth > kMaxEntryDepth) return EntryCost::kTooDeep;
      // Every attribute has one quoted value; a quote outside a value opens the next.
      size_t attributes = 0;
      char quote = 0;
      size_t i = at + 1;
      for (; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (quote) {
          if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
          quote = c;
          if (++attributes > kMaxEntryAttributes) return EntryCost::kTooManyAttributes;
        } else if (c == '>') {
          break;
        }
      }
      if (i < utf8.size() && utf8[i - 1] == '/') --depth;
      at = i + 1;
    }
    if (at < utf8.size()) at = utf8.find('<', at);
  }
  return EntryCost::kWithin;
}

std::string EntryCostText(EntryCost cost) {
  switch (cost) {
    case EntryCost::kWithin:
      return {};
    case EntryCost::kTooLong:
      return "is longer than " + std::to_string(kMaxEntryBytes) + " bytes";
    case EntryCost::kTooManyElements:
      return "has more than " + std::to_string(kMaxEntryElements) + " elements";
    case EntryCost::kTooManyAttributes:
      return "has an element with more than " + std::to_string(kMaxEntryAttributes) + " attributes";
    case EntryCost::kTooDeep:
      return "nests deeper than " + std::to_string(kMaxEntryDepth) + " elements";
  }
  return {};
}

}  // namespace Ondrix
