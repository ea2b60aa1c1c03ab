// A browser handle for tests: records every script, navigation and zoom change in order and
// answers with settable values. Install it with ScopedFakeBrowser.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "lexiscope/shell/browser_handle.h"

namespace Lexiscope::Testing {

class FakeBrowser : public BrowserHandle {
 public:
  void RunScript(std::u16string script) override;
  void Navigate(std::u16string address) override;
  std::u16string MainFrameUrl() const override;
  bool HasMainFrame() const override;
  void ApplyZoomDelta(double delta) override;

  void SetMainFrameUrl(std::u16string url);
  // Without a main frame, scripts and navigations are dropped (and not recorded).
  void SetHasMainFrame(bool has);

  std::vector<std::u16string> Scripts() const;
  std::vector<std::u16string> Navigations() const;
  std::vector<double> ZoomDeltas() const;

 private:
  mutable std::mutex lock_;
  std::u16string url_;
  bool hasMainFrame_ = true;
  std::vector<std::u16string> scripts_;
  std::vector<std::u16string> navigations_;
  std::vector<double> zoomDeltas_;
};

// Makes a new FakeBrowser the current browser (ClientHandler::GetBrowser) for the object's
// lifetime, with a recording zoom implementation; then no browser again.
class ScopedFakeBrowser {
 public:
  struct ZoomCall {
    const BrowserHandle* browser;
    std::u16string percent;
  };

  ScopedFakeBrowser();
  ~ScopedFakeBrowser();
  ScopedFakeBrowser(const ScopedFakeBrowser&) = delete;
  ScopedFakeBrowser& operator=(const ScopedFakeBrowser&) = delete;

  FakeBrowser& Browser() { return *browser_; }
  std::shared_ptr<FakeBrowser> Shared() { return browser_; }
  // The ClientHandler::SetZoomPercent calls made meanwhile, in order.
  std::vector<ZoomCall> ZoomCalls() const;

 private:
  struct ZoomLog {
    std::mutex lock;
    std::vector<ZoomCall> calls;
  };
  std::shared_ptr<FakeBrowser> browser_;
  std::shared_ptr<ZoomLog> zoomLog_;
};

}  // namespace Lexiscope::Testing
