// The proxy settings as the environment and the desktop's gsettings give them: whatever they
// say, the switches that reach the browser's command line are whole "--" switches, one per
// blank-separated piece.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "lexiscope/shell/proxy_switches.h"

namespace {

// The input's lines, in order: https_proxy, http_proxy, no_proxy, then the desktop's mode,
// autoconfig-url, use-same-proxy, ignore-hosts, http host and port, https host and port.
constexpr const char* kEnvironment[] = {"https_proxy", "http_proxy", "no_proxy"};
constexpr const char* kDesktop[] = {"mode",      "autoconfig-url", "use-same-proxy", "ignore-hosts",
                                    "http.host", "http.port",      "https.host",     "https.port"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> lines;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  while (!text.empty()) {
    const size_t end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  std::map<std::string, std::string> values;
  size_t next = 0;
  for (const char* name : kEnvironment)
    if (next < lines.size()) values[name] = lines[next++];
  for (const char* key : kDesktop)
    if (next < lines.size()) values[key] = lines[next++];
  const Lexiscope::ProxySettings settings = Lexiscope::ReadProxySettings(
      [&](const char* name) -> std::optional<std::string> {
        auto it = values.find(name);
        if (it == values.end()) return std::nullopt;
        return it->second;
      },
      [&](const std::string& child, const std::string& key) -> std::optional<std::string> {
        auto it = values.find(child.empty() ? key : child + "." + key);
        if (it == values.end()) return std::nullopt;
        return it->second;
      });
  const std::string switches = Lexiscope::ProxySwitch(settings);
  size_t start = 0;
  while (start < switches.size()) {
    size_t end = switches.find(' ', start);
    if (end == std::string::npos) end = switches.size();
    const std::string_view piece(switches.data() + start, end - start);
    if (piece.substr(0, 2) != "--") std::abort();
    for (unsigned char c : piece)
      if (c < ' ' || c == '"' || c == '\'' || c == '\\' || c == 0x7F) std::abort();
    start = end + 1;
  }
  return 0;
}
