// The running instance's socket in place of the named pipe: an AF_UNIX SOCK_SEQPACKET socket
// (it keeps message boundaries), one thread per connection, only peers of our own uid.
#pragma once

#include <sys/socket.h>
#include <sys/types.h>
#include <chrono>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace Lexiscope {

// What a connection does with each message.
class PipeMessageHandler {
 public:
  virtual ~PipeMessageHandler() = default;
  // Built before the message is looked at; waits must end soon once stopping is set.
  virtual std::u16string BuildReply(const std::atomic<bool>& stopping) = 0;
  virtual void Handle(std::u16string_view text) = 0;
};

struct PipeServerOptions {
  std::string socketPath;
  std::shared_ptr<PipeMessageHandler> handler;
  // Whether a connected peer may talk to us; by default only processes of our own uid.
  std::function<bool(const ucred& peer)> acceptPeer;
  // Connection threads alive at once; further clients wait in the listen queue.
  size_t maxConnections = 255;
  // Connections one process may hold at once; a further one is closed at once, so that one
  // process cannot take every slot.
  size_t maxConnectionsPerPeer = 8;
  // A connection that sends no complete message for this long (however many fragments), or
  // does not take its reply, is ended, so that idle or dripping clients cannot hold a slot.
  std::chrono::milliseconds readTimeout{5000};
};

// "<runtime folder>/<pipeName>", empty when the name is empty, holds a "/", or the runtime
// folder cannot be had.
std::string PipeSocketPath(const std::string& pipeName);

class PipeServer {
 public:
  explicit PipeServer(PipeServerOptions options);
  // Stops first.
  ~PipeServer();
  PipeServer(const PipeServer&) = delete;
  PipeServer& operator=(const PipeServer&) = delete;

  // Starts the server thread, which removes a stale socket file, binds (mode 0600) and
  // listens; true once it listens. When it cannot, it writes "CreatePipe failed" to the
  // standard output and ends, and this returns false.
  bool Start();
  // Closes the listening socket, shuts every connection down and joins every thread.
  void Stop();

  // Connection threads alive now (tests).
  size_t LiveConnections() const;

 private:
  struct Connection {
    int fd = -1;
    pid_t peer = 0;
    bool finished = false;
    std::thread thread;
  };

  void ServerLoop(int listenFd);
  void Serve(Connection* connection);
  void JoinFinished(std::unique_lock<std::mutex>& lock);
  size_t ConnectionsOf(pid_t peer) const;

  PipeServerOptions options_;
  std::thread serverThread_;
  int wakeFd_ = -1;
  std::atomic<bool> stopping_{false};
  mutable std::mutex lock_;
  std::condition_variable changed_;
  std::list<Connection> connections_;
};

}  // namespace Lexiscope
