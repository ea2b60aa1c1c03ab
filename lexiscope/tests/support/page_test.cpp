#include "lexiscope/tests/support/page_test.h"

#include <QApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>

#include "lexiscope/engine/command_processor.h"
#include "lexiscope/shell/client_page.h"
#include "lexiscope/shell/client_view.h"
#include "lexiscope/shell/web_client.h"

namespace Lexiscope::Testing {

PageWindow::PageWindow(int kind, QSize size) : window_(new QWidget) {
  window_->setAttribute(Qt::WA_DeleteOnClose);
  WebClient::CreateViewIn(window_, kind, QUrl());
  window_->resize(size);
  window_->show();
}

PageWindow::~PageWindow() {
  if (window_) delete window_.data();
}

ClientView* PageWindow::View() const {
  return window_ ? window_->findChild<ClientView*>() : nullptr;
}

ClientPage* PageWindow::Page() const {
  ClientView* view = View();
  return view ? view->Page() : nullptr;
}

bool PageWindow::Load(const QUrl& url, int timeoutMs) {
  ClientPage* page = Page();
  if (!page) return false;
  // A navigation the page was still making (the window going back after a refused address)
  // would replace this one, and its end would be taken for this one's.
  WaitFor(
      [&] {
        const QUrl shown = page->url();
        return !page->isLoading() && (shown.isEmpty() || ClientPage::IsOwnOrigin(shown));
      },
      timeoutMs);
  LoadWatch watch(page, url);
  page->load(url);
  return watch.Wait(timeoutMs);
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
  if (condition()) return true;
  // A real event loop, so that the page's calls into the program are served at once, as in
  // the program; the condition is checked every millisecond.
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (condition()) loop.quit();
  });
  QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
  poll.start(1);
  loop.exec();
  return condition();
}

void Pump(int ms) { QTest::qWait(ms); }

bool SameAddress(const QUrl& a, const QUrl& b) {
  // The engine writes an empty path as "/" and the host in lower case.
  auto canonical = [](QUrl url) {
    if (url.path().isEmpty() && !url.host().isEmpty()) url.setPath(QStringLiteral("/"));
    return url.adjusted(QUrl::NormalizePathSegments).toString(QUrl::FullyEncoded);
  };
  return canonical(a) == canonical(b);
}

LoadWatch::LoadWatch(QWebEnginePage* page, const QUrl& url)
    : started_(page->isLoading() && SameAddress(page->requestedUrl(), url)) {
  // The engine hands its load signals over through the event loop: the end of an earlier
  // navigation can still arrive after this one has started. Only an end that follows this
  // address's start is this navigation's.
  connection_ = QObject::connect(
      page, &QWebEnginePage::loadingChanged, [this, url](const QWebEngineLoadingInfo& info) {
        if (finished_) return;
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
          if (SameAddress(info.url(), url)) started_ = true;
          return;
        }
        if (!started_) return;
        finished_ = true;
        ok_ = info.status() == QWebEngineLoadingInfo::LoadSucceededStatus &&
              SameAddress(info.url(), url);
      });
}

LoadWatch::~LoadWatch() { QObject::disconnect(connection_); }

bool LoadWatch::Wait(int timeoutMs) {
  WaitFor([this] { return finished_; }, timeoutMs);
  return finished_ && ok_;
}

bool WaitForLoadEnd(QWebEnginePage* page, const QUrl& url, int timeoutMs) {
  LoadWatch watch(page, url);
  return watch.Wait(timeoutMs);
}

QVariant EvalSync(QWebEnginePage* page, const QString& script, int timeoutMs) {
  auto result = std::make_shared<std::optional<QVariant>>();
  auto loop = std::make_shared<QEventLoop>();
  page->runJavaScript(script,
                      [result, weak = std::weak_ptr<QEventLoop>(loop)](const QVariant& value) {
                        *result = value;
                        if (auto running = weak.lock()) running->quit();
                      });
  if (!result->has_value()) {
    QTimer::singleShot(timeoutMs, loop.get(), &QEventLoop::quit);
    loop->exec();
  }
  if (!result->has_value()) return {};
  return **result;
}

QWidget* InputWidget(ClientView* view, int timeoutMs) {
  WaitFor([&] { return view->focusProxy() != nullptr; }, timeoutMs);
  return view->focusProxy();
}

void TypeText(ClientView* view, const QString& text) {
  if (QWidget* input = InputWidget(view)) QTest::keyClicks(input, text);
}

void PressKey(ClientView* view, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  if (QWidget* input = InputWidget(view)) QTest::keyClick(input, key, modifiers);
}

void Click(ClientView* view, QPoint point, Qt::MouseButton button) {
  QWidget* input = InputWidget(view);
  if (!input) return;
  QTest::mouseMove(input, point);
  QTest::mousePress(input, button, Qt::NoModifier, point);
  QTest::mouseRelease(input, button, Qt::NoModifier, point, 20);
}

QPoint CentreOf(ClientPage* page, const QString& selector) {
  const QVariant box = EvalSync(
      page,
      QStringLiteral("(function(){var r=document.querySelector(%1).getBoundingClientRect();"
                     "return [Math.round(r.left+r.width/2),Math.round(r.top+r.height/2)];})()")
          .arg(QStringLiteral("'") + selector + QStringLiteral("'")));
  const QVariantList xy = box.toList();
  if (xy.size() != 2) return {};
  return QPoint(xy[0].toInt(), xy[1].toInt());
}

std::vector<std::u16string> TakeQueuedCommands() {
  return TheCommandProcessor().TakeQueuedCommands();
}

NativeResult RecordingDispatcher::Execute(std::string_view name,
                                          const std::vector<ScriptValue>& args) {
  {
    std::lock_guard guard(lock_);
    calls_.push_back({std::string(name), args});
  }
  return respond ? respond(name, args) : NativeResult{};
}

std::vector<RecordingDispatcher::Call> RecordingDispatcher::Calls() const {
  std::lock_guard guard(lock_);
  return calls_;
}

void RecordingDispatcher::Clear() {
  std::lock_guard guard(lock_);
  calls_.clear();
}

ScopedDispatcher::ScopedDispatcher(std::shared_ptr<NativeDispatcher> dispatcher) {
  SetNativeDispatcher(std::move(dispatcher));
}

ScopedDispatcher::~ScopedDispatcher() { SetNativeDispatcher(nullptr); }

}  // namespace Lexiscope::Testing
