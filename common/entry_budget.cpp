#include "common/entry_budget.h"

#include <algorithm>

namespace Ondrix {
namespace {

// The position after the first end at or after `at`, or the end of text.
size_t After(std::string_view text, size_t at, std::string_view end) {
  const size_t found = text.find(end, at);
  return found == std::string_view::npos ? text.size() : found + end.size();
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The bytes that stored text gives the parsed one at least: a reference is one character of
// one byte or more, a CR LF one line end. A blank text may be dropped by the parse and gives
// none.
size_t ShownBytes(std::string_view stored, bool blankDropped) {
  if (blankDropped && std::all_of(stored.begin(), stored.end(), IsBlank)) return 0;
  size_t bytes = 0;
  for (size_t i = 0; i < stored.size(); ++i) {
    ++bytes;
    if (stored[i] == '\r' && i + 1 < stored.size() && stored[i + 1] == '\n') {
      ++i;
    } else if (stored[i] == '&') {
      const size_t end = stored.find(';', i);
      if (end != std::string_view::npos) i = end;
    }
  }
  return bytes;
}

// The name of the attribute whose value opens at quote in text: the parser keeps a namespace
// declaration apart from the attributes.
std::string_view NameBefore(std::string_view text, size_t quote) {
  size_t end = quote;
  while (end > 0 && (IsBlank(text[end - 1]) || text[end - 1] == '=')) --end;
  size_t start = end;
  while (start > 0 && !IsBlank(text[start - 1]) && text[start - 1] != '<' &&
         text[start - 1] != '"' && text[start - 1] != '\'')
    --start;
  return text.substr(start, end - start);
}

}  // namespace

EntryCost MeasureEntry(std::string_view utf8, EntryShare* share) {
  if (utf8.size() > kMaxEntryBytes) return EntryCost::kTooLong;
  EntryShare counted;
  size_t elements = 0;
  size_t depth = 0;
  bool closed = false;  // the entry's element has ended: what follows is no part of it
  size_t at = utf8.find('<');
  while (at < utf8.size()) {
    const std::string_view rest = utf8.substr(at);
    if (rest.starts_with("<!--")) {
      at = After(utf8, at + 4, "-->");
    } else if (rest.starts_with("<![CDATA[")) {
      const size_t end = After(utf8, at + 9, "]]>");
      if (depth > 0 && !closed && end >= at + 12)
        counted.bytes += ShownBytes(utf8.substr(at + 9, end - 3 - (at + 9)), false);
      at = end;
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
      // The entry's own attributes are its reader's, not the cut's.
      const bool below = depth > 1 && !closed;
      if (below) ++counted.elements;
      // Every attribute has one quoted value; a quote outside a value opens the next.
      size_t attributes = 0;
      char quote = 0;
      size_t valueAt = 0;
      size_t i = at + 1;
      for (; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (quote) {
          if (c != quote) continue;
          quote = 0;
          if (valueAt != 0) counted.bytes += ShownBytes(utf8.substr(valueAt, i - valueAt), false);
        } else if (c == '"' || c == '\'') {
          quote = c;
          valueAt = below && !NameBefore(utf8, i).starts_with("xmlns") ? i + 1 : 0;
          if (++attributes > kMaxEntryAttributes) return EntryCost::kTooManyAttributes;
        } else if (c == '>') {
          break;
        }
      }
      if (i < utf8.size() && utf8[i - 1] == '/') --depth;
      at = i + 1;
    }
    closed = closed || (elements > 0 && depth == 0);
    if (at >= utf8.size()) break;
    const size_t text = at;
    at = utf8.find('<', at);
    if (depth > 0 && !closed) counted.bytes += ShownBytes(utf8.substr(text, at - text), true);
  }
  if (share) *share = counted;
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
