// svcstub: its routes files, request heads and form fields, the clear messages about bad
// fixture folders, and the running program answering with status, delay, CORS and a log.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <chrono>
#include <memory>

#include "tools/svcstub/stub_core.h"
#include "tools/svcstub/stub_server.h"

namespace Svcstub {
namespace {

TEST(SvcstubCoreTest, RoutesFileLinesAndTheirErrors) {
  std::string error;
  auto routes = ParseRoutes(
      "# comment\n\nGET\t/a\ta.json\nPOST\t/b\tb.html\tstatus=503\tdelay=20\ttype=text/x\t"
      "when:text=two words\n",
      &error);
  ASSERT_TRUE(routes) << error;
  ASSERT_EQ(routes->size(), 2u);
  EXPECT_EQ((*routes)[1].status, 503);
  EXPECT_EQ((*routes)[1].delayMs, 20);
  EXPECT_EQ((*routes)[1].contentType, "text/x");
  ASSERT_EQ((*routes)[1].when.size(), 1u);
  EXPECT_EQ((*routes)[1].when[0].second, "two words");

  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"GET /a a.json\n", "line 1: expected method, path and file separated by tabs"},
      {"\nGET\ta\ta.json\n", "line 2: the path must begin with /"},
      {"GET\t/a\t../secret\n", "line 1: the file must be a plain name inside the fixture folder"},
      {"GET\t/a\t/etc/passwd\n", "line 1: the file must be a plain name inside the fixture folder"},
      {"GET\t/a\ta.json\tstatus=99\n", "line 1: status must be 100 to 599"},
      {"GET\t/a\ta.json\tdelay=-1\n", "line 1: delay must be 0 to 60000 ms"},
      {"GET\t/a\ta.json\tcolour=red\n", "line 1: unknown option colour"},
      {"GET\t/a\ta.json\ttimes=0\n", "line 1: times must be a number above 0"},
      {"GET\t/a\ta.json\tlocation=\n", "line 1: location must be one line"},
      {"GE T\t/a\ta.json\n", "line 1: bad method"},
  };
  for (const Case& c : cases) {
    error.clear();
    EXPECT_FALSE(ParseRoutes(c.text, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(SvcstubCoreTest, RequestsFieldsMatchingAndLog) {
  auto request = ParseRequestHead(
      "POST /getTranslation.aspx?appid=X%201&lang=en HTTP/1.1\r\nHost: h\r\n"
      "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 12");
  ASSERT_TRUE(request);
  EXPECT_EQ(request->method, "POST");
  EXPECT_EQ(request->path, "/getTranslation.aspx");
  EXPECT_EQ(request->contentLength, 12u);
  EXPECT_EQ(request->Header("CONTENT-TYPE"), "application/x-www-form-urlencoded");
  const Fields query = ParseFormFields(request->query);
  const Fields form = ParseFormFields("text=a+b%C4%81&bad=%zz%4&flag");
  EXPECT_EQ(form, (Fields{{"text", "a b\xC4\x81"}, {"bad", "%zz%4"}, {"flag", ""}}));
  EXPECT_EQ(LogLine(*request, query, {{"q\"\n", "\xff"}}),
            R"({"method":"POST","path":"/getTranslation.aspx","query":{"appid":"X 1","lang":"en"},)"
            R"("form":{"q\"\u000a":"?"}})");

  auto routes = ParseRoutes(
      "POST\t/getTranslation.aspx\tslow.json\twhen:text=a b\xC4\x81\n"
      "POST\t/getTranslation.aspx\tany.json\n",
      nullptr);
  ASSERT_TRUE(routes);
  EXPECT_EQ(MatchRoute(*routes, *request, form)->file, "slow.json");
  EXPECT_EQ(MatchRoute(*routes, *request, query)->file, "any.json");
  // A route that has answered its times lets the next one answer.
  auto twice = ParseRoutes(
      "POST\t/getTranslation.aspx\tfirst.json\ttimes=2\n"
      "POST\t/getTranslation.aspx\tthen.json\n",
      nullptr);
  ASSERT_TRUE(twice);
  EXPECT_EQ(MatchRoute(*twice, *request, form, {1, 0})->file, "first.json");
  EXPECT_EQ(MatchRoute(*twice, *request, form, {2, 0})->file, "then.json");
  request->method = "GET";
  EXPECT_EQ(MatchRoute(*routes, *request, form), nullptr);

  for (const char* bad : {"GET /a HTTP/2\r\n", "GET a HTTP/1.1", "GET /a HTTP/1.1\r\nNoColon",
                          "GET /a HTTP/1.1\r\nContent-Length: 99999999999",
                          "GET /a HTTP/1.1\r\nContent-Length: 1x"}) {
    EXPECT_FALSE(ParseRequestHead(bad)) << bad;
  }
}

TEST(SvcstubServerTest, BadFixtureFoldersSayWhatIsWrong) {
  QTemporaryDir dir;
  StubServer server;
  QString error;
  EXPECT_FALSE(server.LoadFixtures(dir.filePath("none"), &error));
  EXPECT_TRUE(error.contains("does not exist")) << error.toStdString();
  EXPECT_FALSE(server.LoadFixtures(dir.path(), &error));
  EXPECT_TRUE(error.contains("has no readable routes.tsv")) << error.toStdString();
  QFile routes(dir.filePath("routes.tsv"));
  ASSERT_TRUE(routes.open(QIODevice::WriteOnly));
  routes.write("GET\t/a\tmissing.json\n");
  routes.close();
  EXPECT_FALSE(server.LoadFixtures(dir.path(), &error));
  EXPECT_TRUE(error.contains("the file missing.json of route GET /a is missing"))
      << error.toStdString();
}

// A connection still open when the server ends: the page tests end theirs so.
TEST(SvcstubServerTest, AServerEndsWithAConnectionStillOpen) {
  int argc = 1;
  char name[] = "svcstub_test";
  char* argv[] = {name, nullptr};
  QCoreApplication application(argc, argv);
  auto server = std::make_unique<StubServer>();
  QString error;
  ASSERT_TRUE(server->Listen(0, &error)) << error.toStdString();
  QTcpSocket silent;
  silent.connectToHost(QHostAddress::LocalHost, server->Port());
  ASSERT_TRUE(silent.waitForConnected(5000));
  silent.write("GET /half HTTP/1.1\r\n");
  // A second client's request, once logged, was read after the first connection was taken.
  QTcpSocket asking;
  asking.connectToHost(QHostAddress::LocalHost, server->Port());
  ASSERT_TRUE(asking.waitForConnected(5000));
  asking.write("GET /b HTTP/1.1\r\n\r\n");
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (server->Log().isEmpty() && std::chrono::steady_clock::now() < end) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  ASSERT_EQ(server->Log().size(), 1);
  server.reset();
  QCoreApplication::processEvents();
}

// Sends one request to the running program and returns the whole answer.
QByteArray Ask(quint16 port, const QByteArray& request) {
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, port);
  if (!socket.waitForConnected(5000)) return {};
  socket.write(request);
  QByteArray answer;
  while (socket.waitForReadyRead(5000)) answer += socket.readAll();
  return answer + socket.readAll();
}

TEST(SvcstubServerTest, TheProgramAnswersFromItsFixtures) {
  QTemporaryDir dir;
  auto write = [&](const char* name, const QByteArray& text) {
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  };
  write("routes.tsv",
        "GET\t/systems\tsystems.json\nPOST\t/slow\tslow.txt\tdelay=300\tstatus=503\n"
        "GET\t/moved\tslow.txt\tstatus=302\tlocation={{base}}/systems\ttimes=1\n");
  write("systems.json", R"({"url":"{{base}}/x"})");
  write("slow.txt", "late");
  QProcess program;
  program.start(QStringLiteral(SVCSTUB_PROGRAM),
                {"--fixtures", dir.path(), "--log", dir.filePath("log.jsonl")});
  ASSERT_TRUE(program.waitForReadyRead(10000)) << program.readAllStandardError().toStdString();
  const QString line = QString::fromUtf8(program.readLine()).trimmed();
  ASSERT_TRUE(line.startsWith("listening on http://127.0.0.1:")) << line.toStdString();
  const quint16 port = line.section(':', -1).toUShort();

  const QByteArray systems = Ask(port, "GET /systems?appid=A HTTP/1.1\r\nHost: x\r\n\r\n");
  EXPECT_TRUE(systems.startsWith("HTTP/1.1 200 OK\r\n")) << systems.toStdString();
  EXPECT_TRUE(systems.contains("Access-Control-Allow-Origin: *\r\n"));
  EXPECT_TRUE(systems.contains("Content-Type: application/json"));
  EXPECT_TRUE(systems.endsWith(QByteArray(R"({"url":"http://127.0.0.1:)") +
                               QByteArray::number(port) + "/x\"}"));

  const QByteArray preflight =
      Ask(port, "OPTIONS /slow HTTP/1.1\r\nAccess-Control-Request-Headers: x-a\r\n\r\n");
  EXPECT_TRUE(preflight.startsWith("HTTP/1.1 204")) << preflight.toStdString();
  EXPECT_TRUE(preflight.contains("Access-Control-Allow-Headers: x-a\r\n"));

  const auto start = std::chrono::steady_clock::now();
  const QByteArray slow = Ask(port,
                              "POST /slow HTTP/1.1\r\nContent-Type: application/x-www-form-"
                              "urlencoded\r\nContent-Length: 8\r\n\r\ntext=a+b");
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(290));
  EXPECT_TRUE(slow.startsWith("HTTP/1.1 503")) << slow.toStdString();
  EXPECT_TRUE(slow.endsWith("late"));
  EXPECT_TRUE(Ask(port, "GET /nothing HTTP/1.1\r\n\r\n").startsWith("HTTP/1.1 404"));
  EXPECT_TRUE(Ask(port, "nonsense\r\n\r\n").startsWith("HTTP/1.1 400"));
  // A redirect that answers once.
  const QByteArray moved = Ask(port, "GET /moved HTTP/1.1\r\n\r\n");
  EXPECT_TRUE(moved.startsWith("HTTP/1.1 302")) << moved.toStdString();
  EXPECT_TRUE(
      moved.contains("Location: http://127.0.0.1:" + QByteArray::number(port) + "/systems\r\n"));
  EXPECT_TRUE(Ask(port, "GET /moved HTTP/1.1\r\n\r\n").startsWith("HTTP/1.1 404"));

  program.terminate();
  program.waitForFinished(5000);
  QFile log(dir.filePath("log.jsonl"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(log.readAll()),
            "{\"method\":\"GET\",\"path\":\"/systems\",\"query\":{\"appid\":\"A\"},\"form\":{}}\n"
            "{\"method\":\"POST\",\"path\":\"/slow\",\"query\":{},\"form\":{\"text\":\"a b\"}}\n"
            "{\"method\":\"GET\",\"path\":\"/nothing\",\"query\":{},\"form\":{}}\n"
            "{\"method\":\"GET\",\"path\":\"/moved\",\"query\":{},\"form\":{}}\n"
            "{\"method\":\"GET\",\"path\":\"/moved\",\"query\":{},\"form\":{}}\n");
}

}  // namespace
}  // namespace Svcstub
