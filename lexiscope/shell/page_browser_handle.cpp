#include "lexiscope/shell/page_browser_handle.h"

#include <QCoreApplication>
#include <QThread>
#include <QUrl>

#include "lexiscope/shell/client_page.h"

namespace Lexiscope {

PageBrowserHandle::PageBrowserHandle(ClientPage* page) : page_(page) {}

void PageBrowserHandle::OnGuiThread(std::function<void(ClientPage&)> step) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || closing_.load()) return;
  if (QThread::currentThread() == app->thread()) {
    if (page_) step(*page_);
    return;
  }
  std::weak_ptr<PageBrowserHandle> weak = weak_from_this();
  QMetaObject::invokeMethod(
      app,
      [weak, step = std::move(step)] {
        auto self = weak.lock();
        if (self && !self->closing_.load() && self->page_) step(*self->page_);
      },
      Qt::QueuedConnection);
}

void PageBrowserHandle::RunScript(std::u16string script) {
  OnGuiThread([script = std::move(script)](ClientPage& page) {
    page.RunNativeScript(QString::fromStdU16String(script));
  });
}

void PageBrowserHandle::Navigate(std::u16string address) {
  OnGuiThread([address = std::move(address)](ClientPage& page) {
    page.Load(QUrl(QString::fromStdU16String(address)));
  });
}

void PageBrowserHandle::ApplyZoomDelta(double delta) {
  OnGuiThread([delta](ClientPage& page) { page.AddZoomLevel(delta); });
}

std::u16string PageBrowserHandle::MainFrameUrl() const {
  std::lock_guard guard(lock_);
  return url_;
}

bool PageBrowserHandle::HasMainFrame() const { return !closing_.load(); }

void PageBrowserHandle::SetMainFrameUrl(std::u16string url) {
  std::lock_guard guard(lock_);
  url_.swap(url);
}

}  // namespace Lexiscope
