// What the engine thread waits on between commands: the work and quit flags (manual-reset),
// and the completions of asynchronous work, which run on the engine thread between commands.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace Lexiscope {

class EngineLoop {
 public:
  enum class Wake { Work, Quit, Tasks };

  EngineLoop() = default;
  EngineLoop(const EngineLoop&) = delete;
  EngineLoop& operator=(const EngineLoop&) = delete;
  ~EngineLoop();

  // Any thread. A set flag stays seen until it is reset.
  void SetWork();
  void ResetWork();
  bool IsWorkSet() const;
  void SetQuit();
  bool IsQuitSet() const;

  // Any thread. The task runs on the engine thread when no command is waiting; a task posted
  // after Close is destroyed without running.
  void Post(std::function<void()> task);

  // Sleeps until something is set or waiting, and reports it by priority: work, then quit,
  // then tasks. So every queued command runs before quit is noticed.
  Wake Wait();
  // Runs the tasks waiting now (not those they post), outside the loop's lock.
  void RunTasks();
  // The loop has ended: waiting tasks and later posts are destroyed without running.
  void Close();

 private:
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  bool work_ = false;
  bool quit_ = false;
  bool closed_ = false;
  std::deque<std::function<void()>> tasks_;
};

}  // namespace Lexiscope
