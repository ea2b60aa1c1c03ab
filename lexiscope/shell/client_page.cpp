#include "lexiscope/shell/client_page.h"

#include <QTimer>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <algorithm>
#include <cmath>
#include <utility>

#include "lexiscope/engine/event_log.h"
#include "lexiscope/shell/native_bridge.h"
#include "lexiscope/shell/page_browser_handle.h"
#include "lexiscope/shell/page_table.h"
#include "lexiscope/shell/web_client.h"

namespace Lexiscope {
namespace {

constexpr double kMinZoomFactor = 0.25;
constexpr double kMaxZoomFactor = 5.0;
constexpr double kZoomStep = 1.2;  // Chromium's factor per zoom level
constexpr int kPopupLifetimeMs = 30000;

// Takes the address a popup navigates to, hands web addresses to the user's browser and
// goes away: a popup never becomes a browser of ours.
class PopupCatcher : public QWebEnginePage {
 public:
  PopupCatcher(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {
    // A popup that never navigates anywhere does not stay.
    QTimer::singleShot(kPopupLifetimeMs, this, &QObject::deleteLater);
  }

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
    if (isMainFrame && !handled_) {
      handled_ = true;
      const QString scheme = url.scheme().toLower();
      if (scheme == u"http" || scheme == u"https") {
        WebClient::OpenInUserBrowser(url);
      }
      deleteLater();
    }
    return false;
  }

 private:
  bool handled_ = false;
};

}  // namespace

ClientPage::ClientPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent), handle_(std::make_shared<PageBrowserHandle>(this)) {
  QWebEngineScript extension;
  extension.setName(QStringLiteral("dict"));
  const std::string_view source = DictExtensionSource();
  extension.setSourceCode(
      QString::fromLatin1(source.data(), static_cast<qsizetype>(source.size())));
  extension.setInjectionPoint(QWebEngineScript::DocumentCreation);
  extension.setWorldId(QWebEngineScript::MainWorld);
  extension.setRunsOnSubFrames(false);
  scripts().insert(extension);

  connect(this, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) {
    handle_->SetMainFrameUrl(url.toString(QUrl::FullyEncoded).toStdU16String());
  });
  connect(this, &QWebEnginePage::loadStarted, this, [this] { loaded_ = false; });
  connect(this, &QWebEnginePage::loadFinished, this, &ClientPage::RunNativeScripts);
  connect(this, &QWebEnginePage::renderProcessTerminated, this,
          [](RenderProcessTerminationStatus status, int exitCode) {
            LogEvent(u"Render process ended: status " +
                     QString::number(static_cast<int>(status)).toStdU16String() + u", exit code " +
                     QString::number(exitCode).toStdU16String());
          });
}

ClientPage::~ClientPage() {
  handle_->MarkClosing();
  ClientHandler::BrowserClosed(handle_.get());
}

void ClientPage::AddZoomLevel(double delta) {
  zoomLevel_ += delta;
  setZoomFactor(std::clamp(std::pow(kZoomStep, zoomLevel_), kMinZoomFactor, kMaxZoomFactor));
}

void ClientPage::AfterNativeCall(std::function<void()> step) {
  if (nativeDepth_ == 0) {
    step();
    return;
  }
  afterNative_.push_back(std::move(step));
}

void ClientPage::RunNativeScript(const QString& script) {
  if (loaded_) {
    runJavaScript(script);
  } else {
    waitingScripts_.push_back(script);
  }
}

void ClientPage::Load(const QUrl& url) {
  // loadStarted comes later, from the event loop.
  loaded_ = false;
  load(url);
}

// Until its load ends, a script would run in the document being replaced, or in the empty
// one of a new page, or in the new document before its own scripts have made View: the page
// function it calls would fail there and be lost.
void ClientPage::RunNativeScripts() {
  loaded_ = true;
  for (const QString& script : std::exchange(waitingScripts_, {})) runJavaScript(script);
}

bool ClientPage::IsOwnOrigin(const QUrl& origin) {
  if (origin.scheme() != QLatin1String(kPageScheme.data(), kPageScheme.size())) return false;
  const QString host = origin.host();
  return host == u"default" || host == u"compact";
}

bool ClientPage::javaScriptPrompt(const QUrl& securityOrigin, const QString& msg,
                                  const QString& defaultValue, QString* result) {
  const QString marker = QString::fromStdU16String(std::u16string(kBridgeMarker));
  // Anything else is refused without a dialog: our pages never prompt the user.
  if (!msg.startsWith(marker) || !IsOwnOrigin(securityOrigin)) return false;
  *result = CallNative(msg.mid(marker.size()), defaultValue);
  return true;
}

QString ClientPage::CallNative(const QString& name, const QString& arguments) {
  const NativeFunction* native = FindNative(name.toStdString());
  auto dispatcher = TheNativeDispatcher();
  if (!native || !dispatcher) return QStringLiteral("u");
  auto args = DecodeBridgeArguments(std::u16string_view(
      reinterpret_cast<const char16_t*>(arguments.utf16()), static_cast<size_t>(arguments.size())));
  if (!args) return QStringLiteral("u");

  NativeResult answer;
  ++nativeDepth_;
  try {
    answer = dispatcher->Execute(native->name, *args);
  } catch (...) {
    answer = std::monostate{};
  }
  --nativeDepth_;
  if (nativeDepth_ == 0 && !afterNative_.empty()) {
    auto steps = std::exchange(afterNative_, {});
    for (auto& step : steps) step();
  }
  return QString::fromStdU16String(EncodeBridgeAnswer(answer));
}

QWebEnginePage* ClientPage::createWindow(WebWindowType) {
  return new PopupCatcher(profile(), this);
}

void ClientPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level,
                                          const QString& message, int lineNumber,
                                          const QString& sourceID) {
  if (!IsOwnOrigin(url())) return;
  WebClient::Log(QStringLiteral("console %1:%2: %3").arg(sourceID).arg(lineNumber).arg(message));
}

}  // namespace Lexiscope
