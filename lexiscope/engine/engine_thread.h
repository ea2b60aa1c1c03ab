// The engine thread: the one thread that creates, calls and destroys the translation engine
// and the server objects behind it, and carries out the queued commands one at a time.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/sync.h"
#include "platform/wintypes.h"

namespace Lexiscope {

class CCommandProcessor;
class EngineLoop;

// What the thread makes and tears down; the program's own serves the translation engine,
// tests give a fake.
class EngineFactory {
 public:
  virtual ~EngineFactory() = default;
  // The thread's apartment (CoInitializeEx / CoUninitialize).
  virtual HRESULT InitializeApartment();
  virtual void UninitializeApartment();
  // Creates the engine where the handlers find it.
  virtual void Create() = 0;
  // 0, or a failure (reported by the thread).
  virtual int Init() = 0;
  // One profile record per translator, in list order, sorted by usage count, highest first.
  virtual void PublishProfiles() = 0;
  // Destroys the engine, on the engine thread.
  virtual void Destroy() = 0;
};

// Live asynchronous web requests: each adds itself to the count and registers how to cancel
// it; shutdown cancels all and waits for the count to reach 0.
extern std::atomic<int32_t> theOutstandingRequests;
// Any thread. The returned id unregisters it.
uint64_t RegisterRequestCancel(std::function<void()> cancel);
void UnregisterRequestCancel(uint64_t id);
// Calls every registered cancel once (outside the registry's lock) and forgets them.
void CancelOutstandingRequests();

// Debug builds check that engine objects are used on the engine thread only.
bool IsEngineThread();
void AssertEngineThread();

enum class EngineStart { Pending, Ready, Ended };

// Shutdown waits for outstanding requests at most this many times this long.
constexpr int kShutdownPolls = 60;
constexpr std::chrono::milliseconds kShutdownPollInterval{500};

struct EngineThreadParts {
  EngineLoop* loop = nullptr;
  Ondrix::ManualResetEvent* engineReady = nullptr;
  CCommandProcessor* processor = nullptr;
  std::shared_ptr<EngineFactory> factory;
  // How the shutdown wait sleeps (tests count the sleeps instead).
  std::function<void(std::chrono::milliseconds)> sleep;
};

// Starts the thread procedure on a std::thread and watches its end. The loop, the
// engine-ready event and the processor exist before Start and outlive Join.
class EngineThread {
 public:
  explicit EngineThread(EngineThreadParts parts);
  // Sets quit and joins when the thread still runs.
  ~EngineThread();
  EngineThread(const EngineThread&) = delete;
  EngineThread& operator=(const EngineThread&) = delete;

  void Start();
  // Ready once engine-ready is set, Ended (with *status) once the thread has ended, whichever
  // comes first; Pending when the time-out passes before either. Never blocks longer.
  EngineStart WaitForEngineStart(std::chrono::milliseconds timeout, int* status = nullptr);
  // Whether Init failed (the thread still serves).
  bool EngineInitFailed() const { return initFailed_.load(); }
  // Sets quit, waits for the end and returns the thread's status.
  int Stop();
  bool HasEnded() const { return ended_.IsSet(); }

  // The thread procedure: 0 after quit, 1 when the apartment or the wait failed.
  static int Run(EngineThreadParts& parts, std::atomic<bool>* initFailed);

 private:
  EngineThreadParts parts_;
  std::thread thread_;
  Ondrix::ManualResetEvent ended_;
  std::atomic<int> status_{0};
  std::atomic<bool> initFailed_{false};
};

}  // namespace Lexiscope
