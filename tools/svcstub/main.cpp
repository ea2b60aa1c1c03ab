// svcstub --fixtures FOLDER [--port N] [--log FILE]: a loopback stand-in of the online services
// for tests. Answers from the folder's routes.tsv, prints "listening on http://127.0.0.1:PORT"
// and runs until ended.
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "tools/svcstub/stub_server.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  QString fixtures, log;
  int port = 0;
  for (int i = 1; i < args.size(); ++i) {
    const bool hasValue = i + 1 < args.size();
    if (args[i] == u"--fixtures" && hasValue) {
      fixtures = args[++i];
    } else if (args[i] == u"--log" && hasValue) {
      log = args[++i];
    } else if (args[i] == u"--port" && hasValue) {
      bool ok = false;
      port = args[++i].toInt(&ok);
      if (!ok || port < 0 || port > 65535) port = -1;
    } else {
      port = -1;
    }
  }
  if (fixtures.isEmpty() || port < 0) {
    std::fprintf(stderr, "usage: svcstub --fixtures FOLDER [--port N] [--log FILE]\n");
    return 2;
  }
  Svcstub::StubServer server;
  QString error;
  if (!server.LoadFixtures(fixtures, &error) ||
      !server.Listen(static_cast<quint16>(port), &error)) {
    std::fprintf(stderr, "svcstub: %s\n", qPrintable(error));
    return 1;
  }
  if (!log.isEmpty()) server.SetLogFile(log);
  std::printf("listening on %s\n", qPrintable(server.BaseUrl()));
  std::fflush(stdout);
  return app.exec();
}
