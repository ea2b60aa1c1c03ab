#include "lexiscope/shell/proxy_switches.h"

#include <gtest/gtest.h>

#include <map>

namespace Lexiscope {
namespace {

std::optional<std::string> Opt(const char* text) {
  if (!text) return std::nullopt;
  return std::string(text);
}

TEST(ProxySwitchTest, FollowsTheListAndTheScriptAddress) {
  struct Case {
    const char* list;
    const char* pac;
    const char* expected;
  };
  const Case cases[] = {
      {"proxy:8080", nullptr, "--proxy-server=https=proxy:8080;http=proxy:8080"},
      {"http=a:80;https=b:443", nullptr, "--proxy-server=https=b:443;http=a:80"},
      {"https=b:443", nullptr, "--proxy-server=https=b:443;"},
      {"http=a:80", nullptr, "--proxy-server=http=a:80"},
      {"ftp=f:21", nullptr, "--no-proxy-server"},
      {nullptr, nullptr, "--no-proxy-server"},
      {"", nullptr, "--no-proxy-server"},
      {"proxy:8080", "http://wpad/proxy.pac", "--proxy-pac-url=http://wpad/proxy.pac"},
      {"ftp=f:21", "http://wpad/proxy.pac", "--proxy-pac-url=http://wpad/proxy.pac"},
      {nullptr, "http://wpad/proxy.pac", "--proxy-pac-url=http://wpad/proxy.pac"},
      // An entry without a port gives the host alone.
      {"proxy", nullptr, "--proxy-server=https=proxy;http=proxy"},
      {"https=b;http=a:80", nullptr, "--proxy-server=https=b;http=a:80"},
      {"http=a:", nullptr, "--proxy-server=http=a"},
      // Nothing that would split into further switches reaches the command line.
      {"evil host:1", nullptr, "--no-proxy-server"},
      {"https=b c:1;http=a:80", nullptr, "--proxy-server=http=a:80"},
      {"proxy:8080", "http://x/a b.pac", "--proxy-server=https=proxy:8080;http=proxy:8080"},
      {"proxy:8080", "", "--proxy-server=https=proxy:8080;http=proxy:8080"},
  };
  for (const Case& c : cases) {
    ProxySettings settings{Opt(c.list), Opt(c.pac)};
    EXPECT_EQ(ProxySwitch(settings), c.expected)
        << "list " << (c.list ? c.list : "(none)") << ", pac " << (c.pac ? c.pac : "(none)");
  }
}

TEST(ProxySwitchTest, ReadsTheEnvironmentAndTheDesktopSettings) {
  struct Case {
    std::map<std::string, std::string> env;
    std::map<std::string, std::string> gsettings;
    std::optional<std::string> list;
    std::optional<std::string> pac;
  };
  const Case cases[] = {
      {{}, {}, std::nullopt, std::nullopt},
      {{{"https_proxy", "http://user:secret@s.example:3128/"}, {"http_proxy", "p.example:8080"}},
       {},
       "https=s.example:3128;http=p.example:8080",
       std::nullopt},
      {{{"HTTP_PROXY", "http://upper:81"}}, {}, "http=upper:81", std::nullopt},
      {{{"http_proxy", "lower:80"}, {"HTTP_PROXY", "upper:81"}}, {}, "http=lower:80", std::nullopt},
      {{},
       {{"mode", "auto"}, {"autoconfig-url", "http://wpad/p.pac"}},
       std::nullopt,
       "http://wpad/p.pac"},
      {{},
       {{"mode", "manual"}, {"autoconfig-url", "http://wpad/p.pac"}},
       std::nullopt,
       std::nullopt},
      {{}, {{"mode", "auto"}, {"autoconfig-url", ""}}, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    const ProxySettings settings = ReadProxySettings(
        [&](const char* name) -> std::optional<std::string> {
          auto it = c.env.find(name);
          if (it == c.env.end()) return std::nullopt;
          return it->second;
        },
        [&](const std::string& key) -> std::optional<std::string> {
          auto it = c.gsettings.find(key);
          if (it == c.gsettings.end()) return std::nullopt;
          return it->second;
        });
    EXPECT_EQ(settings.proxyList, c.list);
    EXPECT_EQ(settings.pacUrl, c.pac);
  }
}

TEST(ProxySwitchTest, AppendsToTheFlagsThatAreThere) {
  EXPECT_EQ(AppendChromiumSwitch("", "--no-proxy-server"), "--no-proxy-server");
  EXPECT_EQ(AppendChromiumSwitch("--disable-gpu", "--no-proxy-server"),
            "--disable-gpu --no-proxy-server");
  EXPECT_EQ(AppendChromiumSwitch("--disable-gpu ", "--no-proxy-server"),
            "--disable-gpu --no-proxy-server");
}

}  // namespace
}  // namespace Lexiscope
