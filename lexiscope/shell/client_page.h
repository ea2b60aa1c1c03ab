// The page of a browser window: it carries the dict.minimal script into every document of its
// main frame and answers the bridge's calls, from our own pages' main frame only,
// synchronously. Its main frame never leaves our pages, and no frame of another document is
// ever loaded into them.
#pragma once

#include <QTimer>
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
  // Whether an address is one of our pages: an HTML document of the page table (a fragment
  // aside). Our other files (pictures, scripts, style sheets) are no place for the main frame.
  static bool IsOwnPage(const QUrl& url);

  // When the main frame shows something not ours (the engine blanks it for an address it
  // cannot load, without asking), or an address of ours that failed to load, or nothing since
  // its render process ended, loads the last page of ours that loaded, or before any has, the
  // one the window opened with; the page gets back the word it showed, and the scripts run
  // meanwhile wait for that load. Nothing when it shows ours.
  void ReturnToOwnPage();
  // True from such a load's start until its end.
  bool ComingBack() const { return comingBack_; }

  // A render process that ends is replaced and the page loaded again at most this often in
  // this time; past that the page says what happened and offers to try again, and tries
  // again by itself once the time of the first of those restarts is over.
  static constexpr int kMaxRestarts = 3;
  static constexpr std::chrono::seconds kRestartWindow{60};
  // Where the page that says so lives.
  static const QUrl& StoppedPageUrl();

 signals:
  // The main frame leaves a loaded page of ours for another address of ours.
  void leavingOwnPage();
  // A page of ours has loaded and the scripts that waited for it were handed over.
  void ownPageLoaded();
  // The page asked for a lookup; its result (or word forms) was handed to the page.
  void lookupAsked();
  void lookupAnswered();

 public:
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
  void OnUrlChanged(const QUrl& url);
  void OnLoadFinished(bool ok);
  void OnRenderProcessEnded(RenderProcessTerminationStatus status, int exitCode);
  // Whether one more of these steps fits in the restart window now (and counts it if so).
  bool TakeRestart(std::deque<std::chrono::steady_clock::time_point>& steps);
  // The address a return goes to: the last page that loaded, else the first one asked for.
  QUrl ReturnAddress() const { return lastOwnUrl_.isValid() ? lastOwnUrl_ : openedUrl_; }
  // The page's word goes ahead of the scripts that wait for the next load, unless one of
  // them hands it a word itself.
  void BringWordBack();

  std::shared_ptr<PageBrowserHandle> handle_;
  // Known to this page's dict.minimal script alone: a frame without the script cannot call.
  QString bridgeKey_;
  double zoomLevel_ = 0.0;
  int nativeDepth_ = 0;
  std::vector<std::function<void()>> afterNative_;
  bool loaded_ = false;      // a document has finished loading, and no other load has started
  QUrl lastOwnUrl_;          // the last page of ours that loaded in the main frame
  QUrl openedUrl_;           // the first page of ours that the main frame was asked for
  QUrl loadingUrl_;          // where the main frame's last load went
  QUrl committedPage_;       // the page of ours whose document the main frame holds
  bool broken_ = false;      // the main frame shows an address of ours without its page
  bool returning_ = false;   // a load by ReturnToOwnPage has not committed yet
  bool comingBack_ = false;  // a load by ReturnToOwnPage has not ended yet
  // The script that shows the word of the page's document again: the last word handed to it
  // or looked up by it. A return and the stopped page keep it; another page drops it.
  QString wordScript_;
  std::deque<std::chrono::steady_clock::time_point> restarts_;
  std::deque<std::chrono::steady_clock::time_point> stoppedShown_;
  std::chrono::seconds restartWindow_ = kRestartWindow;
  QTimer retry_;  // the next try of a page that stopped, once its restarts are over
  qint64 loggedPid_ = 0;
  std::vector<QString> waitingScripts_;
};

}  // namespace Lexiscope
