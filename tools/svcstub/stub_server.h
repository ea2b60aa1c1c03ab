// svcstub's loopback HTTP server: answers each request from the fixture file of its route
// (with "{{base}}" replaced by the server's address), with the route's status and delay, allows
// every origin, and logs every request as a JSON line. Runs on the Qt event loop of the thread that
// made it.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <vector>

#include "tools/svcstub/stub_core.h"

class QTcpSocket;

namespace Svcstub {

class StubServer : public QObject {
 public:
  explicit StubServer(QObject* parent = nullptr);
  ~StubServer() override;

  // Reads the fixture folder's routes.tsv and checks that every file exists; false with a
  // message naming the folder, line or file otherwise.
  bool LoadFixtures(const QString& folder, QString* error);
  // Listens on 127.0.0.1 (port 0: any free port); false with a message on failure.
  bool Listen(quint16 port, QString* error);
  quint16 Port() const { return server_.serverPort(); }
  QString BaseUrl() const;

  // Also append each log line to this file (none by default).
  void SetLogFile(const QString& path) { logFile_ = path; }
  // The log lines so far, in order.
  QStringList Log() const { return log_; }
  void ClearLog() { log_.clear(); }

 private:
  void OnConnection();
  void OnReadable(QTcpSocket* socket);
  void Answer(QTcpSocket* socket, const Request& request, const QByteArray& body);
  void Record(const std::string& line);

  QTcpServer server_;
  QString folder_;
  std::vector<Route> routes_;
  std::vector<int> answered_;  // per route
  QString logFile_;
  QStringList log_;
  QHash<QTcpSocket*, QByteArray> buffers_;
};

}  // namespace Svcstub
