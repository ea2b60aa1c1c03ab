#include "lexiscope/engine/testing/loopback_http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace Lexiscope::Testing {
namespace {

constexpr size_t kMaxRequestBytes = 64 * 1024;
constexpr int kReadTimeoutMs = 5000;

const char* Reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 302:
      return "Found";
    case 404:
      return "Not Found";
    default:
      return "Status";
  }
}

void SendAll(int fd, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;  // the client went away (as it does past its body cap)
    sent += static_cast<size_t>(n);
  }
}

// The request head up to its blank line; empty when the client sent none in time.
std::string ReadHead(int fd) {
  std::string head;
  char buffer[4096];
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < kMaxRequestBytes) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, kReadTimeoutMs) <= 0) return {};
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return {};
    head.append(buffer, static_cast<size_t>(n));
  }
  return head;
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() {
  listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0 || pipe2(wakeFds_, O_CLOEXEC) != 0) return;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listenFd_, 16) != 0 ||
      getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    return;
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  if (thread_.joinable()) {
    const char stop = 1;
    (void)!write(wakeFds_[1], &stop, 1);
    thread_.join();
  }
  for (int fd : silentFds_) close(fd);
  for (int fd : {listenFd_, wakeFds_[0], wakeFds_[1]}) {
    if (fd >= 0) close(fd);
  }
}

void LoopbackHttpServer::SetReply(const std::string& path, HttpReply reply) {
  std::lock_guard guard(lock_);
  replies_[path] = std::move(reply);
}

std::string LoopbackHttpServer::BaseUrl() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

std::vector<std::string> LoopbackHttpServer::Targets() const {
  std::lock_guard guard(lock_);
  return targets_;
}

void LoopbackHttpServer::Serve() {
  for (;;) {
    pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents) return;
    if (!(fds[0].revents & POLLIN)) continue;
    const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) Answer(fd);
  }
}

void LoopbackHttpServer::Answer(int fd) {
  const std::string head = ReadHead(fd);
  // "GET /path?query HTTP/1.1"
  const size_t space = head.find(' ');
  const size_t end = space == std::string::npos ? space : head.find(' ', space + 1);
  if (end == std::string::npos) {
    close(fd);
    return;
  }
  const std::string target = head.substr(space + 1, end - space - 1);
  HttpReply reply{404, "not found", "", false};
  {
    std::lock_guard guard(lock_);
    targets_.push_back(target);
    const auto found = replies_.find(target.substr(0, target.find('?')));
    if (found != replies_.end()) reply = found->second;
    if (reply.silent) {
      silentFds_.push_back(fd);
      return;
    }
  }
  std::string response = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) +
                         "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " +
                         std::to_string(reply.body.size()) + "\r\nConnection: close\r\n";
  if (!reply.location.empty()) response += "Location: " + reply.location + "\r\n";
  response += "\r\n";
  SendAll(fd, response + reply.body);
  shutdown(fd, SHUT_WR);
  close(fd);
}

}  // namespace Lexiscope::Testing
