#include "lexiscope/shell/web_client.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWidget>
#include <atomic>
#include <charconv>
#include <cmath>
#include <mutex>

#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/shell_services.h"
#include "lexiscope/shell/client_page.h"
#include "lexiscope/shell/client_view.h"
#include "lexiscope/shell/page_browser_handle.h"
#include "lexiscope/shell/page_state.h"

namespace Lexiscope {
namespace {

constexpr qsizetype kMaxClipboardText = 500;
constexpr int kDefaultDpi = 96;

QPointer<WebClient>& TheClient() {
  static QPointer<WebClient> client;
  return client;
}

std::atomic<double>& DevicePixelRatio() {
  static std::atomic<double> ratio{1.0};
  return ratio;
}

struct LogState {
  std::mutex lock;
  WebClient::LogSink sink;
};

LogState& TheLog() {
  static LogState log;
  return log;
}

// The decimal value of a percentage text; 0 when it has none.
double ParsePercent(std::u16string_view text) {
  std::string narrow;
  for (char16_t c : text) {
    if (c > 0x7F) break;
    narrow.push_back(static_cast<char>(c));
  }
  size_t start = narrow.find_first_not_of(" \t");
  if (start == std::string::npos) return 0.0;
  double value = 0.0;
  std::from_chars(narrow.data() + start, narrow.data() + narrow.size(), value);
  return std::isfinite(value) ? value : 0.0;
}

int ScreenDpi() {
  CAppState* state = TheAppState();
  return state ? state->GetScreenDpi() : kDefaultDpi;
}

}  // namespace

WebClient::WebClient(QObject* parent) : QObject(parent) {
  thePageState.SetPendingScript(1, {});
  TheClient() = this;
  ClientHandler::SetZoomImplementation(&WebClient::SetZoomPercent);
}

WebClient::~WebClient() {
  if (TheClient() == this) TheClient() = nullptr;
}

WebClient* WebClient::Instance() {
  if (!TheClient()) new WebClient(QCoreApplication::instance());
  return TheClient();
}

ClientView* WebClient::CreateViewIn(QWidget* window, int kind, const QUrl& address) {
  // The program's windows come with their own layout; a bare widget gets one.
  QLayout* layout = window->layout();
  if (!layout) {
    layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
  }
  auto* view = new ClientView(kind, window);
  layout->addWidget(view);
  // Keys typed into the window go to the page from its first activation on, before any click.
  window->setFocusProxy(view);
  view->setFocus();
  if (!address.isEmpty()) view->load(address);
  return view;
}

void WebClient::AddView(ClientView* view) {
  if (view->Kind() >= 0 && view->Kind() < static_cast<int>(views_.size())) {
    views_[view->Kind()] = view;
  }
  DevicePixelRatio().store(view->devicePixelRatioF());
  ClientPage* page = view->Page();
  connect(page, &QWebEnginePage::loadStarted, this, [this, page] { OnLoadStarted(page); });
  connect(page, &QWebEnginePage::loadFinished, this, [this, page] { OnLoadFinished(page); });
  // Where each load goes, before it has reached the page: its end may never come.
  connect(page, &QWebEnginePage::loadingChanged, this, [](const QWebEngineLoadingInfo& info) {
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
      Log(QStringLiteral("load start %1").arg(info.url().toString(QUrl::FullyEncoded)));
  });
  ClientHandler::SetBrowser(page->Handle());
}

ClientView* WebClient::View(int kind) const {
  if (kind < 0 || kind >= static_cast<int>(views_.size())) return nullptr;
  return views_[kind];
}

void WebClient::OnLoadStarted(ClientPage* page) {
  const double f = ZoomDpiFactor();
  const std::shared_ptr<BrowserHandle> browser = page->Handle();
  if (page->ZoomLevel() == 0.0) {
    CAppState* state = TheAppState();
    const double percent = state ? ParsePercent(state->GetZoomScale()) : 0.0;
    thePageState.SetZoomPercent(percent);
    const double units = ZoomUnitsOfSteps(percent);
    ApplyZoomDelta(browser, f == 1.0 ? units / 5.0 : f * units / 5.0 + f);
    return;
  }
  CAppState* state = TheAppState();
  if (!state || state->GetActiveView() != u"compact") return;
  const double recorded = state->GetCompactViewZoom();
  const double percent = thePageState.ZoomPercent();
  if (recorded != percent) {
    ApplyZoomDelta(browser, (ZoomUnitsOfSteps(percent) - ZoomUnitsOfSteps(recorded)) / 5.0 * f);
  }
}

void WebClient::OnLoadFinished(ClientPage* page) {
  Log(QStringLiteral("load end %1").arg(page->url().toString(QUrl::FullyEncoded)));
  PendingWork work = thePageState.TakePendingWork();
  auto close = [this](bool wanted, int kind) {
    if (!wanted) return;
    if (ClientView* view = View(kind)) view->window()->close();
  };
  close(work.closeDefault, kDefaultView);
  close(work.closeCompact, kCompactView);
  QPointer<ClientPage> alive = page;
  if (!work.pageUrl.empty() && alive) {
    alive->Load(QUrl(QString::fromStdU16String(work.pageUrl)));
  }
  // After a pending address the scripts wait for its page.
  for (const std::u16string& script : work.scripts) {
    if (!script.empty() && alive) alive->RunNativeScript(QString::fromStdU16String(script));
  }
}

void WebClient::DisposeWindow(QWidget* window) {
  if (!window) return;
  ClientPage* busy = nullptr;
  for (ClientView* view : window->findChildren<ClientView*>()) {
    if (view->Page() && view->Page()->InNativeCall()) busy = view->Page();
  }
  window->hide();
  QPointer<QWidget> target = window;
  auto remove = [target] {
    if (target) target->deleteLater();
  };
  if (busy) {
    busy->AfterNativeCall(remove);
  } else {
    remove();
  }
}

void WebClient::ReturnToOwnPages(QWidget* window) {
  if (!window) return;
  for (ClientView* view : window->findChildren<ClientView*>())
    if (view->Page()) view->Page()->ReturnToOwnPage();
}

void WebClient::ShowWhenPainted(QWidget* window, std::function<void()> show) {
  ClientView* view = window ? window->findChild<ClientView*>() : nullptr;
  ClientPage* page = view ? view->Page() : nullptr;
  if (!page) {
    show();
    return;
  }
  // Laid out at the window's size first: rendered at the view's first, smaller size, the page
  // would show in a corner with scroll bars until the window's layout stretched it.
  if (QLayout* layout = window->layout()) layout->setGeometry(window->rect());
  view->LayOutWhileHidden();
  // Painted while the window is still hidden, so the first frame shown is the page's.
  page->setVisible(true);
  auto once = std::make_shared<std::function<void()>>(std::move(show));
  auto run = [once] {
    if (!*once) return;
    auto step = std::exchange(*once, nullptr);
    step();
  };
  QObject::connect(page, &QWebEnginePage::loadFinished, window, run, Qt::SingleShotConnection);
  QTimer::singleShot(kFirstShowGuardMs, window, run);
}

void WebClient::CopyTextToClipboard(const QString& text) {
  if (QClipboard* clipboard = QGuiApplication::clipboard()) {
    clipboard->setText(text.left(kMaxClipboardText));
  }
}

void WebClient::OpenInUserBrowser(const QUrl& url) {
  Shell()->OpenUrl(url.toString(QUrl::FullyEncoded).toStdU16String());
}

void WebClient::ApplyZoomDelta(const std::shared_ptr<BrowserHandle>& browser, double delta) {
  if (browser) browser->ApplyZoomDelta(delta);
  CAppState* state = TheAppState();
  if (!state) return;
  const double percent = thePageState.ZoomPercent();
  auto lock = state->LockSettings();
  if (state->GetActiveView() == u"compact") {
    state->SetCompactViewZoom(percent);
  } else {
    state->SetDefaultViewZoom(percent);
  }
}

void WebClient::SetZoomPercent(const std::shared_ptr<BrowserHandle>& browser,
                               std::u16string_view percentText) {
  const double percent = ParsePercent(percentText);
  const double delta = ZoomDelta(ZoomUnitsOfSteps(percent),
                                 ZoomUnitsOfSteps(thePageState.ZoomPercent()), ScreenDpi()) /
                       DevicePixelRatio().load();
  ApplyZoomDelta(browser, delta);
  thePageState.SetZoomPercent(percent);
}

double WebClient::ZoomDpiFactor() {
  return ScreenDpi() / (static_cast<double>(kDefaultDpi) * DevicePixelRatio().load());
}

void WebClient::SetLogSink(LogSink sink) {
  std::lock_guard guard(TheLog().lock);
  TheLog().sink = std::move(sink);
}

void WebClient::Log(const QString& text) {
  LogSink sink;
  {
    std::lock_guard guard(TheLog().lock);
    sink = TheLog().sink;
  }
  if (sink) sink(text);
}

}  // namespace Lexiscope
