// The in-process page test harness: real pages in the real browser engine, offscreen, driven
// by real input events. Link lexiscope_page_test_main; its main registers the page scheme
// and creates the QApplication before the tests run.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "lexiscope/shell/native_bridge.h"
#include "lexiscope/shell/page_table.h"

class QWebEnginePage;

namespace Lexiscope {
class ClientPage;
class ClientView;
}  // namespace Lexiscope

namespace Lexiscope::Testing {

// What a crowded machine may need (a sanitized browser among many, load 60 on 8 cores); a wait
// that runs out fails its test, and CTest ends a test that hangs.
inline constexpr int kLoadTimeoutMs = 60000;
inline constexpr int kEvalTimeoutMs = 30000;

// The pages' addresses, from the page server's own roots.
inline const QUrl kDefaultRoot(
    QString::fromLatin1(kDefaultViewRoot.data(), static_cast<qsizetype>(kDefaultViewRoot.size())));
inline const QUrl kCompactRoot(
    QString::fromLatin1(kCompactViewRoot.data(), static_cast<qsizetype>(kCompactViewRoot.size())));
inline const QUrl kFullPage(kDefaultRoot.resolved(QUrl(QStringLiteral("dict.full.html"))));

// A top-level window holding one ClientView, shown offscreen. The window deletes itself when
// closed; the object only keeps a guarded pointer.
class PageWindow {
 public:
  // kind: kDefaultView or kCompactView.
  explicit PageWindow(int kind, QSize size = QSize(800, 600));
  ~PageWindow();
  PageWindow(const PageWindow&) = delete;
  PageWindow& operator=(const PageWindow&) = delete;

  QWidget* Window() const { return window_; }
  ClientView* View() const;
  ClientPage* Page() const;

  // Waits until the page has ended what it was loading, loads the address and waits for the
  // end of that navigation; false on time-out, failed load, or a load that another one
  // replaced.
  bool Load(const QUrl& url, int timeoutMs = kLoadTimeoutMs);

 private:
  QPointer<QWidget> window_;
};

// Processes events until condition holds; false on time-out.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = kEvalTimeoutMs);
// Processes events for a while.
void Pump(int ms);
// Whether two addresses name the same document as the engine writes them.
bool SameAddress(const QUrl& a, const QUrl& b);

// Watches, from its creation, for the end of a navigation to one address: the first load end
// after that address's load start. Create it before the navigation can start.
class LoadWatch {
 public:
  LoadWatch(QWebEnginePage* page, const QUrl& url);
  ~LoadWatch();
  LoadWatch(const LoadWatch&) = delete;
  LoadWatch& operator=(const LoadWatch&) = delete;
  // True once that navigation has ended with the address loaded; false on time-out, on a
  // failed load, or when another navigation replaced it.
  bool Wait(int timeoutMs = kLoadTimeoutMs);

 private:
  QMetaObject::Connection connection_;
  bool started_ = false;
  bool finished_ = false;
  bool ok_ = false;
};

// Waits for the end of a navigation to url that the program starts (see LoadWatch): true when
// it loaded.
bool WaitForLoadEnd(QWebEnginePage* page, const QUrl& url, int timeoutMs = kLoadTimeoutMs);

// Runs a script in the page's main frame and returns its value; an invalid QVariant on
// time-out.
QVariant EvalSync(QWebEnginePage* page, const QString& script, int timeoutMs = kEvalTimeoutMs);

// The widget that takes the view's input, once the page has one; null on time-out.
QWidget* InputWidget(ClientView* view, int timeoutMs = kEvalTimeoutMs);
// Real key input on that widget.
void TypeText(ClientView* view, const QString& text);
void PressKey(ClientView* view, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A real mouse click at a point of the page (CSS pixels at zoom 1).
void Click(ClientView* view, QPoint point, Qt::MouseButton button = Qt::LeftButton);
// The centre of the first element that matches a CSS selector, in view coordinates.
QPoint CentreOf(ClientPage* page, const QString& selector);

// Empties the engine's command queue (no engine thread runs in these tests) and returns what
// was queued, in order.
std::vector<std::u16string> TakeQueuedCommands();

// A dispatcher that records every call and answers with respond (nothing by default).
class RecordingDispatcher : public NativeDispatcher {
 public:
  struct Call {
    std::string name;
    std::vector<ScriptValue> args;
  };
  NativeResult Execute(std::string_view name, const std::vector<ScriptValue>& args) override;
  std::vector<Call> Calls() const;
  void Clear();

  std::function<NativeResult(std::string_view, const std::vector<ScriptValue>&)> respond;

 private:
  mutable std::mutex lock_;
  std::vector<Call> calls_;
};

// Installs a dispatcher for the life of the object, and removes it after.
class ScopedDispatcher {
 public:
  explicit ScopedDispatcher(std::shared_ptr<NativeDispatcher> dispatcher);
  ~ScopedDispatcher();
};

}  // namespace Lexiscope::Testing
