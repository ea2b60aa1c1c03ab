#include "lexiscope/engine/engine_thread.h"

#include <cassert>
#include <map>
#include <utility>
#include <vector>

#include "lexiscope/engine/command_processor.h"
#include "lexiscope/engine/engine_loop.h"
#include "lexiscope/engine/event_log.h"
#include "platform/com.h"

namespace Lexiscope {

std::atomic<int32_t> theOutstandingRequests{0};

namespace {

constexpr int kStatusQuit = 0;
constexpr int kStatusFailed = 1;

std::atomic<std::thread::id> theEngineThreadId{};

struct CancelRegistry {
  std::mutex lock;
  uint64_t nextId = 1;
  std::map<uint64_t, std::function<void()>> cancels;
};

CancelRegistry& TheCancelRegistry() {
  static CancelRegistry registry;
  return registry;
}

// Runs one command or the waiting tasks; what a handler throws ends that command only.
template <typename Step>
void Guarded(Step step) {
  try {
    step();
  } catch (...) {
    ReportErrorEvent(u"Command failed with an unexpected error");
  }
}

int Serve(EngineLoop& loop, CCommandProcessor& processor) {
  for (;;) {
    switch (loop.Wait()) {
      case EngineLoop::Wake::Work:
        Guarded([&] { processor.ProcessNextCommand(); });
        break;
      case EngineLoop::Wake::Quit:
        return kStatusQuit;
      case EngineLoop::Wake::Tasks:
        Guarded([&] { loop.RunTasks(); });
        break;
    }
  }
}

void WaitForOutstandingRequests(const std::function<void(std::chrono::milliseconds)>& sleep) {
  CancelOutstandingRequests();
  if (theOutstandingRequests.load() == 0) return;
  for (int i = 0; i < kShutdownPolls; ++i) {
    if (sleep) {
      sleep(kShutdownPollInterval);
    } else {
      std::this_thread::sleep_for(kShutdownPollInterval);
    }
    if (theOutstandingRequests.load() == 0) return;
  }
  LogEvent(u"Web requests were still outstanding at shutdown");
}

}  // namespace

HRESULT EngineFactory::InitializeApartment() {
  return CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}
void EngineFactory::UninitializeApartment() { CoUninitialize(); }

uint64_t RegisterRequestCancel(std::function<void()> cancel) {
  CancelRegistry& registry = TheCancelRegistry();
  std::lock_guard guard(registry.lock);
  const uint64_t id = registry.nextId++;
  registry.cancels.emplace(id, std::move(cancel));
  return id;
}

void UnregisterRequestCancel(uint64_t id) {
  std::function<void()> dropped;
  CancelRegistry& registry = TheCancelRegistry();
  std::lock_guard guard(registry.lock);
  const auto found = registry.cancels.find(id);
  if (found == registry.cancels.end()) return;
  dropped = std::move(found->second);
  registry.cancels.erase(found);
}

void CancelOutstandingRequests() {
  std::map<uint64_t, std::function<void()>> cancels;
  {
    CancelRegistry& registry = TheCancelRegistry();
    std::lock_guard guard(registry.lock);
    cancels.swap(registry.cancels);
  }
  // A cancel may unregister itself; it finds nothing left to remove.
  for (auto& [id, cancel] : cancels) {
    if (cancel) cancel();
  }
}

bool IsEngineThread() { return theEngineThreadId.load() == std::this_thread::get_id(); }

void AssertEngineThread() {
  assert(IsEngineThread() && "engine object used off the engine thread");
}

EngineThread::EngineThread(EngineThreadParts parts) : parts_(std::move(parts)) {}

EngineThread::~EngineThread() {
  if (thread_.joinable()) Stop();
}

void EngineThread::Start() {
  thread_ = std::thread([this] {
    int status = kStatusFailed;
    try {
      status = Run(parts_, &initFailed_);
    } catch (...) {
      status = kStatusFailed;
    }
    status_.store(status);
    ended_.Set();
  });
}

EngineStart EngineThread::WaitForEngineStart(std::chrono::milliseconds timeout, int* status) {
  Ondrix::ManualResetEvent* events[] = {parts_.engineReady, &ended_};
  const int which = Ondrix::WaitAny(events, timeout);
  if (which == 0) return EngineStart::Ready;
  if (which < 0) return EngineStart::Pending;
  if (status) *status = status_.load();
  return EngineStart::Ended;
}

int EngineThread::Stop() {
  // What runs now ends early rather than being waited for.
  if (parts_.processor) parts_.processor->StopAll();
  parts_.loop->SetQuit();
  if (thread_.joinable()) thread_.join();
  return status_.load();
}

int EngineThread::Run(EngineThreadParts& parts, std::atomic<bool>* initFailed) {
  EngineFactory& factory = *parts.factory;
  if (FAILED(factory.InitializeApartment())) return kStatusFailed;
  theEngineThreadId.store(std::this_thread::get_id());

  int status = kStatusFailed;
  bool created = false;
  try {
    factory.Create();
    created = true;
    if (factory.Init() != 0) {
      ReportErrorEvent(u"Error during TranslationEngine init");
      if (initFailed) initFailed->store(true);
    }
    factory.PublishProfiles();
    parts.engineReady->Set();
    status = Serve(*parts.loop, *parts.processor);
  } catch (...) {
    status = kStatusFailed;
  }
  // Completions that did not run before quit are dropped with their captures, here.
  parts.loop->Close();
  try {
    if (created) factory.Destroy();
  } catch (...) {
    status = kStatusFailed;
  }
  WaitForOutstandingRequests(parts.sleep);
  factory.UninitializeApartment();
  return status;
}

}  // namespace Lexiscope
