// A small HTTP/1.1 server on 127.0.0.1 for tests of the engine's web requests: answers each
// request from a table by path, on a background thread, and records the request targets.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Lexiscope::Testing {

struct HttpReply {
  int status = 200;
  std::string body;
  // Sent as a "Location" header when not empty.
  std::string location;
  // Reads the request and never answers (the connection stays open until the server stops).
  bool silent = false;
};

class LoopbackHttpServer {
 public:
  // Listens on a free port; Port() is 0 when that failed.
  LoopbackHttpServer();
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  // The reply for every request whose path (the target before "?") is path; 404 otherwise.
  void SetReply(const std::string& path, HttpReply reply);
  int Port() const { return port_; }
  // "http://127.0.0.1:PORT".
  std::string BaseUrl() const;
  // The request targets (path and query) in arrival order.
  std::vector<std::string> Targets() const;

 private:
  void Serve();
  void Answer(int fd);

  int listenFd_ = -1;
  int wakeFds_[2] = {-1, -1};
  int port_ = 0;
  mutable std::mutex lock_;
  std::map<std::string, HttpReply> replies_;
  std::vector<std::string> targets_;
  std::vector<int> silentFds_;
  std::thread thread_;
};

}  // namespace Lexiscope::Testing
