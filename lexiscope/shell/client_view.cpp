#include "lexiscope/shell/client_view.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QWebEngineContextMenuRequest>
#include <array>

#include "lexiscope/engine/command_processor.h"
#include "lexiscope/engine/shell_services.h"
#include "lexiscope/shell/client_page.h"
#include "lexiscope/shell/page_hold.h"
#include "lexiscope/shell/web_client.h"
#include "lexiscope/shell/web_engine.h"

namespace Lexiscope {
namespace {

constexpr int kUndo = 110;
constexpr int kCut = 112;
constexpr int kCopy = 113;
constexpr int kPaste = 114;
constexpr int kDelete = 115;
constexpr int kSelectAll = 116;

struct MenuLabels {
  int id;
  const char* latvian;
  const char* lithuanian;
  const char* english;
};

constexpr std::array<MenuLabels, 6> kMenuLabels = {{
    {kUndo, "Atcelt", "Atšaukti", "Undo"},
    {kCut, "Izgriezt", "Iškirpti", "Cut"},
    {kCopy, "Kopēt", "Kopijuoti", "Copy"},
    {kPaste, "Ielīmēt", "Įklijuoti", "Paste"},
    {kDelete, "Dzēst", "Naikinti", "Delete"},
    {kSelectAll, "Iezīmēt visu", "Žymėti viską", "Select All"},
}};

}  // namespace

ClientView::ClientView(int kind, QWidget* parent)
    : QWebEngineView(parent), kind_(kind), page_(new ClientPage(BrowserProfile(), this)) {
  setPage(page_);
  setAcceptDrops(false);
  new PageHold(this, page_);
  WebClient::Instance()->AddView(this);
}

ClientView::~ClientView() = default;

QString ClientView::MenuLabel(int lcid, int id) {
  for (const MenuLabels& labels : kMenuLabels) {
    if (labels.id != id) continue;
    return QString::fromUtf8(lcid == 1062   ? labels.latvian
                             : lcid == 1063 ? labels.lithuanian
                                            : labels.english);
  }
  return {};
}

void ClientView::contextMenuEvent(QContextMenuEvent* event) {
  QWebEngineContextMenuRequest* request = lastContextMenuRequest();
  if (!request) return;
  const auto flags = request->editFlags();
  const QString selection = request->selectedText();
  const bool editable = request->isContentEditable();
  if (!editable && selection.isEmpty()) return;

  const int lcid = static_cast<int>(Shell()->UiLanguage());
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  auto add = [&](int id, bool enabled, auto action) {
    QAction* item = menu->addAction(MenuLabel(lcid, id));
    item->setData(id);
    item->setEnabled(enabled);
    connect(item, &QAction::triggered, this, action);
  };
  QPointer<ClientPage> page = page_;
  auto pageAction = [page](QWebEnginePage::WebAction action) {
    return [page, action] {
      if (page) page->triggerAction(action);
    };
  };
  auto copy = [selection] { WebClient::CopyTextToClipboard(selection); };
  using Flag = QWebEngineContextMenuRequest;
  if (editable) {
    add(kUndo, flags & Flag::CanUndo, pageAction(QWebEnginePage::Undo));
    add(kCut, flags & Flag::CanCut, pageAction(QWebEnginePage::Cut));
    add(kCopy, flags & Flag::CanCopy, copy);
    add(kPaste, flags & Flag::CanPaste, pageAction(QWebEnginePage::Paste));
    add(kDelete, flags & Flag::CanDelete, [page] {
      if (page) page->runJavaScript(QStringLiteral("document.execCommand('delete')"));
    });
    add(kSelectAll, flags & Flag::CanSelectAll, pageAction(QWebEnginePage::SelectAll));
  } else {
    add(kCopy, true, copy);
  }
  menu->popup(event->globalPos());
}

bool ClientView::event(QEvent* event) {
  const bool handled = QWebEngineView::event(event);
  if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished ||
      event->type() == QEvent::LayoutRequest) {
    AttachFocusProxy();
    LayOutWhileHidden();
  }
  return handled;
}

void ClientView::LayOutWhileHidden() {
  if (isVisible()) return;
  if (layout()) layout()->setGeometry(rect());
  // Qt tells a hidden widget its size only when it is shown, and the page's render widget
  // tells the page: until then the page would render at the widget's first, tiny size.
  QWidget* render = focusProxy();
  if (!render || !render->testAttribute(Qt::WA_PendingResizeEvent)) return;
  render->setAttribute(Qt::WA_PendingResizeEvent, false);
  QResizeEvent resized(render->size(), QSize());
  QCoreApplication::sendEvent(render, &resized);
}

void ClientView::AttachFocusProxy() {
  QWidget* proxy = focusProxy();
  if (!proxy || proxy == filtered_) return;
  if (filtered_) filtered_->removeEventFilter(this);
  filtered_ = proxy;
  proxy->installEventFilter(this);
  proxy->setAcceptDrops(false);
}

bool ClientView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == filtered_) {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_F1) {
        TheCommandProcessor().QueueCommand(u"oxdic://openhelp/");
        return true;
      }
      // The program keeps these for itself; Backspace goes on to the page, which never
      // navigates back on it.
      if (key->key() == Qt::Key_F5 || key->key() == Qt::Key_F9 ||
          (key->key() == Qt::Key_Space && (key->modifiers() & Qt::ControlModifier))) {
        return true;
      }
    }
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::Drop) {
      event->ignore();
      return true;
    }
  }
  return QWebEngineView::eventFilter(watched, event);
}

void ClientView::dragEnterEvent(QDragEnterEvent* event) { event->ignore(); }
void ClientView::dragMoveEvent(QDragMoveEvent* event) { event->ignore(); }
void ClientView::dropEvent(QDropEvent* event) { event->ignore(); }

}  // namespace Lexiscope
