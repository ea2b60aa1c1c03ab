// The pipe's socket as clients meet it: replies, message limits, foreign peers, the
// connection limit, the hand-over of a second instance, shutdown, and tools/pipesend.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "lexiscope/engine/testing/event_log_capture.h"
#include "lexiscope/shell/pipe/pipe_client.h"
#include "lexiscope/shell/pipe/pipe_message.h"
#include "lexiscope/shell/pipe/pipe_server.h"
#include "platform/locale.h"
#include "platform/testing/scratch.h"
#include "platform/testing/test_support.h"

namespace Lexiscope {
namespace {

using namespace std::chrono_literals;

std::string U8(std::u16string_view s) { return Ondrix::Utf16ToUtf8(s); }

// Answers "<n>" for the n-th message and records the texts.
class CountingHandler : public PipeMessageHandler {
 public:
  std::u16string BuildReply(const std::atomic<bool>&) override {
    std::lock_guard guard(lock_);
    const std::string n = std::to_string(++count_);
    return std::u16string(n.begin(), n.end());
  }
  void Handle(std::u16string_view text) override {
    std::lock_guard guard(lock_);
    texts_.emplace_back(text);
  }
  std::vector<std::u16string> Texts() const {
    std::lock_guard guard(lock_);
    return texts_;
  }

 private:
  mutable std::mutex lock_;
  int count_ = 0;
  std::vector<std::u16string> texts_;
};

class PipeServerTest : public ::testing::Test {
 protected:
  std::string SocketPath() const { return (folder_.Path() / "odkcompipe-test").string(); }
  PipeServerOptions Options() {
    PipeServerOptions options;
    options.socketPath = SocketPath();
    options.handler = handler_;
    return options;
  }
  // A raw connection, for byte counts and oversize packets.
  static int RawConnect(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      close(fd);
      return -1;
    }
    return fd;
  }

