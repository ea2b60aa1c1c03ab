#include "lexiscope/shell/web_engine.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPointer>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "lexiscope/engine/event_log.h"
#include "lexiscope/shell/page_table.h"
#include "lexiscope/shell/proxy_switches.h"
#include "platform/locale.h"

namespace Lexiscope {
namespace {

constexpr char kChromiumFlags[] = "QTWEBENGINE_CHROMIUM_FLAGS";
constexpr auto kProxyPatience = std::chrono::seconds(3);

// Answers the table's addresses from the program image; everything else is not found.
class PageSchemeHandler : public QWebEngineUrlSchemeHandler {
 public:
  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

  void requestStarted(QWebEngineUrlRequestJob* job) override {
    // A fragment never selects a resource; it stays with the page.
    const QByteArray address = job->requestUrl().adjusted(QUrl::RemoveFragment).toEncoded();
    std::string_view mime;
    const uint32_t id =
        FindPageResource(std::string_view(address.constData(), address.size()), &mime);
    const auto bytes = id ? LoadPageResource(id) : std::nullopt;
    if (!bytes) {
      job->fail(QWebEngineUrlRequestJob::UrlNotFound);
      return;
    }
    auto* buffer = new QBuffer(job);
    buffer->setData(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes->data()),
                                            static_cast<qsizetype>(bytes->size())));
    buffer->open(QIODevice::ReadOnly);
    job->reply(QByteArray(mime.data(), static_cast<qsizetype>(mime.size())), buffer);
  }
};

// The reading started with the program; taken by the first profile.
std::shared_ptr<ProxySettingsReader>& TheProxyReader() {
  static std::shared_ptr<ProxySettingsReader> reader;
  return reader;
}

// The browser reads its switches once, when its first profile is made. The reading has
// had the whole start to finish by then; one that hangs (a desktop bus that does not answer)
// leaves the browser with the environment's proxy alone.
void AppendProxySwitchToChromiumFlags() {
  const std::shared_ptr<ProxySettingsReader> reader = std::exchange(TheProxyReader(), nullptr);
  if (!reader) return;
  std::optional<ProxySettings> settings = reader->Wait(kProxyPatience);
  if (!settings) {
    LogEvent(u"The desktop's proxy settings were not read in time; the environment's serve");
    settings = ReadEnvironmentProxySettings();
  }
  const char* flags = std::getenv(kChromiumFlags);
  const std::string value = AppendChromiumSwitch(flags ? flags : "", ProxySwitch(*settings));
  setenv(kChromiumFlags, value.c_str(), 1);
}

QPointer<QWebEngineProfile>& TheProfile() {
  static QPointer<QWebEngineProfile> profile;
  return profile;
}

}  // namespace

void RegisterPageScheme() {
  QWebEngineUrlScheme scheme(QByteArray(kPageScheme.data(), kPageScheme.size()));
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
  QWebEngineUrlScheme::registerScheme(scheme);
}

void StartReadingProxySettings() { TheProxyReader() = ProxySettingsReader::Start(); }

void AppendLanguageSwitchToChromiumFlags(LCID uiLanguage) {
  const Ondrix::LanguageInfo* language = Ondrix::FindLanguage(uiLanguage);
  if (!language) return;
  // The browser's locales are named by language ("lv", "lt"), English by "en-US".
  std::string tag(language->locale);
  tag = tag == "en_US" ? "en-US" : tag.substr(0, tag.find('_'));
  const char* flags = std::getenv(kChromiumFlags);
  const std::string value = AppendChromiumSwitch(flags ? flags : "", "--lang=" + tag);
  setenv(kChromiumFlags, value.c_str(), 1);
}

QWebEngineProfile* BrowserProfile() {
  QPointer<QWebEngineProfile>& profile = TheProfile();
  if (!profile) {
    AppendProxySwitchToChromiumFlags();
    // A profile without a storage name is off the record.
    profile = new QWebEngineProfile(QCoreApplication::instance());
    profile->installUrlSchemeHandler(QByteArray(kPageScheme.data(), kPageScheme.size()),
                                     new PageSchemeHandler(profile));
  }
  return profile;
}

void ReleaseBrowserProfile() { delete TheProfile().data(); }

}  // namespace Lexiscope
