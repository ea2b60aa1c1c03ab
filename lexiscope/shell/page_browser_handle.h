// The real browser handle: a guarded pointer to one ClientPage, with the address of its main
// frame kept for other threads.
#pragma once

#include <QPointer>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "lexiscope/shell/browser_handle.h"

namespace Lexiscope {

class ClientPage;

class PageBrowserHandle : public BrowserHandle,
                          public std::enable_shared_from_this<PageBrowserHandle> {
 public:
  explicit PageBrowserHandle(ClientPage* page);

  // Direct on the GUI thread; queued to it from other threads, in each thread's call order.
  void RunScript(std::u16string script) override;
  void Navigate(std::u16string address) override;
  void ApplyZoomDelta(double delta) override;
  std::u16string MainFrameUrl() const override;
  bool HasMainFrame() const override;

  // GUI thread: the page's address changed; the page is closing.
  void SetMainFrameUrl(std::u16string url);
  void MarkClosing() { closing_.store(true); }

 private:
  void OnGuiThread(std::function<void(ClientPage&)> step);

  QPointer<ClientPage> page_;  // dereferenced on the GUI thread only
  mutable std::mutex lock_;
  std::u16string url_;
  std::atomic<bool> closing_{false};
};

}  // namespace Lexiscope