  Ondrix::Testing::TempDir folder_{"pipe-server", Ondrix::Testing::SocketTempBase()};
  std::shared_ptr<CountingHandler> handler_ = std::make_shared<CountingHandler>();
};

TEST_F(PipeServerTest, EveryMessageGetsOneReplyOfTwiceItsLengthPlusTwoBytes) {
  PipeServer server(Options());
  ASSERT_TRUE(server.Start());
  struct stat status;
  ASSERT_EQ(stat(SocketPath().c_str(), &status), 0);
  EXPECT_TRUE(S_ISSOCK(status.st_mode));
  EXPECT_EQ(status.st_mode & 0777, 0600u);

  const int fd = RawConnect(SocketPath());
  ASSERT_GE(fd, 0);
  for (const char* expected : {"1", "2"}) {
    const std::string message = EncodePipeMessage(u"oxdic://null/");
    ASSERT_EQ(message.size(), 28u);
    ASSERT_EQ(send(fd, message.data(), message.size(), 0), 28);
    char reply[64];
    const ssize_t size = recv(fd, reply, sizeof reply, 0);
    EXPECT_EQ(std::string(reply, size), std::string(expected) + std::string(3, '\0'));
  }
  close(fd);
  EXPECT_EQ(handler_->Texts(), (std::vector<std::u16string>{u"oxdic://null/", u"oxdic://null/"}));
}

TEST_F(PipeServerTest, AnOversizeMessageEndsOnlyItsConnection) {
  PipeServer server(Options());
  ASSERT_TRUE(server.Start());
  PipeConnection other = PipeConnection::Connect(SocketPath());
  ASSERT_TRUE(other.IsOpen());

  PipeConnection big = PipeConnection::Connect(SocketPath());
  EXPECT_FALSE(big.Exchange(std::string(8193, 'a')).has_value());
  EXPECT_FALSE(big.Send(u"after").has_value());
  // Exactly 8192 bytes without a zero are a message that ends at its last byte.
  PipeConnection full = PipeConnection::Connect(SocketPath());
  EXPECT_TRUE(full.Exchange(std::string(8192, 'a')).has_value());
  EXPECT_EQ(handler_->Texts().back(), std::u16string(4096, u'\u6161'));
  // An odd byte count drops the last byte.
  EXPECT_TRUE(full.Exchange(std::string("o\0k\0!", 5)).has_value());
  EXPECT_EQ(U8(handler_->Texts().back()), "ok");

  EXPECT_TRUE(other.Send(u"still here").has_value());
  PipeConnection fresh = PipeConnection::Connect(SocketPath());
  EXPECT_TRUE(fresh.Send(u"oxdic://null/").has_value());
}

TEST_F(PipeServerTest, AForeignPeerIsRefusedAndLogged) {
  Testing::ScopedEventLogCapture log;
  PipeServerOptions options = Options();
  options.acceptPeer = [](const ucred& peer) { return peer.uid == 4242; };
  PipeServer server(std::move(options));
  ASSERT_TRUE(server.Start());
  // The client sees a connection that ends without a reply.
  const int fd = RawConnect(SocketPath());
  ASSERT_GE(fd, 0);
  const std::string message = EncodePipeMessage(u"oxdic://null/");
  send(fd, message.data(), message.size(), MSG_NOSIGNAL);
  char reply[16];
  EXPECT_LE(recv(fd, reply, sizeof reply, 0), 0);
  close(fd);
  EXPECT_TRUE(handler_->Texts().empty());
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(U8(log.Entries()[0]),
            "Pipe connection refused: peer uid " + std::to_string(geteuid()) + " is not ours");
}

TEST_F(PipeServerTest, ClientsBeyondTheLimitWaitInTheQueue) {
  PipeServerOptions options = Options();
  options.maxConnections = 2;
  PipeServer server(std::move(options));
  ASSERT_TRUE(server.Start());
  PipeConnection first = PipeConnection::Connect(SocketPath());
  PipeConnection second = PipeConnection::Connect(SocketPath());
  ASSERT_TRUE(first.Send(u"1").has_value());
  ASSERT_TRUE(second.Send(u"2").has_value());
  EXPECT_EQ(server.LiveConnections(), 2u);

  PipeConnection third = PipeConnection::Connect(SocketPath());
  ASSERT_TRUE(third.IsOpen());  // queued
  auto answer = std::async(std::launch::async, [&] { return third.Send(u"3"); });
  EXPECT_EQ(answer.wait_for(300ms), std::future_status::timeout);
  first = PipeConnection();
  ASSERT_EQ(answer.wait_for(5s), std::future_status::ready);
  EXPECT_TRUE(answer.get().has_value());
  EXPECT_EQ(server.LiveConnections(), 2u);
}

TEST_F(PipeServerTest, IdleClientsAreDroppedAfterTheReadTimeOutSoQueuedOnesGetTheirTurn) {
  PipeServerOptions options = Options();
  options.maxConnections = 2;
  options.readTimeout = 300ms;
  PipeServer server(std::move(options));
  ASSERT_TRUE(server.Start());
  // One never says anything; the other goes quiet after its first message.
  PipeConnection silent = PipeConnection::Connect(SocketPath());
  PipeConnection quiet = PipeConnection::Connect(SocketPath());
  ASSERT_TRUE(quiet.Send(u"once").has_value());
  PipeConnection queued = PipeConnection::Connect(SocketPath());
  ASSERT_TRUE(queued.IsOpen());
  const auto reply = queued.Send(u"queued", 30s);
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(handler_->Texts(), (std::vector<std::u16string>{u"once", u"queued"}));
  // The server ended both idle connections.
  char byte;
  EXPECT_EQ(recv(silent.Fd(), &byte, 1, 0), 0);
  EXPECT_EQ(recv(quiet.Fd(), &byte, 1, 0), 0);
}

// One process cannot hold every slot: its connections beyond its share are closed at once, so
// another process (a second start) is served while the first holds its share open.
TEST_F(PipeServerTest, OneProcessCannotTakeEverySlot) {
  Testing::ScopedEventLogCapture log;
  PipeServerOptions options = Options();
  options.maxConnections = 3;
  options.maxConnectionsPerPeer = 2;
  options.readTimeout = 60s;
  PipeServer server(std::move(options));
  ASSERT_TRUE(server.Start());
  std::vector<PipeConnection> held;
  for (int i = 0; i < 2; ++i) {
    held.push_back(PipeConnection::Connect(SocketPath()));
    ASSERT_TRUE(held.back().Send(u"oxdic://null/").has_value()) << i;
  }
  for (int i = 0; i < 3; ++i) {
    PipeConnection more = PipeConnection::Connect(SocketPath());
    EXPECT_FALSE(more.Send(u"oxdic://null/").has_value()) << i;
  }
  EXPECT_EQ(server.LiveConnections(), 2u);
  // A run of refusals of one process is one line.
  EXPECT_EQ(log.Entries().size(), 1u);

  std::string output;
  EXPECT_EQ(
      Ondrix::Testing::RunProgram("pipesend", {"--socket", SocketPath(), "oxdic://null/"}, &output),
      0);
  EXPECT_EQ(output, "3\n");
  for (PipeConnection& connection : held) EXPECT_TRUE(connection.Send(u"again").has_value());
}

// A connection is kept by complete messages only: one that sends fragments (no U+0000) back to
// back is ended when its time-out has passed since it connected, never before, while one that
// sends complete messages as often outlives several time-outs.
TEST_F(PipeServerTest, FragmentsDoNotKeepAConnectionCompleteMessagesDo) {
  constexpr auto kTimeout = 2s;
  PipeServerOptions options = Options();
  options.readTimeout = kTimeout;
  PipeServer server(std::move(options));
  ASSERT_TRUE(server.Start());
  using Clock = std::chrono::steady_clock;
  // Sends the bytes again and again until the server ends the connection or until `until`.
  auto drip = [&](std::string bytes, Clock::time_point until) {
    // Before the connection: the server's time-out starts when it accepts it.
    const auto start = Clock::now();
    PipeConnection connection = PipeConnection::Connect(SocketPath());
    while (Clock::now() < until) {
      if (!connection.Exchange(bytes).has_value()) return std::optional(Clock::now() - start);
    }
    return std::optional<Clock::duration>();
  };
  const std::string fragment("o\0x\0", 4);
  const std::string complete = EncodePipeMessage(u"oxdic://null/");
  ASSERT_FALSE(IsCompletePipeMessage(reinterpret_cast<const uint8_t*>(fragment.data()), 4));
  auto fragments = std::async(std::launch::async, drip, fragment, Clock::now() + 30s);
  auto messages = std::async(std::launch::async, drip, complete, Clock::now() + 2 * kTimeout);
  const std::optional<Clock::duration> fragmentsEnded = fragments.get();
  ASSERT_TRUE(fragmentsEnded.has_value());
  EXPECT_GE(*fragmentsEnded, kTimeout);
  EXPECT_FALSE(messages.get().has_value());
}

TEST_F(PipeServerTest, AClientGivesUpOnAServerThatNeverReplies) {
  // Builds its reply only when the server stops.
  class SilentHandler : public CountingHandler {
   public:
    std::u16string BuildReply(const std::atomic<bool>& stopping) override {
      while (!stopping.load()) std::this_thread::sleep_for(10ms);
      return u"late";
    }
  };
  PipeServerOptions options = Options();
  options.handler = std::make_shared<SilentHandler>();
  PipeServer server(std::move(options));
  ASSERT_TRUE(server.Start());
  // poll counts whole milliseconds: what is left of a wait must be rounded up, not down.
  for (const auto patience : {1ms, 37ms, 200ms}) {
    PipeConnection connection = PipeConnection::Connect(SocketPath());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(connection.Send(u"oxdic://null/", patience).has_value());
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, patience);
    EXPECT_LT(waited, 20s);
  }
  server.Stop();
}

