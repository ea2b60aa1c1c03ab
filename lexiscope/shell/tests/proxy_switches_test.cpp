#include "lexiscope/shell/proxy_switches.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <thread>
#include <vector>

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
    bool direct = false;
    const char* bypass = nullptr;
  };
  const Case cases[] = {
      {"proxy:8080", nullptr, "--proxy-server=https=proxy:8080;http=proxy:8080"},
      {"http=a:80;https=b:443", nullptr, "--proxy-server=https=b:443;http=a:80"},
      {"https=b:443", nullptr, "--proxy-server=https=b:443;"},
      {"http=a:80", nullptr, "--proxy-server=http=a:80"},
      {"ftp=f:21", nullptr, "--no-proxy-server", true},
      {nullptr, nullptr, "--no-proxy-server", true},
      {"", nullptr, "--no-proxy-server", true},
      // Only the desktop's "none" turns the proxy off; knowing nothing leaves the defaults.
      {"ftp=f:21", nullptr, ""},
      {nullptr, nullptr, ""},
      {"proxy:8080", nullptr, "--proxy-server=https=proxy:8080;http=proxy:8080", true},
      {"proxy:8080", "http://wpad/proxy.pac", "--proxy-pac-url=http://wpad/proxy.pac"},
      {"ftp=f:21", "http://wpad/proxy.pac", "--proxy-pac-url=http://wpad/proxy.pac"},
      {nullptr, "http://wpad/proxy.pac", "--proxy-pac-url=http://wpad/proxy.pac"},
      // An entry without a port gives the host alone.
      {"proxy", nullptr, "--proxy-server=https=proxy;http=proxy"},
      {"https=b;http=a:80", nullptr, "--proxy-server=https=b;http=a:80"},
      {"http=a:", nullptr, "--proxy-server=http=a"},
      // The bypass list goes with a proxy list only.
      {"http=a:80", nullptr, "--proxy-server=http=a:80 --proxy-bypass-list=localhost;*.lan", false,
       "localhost;*.lan"},
      {nullptr, "http://wpad/proxy.pac", "--proxy-pac-url=http://wpad/proxy.pac", false,
       "localhost"},
      {nullptr, nullptr, "--no-proxy-server", true, "localhost"},
      // Nothing that would split into further switches reaches the command line.
      {"evil host:1", nullptr, "--no-proxy-server", true},
      {"https=b c:1;http=a:80", nullptr, "--proxy-server=http=a:80"},
      {"proxy:8080", "http://x/a b.pac", "--proxy-server=https=proxy:8080;http=proxy:8080"},
      {"proxy:8080", "", "--proxy-server=https=proxy:8080;http=proxy:8080"},
      {"http=a:80", nullptr, "--proxy-server=http=a:80", false, "x --disable-web-security"},
  };
  for (const Case& c : cases) {
    ProxySettings settings{Opt(c.list), Opt(c.pac), Opt(c.bypass), c.direct};
    EXPECT_EQ(ProxySwitch(settings), c.expected)
        << "list " << (c.list ? c.list : "(none)") << ", pac " << (c.pac ? c.pac : "(none)")
        << ", direct " << c.direct;
  }
}

