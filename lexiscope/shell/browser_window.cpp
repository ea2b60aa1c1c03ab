#include "lexiscope/shell/browser_window.h"

#include <QCloseEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <string>

#include "lexiscope/shell/lexiscope_app.h"
#include "lexiscope/shell/shell_log.h"

namespace Lexiscope {

CBrowserWindow::CBrowserWindow(CLexiscopeApp& app, Kind kind) : app_(app), kind_(kind) {
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
}

std::string_view CBrowserWindow::ViewName() const {
  return kind_ == Kind::Compact ? "compact" : "default";
}

void CBrowserWindow::SetView(QWidget* view) {
  view->setParent(this);
  layout()->addWidget(view);
}

void CBrowserWindow::HandleAppMessage(UINT, PostedPayload*, LPARAM) {}

void CBrowserWindow::PostCommand(int id) {
  QTimer::singleShot(0, this, [this, id] { OnCommand(id); });
}

void CBrowserWindow::OnCommand(int id) {
  ShellLog("window command " + std::string(ViewName()) + " " + std::to_string(id));
}

void CBrowserWindow::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  if (event->isAccepted()) app_.OnBrowserWindowClosed(*this);
}

}  // namespace Lexiscope
