#include "lexiscope/shell/pipe/pipe_server.h"

#include <errno.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <future>
#include <vector>

#include "lexiscope/engine/event_log.h"
#include "lexiscope/shell/pipe/pipe_message.h"
#include "lexiscope/shell/pipe/pipe_wait.h"
#include "platform/locale.h"
#include "platform/paths.h"

namespace Lexiscope {
namespace {

constexpr mode_t kSocketMode = 0600;
// accept() fails like this when the process runs out of descriptors; waiting beats spinning.
constexpr auto kAcceptPause = std::chrono::milliseconds(50);

void PrintFailure(const char* text) {
  std::puts(text);
  std::fflush(stdout);
}

// The listening socket at path, or -1. A stale socket file is removed first: we hold the
// single-instance lock, so no live server owns it.
int Listen(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof address.sun_path) return -1;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  struct stat status;
  if (lstat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode)) unlink(path.c_str());
  // Nobody can connect before listen(), so the mode is set in time.
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      chmod(path.c_str(), kSocketMode) != 0 || listen(fd, SOMAXCONN) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool IsOurUid(const ucred& peer) { return peer.uid == geteuid(); }

// Sends the bytes as one packet by the deadline.
bool SendAll(int fd, const std::string& bytes, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    if (!WaitReady(fd, POLLOUT, deadline)) return false;
    const ssize_t sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent >= 0) return static_cast<size_t>(sent) == bytes.size();
    if (errno != EINTR && errno != EAGAIN) return false;
  }
}

}  // namespace

std::string PipeSocketPath(const std::string& pipeName) {
  if (pipeName.empty() || pipeName.find('/') != std::string::npos) return {};
  const std::filesystem::path folder = Ondrix::RuntimeFolder();
  if (folder.empty()) return {};
  return (folder / pipeName).string();
}

