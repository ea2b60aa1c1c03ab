// The pipe: one message's round trip over the socket with the default window open (the reply
// is built at once), 20 clients at once each sending 100 messages, and the handling of a
// 1 KB add-in text beside language detection alone, which is most of it. Headless: the
// windows and the page are stand-ins, the socket and the handling are the real ones.
#include <benchmark/benchmark.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "lexiscope/engine/shell_services.h"
#include "lexiscope/shell/page_state.h"
#include "lexiscope/shell/pipe/pipe_client.h"
#include "lexiscope/shell/pipe/pipe_handler.h"
#include "lexiscope/shell/pipe/pipe_reply.h"
#include "lexiscope/shell/pipe/pipe_server.h"
#include "lexiscope/shell/testing/fake_browser.h"
#include "lexiscope/vocabulary/language_detector.h"
#include "platform/testing/scratch.h"

namespace {

using namespace Lexiscope;

// The default window is open and active.
class OpenWindow : public PipeWindows {
 public:
  int ActiveViewKind() const override { return kDefaultView; }
  uint64_t ActiveWindowId() const override { return 62914567; }
  void OpenPreviousView(std::function<void()> done) override { done(); }
};

class Handler : public PipeMessageHandler {
 public:
  std::u16string BuildReply(const std::atomic<bool>& stopping) override {
    return BuildPipeReply(windows_, stopping);
  }
  void Handle(std::u16string_view text) override { HandlePipeMessage(text, actions_); }

 private:
  OpenWindow windows_;
  PipeMessageActions actions_{[] {}, [] { return std::u16string(u"1063"); }};
};

// A Latvian add-in text of about `units` characters.
std::u16string LatvianText(size_t units) {
  const std::u16string sentence =
      u"Labrīt, kā jums šodien klājas? Es eju uz veikalu nopirkt maizi un pienu. ";
  std::u16string text;
  while (text.size() < units) text += sentence;
  text.resize(units);
  return text;
}

// A running server with the recording page, for the life of one benchmark.
class Server {
 public:
  Server() {
    PipeServerOptions options;
    options.socketPath = (folder_.Path() / "odkcompipe-bench").string();
    options.handler = std::make_shared<Handler>();
    server_ = std::make_unique<PipeServer>(std::move(options));
    server_->Start();
    path_ = (folder_.Path() / "odkcompipe-bench").string();
  }
  ~Server() {
    server_->Stop();
    thePageState.Update([](PageStateValues& values) { values = PageStateValues(); });
  }
  const std::string& Path() const { return path_; }

 private:
  Ondrix::Testing::TempDir folder_{"pipe-bench"};
  Testing::ScopedFakeBrowser browser_;
  std::unique_ptr<PipeServer> server_;
  std::string path_;
};

void BM_RoundTrip(benchmark::State& state) {
  Server server;
  PipeConnection connection = PipeConnection::Connect(server.Path());
  const std::u16string message = state.range(0) == 0
                                     ? std::u16string(kNullMessage)
                                     : std::u16string(kDetectPrefix) + LatvianText(40) + u"/";
  for (auto _ : state) {
    auto reply = connection.Send(message);
    if (!reply) state.SkipWithError("no reply");
  }
}
BENCHMARK(BM_RoundTrip)->Arg(0)->Arg(1)->ArgName("latvian40")->Unit(benchmark::kMicrosecond);

void BM_TwentyClients(benchmark::State& state) {
  Server server;
  constexpr int kClients = 20;
  constexpr int kMessages = 100;
  for (auto _ : state) {
    std::atomic<int> failures{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
      clients.emplace_back([&] {
        PipeConnection connection = PipeConnection::Connect(server.Path());
        for (int m = 0; m < kMessages; ++m) {
          if (!connection.Send(kNullMessage)) ++failures;
        }
      });
    }
    for (std::thread& client : clients) client.join();
    if (failures.load() != 0) state.SkipWithError("a message got no reply");
  }
  state.SetItemsProcessed(state.iterations() * kClients * kMessages);
}
BENCHMARK(BM_TwentyClients)->Unit(benchmark::kMillisecond)->UseRealTime();

// The handling of a text and its detection alone; at 479 characters the message is 1 KB
// (prefix and "/" included), and the ratio of the two is the detector's share.
void BM_Handle(benchmark::State& state) {
  Testing::ScopedFakeBrowser browser;
  const std::u16string message =
      std::u16string(kDetectPrefix) + LatvianText(static_cast<size_t>(state.range(0))) + u"/";
  const PipeMessageActions actions{[] {}, [] { return std::u16string(u"1063"); }};
  for (auto _ : state) HandlePipeMessage(message, actions);
}
BENCHMARK(BM_Handle)->Arg(40)->Arg(479)->ArgName("units")->Unit(benchmark::kMicrosecond);

void BM_Detect(benchmark::State& state) {
  const std::u16string text = LatvianText(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    LanguageDetector detector(text);
    benchmark::DoNotOptimize(detector.name());
  }
}
BENCHMARK(BM_Detect)->Arg(40)->Arg(479)->ArgName("units")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
