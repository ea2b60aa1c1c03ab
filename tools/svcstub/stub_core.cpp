#include "tools/svcstub/stub_core.h"

#include <algorithm>
#include <charconv>

namespace Svcstub {
namespace {

constexpr int kMaxDelayMs = 60000;

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

bool IsToken(std::string_view text) {
  if (text.empty()) return false;
  return std::all_of(text.begin(), text.end(), [](unsigned char c) {
    return c > 32 && c < 127 && c != '(' && c != ')' && c != ',' && c != '/' && c != ':' &&
           c != ';' && c != '<' && c != '=' && c != '>' && c != '?' && c != '@' && c != '[' &&
           c != '\\' && c != ']' && c != '{' && c != '}' && c != '"';
  });
}

template <typename T>
bool ParseNumber(std::string_view text, T* value) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
  return ec == std::errc() && end == text.data() + text.size();
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
               HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

void AppendJsonString(std::string* out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  *out += '"';
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      *out += '\\';
      *out += static_cast<char>(c);
    } else if (c < 0x20) {
      *out += "\\u00";
      *out += kHex[c >> 4];
      *out += kHex[c & 0xF];
    } else {
      *out += static_cast<char>(c);
    }
  }
  *out += '"';
}

void AppendJsonFields(std::string* out, const Fields& fields) {
  *out += '{';
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) *out += ',';
    AppendJsonString(out, fields[i].first);
    *out += ':';
    AppendJsonString(out, fields[i].second);
  }
  *out += '}';
}

// Bytes that are not valid UTF-8 become "?", so that the log stays valid JSON text.
std::string ValidUtf8(std::string_view text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    bool ok = length > 0 && i + length <= text.size();
    for (size_t k = 1; ok && k < length; ++k) {
      ok = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    }
    if (ok) {
      out.append(text.substr(i, length));
      i += length;
    } else {
      out += '?';
      ++i;
    }
  }
  return out;
}

}  // namespace

std::string Request::Header(std::string_view name) const {
  const std::string key = Lower(name);
  for (const auto& [k, v] : headers) {
    if (k == key) return v;
  }
  return {};
}

std::optional<Request> ParseRequestHead(std::string_view head) {
  if (head.size() > kMaxHeadBytes) return std::nullopt;
  std::vector<std::string_view> lines = Split(head, '\n');
  if (lines.empty()) return std::nullopt;
  const std::vector<std::string_view> parts = Split(Trim(lines[0]), ' ');
  if (parts.size() != 3 || !IsToken(parts[0]) || parts[1].empty() || parts[1][0] != '/' ||
      (parts[2] != "HTTP/1.1" && parts[2] != "HTTP/1.0")) {
    return std::nullopt;
  }
  Request request;
  request.method = std::string(parts[0]);
  const size_t question = parts[1].find('?');
  request.path = std::string(parts[1].substr(0, question));
  if (question != std::string_view::npos)
    request.query = std::string(parts[1].substr(question + 1));
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = Trim(lines[i]);
    if (line.empty()) continue;
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || !IsToken(line.substr(0, colon))) return std::nullopt;
    request.headers.emplace_back(Lower(line.substr(0, colon)),
                                 std::string(Trim(line.substr(colon + 1))));
  }
  const std::string length = request.Header("content-length");
  if (!length.empty()) {
    size_t value = 0;
    if (!ParseNumber(std::string_view(length), &value) || value > kMaxBodyBytes) {
      return std::nullopt;
    }
    request.contentLength = value;
  }
  return request;
}

Fields ParseFormFields(std::string_view text) {
  Fields fields;
  for (std::string_view pair : Split(text, '&')) {
    if (pair.empty()) continue;
    const size_t equals = pair.find('=');
    if (equals == std::string_view::npos) {
      fields.emplace_back(Decode(pair), std::string());
    } else {
      fields.emplace_back(Decode(pair.substr(0, equals)), Decode(pair.substr(equals + 1)));
    }
  }
  return fields;
}

