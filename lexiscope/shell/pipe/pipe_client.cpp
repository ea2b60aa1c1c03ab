#include "lexiscope/shell/pipe/pipe_client.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <thread>
#include <vector>

#include "lexiscope/shell/pipe/pipe_handler.h"
#include "lexiscope/shell/pipe/pipe_message.h"
#include "lexiscope/shell/pipe/pipe_wait.h"

namespace Lexiscope {
namespace {

constexpr auto kBusyRetryStep = std::chrono::milliseconds(20);

}  // namespace

PipeConnection::~PipeConnection() {
  if (fd_ >= 0) close(fd_);
}

PipeConnection& PipeConnection::operator=(PipeConnection&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

PipeConnection PipeConnection::Connect(const std::string& socketPath,
                                       std::chrono::milliseconds patience) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (socketPath.empty() || socketPath.size() >= sizeof address.sun_path) return {};
  std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
  // Non-blocking, so that a full listen queue answers EAGAIN instead of blocking.
  PipeConnection connection(socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!connection.IsOpen()) return {};
  const auto end = std::chrono::steady_clock::now() + patience;
  for (;;) {
    if (connect(connection.fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
      break;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN || std::chrono::steady_clock::now() >= end) return {};
    std::this_thread::sleep_for(kBusyRetryStep);
  }
  const int flags = fcntl(connection.fd_, F_GETFL);
  if (flags < 0 || fcntl(connection.fd_, F_SETFL, flags & ~O_NONBLOCK) != 0) return {};
  ucred peer{};
  socklen_t size = sizeof peer;
  if (getsockopt(connection.fd_, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
      peer.uid != geteuid()) {
    return {};
  }
  return connection;
}

std::optional<std::u16string> PipeConnection::Exchange(std::string_view messageBytes,
                                                       std::chrono::milliseconds patience) {
  if (fd_ < 0) return std::nullopt;
  const auto deadline = std::chrono::steady_clock::now() + patience;
  ssize_t sent;
  do {
    if (!WaitReady(fd_, POLLOUT, deadline)) return std::nullopt;
    sent = send(fd_, messageBytes.data(), messageBytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  } while (sent < 0 && (errno == EINTR || errno == EAGAIN));
  if (sent != static_cast<ssize_t>(messageBytes.size())) return std::nullopt;
  std::vector<uint8_t> buffer(kMaxPipeMessageBytes);
  ssize_t received;
  do {
    if (!WaitReady(fd_, POLLIN, deadline)) return std::nullopt;
    received = recv(fd_, buffer.data(), buffer.size(), MSG_DONTWAIT);
  } while (received < 0 && (errno == EINTR || errno == EAGAIN));
  if (received <= 0) return std::nullopt;
  return DecodePipeMessage(buffer.data(), static_cast<size_t>(received));
}

std::optional<std::u16string> PipeConnection::Send(std::u16string_view message,
                                                   std::chrono::milliseconds patience) {
  return Exchange(EncodePipeMessage(message), patience);
}

uint64_t ParseWindowId(std::u16string_view reply) {
  if (reply.empty() || reply.size() > 20) return 0;
  uint64_t id = 0;
  for (char16_t c : reply) {
    if (c < u'0' || c > u'9') return 0;
    const uint64_t digit = c - u'0';
    if (id > (UINT64_MAX - digit) / 10) return 0;
    id = id * 10 + digit;
  }
  return id;
}

uint64_t ActivateRunningInstance(const std::string& socketPath,
                                 const std::function<void(uint64_t windowId)>& raise) {
  PipeConnection connection = PipeConnection::Connect(socketPath);
  if (!connection.IsOpen()) return 0;
  const std::optional<std::u16string> reply = connection.Send(kNullMessage);
  const uint64_t id = reply ? ParseWindowId(*reply) : 0;
  if (id != 0 && raise) raise(id);
  return id;
}

}  // namespace Lexiscope
