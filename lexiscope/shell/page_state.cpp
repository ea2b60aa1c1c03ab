#include "lexiscope/shell/page_state.h"

namespace Lexiscope {

PageState thePageState;

std::u16string PageState::PendingPageUrl() const {
  std::lock_guard guard(lock_);
  return values_.pending.pageUrl;
}

void PageState::SetPendingPageUrl(std::u16string url) {
  std::lock_guard guard(lock_);
  values_.pending.pageUrl.swap(url);
}

std::u16string PageState::PendingScript(int number) const {
  if (number < 1 || number > 5) return {};
  std::lock_guard guard(lock_);
  return values_.pending.scripts[number - 1];
}

void PageState::SetPendingScript(int number, std::u16string script) {
  if (number < 1 || number > 5) return;
  std::lock_guard guard(lock_);
  values_.pending.scripts[number - 1].swap(script);
}

void PageState::SetCloseDefaultOnLoad(bool close) {
  std::lock_guard guard(lock_);
  values_.pending.closeDefault = close;
}

void PageState::SetCloseCompactOnLoad(bool close) {
  std::lock_guard guard(lock_);
  values_.pending.closeCompact = close;
}

PendingWork PageState::TakePendingWork() {
  std::lock_guard guard(lock_);
  return std::exchange(values_.pending, PendingWork{});
}

std::shared_ptr<BrowserHandle> PageState::RefreshSharedBrowser() {
  std::shared_ptr<BrowserHandle> browser = ClientHandler::GetBrowser();
  std::shared_ptr<BrowserHandle> previous = browser;
  {
    std::lock_guard guard(lock_);
    values_.sharedBrowser.swap(previous);
  }
  return browser;
}

}  // namespace Lexiscope
