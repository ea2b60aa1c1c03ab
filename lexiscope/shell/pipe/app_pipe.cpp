#include "lexiscope/shell/pipe/app_pipe.h"

#include "lexiscope/engine/shell_services.h"
#include "lexiscope/shell/lexiscope_app.h"
#include "lexiscope/shell/main_frame.h"
#include "lexiscope/shell/pipe/lookup_script.h"
#include "lexiscope/shell/pipe/pipe_client.h"
#include "lexiscope/shell/pipe/pipe_handler.h"
#include "lexiscope/shell/pipe/pipe_reply.h"
#include "lexiscope/shell/pipe/pipe_server.h"
#include "lexiscope/shell/single_instance.h"

namespace Lexiscope {
namespace {

// The windows as a connection thread sees them: the application's atomic copies, and the
// previous view opened through the main frame's queue.
class AppPipeWindows : public PipeWindows {
 public:
  explicit AppPipeWindows(CLexiscopeApp& app) : app_(app) {}
  int ActiveViewKind() const override { return app_.GetActiveViewKind(); }
  uint64_t ActiveWindowId() const override { return app_.ActiveWindowId(); }
  void OpenPreviousView(std::function<void()> done) override {
    // The frame lives from before the server starts until after it stops.
    CMainFrame* frame = app_.MainFrame();
    if (!frame) {
      done();
      return;
    }
    frame->PostTask([frame, done = std::move(done)] {
      frame->OnCommand(ID_OPEN_PREVIOUS_VIEW);
      done();
    });
  }

 private:
  CLexiscopeApp& app_;
};

class AppPipeHandler : public PipeMessageHandler {
 public:
  AppPipeHandler(CLexiscopeApp& app, PipeMessageActions actions)
      : app_(app), windows_(app), actions_(std::move(actions)) {}
  std::u16string BuildReply(const std::atomic<bool>& stopping) override {
    std::u16string reply = BuildPipeReply(windows_, stopping);
    // A second start shows the window it was given: a page that lost its render process or its
    // address comes back with it.
    if (CMainFrame* frame = app_.MainFrame()) {
      frame->PostTask([&app = app_] {
        CBrowserWindow* window = app.ActiveBrowserWindow();
        if (window && app.Hooks().windowShownAgain) app.Hooks().windowShownAgain(*window);
      });
    }
    return reply;
  }
  void Handle(std::u16string_view text) override { HandlePipeMessage(text, actions_); }

 private:
  CLexiscopeApp& app_;
  AppPipeWindows windows_;
  PipeMessageActions actions_;
};

}  // namespace

AppPipe::AppPipe(CLexiscopeApp& app, std::function<void(uint64_t)> raise)
    : app_(app),
      raise_(std::move(raise)),
      socketPath_(PipeSocketPath(MakeInstanceNames(CurrentUserName()).pipe)) {}

AppPipe::~AppPipe() { StopServer(); }

std::shared_ptr<AppPipe> AppPipe::Install(CLexiscopeApp& app, std::function<void(uint64_t)> raise) {
  std::shared_ptr<AppPipe> pipe(new AppPipe(app, std::move(raise)));
  ShellHooks& hooks = app.Hooks();
  hooks.activateRunningInstance = [pipe] { pipe->ActivateRunningInstance(); };
  hooks.startPipeServer = [pipe] { pipe->StartServer(); };
  hooks.stopPipeServer = [pipe] { pipe->StopServer(); };
  return pipe;
}

void AppPipe::ActivateRunningInstance() { Lexiscope::ActivateRunningInstance(socketPath_, raise_); }

void AppPipe::PostShowWindow() {
  CMainFrame* frame = app_.MainFrame();
  // A flood of show-window messages queues one task, not one each.
  if (!frame || showQueued_->exchange(true)) return;
  frame->PostTask([&app = app_, raise = raise_, frame, queued = showQueued_] {
    queued->store(false);
    if (app.GetActiveViewKind() != kDefaultView) frame->OnCommand(ID_OPEN_PREVIOUS_VIEW);
    CBrowserWindow* window = app.ActiveBrowserWindow();
    if (!window) return;
    // A page that lost its render process or its address comes back with the window.
    if (app.Hooks().windowShownAgain) app.Hooks().windowShownAgain(*window);
    window->raise();
    window->activateWindow();
    if (raise) raise(window->winId());
  });
}

void AppPipe::StartServer() {
  if (server_) return;
  PipeMessageActions actions;
  // In the process itself: a connection back to our own socket would hold a second slot
  // while it waits.
  actions.showWindow = [this] { PostShowWindow(); };
  actions.defaultLanguage = AppDefaultLanguage;
  PipeServerOptions options;
  options.socketPath = socketPath_;
  options.handler = std::make_shared<AppPipeHandler>(app_, std::move(actions));
  server_ = std::make_unique<PipeServer>(std::move(options));
  server_->Start();
}

void AppPipe::StopServer() {
  if (!server_) return;
  server_->Stop();
  server_.reset();
}

}  // namespace Lexiscope
