#include "tools/svcstub/stub_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace Svcstub {
namespace {

constexpr char kRoutesFile[] = "routes.tsv";

QByteArray StatusLine(int status) {
  const char* reason = status == 200   ? "OK"
                       : status == 204 ? "No Content"
                       : status == 404 ? "Not Found"
                       : status >= 500 ? "Server Error"
                                       : "Status";
  return "HTTP/1.1 " + QByteArray::number(status) + " " + reason + "\r\n";
}

void Send(QTcpSocket* socket, int status, const QByteArray& type, const QByteArray& body,
          const QByteArray& extraHeaders = {}) {
  QByteArray reply = StatusLine(status);
  reply += "Access-Control-Allow-Origin: *\r\n";
  reply += "Cache-Control: no-store\r\n";
  reply += extraHeaders;
  if (!type.isEmpty()) reply += "Content-Type: " + type + "\r\n";
  reply += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
  reply += "Connection: close\r\n\r\n";
  reply += body;
  socket->write(reply);
  socket->disconnectFromHost();
}

}  // namespace

StubServer::StubServer(QObject* parent) : QObject(parent) {
  connect(&server_, &QTcpServer::newConnection, this, &StubServer::OnConnection);
}

bool StubServer::LoadFixtures(const QString& folder, QString* error) {
  const QDir dir(folder);
  if (!dir.exists()) {
    *error = QStringLiteral("fixture folder %1 does not exist").arg(folder);
    return false;
  }
  QFile file(dir.filePath(kRoutesFile));
  if (!file.open(QIODevice::ReadOnly)) {
    *error = QStringLiteral("fixture folder %1 has no readable %2").arg(folder, kRoutesFile);
    return false;
  }
  const QByteArray text = file.readAll();
  std::string message;
  auto routes = ParseRoutes(std::string_view(text.constData(), text.size()), &message);
  if (!routes) {
    *error = QStringLiteral("%1: %2").arg(file.fileName(), QString::fromStdString(message));
    return false;
  }
  for (const Route& route : *routes) {
    const QFileInfo info(dir.filePath(QString::fromStdString(route.file)));
    if (!info.isFile() || !info.isReadable()) {
      *error = QStringLiteral("%1: the file %2 of route %3 %4 is missing")
                   .arg(file.fileName(), QString::fromStdString(route.file),
                        QString::fromStdString(route.method), QString::fromStdString(route.path));
      return false;
    }
  }
  folder_ = dir.absolutePath();
  routes_ = std::move(*routes);
  answered_.assign(routes_.size(), 0);
  return true;
}

StubServer::~StubServer() {
  // Open connections are the server's children and go with it, after the buffers their
  // signals would touch.
  for (QTcpSocket* socket : server_.findChildren<QTcpSocket*>()) socket->disconnect(this);
}

bool StubServer::Listen(quint16 port, QString* error) {
  if (!server_.listen(QHostAddress::LocalHost, port)) {
    *error =
        QStringLiteral("cannot listen on 127.0.0.1:%1: %2").arg(port).arg(server_.errorString());
    return false;
  }
  return true;
}

QString StubServer::BaseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(Port()); }

void StubServer::OnConnection() {
  while (QTcpSocket* socket = server_.nextPendingConnection()) {
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { OnReadable(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
      buffers_.remove(socket);
      socket->deleteLater();
    });
  }
}

void StubServer::OnReadable(QTcpSocket* socket) {
  QByteArray& buffer = buffers_[socket];
  buffer += socket->readAll();
  const qsizetype end = buffer.indexOf("\r\n\r\n");
  if (end < 0) {
    if (static_cast<size_t>(buffer.size()) > kMaxHeadBytes) {
      buffers_.remove(socket);
      Send(socket, 431, "text/plain", "request head too large");
    }
    return;
  }
  auto request = ParseRequestHead(std::string_view(buffer.constData(), end));
  if (!request) {
    buffers_.remove(socket);
    Send(socket, 400, "text/plain", "bad request");
    return;
  }
  const qsizetype bodyStart = end + 4;
  if (buffer.size() - bodyStart < static_cast<qsizetype>(request->contentLength)) return;
  const QByteArray body = buffer.mid(bodyStart, static_cast<qsizetype>(request->contentLength));
  buffers_.remove(socket);
  Answer(socket, *request, body);
}

void StubServer::Answer(QTcpSocket* socket, const Request& request, const QByteArray& body) {
  if (request.method == "OPTIONS") {
    QByteArray allow = "Access-Control-Allow-Methods: GET, POST, OPTIONS\r\n";
    const std::string headers = request.Header("access-control-request-headers");
    if (!headers.empty()) {
      allow += "Access-Control-Allow-Headers: " + QByteArray::fromStdString(headers) + "\r\n";
    }
    allow += "Access-Control-Max-Age: 600\r\n";
    Send(socket, 204, {}, {}, allow);
    return;
  }
  const Fields query = ParseFormFields(request.query);
  Fields form;
  if (request.Header("content-type").find("application/x-www-form-urlencoded") !=
      std::string::npos) {
    form = ParseFormFields(std::string_view(body.constData(), body.size()));
  }
  Record(LogLine(request, query, form));

  Fields all = query;
  all.insert(all.end(), form.begin(), form.end());
  const Route* route = MatchRoute(routes_, request, all, answered_);
  if (!route) {
    Send(socket, 404, "text/plain", "no route");
    return;
  }
  ++answered_[static_cast<size_t>(route - routes_.data())];
  QFile file(QDir(folder_).filePath(QString::fromStdString(route->file)));
  // Fixtures that name other routes write the server's own address as {{base}}.
  const QByteArray content = (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray())
                                 .replace("{{base}}", BaseUrl().toUtf8());
  const QByteArray type = QByteArray::fromStdString(
      route->contentType.empty() ? ContentTypeFor(route->file) : route->contentType);
  const int status = route->status;
  QByteArray headers;
  if (!route->location.empty()) {
    headers = "Location: " +
              QByteArray::fromStdString(route->location).replace("{{base}}", BaseUrl().toUtf8()) +
              "\r\n";
  }
  if (route->delayMs == 0) {
    Send(socket, status, type, content, headers);
    return;
  }
  QPointer<QTcpSocket> alive = socket;
  QTimer::singleShot(route->delayMs, this, [alive, status, type, content, headers] {
    if (alive) Send(alive, status, type, content, headers);
  });
}

void StubServer::Record(const std::string& line) {
  log_ << QString::fromStdString(line);
  if (logFile_.isEmpty()) return;
  QFile file(logFile_);
  if (file.open(QIODevice::Append)) file.write(QByteArray::fromStdString(line) + "\n");
}

}  // namespace Svcstub
