#include "lexiscope/shell/proxy_switches.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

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

// A copy of the process's environment: a reader on another thread must not call getenv while
// the GUI thread may set variables.
class EnvironmentCopy {
 public:
  EnvironmentCopy() {
    for (char** entry = environ; *entry; ++entry) entries_.emplace_back(*entry);
  }
  std::optional<std::string> Get(std::string_view name) const {
    for (const std::string& entry : entries_) {
      if (entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 &&
          entry[name.size()] == '=')
        return entry.substr(name.size() + 1);
    }
    return std::nullopt;
  }
  // NAME=value pointers with a null at the end, for execve.
  std::vector<char*> Pointers() const {
    std::vector<char*> pointers;
    for (const std::string& entry : entries_) pointers.push_back(const_cast<char*>(entry.c_str()));
    pointers.push_back(nullptr);
    return pointers;
  }
  // The program found along PATH, as execvp would, but never in the current folder (an
  // empty or relative entry); empty when there is none.
  std::string FindProgram(const std::string& name) const {
    const std::string path = Get("PATH").value_or("/usr/local/bin:/usr/bin:/bin");
    size_t start = 0;
    while (start <= path.size()) {
      const size_t colon = std::min(path.find(':', start), path.size());
      const std::string folder = path.substr(start, colon - start);
      start = colon + 1;
      if (!folder.starts_with('/')) continue;
      const std::string candidate = folder + "/" + name;
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
  }

 private:
  std::vector<std::string> entries_;
};

// Runs gsettings with an argument vector (no shell) in the copied environment; its output, or
// nothing on failure.
std::optional<std::string> RunGsettings(const EnvironmentCopy& environment,
                                        const std::string& childSchema, const std::string& key) {
  const std::string program = environment.FindProgram("gsettings");
  if (program.empty()) return std::nullopt;
  const std::string schema =
      "org.gnome.system.proxy" + (childSchema.empty() ? "" : "." + childSchema);
  // posix_spawn, not fork: this runs beside the GUI thread and the browser's threads, and a
  // forked child runs the libraries' fork handlers, which may wait for a lock another thread
  // held at the fork; hung before its exec, it would also keep the single-instance lock.
  const char* argv[] = {"gsettings", "get", schema.c_str(), key.c_str(), nullptr};
  std::vector<char*> envp = environment.Pointers();
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = -1;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr,
                                  const_cast<char* const*>(argv), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    close(out[0]);
    close(out[1]);
    return std::nullopt;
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

ProxySettings ReadProxySettingsIn(const EnvironmentCopy& environment) {
  return ReadProxySettings([&environment](const char* name) { return environment.Get(name); },
                           [&environment](const std::string& child, const std::string& key) {
                             return RunGsettings(environment, child, key);
                           });
}

// The quoted items of a gsettings string array: "['a', 'b']" (or "@as []") → {"a", "b"}.
std::vector<std::string> ArrayItems(std::string_view text) {
  std::vector<std::string> items;
  while (true) {
    const size_t open = text.find('\'');
    if (open == std::string_view::npos) break;
    const size_t close = text.find('\'', open + 1);
    if (close == std::string_view::npos) break;
    items.emplace_back(text.substr(open + 1, close - open - 1));
    text.remove_prefix(close + 1);
  }
  return items;
}

// Host patterns joined by ";" for the bypass switch; entries that would not stay one switch
// value, or would split the list, are left out. A bare IPv6 address is bracketed.
std::optional<std::string> BypassList(const std::vector<std::string>& entries) {
  std::string list;
  for (const std::string& raw : entries) {
    std::string_view entry(raw);
    while (!entry.empty() && entry.front() == ' ') entry.remove_prefix(1);
    while (!entry.empty() && entry.back() == ' ') entry.remove_suffix(1);
    if (entry.empty() || !IsSwitchSafe(entry) || entry.find_first_of(";,") != entry.npos) continue;
    std::string item(entry);
    if (std::count(item.begin(), item.end(), ':') > 1 && item.front() != '[' &&
        item.find('/') == std::string::npos) {
      item = "[" + item + "]";
    }
    list += (list.empty() ? "" : ";") + item;
  }
  if (list.empty()) return std::nullopt;
  return list;
}

std::vector<std::string> SplitCommas(std::string_view text) {
  std::vector<std::string> items;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t comma = text.find(',', start);
    const size_t end = comma == std::string_view::npos ? text.size() : comma;
    items.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return items;
}

// "host:port" of one of the desktop's manual proxies, or nothing when it has no host.
std::optional<std::string> DesktopProxy(const GsettingsReader& runGsettings,
                                        const std::string& child) {
  auto host = runGsettings(child, "host");
  if (!host || host->empty()) return std::nullopt;
  auto port = runGsettings(child, "port");
  if (!port || port->empty() || *port == "0") return *host;
  return *host + ":" + *port;
}

}  // namespace

std::string ProxySwitch(const ProxySettings& settings) {
  if (settings.pacUrl && !settings.pacUrl->empty() && IsSwitchSafe(*settings.pacUrl)) {
    return "--proxy-pac-url=" + *settings.pacUrl;
  }
  std::string proxy;
  if (auto https = ProxyFor(settings.proxyList, "https=")) proxy += "https=" + *https + ";";
  if (auto http = ProxyFor(settings.proxyList, "http=")) proxy += "http=" + *http;
  if (!proxy.empty()) {
    std::string switches = "--proxy-server=" + proxy;
    if (settings.bypassList && !settings.bypassList->empty() &&
        IsSwitchSafe(*settings.bypassList)) {
      switches += " --proxy-bypass-list=" + *settings.bypassList;
    }
    return switches;
  }
  if (settings.direct) return "--no-proxy-server";
  return "";
}

ProxySettings ReadProxySettings(const EnvironmentReader& getEnv,
                                const GsettingsReader& runGsettings) {
  ProxySettings settings;
  const std::optional<std::string> mode = runGsettings("", "mode");
  if (mode == "auto") {
    if (auto url = runGsettings("", "autoconfig-url"); url && !url->empty()) settings.pacUrl = url;
  } else if (mode == "manual") {
    const auto http = DesktopProxy(runGsettings, "http");
    auto https = DesktopProxy(runGsettings, "https");
    if (http && runGsettings("", "use-same-proxy") == "true") {
      settings.proxyList = *http;
    } else if (http || https) {
      std::string list;
      if (https) list += "https=" + *https;
      if (http) list += (list.empty() ? "http=" : ";http=") + *http;
      settings.proxyList = std::move(list);
    }
    if (settings.proxyList) {
      if (auto ignore = runGsettings("", "ignore-hosts"))
        settings.bypassList = BypassList(ArrayItems(*ignore));
      return settings;
    }
  } else if (mode == "none") {
    settings.direct = true;
  }
  std::string list;
  if (auto https = FirstSet(getEnv, "https_proxy", "HTTPS_PROXY")) {
    list += "https=" + ProxyHostFromUrl(*https);
  }
  if (auto http = FirstSet(getEnv, "http_proxy", "HTTP_PROXY")) {
    list += (list.empty() ? "http=" : ";http=") + ProxyHostFromUrl(*http);
  }
  if (!list.empty()) {
    settings.proxyList = std::move(list);
    if (auto bypass = FirstSet(getEnv, "no_proxy", "NO_PROXY"))
      settings.bypassList = BypassList(SplitCommas(*bypass));
  }
  return settings;
}

ProxySettings ReadSessionProxySettings() { return ReadProxySettingsIn(EnvironmentCopy()); }

ProxySettings ReadEnvironmentProxySettings() {
  const EnvironmentCopy environment;
  return ReadProxySettings(
      [&environment](const char* name) { return environment.Get(name); },
      [](const std::string&, const std::string&) { return std::optional<std::string>(); });
}

struct ProxySettingsReader::Shared {
  std::mutex lock;
  std::condition_variable done;
  std::optional<ProxySettings> settings;
};

ProxySettingsReader::ProxySettingsReader() : shared_(std::make_shared<Shared>()) {}

std::shared_ptr<ProxySettingsReader> ProxySettingsReader::Start() {
  auto reader = std::shared_ptr<ProxySettingsReader>(new ProxySettingsReader);
  // Detached: a gsettings that never answers must not hold up the program's end either.
  std::thread([shared = reader->shared_, environment = EnvironmentCopy()] {
    ProxySettings settings = ReadProxySettingsIn(environment);
    std::lock_guard lock(shared->lock);
    shared->settings = std::move(settings);
    shared->done.notify_all();
  }).detach();
  return reader;
}

std::optional<ProxySettings> ProxySettingsReader::Wait(std::chrono::milliseconds patience) {
  std::unique_lock lock(shared_->lock);
  shared_->done.wait_for(lock, patience, [this] { return shared_->settings.has_value(); });
  return shared_->settings;
}

std::string AppendChromiumSwitch(std::string_view flags, std::string_view chromiumSwitch) {
  std::string result(flags);
  if (chromiumSwitch.empty()) return result;
  if (!result.empty() && result.back() != ' ') result += ' ';
  result += chromiumSwitch;
  return result;
}

}  // namespace Lexiscope