TEST(ProxySwitchTest, ReadsTheEnvironmentAndTheDesktopSettings) {
  struct Case {
    std::map<std::string, std::string> env;
    // "key" of org.gnome.system.proxy, "child.key" of its child schemas.
    std::map<std::string, std::string> gsettings;
    std::optional<std::string> list;
    std::optional<std::string> pac;
    std::optional<std::string> bypass = std::nullopt;
    bool direct = false;
  };
  const std::map<std::string, std::string> manual = {
      {"mode", "manual"},    {"http.host", "h.example"},
      {"http.port", "3128"}, {"https.host", "s.example"},
      {"https.port", "443"}, {"ignore-hosts", "['localhost', '127.0.0.0/8', '::1', '*.lan']"}};
  auto with = [&](std::map<std::string, std::string> changes) {
    auto settings = manual;
    for (auto& [key, value] : changes) settings[key] = value;
    return settings;
  };
  const Case cases[] = {
      {{}, {}, std::nullopt, std::nullopt},
      {{{"https_proxy", "http://user:secret@s.example:3128/"}, {"http_proxy", "p.example:8080"}},
       {},
       "https=s.example:3128;http=p.example:8080",
       std::nullopt},
      {{{"HTTP_PROXY", "http://upper:81"}}, {}, "http=upper:81", std::nullopt},
      {{{"http_proxy", "lower:80"}, {"HTTP_PROXY", "upper:81"}}, {}, "http=lower:80", std::nullopt},
      {{{"http_proxy", "p:80"}, {"no_proxy", "localhost, .example.org,,10.0.0.0/8"}},
       {},
       "http=p:80",
       std::nullopt,
       "localhost;.example.org;10.0.0.0/8"},
      {{},
       {{"mode", "auto"}, {"autoconfig-url", "http://wpad/p.pac"}},
       std::nullopt,
       "http://wpad/p.pac"},
      {{},
       {{"mode", "manual"}, {"autoconfig-url", "http://wpad/p.pac"}},
       std::nullopt,
       std::nullopt},
      {{}, {{"mode", "auto"}, {"autoconfig-url", ""}}, std::nullopt, std::nullopt},
      // The desktop's manual proxies, before the environment's.
      {{{"http_proxy", "env:80"}},
       manual,
       "https=s.example:443;http=h.example:3128",
       std::nullopt,
       "localhost;127.0.0.0/8;[::1];*.lan"},
      {{},
       with({{"use-same-proxy", "true"}}),
       "h.example:3128",
       std::nullopt,
       "localhost;127.0.0.0/8;[::1];*.lan"},
      {{},
       with({{"https.host", ""}, {"ignore-hosts", "@as []"}}),
       "http=h.example:3128",
       std::nullopt},
      {{},
       with({{"http.port", "0"}, {"https.host", ""}, {"ignore-hosts", "['a b', 'c;d']"}}),
       "http=h.example",
       std::nullopt},
      // A manual mode without hosts leaves the environment's.
      {{{"http_proxy", "env:80"}},
       with({{"http.host", ""}, {"https.host", ""}}),
       "http=env:80",
       std::nullopt},
      // "none" turns the proxy off unless the environment names one.
      {{}, {{"mode", "none"}}, std::nullopt, std::nullopt, std::nullopt, true},
      {{{"https_proxy", "env:443"}},
       {{"mode", "none"}},
       "https=env:443",
       std::nullopt,
       std::nullopt,
       true},
  };
  for (const Case& c : cases) {
    const ProxySettings settings = ReadProxySettings(
        [&](const char* name) -> std::optional<std::string> {
          auto it = c.env.find(name);
          if (it == c.env.end()) return std::nullopt;
          return it->second;
        },
        [&](const std::string& child, const std::string& key) -> std::optional<std::string> {
          auto it = c.gsettings.find(child.empty() ? key : child + "." + key);
          if (it == c.gsettings.end()) return std::nullopt;
          return it->second;
        });
    EXPECT_EQ(settings.proxyList, c.list);
    EXPECT_EQ(settings.pacUrl, c.pac);
    EXPECT_EQ(settings.bypassList, c.bypass);
    EXPECT_EQ(settings.direct, c.direct);
  }
}

// Unsets a variable for the scope.
class ScopedUnset {
 public:
  explicit ScopedUnset(const char* name) : name_(name) {
    if (const char* old = std::getenv(name)) previous_ = old;
    unsetenv(name);
  }
  ~ScopedUnset() {
    if (previous_) setenv(name_, previous_->c_str(), 1);
  }

 private:
  const char* name_;
  std::optional<std::string> previous_;
};