TEST_F(PipeServerTest, AStaleSocketIsReplacedAndStopDoesNotWaitForIdleConnections) {
  // A stale socket file from an earlier run is replaced.
  {
    PipeServer earlier(Options());
    ASSERT_TRUE(earlier.Start());
  }
  // Idle connections would otherwise be held until their read time-out, made long here.
  PipeServerOptions options = Options();
  options.readTimeout = 600s;
  PipeServer server(std::move(options));
  ASSERT_TRUE(server.Start());
  std::vector<PipeConnection> idle;
  for (int i = 0; i < 3; ++i) idle.push_back(PipeConnection::Connect(SocketPath()));
  ASSERT_TRUE(idle[0].Send(u"x").has_value());
  const auto start = std::chrono::steady_clock::now();
  server.Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 60s);
  EXPECT_EQ(server.LiveConnections(), 0u);
  EXPECT_FALSE(idle[1].Send(u"x").has_value());
  EXPECT_FALSE(PipeConnection::Connect(SocketPath(), 0ms).IsOpen());
}

TEST_F(PipeServerTest, AServerThatCannotListenSaysCreatePipeFailed) {
  for (const std::string& path :
       {std::string(200, 'p'), std::string(), (folder_.Path() / "none" / "sock").string()}) {
    PipeServerOptions options = Options();
    options.socketPath = path;
    PipeServer server(std::move(options));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(server.Start());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "CreatePipe failed\n") << path;
  }
}

