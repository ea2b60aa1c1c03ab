#include "lexiscope/shell/page_hold.h"

#include <QEvent>
#include <QLabel>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <utility>

#include "lexiscope/shell/client_page.h"
#include "lexiscope/shell/web_client.h"

namespace Lexiscope {
namespace {

// Runs in a world of its own: the page's scripts neither see nor change it. Answers 1 once the
// page has started (dict.main.css draws nothing before) and two frames have begun since the
// round's first ask: the page has then made the frame that holds what it was given. That frame
// reaches the view later (see AwaitFrame).
constexpr char kSettledProbe[] = R"js((function (round) {
  var root = document.documentElement;
  if (!root || root.classList.contains("page-starting")) return 0;
  if (window.heldPictureRound !== round) {
    window.heldPictureRound = round;
    window.heldPictureFrames = 0;
    requestAnimationFrame(function () {
      requestAnimationFrame(function () {
        if (window.heldPictureRound === round) window.heldPictureFrames = 2;
      });
    });
    return 0;
  }
  return window.heldPictureFrames === 2 ? 1 : 0;
})(%1))js";

constexpr int kProbeIntervalMs = 8;

// ONDRIX_PICTURE_GUARD_MS lengthens the guard for tests that watch the order of the frames on
// a loaded machine, where a page may take longer than the guard to start.
int GuardMs() {
  bool ok = false;
  const int ms = qEnvironmentVariableIntValue("ONDRIX_PICTURE_GUARD_MS", &ok);
  return ok && ms > 0 ? ms : PageHold::kGuardMs;
}

// A page that has nothing more to draw sends no frame: its last one is on show already.
constexpr int kFrameWaitMs = 50;

}  // namespace

PageHold::PageHold(QWebEngineView* view, ClientPage* page)
    : QObject(view), view_(view), page_(page) {
  guard_.setSingleShot(true);
  guard_.setInterval(GuardMs());
  connect(&guard_, &QTimer::timeout, this, [this] { Release("guard"); });
  frameWait_.setSingleShot(true);
  frameWait_.setInterval(kFrameWaitMs);
  connect(&frameWait_, &QTimer::timeout, this, [this] { Release("shown"); });
  connect(page, &ClientPage::leavingOwnPage, this, &PageHold::Hold);
  connect(page, &ClientPage::ownPageLoaded, this, [this] {
    loaded_ = true;
    // After the scripts that the load end hands to the page: a lookup they ask comes first.
    QTimer::singleShot(0, this, [this, generation = generation_] {
      if (generation == generation_) ProbeWhenSettled();
    });
  });
  connect(page, &ClientPage::lookupAsked, this, [this] {
    if (!Holding()) return;
    lookupOpen_ = true;
    StopWaiting();
  });
  connect(page, &ClientPage::lookupAnswered, this, [this] {
    lookupOpen_ = false;
    ProbeWhenSettled();
  });
  // A page that stops or fails shows what it shows now.
  connect(page, &QWebEnginePage::renderProcessTerminated, this, [this] {
    Release("stopped");
    // Nothing is drawn until the page has loaded again in a new render process.
    loaded_ = false;
    if (!view_->isVisible()) endedWhileHidden_ = true;
  });
  connect(page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
    if (!ok) Release("failed");
  });
  view->installEventFilter(this);
}

PageHold::~PageHold() = default;

void PageHold::Hold() {
  if (!view_->isVisible() || view_->size().isEmpty()) return;
  StopWaiting();
  loaded_ = false;
  lookupOpen_ = false;
  guard_.start();
  if (overlay_) return;  // the picture of the first page stays
  Cover(view_->grab());
}

void PageHold::Cover(const QPixmap& picture) {
  overlay_ = new QLabel(view_);
  overlay_->setAttribute(Qt::WA_TransparentForMouseEvents);
  overlay_->setFocusPolicy(Qt::NoFocus);
  overlay_->setPixmap(picture);
  overlay_->setGeometry(view_->rect());
  overlay_->raise();
  overlay_->show();
  WebClient::Log(QStringLiteral("picture held of %1").arg(page_->url().toString()));
}

void PageHold::StopWaiting() {
  ++generation_;
  probing_ = false;
  frameWait_.stop();
  if (drawing_) drawing_->removeEventFilter(this);
  drawing_ = nullptr;
}

void PageHold::Release(const char* reason) {
  guard_.stop();
  StopWaiting();
  if (!overlay_) return;
  WebClient::Log(QStringLiteral("picture released: %1").arg(QLatin1String(reason)));
  overlay_->hide();
  overlay_->deleteLater();
  overlay_ = nullptr;
}

void PageHold::ProbeWhenSettled() {
  if (!Holding() || !loaded_ || lookupOpen_ || probing_) return;
  probing_ = true;
  Probe();
}

void PageHold::Probe() {
  if (!page_ || !Holding()) return;
  QPointer<PageHold> self(this);
  const int generation = generation_;
  page_->runJavaScript(QString::fromLatin1(kSettledProbe).arg(generation),
                       QWebEngineScript::ApplicationWorld,
                       [self, generation](const QVariant& settled) {
                         if (!self || self->generation_ != generation || !self->probing_) return;
                         if (settled.toInt() == 1) {
                           self->AwaitFrame();
                           return;
                         }
                         QTimer::singleShot(kProbeIntervalMs, self, [self, generation] {
                           if (self && self->generation_ == generation) self->Probe();
                         });
                       });
}

void PageHold::AwaitFrame() {
  StopWaiting();
  QWidget* drawn = view_->focusProxy();
  if (!drawn) {
    Release("shown");
    return;
  }
  // The view's drawing widget paints each frame that the engine hands it.
  drawing_ = drawn;
  drawn->installEventFilter(this);
  frameWait_.start();
}

bool PageHold::eventFilter(QObject* watched, QEvent* event) {
  if (watched == drawing_ && event->type() == QEvent::Paint) {
    // Once this paint is done, the picture above it can go.
    QTimer::singleShot(0, this, [this, generation = generation_] {
      if (generation == generation_) Release("shown");
    });
  }
  // A picture of another size would show the old page askew.
  if (watched == view_ && (event->type() == QEvent::Resize || event->type() == QEvent::Hide))
    Release(event->type() == QEvent::Resize ? "resized" : "hidden");
  if (watched == view_ && event->type() == QEvent::Hide) {
    hiddenPicture_ = view_->grab();
    endedWhileHidden_ = false;
  }
  if (watched == view_ && event->type() == QEvent::Show &&
      std::exchange(endedWhileHidden_, false) && !hiddenPicture_.isNull() &&
      hiddenPicture_.deviceIndependentSize().toSize() == view_->size()) {
    guard_.start();
    Cover(hiddenPicture_);
    ProbeWhenSettled();
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace Lexiscope
