#include "lexiscope/shell/natives/widget_native_host.h"

#include <QApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QTimer>
#include <QWidget>

#include "lexiscope/engine/event_log.h"
#include "lexiscope/shell/lexiscope_app.h"
#include "lexiscope/shell/qt_text.h"

namespace Lexiscope {
namespace {

constexpr int kDownloadTimeoutMs = 60 * 1000;
constexpr qint64 kMaxDownloadBytes = 100LL * 1024 * 1024;
constexpr int kOpenerTimeoutMs = 30 * 1000;

bool IsWebScheme(const QUrl& url) {
  return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

}  // namespace

WidgetNativeHost::Windows WidgetNativeHost::OfApplication() {
  Windows windows;
  windows.showDefault = [] {
    if (CLexiscopeApp* app = CLexiscopeApp::Instance()) app->ShowDefaultWindow();
  };
  windows.showCompact = [] {
    if (CLexiscopeApp* app = CLexiscopeApp::Instance()) app->ShowCompactWindow();
  };
  windows.defaultWindow = []() -> QWidget* {
    CLexiscopeApp* app = CLexiscopeApp::Instance();
    return app ? app->DefaultWindow() : nullptr;
  };
  windows.compactWindow = []() -> QWidget* {
    CLexiscopeApp* app = CLexiscopeApp::Instance();
    return app ? app->CompactWindow() : nullptr;
  };
  return windows;
}

void WidgetNativeHost::ShowDefaultWindow() {
  if (windows_.showDefault) windows_.showDefault();
}

void WidgetNativeHost::ShowCompactWindow() {
  if (windows_.showCompact) windows_.showCompact();
}

bool WidgetNativeHost::DefaultWindowExists() {
  return windows_.defaultWindow && windows_.defaultWindow() != nullptr;
}

void WidgetNativeHost::SetWindowOnTop(BrowserWindowKind kind, bool onTop) {
  const auto& find =
      kind == BrowserWindowKind::Compact ? windows_.compactWindow : windows_.defaultWindow;
  QWidget* window = find ? find() : nullptr;
  if (!window) return;
  window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
  window->show();
  window->update();
}

MessageBoxAnswer WidgetNativeHost::AskUser(const std::u16string& caption,
                                           const std::u16string& text, MessageBoxButtons buttons,
                                           bool owned) {
  return ShowMessageBox(owned ? QApplication::activeWindow() : nullptr, caption, text, buttons,
                        MessageBoxIcon::Warning);
}

std::optional<std::string> WidgetNativeHost::Download(const std::u16string& address) {
  const QUrl url(ToQString(address), QUrl::StrictMode);
  if (!url.isValid() || !IsWebScheme(url)) return std::nullopt;
  QNetworkAccessManager manager;
  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::UserVerifiedRedirectPolicy);
  request.setTransferTimeout(kDownloadTimeoutMs);
  QNetworkReply* reply = manager.get(request);
  QEventLoop loop;
  QByteArray body;
  bool tooLarge = false;
  QObject::connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl& target) {
    if (IsWebScheme(target))
      emit reply->redirectAllowed();
    else
      reply->abort();
  });
  QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
    body += reply->readAll();
    if (body.size() > kMaxDownloadBytes) {
      tooLarge = true;
      reply->abort();
    }
  });
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  QTimer::singleShot(kDownloadTimeoutMs, reply, &QNetworkReply::abort);
  if (!reply->isFinished()) loop.exec();
  body += reply->readAll();
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  const bool ok = reply->error() == QNetworkReply::NoError && !tooLarge &&
                  body.size() <= kMaxDownloadBytes && status < 400;
  if (!ok) LogEvent(u"Download failed: " + FromQString(reply->errorString()));
  reply->deleteLater();
  if (!ok) return std::nullopt;
  return body.toStdString();
}

int WidgetNativeHost::OpenWithDesktop(const std::u16string& target) {
  QProcess opener;
  opener.start(QStringLiteral("xdg-open"), {ToQString(target)});
  if (!opener.waitForStarted() || !opener.waitForFinished(kOpenerTimeoutMs) ||
      opener.exitStatus() != QProcess::NormalExit) {
    LogEvent(u"Not opened: " + target);
    return -1;
  }
  if (opener.exitCode() != 0) LogEvent(u"Not opened: " + target);
  return opener.exitCode();
}

bool WidgetNativeHost::StartBrowser(const std::u16string& program, const std::u16string& url) {
  return QProcess::startDetached(ToQString(program), {ToQString(url)});
}

}  // namespace Lexiscope
