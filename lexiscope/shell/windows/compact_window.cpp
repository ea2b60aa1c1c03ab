#include "lexiscope/shell/windows/compact_window.h"

#include <QEvent>
#include <QMouseEvent>
#include <cstdint>

#include "lexiscope/engine/app_state.h"
#include "lexiscope/engine/lookup_state.h"
#include "lexiscope/engine/shell_services.h"
#include "lexiscope/shell/page_state.h"
#include "lexiscope/vocabulary/escape_js.h"

namespace Lexiscope {
namespace {

const WindowTraits kCompactTraits = {kCompactView,
                                     "compact",
                                     u"CompactWndPlacement",
                                     QSize(550, 280),
                                     &CAppState::GetCompactViewPinned,
                                     &CAppState::SetCompactViewPinned};

constexpr std::u16string_view kCompactPage = u"lexiscope://compact/";

}  // namespace

CCompactWindow::CCompactWindow(CLexiscopeApp& app) : CCommonWndLogic(app, kCompactTraits) {}

std::u16string CCompactWindow::TakePageAddress() { return std::u16string(kCompactPage); }

void CCompactWindow::CreationTail() {
  QueueCommand(u"oxdic://processdelayed/");
  if (ShowPending()) return;
  show();
  update();
}

void CCompactWindow::OnResults(const std::u16string& html) {
  if (skipFirstResults_) {
    skipFirstResults_ = false;
    return;
  }
  // Nothing is kept for a page that is not there yet.
  if (!thePageState.SharedBrowser()) return;
  const std::shared_ptr<BrowserHandle> browser = ClientHandler::GetBrowser();
  if (!browser || !browser->HasMainFrame()) return;
  const bool found = theLastLookupHadEntries.load();
  browser->RunScript(u"View.translationsRetrieved(\"" + EscapeJsString(html) +
                     (found ? u"\",true);" : u"\",false);"));
}

void CCompactWindow::changeEvent(QEvent* event) {
  CCommonWndLogic::changeEvent(event);
  if (event->type() != QEvent::ActivationChange) return;
  if (isActiveWindow()) {
    QueueCommand(u"oxdic://activate/");
    SetOpaque();
  } else {
    if (dragging_) {
      dragging_ = false;
      releaseMouse();
    }
    OnDeactivated();
  }
}

void CCompactWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    dragging_ = true;
    grabMouse();
    pressPoint_ = event->position().toPoint();
  }
  CCommonWndLogic::mousePressEvent(event);
}

void CCompactWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    releaseMouse();
    dragging_ = false;
  }
  CCommonWndLogic::mouseReleaseEvent(event);
}

void CCompactWindow::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_) {
    // The coordinates travel as signed 16-bit values.
    const QPoint position = event->position().toPoint();
    const QPoint offset(static_cast<int16_t>(position.x()) - pressPoint_.x(),
                        static_cast<int16_t>(position.y()) - pressPoint_.y());
    // The client area follows the mouse; pos() counts the window frame in as well.
    const QPoint frame = mapToGlobal(QPoint(0, 0)) - pos();
    move(mapToGlobal(offset) - frame);
  }
  CCommonWndLogic::mouseMoveEvent(event);
}

}  // namespace Lexiscope
