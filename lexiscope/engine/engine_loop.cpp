#include "lexiscope/engine/engine_loop.h"

#include <utility>

namespace Lexiscope {

EngineLoop::~EngineLoop() { Close(); }

void EngineLoop::SetWork() {
  std::lock_guard guard(mutex_);
  work_ = true;
  cv_.notify_all();
}

void EngineLoop::ResetWork() {
  std::lock_guard guard(mutex_);
  work_ = false;
}

bool EngineLoop::IsWorkSet() const {
  std::lock_guard guard(mutex_);
  return work_;
}

void EngineLoop::SetQuit() {
  std::lock_guard guard(mutex_);
  quit_ = true;
  cv_.notify_all();
}

bool EngineLoop::IsQuitSet() const {
  std::lock_guard guard(mutex_);
  return quit_;
}

void EngineLoop::Post(std::function<void()> task) {
  {
    std::lock_guard guard(mutex_);
    if (!closed_) {
      tasks_.push_back(std::move(task));
      cv_.notify_all();
      return;
    }
  }
  // Destroyed here, outside the lock: its captures may post again.
  task = nullptr;
}

EngineLoop::Wake EngineLoop::Wait() {
  std::unique_lock lock(mutex_);
  cv_.wait(lock, [this] { return work_ || quit_ || !tasks_.empty(); });
  if (work_) return Wake::Work;
  if (quit_) return Wake::Quit;
  return Wake::Tasks;
}

void EngineLoop::RunTasks() {
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard guard(mutex_);
    batch.swap(tasks_);
  }
  for (auto& task : batch) {
    if (task) task();
  }
}

void EngineLoop::Close() {
  std::deque<std::function<void()>> dropped;
  std::lock_guard guard(mutex_);
  closed_ = true;
  dropped.swap(tasks_);
  // dropped is destroyed after the lock is released (declared first).
}

}  // namespace Lexiscope
