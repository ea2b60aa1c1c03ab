// The embedded browser's proxy switches, worked out from the user's proxy settings: the
// desktop's (its mode, its manual proxies and ignore list, its automatic configuration
// address) and the environment's https/http/no proxy variables.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Lexiscope {

struct ProxySettings {
  // "h:p" for every scheme, or entries such as "https=h:p;http=h:p"; nothing when unset.
  std::optional<std::string> proxyList;
  // The automatic configuration script's address; nothing when unset.
  std::optional<std::string> pacUrl;
  // Hosts reached without the proxy, "a;b;c"; nothing when unset.
  std::optional<std::string> bypassList;
  // The desktop says to use no proxy.
  bool direct = false;
};

// The Chromium switches, separated by a blank: "--proxy-pac-url=<address>" when there is an
// address, else "--proxy-server=https=h:p;http=h:p" from the list's https and http entries (a
// list without "=" serves both) followed by "--proxy-bypass-list=<list>" when there is one,
// else "--no-proxy-server" when the desktop says so, else nothing (the browser's own
// defaults). An entry without ":port" gives the host alone; a host, address or bypass entry
// that would not stay one switch (blanks, quotes, control characters) is not used.
std::string ProxySwitch(const ProxySettings& settings);

// The settings of this session. The desktop's come first: mode "auto" gives its automatic
// configuration address, "manual" its http and https hosts and ports (the http one for both
// when use-same-proxy is set) and its ignore-hosts, "none" the direct flag. Without a manual
// proxy, https_proxy/HTTPS_PROXY and http_proxy/HTTP_PROXY ("scheme://[user@]host:port[/]"
// or "host:port") make the list and no_proxy/NO_PROXY the bypass list. getEnv and
// runGsettings stand in for the environment and for `gsettings get org.gnome.system.proxy
// <key>` ("" for that schema) or `gsettings get org.gnome.system.proxy.<child> <key>`
// (nothing when gsettings is missing or fails).
using EnvironmentReader = std::function<std::optional<std::string>(const char* name)>;
using GsettingsReader =
    std::function<std::optional<std::string>(const std::string& child, const std::string& key)>;
ProxySettings ReadProxySettings(const EnvironmentReader& getEnv,
                                const GsettingsReader& runGsettings);
ProxySettings ReadSessionProxySettings();
// The environment's alone, as when the desktop has none.
ProxySettings ReadEnvironmentProxySettings();

// The same on a thread of its own, from a copy of the environment taken by Start: gsettings
// takes a while to answer (and may never), and the program's start need not wait for it.
class ProxySettingsReader {
 public:
  static std::shared_ptr<ProxySettingsReader> Start();
  // The settings once read; nothing when they were not read within patience.
  std::optional<ProxySettings> Wait(std::chrono::milliseconds patience);

 private:
  struct Shared;
  ProxySettingsReader();
  std::shared_ptr<Shared> shared_;
};

// flags with the switch appended after a blank, keeping what is there.
std::string AppendChromiumSwitch(std::string_view flags, std::string_view chromiumSwitch);

}  // namespace Lexiscope
