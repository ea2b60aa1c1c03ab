// Joins the pipe to the program: the hand-over of a second instance, and the server that the
// running instance starts last at start-up and stops before the browser goes.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Lexiscope {

class CLexiscopeApp;
class PipeServer;

class AppPipe {
 public:
  // Fills the activateRunningInstance, startPipeServer and stopPipeServer hooks. raise
  // brings a window forward by its id (RaiseX11Window in the program).
  static std::shared_ptr<AppPipe> Install(CLexiscopeApp& app,
                                          std::function<void(uint64_t windowId)> raise);
  ~AppPipe();

  // "<runtime folder>/odkcompipe-<user>".
  const std::string& SocketPath() const { return socketPath_; }

  void ActivateRunningInstance();
  // Opens the previous view and raises the active window, on the main frame's queue.
  void PostShowWindow();
  void StartServer();
  void StopServer();

 private:
  AppPipe(CLexiscopeApp& app, std::function<void(uint64_t)> raise);

  CLexiscopeApp& app_;
  std::function<void(uint64_t)> raise_;
  std::string socketPath_;
  std::unique_ptr<PipeServer> server_;
  std::shared_ptr<std::atomic<bool>> showQueued_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace Lexiscope
