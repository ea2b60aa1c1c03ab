#include "lexiscope/shell/natives/link_address.h"

#include "lexiscope/vocabulary/url_segment.h"
#include "platform/locale.h"

namespace Lexiscope {
namespace {

bool IsAlpha(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsHex(char16_t c) {
  return IsDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}
char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c; }

// The characters a path, query or fragment may hold as they are, besides "%" escapes.
bool IsAddressCharacter(char16_t c) {
  if (IsAlpha(c) || IsDigit(c)) return true;
  constexpr std::u16string_view kAllowed = u"-._~!$&'()*+,;=:@/?";
  return kAllowed.find(c) != std::u16string_view::npos;
}

bool IsControl(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Path, query and fragment, checked and written again; characters beyond ASCII escaped.
std::optional<std::u16string> ReencodeRest(std::u16string_view rest) {
  std::u16string out;
  bool inFragment = false;
  for (size_t i = 0; i < rest.size(); ++i) {
    const char16_t c = rest[i];
    if (c == u'%') {
      if (i + 2 >= rest.size() || !IsHex(rest[i + 1]) || !IsHex(rest[i + 2])) return std::nullopt;
      out += rest.substr(i, 3);
      i += 2;
    } else if (c == u'#' && !inFragment) {
      inFragment = true;
      out += c;
    } else if (IsAddressCharacter(c)) {
      out += c;
    } else if (c > 0x7F && !IsControl(c)) {
      // A lone surrogate becomes U+FFFD in the encoding.
      size_t end = i + 1;
      while (end < rest.size() && rest[end] > 0x7F && !IsControl(rest[end])) ++end;
      out += PercentEncodeSegment(rest.substr(i, end - i));
      i = end - 1;
    } else {
      return std::nullopt;
    }
  }
  return out;
}

std::optional<std::u16string> WebAddress(std::u16string_view scheme, std::u16string_view rest) {
  const size_t end = rest.find_first_of(u"/?#");
  const std::u16string_view authority = rest.substr(0, end);
  std::u16string_view host = authority;
  std::u16string_view port;
  if (!host.empty() && host.front() == u'[') {
    const size_t close = host.find(u']');
    if (close == std::u16string_view::npos) return std::nullopt;
    for (char16_t c : host.substr(1, close - 1))
      if (!IsHex(c) && c != u':' && c != u'.') return std::nullopt;
    if (close == 1) return std::nullopt;
    if (close + 1 < host.size()) {
      if (host[close + 1] != u':') return std::nullopt;
      port = host.substr(close + 2);
    }
    host = host.substr(0, close + 1);
  } else {
    const size_t colon = host.find(u':');
    if (colon != std::u16string_view::npos) {
      port = host.substr(colon + 1);
      host = host.substr(0, colon);
    }
    if (host.empty() || host.front() == u'.' || host.front() == u'-') return std::nullopt;
    for (char16_t c : host)
      if (!IsAlpha(c) && !IsDigit(c) && c != u'.' && c != u'-') return std::nullopt;
  }
  if (authority.size() != host.size() && port.empty()) return std::nullopt;
  if (!port.empty()) {
    if (port.size() > 5) return std::nullopt;
    unsigned value = 0;
    for (char16_t c : port) {
      if (!IsDigit(c)) return std::nullopt;
      value = value * 10 + (c - u'0');
    }
    if (value == 0 || value > 65535) return std::nullopt;
  }
  std::optional<std::u16string> tail =
      ReencodeRest(end == std::u16string_view::npos ? std::u16string_view() : rest.substr(end));
  if (!tail) return std::nullopt;
  std::u16string out(scheme);
  out += u"://";
  for (char16_t c : host) out += Lower(c);
  if (!port.empty()) out += u":" + std::u16string(port);
  return out + *tail;
}

// Strict percent-decoding: nothing when a "%" is not followed by two hex digits.
std::optional<std::u16string> StrictDecode(std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'%') continue;
    if (i + 2 >= text.size() || !IsHex(text[i + 1]) || !IsHex(text[i + 2])) return std::nullopt;
  }
  return PercentDecode(text);
}

bool IsMailAddress(std::u16string_view address) {
  const size_t at = address.find(u'@');
  if (at == 0 || at == std::u16string_view::npos || at + 1 == address.size() ||
      address.find(u'@', at + 1) != std::u16string_view::npos)
    return false;
  for (size_t i = 0; i < address.size(); ++i) {
    const char16_t c = address[i];
    if (i == at || IsAlpha(c) || IsDigit(c) || c == u'.' || c == u'-') continue;
    if (i < at && (c == u'_' || c == u'+')) continue;
    return false;
  }
  return true;
}

std::optional<std::u16string> MailAddress(std::u16string_view rest) {
  const size_t question = rest.find(u'?');
  std::optional<std::u16string> address = StrictDecode(rest.substr(0, question));
  if (!address || !IsMailAddress(*address)) return std::nullopt;
  std::optional<std::u16string> subject;
  std::optional<std::u16string> body;
  std::u16string_view query =
      question == std::u16string_view::npos ? std::u16string_view() : rest.substr(question + 1);
  while (!query.empty()) {
    const size_t amp = query.find(u'&');
    const std::u16string_view field = query.substr(0, amp);
    query = amp == std::u16string_view::npos ? std::u16string_view() : query.substr(amp + 1);
    const size_t equals = field.find(u'=');
    std::u16string key(field.substr(0, equals));
    for (char16_t& c : key) c = Lower(c);
    std::optional<std::u16string>* slot = key == u"subject" ? &subject
                                          : key == u"body"  ? &body
                                                            : nullptr;
    if (!slot || *slot) continue;
    *slot = StrictDecode(equals == std::u16string_view::npos ? std::u16string_view()
                                                             : field.substr(equals + 1));
    if (!*slot) return std::nullopt;
  }
  std::u16string out = u"mailto:" + *address;
  char16_t separator = u'?';
  for (const auto& [name, value] : {std::pair{u"subject", &subject}, std::pair{u"body", &body}}) {
    if (!*value) continue;
    out += separator;
    out += name;
    out += u'=';
    out += PercentEncodeSegment(**value);
    separator = u'&';
  }
  return out;
}

}  // namespace

std::optional<std::u16string> OpenableLinkAddress(std::u16string_view url) {
  for (char16_t c : url)
    if (IsControl(c)) return std::nullopt;
  if (StartsWithNoCase(url, u"http://")) return WebAddress(u"http", url.substr(7));
  if (StartsWithNoCase(url, u"https://")) return WebAddress(u"https", url.substr(8));
  if (StartsWithNoCase(url, u"mailto:")) return MailAddress(url.substr(7));
  return std::nullopt;
}

}  // namespace Lexiscope