PipeServer::PipeServer(PipeServerOptions options) : options_(std::move(options)) {
  if (!options_.acceptPeer) options_.acceptPeer = IsOurUid;
  if (options_.maxConnections == 0) options_.maxConnections = 1;
  if (options_.maxConnectionsPerPeer == 0) options_.maxConnectionsPerPeer = 1;
  wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

PipeServer::~PipeServer() {
  Stop();
  if (wakeFd_ >= 0) close(wakeFd_);
}

bool PipeServer::Start() {
  if (serverThread_.joinable()) return true;
  std::promise<bool> listening;
  std::future<bool> result = listening.get_future();
  serverThread_ = std::thread([this, &listening] {
    const int fd = wakeFd_ >= 0 && options_.handler ? Listen(options_.socketPath) : -1;
    if (fd < 0) PrintFailure("CreatePipe failed");
    listening.set_value(fd >= 0);
    if (fd >= 0) ServerLoop(fd);
  });
  return result.get();
}

void PipeServer::ServerLoop(int listenFd) {
  pid_t lastRefused = 0;
  for (;;) {
    {
      std::unique_lock lock(lock_);
      changed_.wait(lock, [this, &lock] {
        JoinFinished(lock);
        return stopping_.load() || connections_.size() < options_.maxConnections;
      });
      if (stopping_.load()) break;
    }
    pollfd watched[2] = {{listenFd, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    if (poll(watched, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (watched[1].revents != 0 || stopping_.load()) break;
    const int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        std::this_thread::sleep_for(kAcceptPause);
      }
      continue;
    }
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || !options_.acceptPeer(peer)) {
      LogEvent(u"Pipe connection refused: peer uid " +
               Ondrix::Utf8ToUtf16(std::to_string(peer.uid)) + u" is not ours");
      close(fd);
      continue;
    }
    std::unique_lock lock(lock_);
    if (ConnectionsOf(peer.pid) >= options_.maxConnectionsPerPeer) {
      lock.unlock();
      close(fd);
      // Once for a run of refusals, so that a process that keeps trying cannot flood the log.
      if (peer.pid != lastRefused) {
        LogEvent(u"Pipe connection refused: process " +
                 Ondrix::Utf8ToUtf16(std::to_string(peer.pid)) + u" holds " +
                 Ondrix::Utf8ToUtf16(std::to_string(options_.maxConnectionsPerPeer)) +
                 u" connections already");
      }
      lastRefused = peer.pid;
      continue;
    }
    lastRefused = 0;
    Connection& connection = connections_.emplace_back();
    connection.fd = fd;
    connection.peer = peer.pid;
    try {
      connection.thread = std::thread(&PipeServer::Serve, this, &connection);
    } catch (...) {
      close(fd);
      connections_.pop_back();
      lock.unlock();
      PrintFailure("CreateThread failed");
      break;
    }
  }
  close(listenFd);
}

void PipeServer::Serve(Connection* connection) {
  using std::chrono::steady_clock;
  const int fd = connection->fd;
  try {
    std::vector<uint8_t> buffer(kMaxPipeMessageBytes);
    // Renewed only by a complete message: fragments, however often they come, do not keep
    // the slot.
    auto deadline = steady_clock::now() + options_.readTimeout;
    for (;;) {
      // Stop() shuts the socket down, which wakes the wait.
      if (!WaitReady(fd, POLLIN, deadline)) break;
      // MSG_TRUNC gives the packet's real length, so an oversize message is seen as such.
      const ssize_t received = recv(fd, buffer.data(), buffer.size(), MSG_TRUNC | MSG_DONTWAIT);
      if (received < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (received <= 0 || static_cast<size_t>(received) > buffer.size()) break;
      const size_t size = static_cast<size_t>(received);
      const std::u16string text = DecodePipeMessage(buffer.data(), size);
      const std::u16string reply = options_.handler->BuildReply(stopping_);
      options_.handler->Handle(text);
      if (!SendAll(fd, EncodePipeMessage(reply), steady_clock::now() + options_.readTimeout)) {
        break;
      }
      if (IsCompletePipeMessage(buffer.data(), size)) {
        deadline = steady_clock::now() + options_.readTimeout;
      }
    }
  } catch (...) {
    // The connection ends; the server and the other connections go on.
  }
  std::lock_guard guard(lock_);
  close(connection->fd);
  connection->fd = -1;
  connection->finished = true;
  changed_.notify_all();
}

void PipeServer::JoinFinished(std::unique_lock<std::mutex>&) {
  // A finished thread takes no lock after marking itself, so joining under the lock is safe.
  for (auto it = connections_.begin(); it != connections_.end();) {
    if (it->finished) {
      if (it->thread.joinable()) it->thread.join();
      it = connections_.erase(it);
    } else {
      ++it;
    }
  }
}

size_t PipeServer::ConnectionsOf(pid_t peer) const {
  size_t held = 0;
  for (const Connection& connection : connections_) {
    held += !connection.finished && connection.peer == peer ? 1 : 0;
  }
  return held;
}

size_t PipeServer::LiveConnections() const {
  std::lock_guard guard(lock_);
  size_t live = 0;
  for (const Connection& connection : connections_) live += connection.finished ? 0 : 1;
  return live;
}

void PipeServer::Stop() {
  stopping_.store(true);
  if (wakeFd_ >= 0) {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(wakeFd_, &one, sizeof one);
  }
  {
    std::lock_guard guard(lock_);
    changed_.notify_all();
  }
  if (serverThread_.joinable()) serverThread_.join();
  std::list<Connection> connections;
  {
    std::lock_guard guard(lock_);
    for (Connection& connection : connections_) {
      if (connection.fd >= 0) shutdown(connection.fd, SHUT_RDWR);
    }
    connections.swap(connections_);
  }
  for (Connection& connection : connections) {
    if (connection.thread.joinable()) connection.thread.join();
  }
}

}  // namespace Lexiscope
