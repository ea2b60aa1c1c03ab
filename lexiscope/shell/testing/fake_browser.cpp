#include "lexiscope/shell/testing/fake_browser.h"

#include <utility>

namespace Lexiscope::Testing {

void FakeBrowser::RunScript(std::u16string script) {
  std::lock_guard guard(lock_);
  if (hasMainFrame_) scripts_.push_back(std::move(script));
}

void FakeBrowser::Navigate(std::u16string address) {
  std::lock_guard guard(lock_);
  if (!hasMainFrame_) return;
  url_ = address;
  navigations_.push_back(std::move(address));
}

std::u16string FakeBrowser::MainFrameUrl() const {
  std::lock_guard guard(lock_);
  return url_;
}

bool FakeBrowser::HasMainFrame() const {
  std::lock_guard guard(lock_);
  return hasMainFrame_;
}

void FakeBrowser::ApplyZoomDelta(double delta) {
  std::lock_guard guard(lock_);
  zoomDeltas_.push_back(delta);
}

void FakeBrowser::SetMainFrameUrl(std::u16string url) {
  std::lock_guard guard(lock_);
  url_ = std::move(url);
}

void FakeBrowser::SetHasMainFrame(bool has) {
  std::lock_guard guard(lock_);
  hasMainFrame_ = has;
}

std::vector<std::u16string> FakeBrowser::Scripts() const {
  std::lock_guard guard(lock_);
  return scripts_;
}

std::vector<std::u16string> FakeBrowser::Navigations() const {
  std::lock_guard guard(lock_);
  return navigations_;
}

std::vector<double> FakeBrowser::ZoomDeltas() const {
  std::lock_guard guard(lock_);
  return zoomDeltas_;
}

ScopedFakeBrowser::ScopedFakeBrowser()
    : browser_(std::make_shared<FakeBrowser>()), zoomLog_(std::make_shared<ZoomLog>()) {
  ClientHandler::SetBrowser(browser_);
  ClientHandler::SetZoomImplementation(
      [log = zoomLog_](const std::shared_ptr<BrowserHandle>& browser, std::u16string_view text) {
        std::lock_guard guard(log->lock);
        log->calls.push_back({browser.get(), std::u16string(text)});
      });
}

ScopedFakeBrowser::~ScopedFakeBrowser() {
  ClientHandler::SetZoomImplementation(nullptr);
  ClientHandler::BrowserClosed(browser_.get());
}

std::vector<ScopedFakeBrowser::ZoomCall> ScopedFakeBrowser::ZoomCalls() const {
  std::lock_guard guard(zoomLog_->lock);
  return zoomLog_->calls;
}

}  // namespace Lexiscope::Testing
