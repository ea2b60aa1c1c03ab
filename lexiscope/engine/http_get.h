// One HTTP GET over libcurl on a helper thread, for the engine's web requests: time-outs,
// http and https only (also for redirects), TLS verification and a capped body.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Lexiscope {

struct HttpGetLimits {
  std::chrono::milliseconds connectTimeout{10000};
  std::chrono::milliseconds totalTimeout{30000};
  size_t maxBodyBytes = size_t{1} << 20;
  long maxRedirects = 5;
};

struct HttpResponse {
  // False after a transport error, a time-out, a refused redirect, a body over the cap or a
  // cancel; status and body are then empty.
  bool completed = false;
  long status = 0;
  std::string body;
};

// The proxy comes from http_proxy / https_proxy / no_proxy, as curl reads them.
class HttpGet : public std::enable_shared_from_this<HttpGet> {
 public:
  using Done = std::function<void(HttpResponse response)>;

  // Starts the transfer and returns at once; done runs once, on the helper thread, and is
  // destroyed there right after. Null (and done never runs) when the transfer cannot start.
  static std::shared_ptr<HttpGet> Start(const std::string& url, Done done,
                                        const HttpGetLimits& limits = {});

  // Any thread: ends a running transfer at once; done then runs with completed false.
  void Cancel();

  ~HttpGet();
  HttpGet(const HttpGet&) = delete;
  HttpGet& operator=(const HttpGet&) = delete;

 private:
  struct Handles;
  HttpGet();
  void Run();

  std::unique_ptr<Handles> handles_;
  std::atomic<bool> cancelled_{false};
  size_t maxBodyBytes_ = 0;
  std::string body_;
  Done done_;
};

// Whether the address's host lies in the reserved "invalid" domain, which no name server
// ever resolves: a request there could never be answered.
bool IsInReservedDomain(std::string_view url);
// False for an empty address, one without a scheme and host, and one in the reserved domain.
bool IsAnswerableAddress(std::string_view url);

}  // namespace Lexiscope
