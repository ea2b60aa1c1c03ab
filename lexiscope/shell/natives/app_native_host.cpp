#include "lexiscope/shell/natives/app_native_host.h"

#include <QApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QTimer>
#include <cstring>
#include <mutex>

#include "common/log_text.h"
#include "lexiscope/engine/event_log.h"
#include "lexiscope/engine/shell_services.h"
#include "lexiscope/shell/natives/desktop_opener.h"
#include "lexiscope/shell/qt_text.h"
#include "lexiscope/shell/windows/browser_windows.h"
#include "platform/locale.h"

namespace Lexiscope {
namespace {

int ViewKindOf(BrowserWindowKind kind) {
  return kind == BrowserWindowKind::Compact ? kCompactView : kDefaultView;
}

constexpr int kDownloadTimeoutMs = 60 * 1000;
constexpr qint64 kMaxDownloadBytes = 100LL * 1024 * 1024;

bool IsWebScheme(const QUrl& url) {
  return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

}  // namespace

struct AppNativeHost::OpenerReports {
  std::mutex lock;
  QObject* receiver = nullptr;  // null once the host is gone
};

AppNativeHost::AppNativeHost()
    : receiver_(std::make_unique<QObject>()), reports_(std::make_shared<OpenerReports>()) {
  reports_->receiver = receiver_.get();
}

AppNativeHost::~AppNativeHost() {
  std::lock_guard guard(reports_->lock);
  reports_->receiver = nullptr;
}

void AppNativeHost::ShowDefaultWindow() { BrowserWindows::ShowDefault(); }

void AppNativeHost::ShowCompactWindow() { BrowserWindows::ShowCompact(); }

bool AppNativeHost::DefaultWindowExists() { return BrowserWindows::IsOpen(kDefaultView); }

void AppNativeHost::SetWindowOnTop(BrowserWindowKind kind, bool onTop) {
  BrowserWindows::ApplyPin(ViewKindOf(kind), onTop);
}

void AppNativeHost::HideWindow(BrowserWindowKind kind) {
  // Not inside the page's call: the page is still waiting for its answer.
  QTimer::singleShot(0, qApp, [view = ViewKindOf(kind)] { BrowserWindows::Hide(view); });
}

MessageBoxAnswer AppNativeHost::AskUser(const std::u16string& caption, const std::u16string& text,
                                        MessageBoxButtons buttons, bool owned) {
  return ShowMessageBox(owned ? QApplication::activeWindow() : nullptr, caption, text, buttons,
                        MessageBoxIcon::Warning);
}

std::optional<std::string> AppNativeHost::Download(const std::u16string& address) {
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

int AppNativeHost::OpenWithDesktop(const std::u16string& target, OpenerError onError) {
  std::shared_ptr<OpenerReports> reports = reports_;
  return OpenLogged(target, [reports, onError = std::move(onError)](int status) {
    std::lock_guard guard(reports->lock);
    if (!reports->receiver || !onError) return;
    QMetaObject::invokeMethod(
        reports->receiver, [onError, status] { onError(status); }, Qt::QueuedConnection);
  });
}

bool AppNativeHost::StartBrowser(const std::u16string& program, const std::u16string& url) {
  return QProcess::startDetached(ToQString(program), {ToQString(url)});
}

}  // namespace Lexiscope
