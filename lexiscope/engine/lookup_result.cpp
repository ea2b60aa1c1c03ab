#include "lexiscope/engine/lookup_result.h"

#include "platform/stop_request.h"

namespace Lexiscope {
namespace {

bool IsNameEnd(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'/' || c == u'>';
}

// The position after the text that ends markup begun at `at`, or the end of content.
size_t After(std::u16string_view content, size_t at, std::u16string_view end) {
  const size_t found = content.find(end, at);
  return found == std::u16string_view::npos ? content.size() : found + end.size();
}

// The name of a tag whose name begins at `at`.
std::u16string_view TagName(std::u16string_view content, size_t at) {
  size_t end = at;
  while (end < content.size() && !IsNameEnd(content[end])) ++end;
  return content.substr(at, end - at);
}

// The position after the '>' that closes the start tag begun at `at` (quoted values may hold
// '>'); *empty tells whether it was written as an empty element.
size_t StartTagEnd(std::u16string_view content, size_t at, bool* empty) {
  char16_t quote = 0;
  for (size_t i = at + 1; i < content.size(); ++i) {
    const char16_t c = content[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u'>') {
      *empty = content[i - 1] == u'/';
      return i + 1;
    }
  }
  *empty = false;
  return content.size();
}

}  // namespace

std::vector<std::u16string_view> TopLevelParts(std::u16string_view content) {
  std::vector<std::u16string_view> parts;
  std::vector<std::u16string_view> open;
  size_t at = content.find(u'<');
  while (at != std::u16string_view::npos && at < content.size()) {
    const size_t start = at;
    open.clear();
    do {
      const std::u16string_view rest = content.substr(at);
      if (rest.starts_with(u"<!--")) {
        at = After(content, at + 4, u"-->");
      } else if (rest.starts_with(u"<![CDATA[")) {
        at = After(content, at + 9, u"]]>");
      } else if (rest.starts_with(u"<?")) {
        at = After(content, at + 2, u"?>");
      } else if (rest.starts_with(u"<!")) {
        at = After(content, at + 2, u">");
      } else if (rest.starts_with(u"</")) {
        const std::u16string_view name = TagName(content, at + 2);
        at = After(content, at + 2, u">");
        // An end tag closes the nearest open element of its name and those inside it; one
        // that matches none is left as it is.
        for (size_t i = open.size(); i > 0; --i) {
          if (open[i - 1] == name) {
            open.resize(i - 1);
            break;
          }
        }
      } else {
        const std::u16string_view name = TagName(content, at + 1);
        bool empty = false;
        at = StartTagEnd(content, at, &empty);
        if (!empty) open.push_back(name);
      }
      if (open.empty()) break;
      at = content.find(u'<', at);
    } while (at != std::u16string_view::npos && at < content.size());
    if (at == std::u16string_view::npos) at = content.size();
    parts.push_back(content.substr(start, at - start));
    at = content.find(u'<', at);
  }
  return parts;
}

Xml::DocPtr ParseLeavingOutBrokenParts(std::u16string_view result, std::u16string_view root,
                                       std::vector<std::u16string>* dropped) {
  if (Xml::DocPtr whole = Xml::ParseLargeXml(result, nullptr)) return whole;
  // Stopped, not broken: the parts are not tried one by one.
  if (Ondrix::StopRequested()) return nullptr;
  if (!result.starts_with(u"<") || TagName(result, 1) != root) return nullptr;
  bool empty = false;
  const size_t contentStart = StartTagEnd(result, 0, &empty);
  if (empty || contentStart >= result.size()) return nullptr;
  const std::u16string rootEndTag = u"</" + std::u16string(root) + u">";
  const size_t rootEnd = result.rfind(rootEndTag);
  const std::u16string_view content =
      result.substr(contentStart, (rootEnd == std::u16string_view::npos || rootEnd < contentStart)
                                      ? std::u16string_view::npos
                                      : rootEnd - contentStart);
  std::u16string kept(result.substr(0, contentStart));
  for (const std::u16string_view part : TopLevelParts(content)) {
    if (Xml::ParseLargeXml(part, nullptr)) {
      kept += part;
    } else if (dropped) {
      dropped->emplace_back(part);
    }
  }
  kept += rootEndTag;
  return Xml::ParseLargeXml(kept, nullptr);
}

}  // namespace Lexiscope
