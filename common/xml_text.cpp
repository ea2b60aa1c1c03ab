#include "common/xml_text.h"

#include "platform/locale.h"

namespace Ondrix {

namespace {

constexpr std::u16string_view kReplacement = u"\uFFFD";

bool IsLeadSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsTrailSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// What replaces the unit at text[*i], or an empty view when it is kept; steps *i over the
// lead unit of a valid surrogate pair.
std::u16string_view ReplacementFor(std::u16string_view text, size_t* i) {
  const char16_t c = text[*i];
  switch (c) {
    case u'&':
      return u"&amp;";
    case u'<':
      return u"&lt;";
    case u'>':
      return u"&gt;";
    case u'"':
      return u"&quot;";
    case u'\t':
    case u'\n':
    case u'\r':
      return {};
    case 0xFFFE:
    case 0xFFFF:
      return kReplacement;
  }
  if (c < 0x20) return kReplacement;
  if (IsLeadSurrogate(c)) {
    if (*i + 1 < text.size() && IsTrailSurrogate(text[*i + 1])) {
      ++*i;
      return {};
    }
    return kReplacement;
  }
  if (IsTrailSurrogate(c)) return kReplacement;
  return {};
}

// Units that may be characters XML cannot carry.
bool MayBeInvalid(char16_t c) { return c < 0x20 || c >= 0xD800; }

bool NeedsLook(char16_t c) {
  return MayBeInvalid(c) || c == u'&' || c == u'<' || c == u'>' || c == u'"';
}

// Markup characters are never MayBeInvalid, so without escapeMarkup only the character rule
// applies.
void AppendReplaced(std::u16string* out, std::u16string_view text, bool escapeMarkup) {
  out->reserve(out->size() + text.size());
  size_t keptFrom = 0;  // start of the run of units copied as they are
  for (size_t i = 0; i < text.size(); ++i) {
    if (!(escapeMarkup ? NeedsLook(text[i]) : MayBeInvalid(text[i]))) continue;
    const size_t at = i;
    const std::u16string_view replacement = ReplacementFor(text, &i);
    if (replacement.empty()) continue;
    out->append(text.substr(keptFrom, at - keptFrom));
    out->append(replacement);
    keptFrom = i + 1;
  }
  out->append(text.substr(keptFrom));
}

}  // namespace

void AppendXmlEscaped(std::u16string* out, std::u16string_view text) {
  AppendReplaced(out, text, true);
}

std::u16string ReplaceNonXmlCharacters(std::u16string_view text) {
  std::u16string out;
  AppendReplaced(&out, text, false);
  return out;
}

std::u16string XmlEscapeText(std::u16string_view text) {
  std::u16string out;
  AppendXmlEscaped(&out, text);
  return out;
}

std::string XmlEscapeTextUtf8(std::string_view utf8) {
  return Utf16ToUtf8(XmlEscapeText(Utf8ToUtf16(utf8)));
}

bool QuotedValueAfter(std::u16string_view text, std::u16string_view marker, std::u16string* value) {
  const size_t at = text.find(marker);
  if (at == std::u16string_view::npos) return false;
  const size_t start = at + marker.size();
  const size_t end = text.find(u'"', start);
  if (end == std::u16string_view::npos) return false;
  value->assign(text.substr(start, end - start));
  return true;
}

}  // namespace Ondrix
