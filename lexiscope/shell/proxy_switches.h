// The embedded browser's proxy switch, worked out from the user's proxy settings: the
// environment's https/http proxies and the desktop's automatic configuration address.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Lexiscope {

struct ProxySettings {
  // "h:p" for every scheme, or entries such as "https=h:p;http=h:p"; nothing when unset.
  std::optional<std::string> proxyList;
  // The automatic configuration script's address; nothing when unset.
  std::optional<std::string> pacUrl;
};

// One Chromium switch: "--proxy-pac-url=<address>" when there is an address, else
// "--proxy-server=https=h:p;http=h:p" from the list's https and http entries (a list without
// "=" serves both), else "--no-proxy-server". An entry without ":port" gives the host alone;
// a host or address that would not stay one switch (blanks, quotes, control characters) is
// not used.
std::string ProxySwitch(const ProxySettings& settings);

// The settings of this session: https_proxy/HTTPS_PROXY and http_proxy/HTTP_PROXY
// ("scheme://[user@]host:port[/]" or "host:port") put into list form, and the desktop's
// automatic configuration address when its proxy mode is "auto". getEnv and runGsettings
// stand in for the environment and for `gsettings get org.gnome.system.proxy <key>` (nothing
// when gsettings is missing or fails).
using EnvironmentReader = std::function<std::optional<std::string>(const char* name)>;
using GsettingsReader = std::function<std::optional<std::string>(const std::string& key)>;
ProxySettings ReadProxySettings(const EnvironmentReader& getEnv,
                                const GsettingsReader& runGsettings);
ProxySettings ReadSessionProxySettings();

// flags with the switch appended after a blank, keeping what is there.
std::string AppendChromiumSwitch(std::string_view flags, std::string_view chromiumSwitch);

}  // namespace Lexiscope