// The session's switches with a gsettings early in PATH that answers as the desktop does in
// each of its modes (strings quoted, numbers bare, lists in brackets) and fails on other keys.
TEST(ProxySwitchTest, TheDesktopsModesGiveTheSwitches) {
  namespace fs = std::filesystem;
  const fs::path bin = fs::temp_directory_path() / ("ondrix-gsettings-" + std::to_string(getpid()));
  fs::create_directories(bin);
  std::vector<std::unique_ptr<ScopedUnset>> unset;
  for (const char* name : {"https_proxy", "HTTPS_PROXY", "http_proxy", "HTTP_PROXY", "no_proxy",
                           "NO_PROXY", "all_proxy", "ALL_PROXY"})
    unset.push_back(std::make_unique<ScopedUnset>(name));
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);

  struct Case {
    const char* mode;
    std::vector<std::pair<const char*, const char*>> answers;  // "schema key" → output
    const char* expected;
  };
  const Case cases[] = {
      {"none", {{"org.gnome.system.proxy mode", "'none'"}}, "--no-proxy-server"},
      {"manual",
       {{"org.gnome.system.proxy mode", "'manual'"},
        {"org.gnome.system.proxy.http host", "'proxy.example'"},
        {"org.gnome.system.proxy.http port", "3128"},
        {"org.gnome.system.proxy.https host", "'secure.example'"},
        {"org.gnome.system.proxy.https port", "8443"},
        {"org.gnome.system.proxy use-same-proxy", "false"},
        {"org.gnome.system.proxy ignore-hosts", "['localhost', '127.0.0.0/8', '::1']"}},
       "--proxy-server=https=secure.example:8443;http=proxy.example:3128 "
       "--proxy-bypass-list=localhost;127.0.0.0/8;[::1]"},
      {"manual, one proxy for all",
       {{"org.gnome.system.proxy mode", "'manual'"},
        {"org.gnome.system.proxy.http host", "'proxy.example'"},
        {"org.gnome.system.proxy.http port", "8080"},
        {"org.gnome.system.proxy.https host", "''"},
        {"org.gnome.system.proxy.https port", "0"},
        {"org.gnome.system.proxy use-same-proxy", "true"},
        {"org.gnome.system.proxy ignore-hosts", "@as []"}},
       "--proxy-server=https=proxy.example:8080;http=proxy.example:8080"},
      {"manual, hostile host",
       {{"org.gnome.system.proxy mode", "'manual'"},
        {"org.gnome.system.proxy.http host", "'p --load-extension=/tmp/x'"},
        {"org.gnome.system.proxy.http port", "80"}},
       ""},
      {"auto",
       {{"org.gnome.system.proxy mode", "'auto'"},
        {"org.gnome.system.proxy autoconfig-url", "'http://wpad.example/wpad.dat'"}},
       "--proxy-pac-url=http://wpad.example/wpad.dat"},
      {"auto without an address", {{"org.gnome.system.proxy mode", "'auto'"}}, ""},
      {"no desktop settings", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    std::ofstream script(bin / "gsettings");
    script << "#!/bin/sh\ncase \"$1 $2 $3\" in\n";
    for (const auto& [key, output] : c.answers)
      script << "  \"get " << key << "\") echo \"" << output << "\" ;;\n";
    script << "  *) echo 'No such key' >&2; exit 1 ;;\nesac\n";
    script.close();
    fs::permissions(bin / "gsettings", fs::perms::owner_all);
    EXPECT_EQ(ProxySwitch(ReadSessionProxySettings()), c.expected);
    // Read off the GUI thread, the same.
    const std::optional<ProxySettings> read =
        ProxySettingsReader::Start()->Wait(std::chrono::seconds(60));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(ProxySwitch(*read), c.expected);
  }
  setenv("PATH", oldPath.c_str(), 1);
  fs::remove_all(bin);
}

