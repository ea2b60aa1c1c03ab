#include "lexiscope/shell/proxy_switches.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace Lexiscope {
namespace {

// A value that Chromium's switch parser keeps as one piece.
bool IsSwitchSafe(std::string_view text) {
  for (unsigned char c : text) {
    if (c <= ' ' || c == '"' || c == '\'' || c == '\\' || c == 0x7F) return false;
  }
  return true;
}

bool IsHostChar(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-' || c == '_' || c == '[' || c == ']';
}

// "host" or "host:port" for the text that starts at an entry's host: the host runs to the
// first ":" (or the entry's end), the port is the decimal number after that ":".
std::optional<std::string> HostAndPort(std::string_view text) {
  size_t end = text.find_first_of(":;");
  std::string_view host = text.substr(0, end);
  if (host.empty()) return std::nullopt;
  for (unsigned char c : host) {
    if (!IsHostChar(c)) return std::nullopt;
  }
  std::string result(host);
  if (end != std::string_view::npos && text[end] == ':') {
    std::string_view rest = text.substr(end + 1);
    size_t digits = 0;
    while (digits < rest.size() && digits < 5 && rest[digits] >= '0' && rest[digits] <= '9') {
      ++digits;
    }
    if (digits > 0) result += ":" + std::string(rest.substr(0, digits));
  }
  return result;
}

// The entry of one scheme ("https=" or "http="), or of every scheme when the list has no "=".
std::optional<std::string> ProxyFor(const std::optional<std::string>& list, std::string_view key) {
  if (!list) return std::nullopt;
  const std::string& text = *list;
  if (size_t at = text.find(key); at != std::string::npos) {
    return HostAndPort(std::string_view(text).substr(at + key.size()));
  }
  if (text.find('=') == std::string::npos) return HostAndPort(text);
  return std::nullopt;
}

// "http://user:secret@host:8080/" → "host:8080": the scheme, the credentials and the path
// never reach the browser's command line.
std::string ProxyHostFromUrl(std::string_view url) {
  if (size_t scheme = url.find("://"); scheme != std::string_view::npos) {
    url.remove_prefix(scheme + 3);
  }
  if (size_t slash = url.find('/'); slash != std::string_view::npos) url = url.substr(0, slash);
  if (size_t at = url.rfind('@'); at != std::string_view::npos) url.remove_prefix(at + 1);
  return std::string(url);
}

std::optional<std::string> FirstSet(const EnvironmentReader& getEnv, const char* lower,
                                    const char* upper) {
  for (const char* name : {lower, upper}) {
    if (auto value = getEnv(name); value && !value->empty()) return value;
  }
  return std::nullopt;
}

// gsettings prints a string as 'text' and a missing value as ''.
std::string Unquote(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') {
    text = text.substr(1, text.size() - 2);
  }
  return text;
}

// Runs gsettings with an argument vector (no shell); its output, or nothing on failure.
std::optional<std::string> RunGsettings(const std::string& key) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
  pid_t child = fork();
  if (child < 0) {
    close(out[0]);
    close(out[1]);
    return std::nullopt;
  }
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) dup2(devnull, STDERR_FILENO);
    const char* argv[] = {"gsettings", "get", "org.gnome.system.proxy", key.c_str(), nullptr};
    execvp("gsettings", const_cast<char* const*>(argv));
    _exit(127);
  }
  close(out[1]);
  std::string text;
  std::array<char, 512> buffer;
  ssize_t n;
  while ((n = read(out[0], buffer.data(), buffer.size())) > 0 && text.size() < 4096) {
    text.append(buffer.data(), static_cast<size_t>(n));
  }
  close(out[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return Unquote(std::move(text));
}

}  // namespace

std::string ProxySwitch(const ProxySettings& settings) {
  if (settings.pacUrl && !settings.pacUrl->empty() && IsSwitchSafe(*settings.pacUrl)) {
    return "--proxy-pac-url=" + *settings.pacUrl;
  }
  std::string proxy;
  if (auto https = ProxyFor(settings.proxyList, "https=")) proxy += "https=" + *https + ";";
  if (auto http = ProxyFor(settings.proxyList, "http=")) proxy += "http=" + *http;
  if (!proxy.empty()) return "--proxy-server=" + proxy;
  return "--no-proxy-server";
}

ProxySettings ReadProxySettings(const EnvironmentReader& getEnv,
                                const GsettingsReader& runGsettings) {
  ProxySettings settings;
  std::string list;
  if (auto https = FirstSet(getEnv, "https_proxy", "HTTPS_PROXY")) {
    list += "https=" + ProxyHostFromUrl(*https);
  }
  if (auto http = FirstSet(getEnv, "http_proxy", "HTTP_PROXY")) {
    list += (list.empty() ? "http=" : ";http=") + ProxyHostFromUrl(*http);
  }
  if (!list.empty()) settings.proxyList = std::move(list);
  if (auto mode = runGsettings("mode"); mode && *mode == "auto") {
    if (auto url = runGsettings("autoconfig-url"); url && !url->empty()) settings.pacUrl = url;
  }
  return settings;
}

ProxySettings ReadSessionProxySettings() {
  return ReadProxySettings(
      [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (!value) return std::nullopt;
        return std::string(value);
      },
      RunGsettings);
}

std::string AppendChromiumSwitch(std::string_view flags, std::string_view chromiumSwitch) {
  std::string result(flags);
  if (!result.empty() && result.back() != ' ') result += ' ';
  result += chromiumSwitch;
  return result;
}

}  // namespace Lexiscope