TEST_F(PipeServerTest, TheSecondInstanceGetsTheWindowIdAndRaisesIt) {
  // The id is what the windows say; the client raises only a non-zero one.
  class WindowIdHandler : public CountingHandler {
   public:
    std::u16string BuildReply(const std::atomic<bool>&) override { return u"81788931"; }
  };
  PipeServerOptions options = Options();
  auto handler = std::make_shared<WindowIdHandler>();
  options.handler = handler;
  PipeServer server(std::move(options));
  ASSERT_TRUE(server.Start());
  std::vector<uint64_t> raised;
  EXPECT_EQ(ActivateRunningInstance(SocketPath(), [&](uint64_t id) { raised.push_back(id); }),
            81788931u);
  EXPECT_EQ(raised, std::vector<uint64_t>{81788931u});
  EXPECT_EQ(handler->Texts(), std::vector<std::u16string>{u"oxdic://null/"});
  server.Stop();
  // No server: nothing happens, quietly.
  EXPECT_EQ(ActivateRunningInstance(SocketPath(), [&](uint64_t id) { raised.push_back(id); }), 0u);
  EXPECT_EQ(raised.size(), 1u);

  for (const auto& [reply, id] :
       std::vector<std::pair<std::u16string, uint64_t>>{{u"0", 0},
                                                        {u"", 0},
                                                        {u"12a", 0},
                                                        {u"18446744073709551615", UINT64_MAX},
                                                        {u"18446744073709551616", 0},
                                                        {u"-5", 0}}) {
    EXPECT_EQ(ParseWindowId(reply), id) << U8(reply);
  }
}

TEST_F(PipeServerTest, PipesendPrintsEachReplyAndStopsWhereTheServerEndsTheConnection) {
  PipeServer server(Options());
  ASSERT_TRUE(server.Start());
  const auto oversize = folder_.Path() / "oversize.bin";
  std::ofstream(oversize, std::ios::binary) << std::string(8193, 'x');
  std::string output;
  EXPECT_EQ(Ondrix::Testing::RunProgram(
                "pipesend", {"--socket", SocketPath(), "oxdic://null/", "māja"}, &output),
            0);
  EXPECT_EQ(output, "1\n2\n");
  EXPECT_EQ(handler_->Texts(), (std::vector<std::u16string>{u"oxdic://null/", u"māja"}));
  EXPECT_EQ(Ondrix::Testing::RunProgram(
                "pipesend",
                {"--socket", SocketPath(), "a", "--raw", oversize.string(), "never sent"}, &output),
            2);
  EXPECT_EQ(output, "3\npipesend: the server ended the connection\n");
  EXPECT_EQ(handler_->Texts().size(), 3u);
  EXPECT_EQ(Ondrix::Testing::RunProgram(
                "pipesend", {"--socket", (folder_.Path() / "nobody").string(), "x"}, &output),
            1);
}

}  // namespace
}  // namespace Lexiscope
