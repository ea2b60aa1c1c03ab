#include "lexiscope/engine/http_get.h"

#include <curl/curl.h>

#include <cctype>
#include <mutex>
#include <thread>
#include <utility>

namespace Lexiscope {
namespace {

constexpr int kPollMs = 1000;
constexpr const char* kProtocols = "http,https";

bool GlobalInit() {
  static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ok;
}

}  // namespace

struct HttpGet::Handles {
  CURL* easy = nullptr;
  CURLM* multi = nullptr;
  ~Handles() {
    if (multi && easy) curl_multi_remove_handle(multi, easy);
    if (easy) curl_easy_cleanup(easy);
    if (multi) curl_multi_cleanup(multi);
  }
};

HttpGet::HttpGet() : handles_(std::make_unique<Handles>()) {}

HttpGet::~HttpGet() = default;

std::shared_ptr<HttpGet> HttpGet::Start(const std::string& url, Done done,
                                        const HttpGetLimits& limits) {
  if (!GlobalInit()) return nullptr;
  std::shared_ptr<HttpGet> request(new HttpGet());
  Handles& h = *request->handles_;
  h.easy = curl_easy_init();
  h.multi = curl_multi_init();
  if (!h.easy || !h.multi) return nullptr;
  request->maxBodyBytes_ = limits.maxBodyBytes;
  request->done_ = std::move(done);

  const auto writeBody = +[](char* data, size_t size, size_t count, void* self) -> size_t {
    auto* get = static_cast<HttpGet*>(self);
    const size_t n = size * count;
    // Returning less than n aborts the transfer: a body over the cap is never answered.
    if (n > get->maxBodyBytes_ - get->body_.size()) return 0;
    get->body_.append(data, n);
    return n;
  };
  CURL* e = h.easy;
  bool ok = curl_easy_setopt(e, CURLOPT_URL, url.c_str()) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_HTTPGET, 1L) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, kProtocols) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_MAXREDIRS, limits.maxRedirects) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                              static_cast<long>(limits.connectTimeout.count())) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_TIMEOUT_MS,
                              static_cast<long>(limits.totalTimeout.count())) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE,
                              static_cast<curl_off_t>(limits.maxBodyBytes)) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, writeBody) == CURLE_OK;
  ok = ok && curl_easy_setopt(e, CURLOPT_WRITEDATA, request.get()) == CURLE_OK;
  ok = ok && curl_multi_add_handle(h.multi, e) == CURLM_OK;
  if (!ok) return nullptr;

  try {
    // The thread holds the request until the transfer has ended and done has been dropped.
    std::thread([self = request] { self->Run(); }).detach();
  } catch (...) {
    return nullptr;
  }
  return request;
}

void HttpGet::Cancel() {
  cancelled_.store(true);
  curl_multi_wakeup(handles_->multi);
}

void HttpGet::Run() {
  Handles& h = *handles_;
  CURLcode result = CURLE_ABORTED_BY_CALLBACK;
  bool finished = false;
  while (!cancelled_.load()) {
    int running = 0;
    if (curl_multi_perform(h.multi, &running) != CURLM_OK) break;
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(h.multi, &queued)) {
      if (message->msg == CURLMSG_DONE) {
        result = message->data.result;
        finished = true;
      }
    }
    if (finished || running == 0) break;
    if (curl_multi_poll(h.multi, nullptr, 0, kPollMs, nullptr) != CURLM_OK) break;
  }
  HttpResponse response;
  if (finished && result == CURLE_OK && !cancelled_.load()) {
    response.completed = true;
    curl_easy_getinfo(h.easy, CURLINFO_RESPONSE_CODE, &response.status);
    response.body = std::move(body_);
  }
  Done done = std::move(done_);
  done_ = nullptr;
  try {
    if (done) done(std::move(response));
  } catch (...) {
  }
}

namespace {

// The host of a "scheme://[user@]host[:port]/..." address, lower-cased without a final dot;
// empty when there is none.
std::string HostOf(std::string_view url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string_view::npos) return {};
  std::string_view host = url.substr(scheme + 3);
  host = host.substr(0, host.find_first_of("/?#"));
  if (const size_t at = host.rfind('@'); at != std::string_view::npos) host.remove_prefix(at + 1);
  if (!host.empty() && host.front() != '[') host = host.substr(0, host.find(':'));
  while (!host.empty() && host.back() == '.') host.remove_suffix(1);
  std::string lower(host);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

}  // namespace

bool IsInReservedDomain(std::string_view url) {
  constexpr std::string_view kReserved = "invalid";
  const std::string host = HostOf(url);
  if (host == kReserved) return true;
  return host.size() > kReserved.size() &&
         host.compare(host.size() - kReserved.size(), kReserved.size(), kReserved) == 0 &&
         host[host.size() - kReserved.size() - 1] == '.';
}

bool IsAnswerableAddress(std::string_view url) {
  return !HostOf(url).empty() && !IsInReservedDomain(url);
}

}  // namespace Lexiscope