// A gsettings that answers only when the test lets it: the reader has nothing meanwhile, and
// the settings once it answered; the program's environment may change in between.
TEST(ProxySwitchTest, TheReaderWaitsForGsettingsOffTheCallersThread) {
  namespace fs = std::filesystem;
  const fs::path bin = fs::temp_directory_path() / ("ondrix-gsettings-" + std::to_string(getpid()));
  fs::create_directories(bin);
  std::vector<std::unique_ptr<ScopedUnset>> unset;
  for (const char* name : {"https_proxy", "HTTPS_PROXY", "http_proxy", "HTTP_PROXY"})
    unset.push_back(std::make_unique<ScopedUnset>(name));
  {
    std::ofstream script(bin / "gsettings");
    script
        << "#!/bin/sh\n: > '" << (bin / "asked").string() << "'\n"
        << "i=0; while [ ! -e '" << (bin / "release").string() << "' ] && [ $i -lt 1200 ]; do "
        << "sleep 0.05; i=$((i+1)); done\n"
        << "[ \"$2 $3\" = 'org.gnome.system.proxy mode' ] && echo \"'none'\" && exit 0\nexit 1\n";
  }
  fs::permissions(bin / "gsettings", fs::perms::owner_all);
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);

  const std::shared_ptr<ProxySettingsReader> reader = ProxySettingsReader::Start();
  // The copy of the environment was taken at the start.
  setenv("PATH", oldPath.c_str(), 1);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!fs::exists(bin / "asked") && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(fs::exists(bin / "asked"));
  EXPECT_FALSE(reader->Wait(std::chrono::milliseconds(0)).has_value());
  EXPECT_FALSE(reader->Wait(std::chrono::milliseconds(100)).has_value());
  std::ofstream(bin / "release") << "";
  const std::optional<ProxySettings> read = reader->Wait(std::chrono::seconds(60));
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(ProxySwitch(*read), "--no-proxy-server");
  fs::remove_all(bin);
}

// What serves when the desktop's settings did not come in time: the environment's alone, never
// a gsettings child (one on PATH here would name another proxy).
TEST(ProxySwitchTest, TheEnvironmentsSettingsAloneAskNoDesktop) {
  namespace fs = std::filesystem;
  const fs::path bin = fs::temp_directory_path() / ("ondrix-gsettings-" + std::to_string(getpid()));
  fs::create_directories(bin);
  std::ofstream(bin / "gsettings")
      << "#!/bin/sh\n: > '" << (bin / "asked").string() << "'\necho \"'manual'\"\n";
  fs::permissions(bin / "gsettings", fs::perms::owner_all);
  std::vector<std::unique_ptr<ScopedUnset>> unset;
  for (const char* name :
       {"https_proxy", "HTTPS_PROXY", "http_proxy", "HTTP_PROXY", "no_proxy", "NO_PROXY", "PATH"})
    unset.push_back(std::make_unique<ScopedUnset>(name));
  setenv("PATH", bin.c_str(), 1);
  EXPECT_EQ(ProxySwitch(ReadEnvironmentProxySettings()), "");
  setenv("https_proxy", "http://user:secret@env.example:3128/", 1);
  setenv("no_proxy", "localhost,.internal", 1);
  EXPECT_EQ(ProxySwitch(ReadEnvironmentProxySettings()),
            "--proxy-server=https=env.example:3128; --proxy-bypass-list=localhost;.internal");
  EXPECT_FALSE(fs::exists(bin / "asked"));
  unsetenv("https_proxy");
  unsetenv("no_proxy");
  fs::remove_all(bin);
}

// A gsettings in the current folder is never run, whether PATH names that folder by an empty
// entry, "." or a relative name.
TEST(ProxySwitchTest, NoGsettingsIsRunFromTheCurrentFolder) {
  namespace fs = std::filesystem;
  const fs::path here = fs::temp_directory_path() / ("ondrix-cwd-" + std::to_string(getpid()));
  fs::create_directories(here / "sub");
  for (const fs::path& folder : {here, here / "sub"}) {
    std::ofstream(folder / "gsettings")
        << "#!/bin/sh\n: > '" << (here / "asked").string() << "'\necho \"'none'\"\n";
    fs::permissions(folder / "gsettings", fs::perms::owner_all);
  }
  std::vector<std::unique_ptr<ScopedUnset>> unset;
  for (const char* name : {"https_proxy", "HTTPS_PROXY", "http_proxy", "HTTP_PROXY", "PATH"})
    unset.push_back(std::make_unique<ScopedUnset>(name));
  const fs::path before = fs::current_path();
  fs::current_path(here);
  for (const char* path : {"", ":", ".", "sub", "/nonexistent::/nonexistent"}) {
    SCOPED_TRACE(path);
    setenv("PATH", path, 1);
    EXPECT_EQ(ProxySwitch(ReadSessionProxySettings()), "");
    EXPECT_FALSE(fs::exists(here / "asked"));
  }
  fs::current_path(before);
  fs::remove_all(here);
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
