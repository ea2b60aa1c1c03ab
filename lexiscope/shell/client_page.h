// The page of a browser window: it carries the dict.minimal script into every document of its
// main frame and answers the bridge's calls, from our own pages' main frame only,
// synchronously. Its main frame never leaves our pages, and no frame of another document is
// ever loaded into them.
#pragma once

#include <QWebEnginePage>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace Lexiscope {

class PageBrowserHandle;

class ClientPage : public QWebEnginePage {
  Q_OBJECT

 public:
  ClientPage(QWebEngineProfile* profile, QObject* parent);
  ~ClientPage() override;

  // The handle through which the shell and the engine layer reach this page.
  const std::shared_ptr<PageBrowserHandle>& Handle() const { return handle_; }

  // Zoom level on Chromium's scale: the factor is 1.2 to its power, kept in 0.25 to 5.0.
  double ZoomLevel() const { return zoomLevel_; }
  void AddZoomLevel(double delta);

  // True while a native called by this page runs (it may run a nested event loop).
  bool InNativeCall() const { return nativeDepth_ > 0; }
  // Runs step once no native of this page is running: at once, or when the outermost call
  // has returned to the page.
  void AfterNativeCall(std::function<void()> step);

  // Runs a script of the native side in the page's document, once that document has our page
  // layer: while a document loads, the script waits for its load end (see OnLoadFinished);
  // one that reaches a document without View waits for the next load end.
  void RunNativeScript(const QString& script);
  // load() for the native side: the scripts that it runs from now on go to the new document.
  void Load(const QUrl& url);

  // Whether an address belongs to our pages: scheme "lexiscope", host "default" or "compact".
  static bool IsOwnOrigin(const QUrl& origin);

  // When the main frame shows something not ours (the engine blanks it for an address it
  // cannot load, without asking), or an address of ours that failed to load, or nothing since
  // its render process ended, loads the last page of ours that loaded; the scripts run
  // meanwhile wait for that load. Nothing when it shows ours or never loaded one.
  void ReturnToOwnPage();

  // A render process that ends is replaced and the page loaded again at most this often in
  // this time; past that the page says what happened and offers to try again.
  static constexpr int kMaxRestarts = 3;
  static constexpr std::chrono::seconds kRestartWindow{60};
  // Where the page that says so lives.
  static const QUrl& StoppedPageUrl();
  // For tests on a slow machine: the time in which the restarts are counted.
  void SetRestartWindow(std::chrono::seconds window) { restartWindow_ = window; }

 protected:
  bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString& defaultValue,
                        QString* result) override;
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  QWebEnginePage* createWindow(WebWindowType type) override;
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                int lineNumber, const QString& sourceID) override;

 private:
  QString CallNative(const QString& name, const QString& arguments);
  void OnLoadFinished(bool ok);
  void OnRenderProcessEnded(RenderProcessTerminationStatus status, int exitCode);

  std::shared_ptr<PageBrowserHandle> handle_;
  // Known to this page's dict.minimal script alone: a frame without the script cannot call.
  QString bridgeKey_;
  double zoomLevel_ = 0.0;
  int nativeDepth_ = 0;
  std::vector<std::function<void()>> afterNative_;
  bool loaded_ = false;     // a document has finished loading, and no other load has started
  QUrl lastOwnUrl_;         // the last page of ours that loaded in the main frame
  bool broken_ = false;     // the main frame shows an address of ours without its page
  bool returning_ = false;  // a load of lastOwnUrl_ by ReturnToOwnPage has not committed yet
  std::deque<std::chrono::steady_clock::time_point> restarts_;
  std::chrono::seconds restartWindow_ = kRestartWindow;
  qint64 loggedPid_ = 0;
  std::vector<QString> waitingScripts_;
};

}  // namespace Lexiscope
