// The parts of svcstub that read outside data, without Qt: the HTTP request head, form and
// query fields, the routes file of a fixture folder, route matching and the request log line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Svcstub {

inline constexpr size_t kMaxHeadBytes = 64 * 1024;
inline constexpr size_t kMaxBodyBytes = 4 * 1024 * 1024;

using Fields = std::vector<std::pair<std::string, std::string>>;

struct Request {
  std::string method;
  std::string path;   // without the query
  std::string query;  // after "?", raw
  Fields headers;     // names in lower case
  size_t contentLength = 0;

  std::string Header(std::string_view name) const;
};

// The request line and headers up to (not including) the empty line. Nothing when the head is
// not HTTP/1.x, a line is malformed, or Content-Length is not a number within kMaxBodyBytes.
std::optional<Request> ParseRequestHead(std::string_view head);

// "a=1&b=x%20y+z" as fields, percent- and plus-decoded; malformed escapes stay as they are.
Fields ParseFormFields(std::string_view text);

struct Route {
  std::string method;
  std::string path;
  std::string file;  // relative to the fixture folder
  int status = 200;
  int delayMs = 0;
  int times = 0;            // answers this many requests, then lets the next route answer; 0: all
  std::string contentType;  // from the file name when empty
  std::string location;     // a Location header ({{base}} is the server's address)
  Fields when;              // query or form fields that must match
};

// routes.tsv: one route a line, tab-separated: method, path, file, then options status=N,
// delay=MS, times=N, type=MIME, location=ADDRESS, when:FIELD=VALUE. "#" lines and empty lines are
// skipped. Nothing, with an error naming the line, when a line is malformed.
std::optional<std::vector<Route>> ParseRoutes(std::string_view text, std::string* error);

// The first route whose method, path and conditions match and that has answered (answered[i],
// when given, for route i) fewer than its times; null when none does.
const Route* MatchRoute(const std::vector<Route>& routes, const Request& request,
                        const Fields& fields, const std::vector<int>& answered = {});

// The MIME type of a fixture file by its extension.
std::string ContentTypeFor(std::string_view file);

// One JSON line of the request log: method, path, query fields and form fields.
std::string LogLine(const Request& request, const Fields& query, const Fields& form);

}  // namespace Svcstub
