#include "lexiscope/tests/support/page_test.h"

#include <QApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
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
  bool ok = false;
  bool finished = false;
  QMetaObject::Connection connection =
      QObject::connect(page, &QWebEnginePage::loadFinished, [&](bool result) {
        ok = result;
        finished = true;
      });
  page->load(url);
  WaitFor([&] { return finished; }, timeoutMs);
  QObject::disconnect(connection);
  return finished && ok;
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

bool WaitForLoadEnd(QWebEnginePage* page, int timeoutMs, bool* ok) {
  bool finished = false;
  QMetaObject::Connection connection =
      QObject::connect(page, &QWebEnginePage::loadFinished, [&](bool result) {
        if (ok) *ok = result;
        finished = true;
      });
  WaitFor([&] { return finished; }, timeoutMs);
  QObject::disconnect(connection);
  return finished;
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
