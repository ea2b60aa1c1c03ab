// The manual-reset event of the Windows design, and a wait for the first of several events
// (the engine thread waits for "work or quit").
#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace Ondrix {

class ManualResetEvent;
inline int WaitAny(std::span<ManualResetEvent* const> events, std::chrono::milliseconds timeout);
inline int WaitAny(std::span<ManualResetEvent* const> events);

// Stays set, releasing every waiter, until Reset.
class ManualResetEvent {
 public:
  explicit ManualResetEvent(bool initiallySet = false) : set_(initiallySet) {}
  ManualResetEvent(const ManualResetEvent&) = delete;
  ManualResetEvent& operator=(const ManualResetEvent&) = delete;

  void Set() {
    std::lock_guard<std::mutex> lock(mutex_);
    set_ = true;
    cv_.notify_all();
    for (Waiter* w : waiters_) w->Wake();
  }
  void Reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    set_ = false;
  }
  bool IsSet() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return set_;
  }
  void Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    cv_.wait(lock, [this] { return set_; });
  }
  // True when the event was set within the time-out.
  bool WaitFor(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    return cv_.wait_for(lock, timeout, [this] { return set_; });
  }

 private:
  // One WaitAny call, woken by whichever of its events is set first. Lock order: an event's
  // mutex, then a waiter's; never the other way round.
  class Waiter {
   public:
    void Wake() {
      std::lock_guard<std::mutex> lock(mutex_);
      woken_ = true;
      cv_.notify_all();
    }
    // False on time-out.
    bool Sleep(const std::optional<std::chrono::steady_clock::time_point>& deadline) {
      std::unique_lock<std::mutex> lock(mutex_);
      const auto woken = [this] { return woken_; };
      if (!deadline) {
        cv_.wait(lock, woken);
      } else if (!cv_.wait_until(lock, *deadline, woken)) {
        return false;
      }
      woken_ = false;
      return true;
    }

   private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool woken_ = false;
  };

  void Attach(Waiter* w) {
    std::lock_guard<std::mutex> lock(mutex_);
    waiters_.push_back(w);
  }
  void Detach(Waiter* w) {
    std::lock_guard<std::mutex> lock(mutex_);
    waiters_.erase(std::find(waiters_.begin(), waiters_.end(), w));
  }

  static int WaitAnyUntil(std::span<ManualResetEvent* const> events,
                          std::optional<std::chrono::steady_clock::time_point> deadline) {
    Waiter waiter;
    for (ManualResetEvent* e : events) e->Attach(&waiter);
    int found = -1;
    for (;;) {
      // Checked after attaching, so a Set between the check and the sleep still wakes us.
      for (size_t i = 0; i < events.size() && found < 0; ++i) {
        if (events[i]->IsSet()) found = static_cast<int>(i);
      }
      if (found >= 0 || !waiter.Sleep(deadline)) break;
    }
    for (ManualResetEvent* e : events) e->Detach(&waiter);
    return found;
  }

  friend int WaitAny(std::span<ManualResetEvent* const>, std::chrono::milliseconds);
  friend int WaitAny(std::span<ManualResetEvent* const>);

  mutable std::mutex mutex_;
  std::condition_variable cv_;
  bool set_;
  std::vector<Waiter*> waiters_;
};

// The index of the first set event (lowest index when several are set), or -1 when none is
// set within the time-out.
inline int WaitAny(std::span<ManualResetEvent* const> events, std::chrono::milliseconds timeout) {
  return ManualResetEvent::WaitAnyUntil(events, std::chrono::steady_clock::now() + timeout);
}
// The same without a time-out.
inline int WaitAny(std::span<ManualResetEvent* const> events) {
  return ManualResetEvent::WaitAnyUntil(events, std::nullopt);
}

}  // namespace Ondrix
