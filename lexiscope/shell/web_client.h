// The browser client: one per process, made at start-up. It keeps the browser of the open
// window current, carries out the pending page work at each load end, applies the zoom, and
// serves the views and pages with the clipboard, the log and the user's browser.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <array>
#include <functional>
#include <memory>
#include <string_view>

namespace Lexiscope {

class BrowserHandle;
class ClientPage;
class ClientView;

class WebClient : public QObject {
  Q_OBJECT

 public:
  // Empties PendingScript1 and installs the zoom behind ClientHandler::SetZoomPercent. May be
  // made before the QApplication.
  explicit WebClient(QObject* parent = nullptr);
  ~WebClient() override;

  // The client of the process; made on first use when start-up has not made one.
  static WebClient* Instance();

  // A view of that kind filling a browser window (its only child widget), loading address
  // unless it is empty.
  static ClientView* CreateViewIn(QWidget* window, int kind, const QUrl& address);
  // A new view: its page becomes the current browser, and its load events come here.
  void AddView(ClientView* view);
  // The last view made of that kind (kDefaultView, kCompactView) while it lives.
  ClientView* View(int kind) const;

  // Closes a window that holds a view. While a native of its page runs, the window is only
  // hidden, and it is deleted once that call has returned to the page.
  static void DisposeWindow(QWidget* window);
  // The pages of a window's views show ours again (ClientPage::ReturnToOwnPage).
  static void ReturnToOwnPages(QWidget* window);
  // Runs show once the first page of the window's view has loaded and painted, or after
  // kFirstShowGuardMs whatever the page does; at once for a window without a view.
  static void ShowWhenPainted(QWidget* window, std::function<void()> show);
  static constexpr int kFirstShowGuardMs = 3000;

  // At most the first 500 characters go to the clipboard.
  static void CopyTextToClipboard(const QString& text);
  // An http or https address opened in the user's browser.
  static void OpenInUserBrowser(const QUrl& url);

  // The zoom: delta added to the page's level; ZoomPercent then recorded as the active
  // view's zoom (compact or default) under the settings lock. Any thread.
  static void ApplyZoomDelta(const std::shared_ptr<BrowserHandle>& browser, double delta);
  // Moves the zoom from ZoomPercent to the percentage given as decimal text.
  static void SetZoomPercent(const std::shared_ptr<BrowserHandle>& browser,
                             std::u16string_view percentText);
  // The share of the DPI scaling that Qt does not do itself: DPI / (96 * device-pixel ratio).
  static double ZoomDpiFactor();

  // The shell log: load ends and console messages of our pages. Off until a sink is set.
  using LogSink = std::function<void(const QString&)>;
  static void SetLogSink(LogSink sink);
  static void Log(const QString& text);

 private:
  void OnLoadStarted(ClientPage* page);
  void OnLoadFinished(ClientPage* page);

  std::array<QPointer<ClientView>, 3> views_;
};

}  // namespace Lexiscope