std::optional<std::vector<Route>> ParseRoutes(std::string_view text, std::string* error) {
  std::vector<Route> routes;
  const std::vector<std::string_view> lines = Split(text, '\n');
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string_view line = Trim(lines[n]);
    if (line.empty() || line[0] == '#') continue;
    auto fail = [&](const std::string& what) {
      if (error) *error = "line " + std::to_string(n + 1) + ": " + what;
      return std::nullopt;
    };
    const std::vector<std::string_view> fields = Split(line, '\t');
    if (fields.size() < 3) return fail("expected method, path and file separated by tabs");
    Route route;
    route.method = std::string(fields[0]);
    route.path = std::string(fields[1]);
    route.file = std::string(fields[2]);
    if (!IsToken(route.method)) return fail("bad method");
    if (route.path.empty() || route.path[0] != '/') return fail("the path must begin with /");
    if (route.file.empty() || route.file[0] == '/' || route.file.find("..") != std::string::npos) {
      return fail("the file must be a plain name inside the fixture folder");
    }
    for (size_t i = 3; i < fields.size(); ++i) {
      const std::string_view option = Trim(fields[i]);
      if (option.empty()) continue;
      const size_t equals = option.find('=');
      if (equals == std::string_view::npos) return fail("option without '='");
      const std::string_view key = option.substr(0, equals), value = option.substr(equals + 1);
      if (key == "status") {
        if (!ParseNumber(value, &route.status) || route.status < 100 || route.status > 599) {
          return fail("status must be 100 to 599");
        }
      } else if (key == "delay") {
        if (!ParseNumber(value, &route.delayMs) || route.delayMs < 0 ||
            route.delayMs > kMaxDelayMs) {
          return fail("delay must be 0 to 60000 ms");
        }
      } else if (key == "times") {
        if (!ParseNumber(value, &route.times) || route.times < 1) {
          return fail("times must be a number above 0");
        }
      } else if (key == "location") {
        if (value.empty() || value.find_first_of("\r\n") != std::string_view::npos) {
          return fail("location must be one line");
        }
        route.location = std::string(value);
      } else if (key == "type") {
        if (value.empty()) return fail("empty type");
        route.contentType = std::string(value);
      } else if (key.substr(0, 5) == "when:" && key.size() > 5) {
        route.when.emplace_back(std::string(key.substr(5)), std::string(value));
      } else {
        return fail("unknown option " + std::string(key));
      }
    }
    routes.push_back(std::move(route));
  }
  return routes;
}

const Route* MatchRoute(const std::vector<Route>& routes, const Request& request,
                        const Fields& fields, const std::vector<int>& answered) {
  for (size_t i = 0; i < routes.size(); ++i) {
    const Route& route = routes[i];
    if (route.method != request.method || route.path != request.path) continue;
    if (route.times > 0 && i < answered.size() && answered[i] >= route.times) continue;
    const bool all = std::all_of(route.when.begin(), route.when.end(), [&](const auto& c) {
      return std::any_of(fields.begin(), fields.end(), [&](const auto& f) { return f == c; });
    });
    if (all) return &route;
  }
  return nullptr;
}

std::string ContentTypeFor(std::string_view file) {
  struct Type {
    std::string_view extension, mime;
  };
  static constexpr Type kTypes[] = {
      {".json", "application/json"}, {".html", "text/html; charset=utf-8"},
      {".xml", "application/xml"},   {".rss", "application/rss+xml"},
      {".js", "text/javascript"},    {".png", "image/png"}};
  for (const Type& type : kTypes) {
    if (file.size() >= type.extension.size() &&
        file.substr(file.size() - type.extension.size()) == type.extension) {
      return std::string(type.mime);
    }
  }
  return "text/plain; charset=utf-8";
}

std::string LogLine(const Request& request, const Fields& query, const Fields& form) {
  std::string line = "{\"method\":";
  AppendJsonString(&line, ValidUtf8(request.method));
  line += ",\"path\":";
  AppendJsonString(&line, ValidUtf8(request.path));
  auto valid = [](const Fields& fields) {
    Fields out;
    for (const auto& [k, v] : fields) out.emplace_back(ValidUtf8(k), ValidUtf8(v));
    return out;
  };
  line += ",\"query\":";
  AppendJsonFields(&line, valid(query));
  line += ",\"form\":";
  AppendJsonFields(&line, valid(form));
  line += '}';
  return line;
}

}  // namespace Svcstub
